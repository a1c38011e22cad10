#!/bin/sh
# Cross-builds the 64-bit Windows plug-in and test host on Debian with
# MinGW-w64: build-windows/Tessaron.dll,
# build-windows/tools/vsthost/tessaron-host.exe and the checks of the
# Windows file code, build-windows/tests/windows/tessaron-windows-file-checks.exe.
#
#   tools/build-windows.sh [BUILD_DIR [CMAKE_OPTIONS...]]
#
# Debian's JUCE uses the system's libpng, libjpeg and zlib, and Tessaron reads
# XML with expat. zlib comes from libz-mingw-w64-dev; Debian has no MinGW
# builds of the others, so they are built here as static libraries from
# Debian's own source packages, at the versions below, once: they stay in
# BUILD_DIR/deps and later runs reuse them.
set -e

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build-windows}
if [ $# -gt 0 ]; then shift; fi
deps=$build/deps
prefix=$deps/prefix
jobs=$(nproc)
toolchain=$root/cmake/MinGW-w64.cmake
mingw_objdump=x86_64-w64-mingw32-objdump

png_source=libpng1.6
png_version=1.6.39-2+deb12u5
jpeg_source=libjpeg-turbo
jpeg_version=1:2.1.5-2
expat_source=expat
expat_version=2.5.0-1+deb12u2

# The upstream part of a Debian version: no epoch, no Debian revision.
upstream_version() {
    echo "$1" | sed -e 's/^[0-9]*://' -e 's/-[^-]*$//'
}

# Fetches and unpacks a Debian source package into $deps/src and prints the
# folder that holds it. The pinned version is taken when the mirror still has
# it; otherwise the current Debian revision of the same upstream release
# (a later security update), and any other release stops the build.
fetch_source() {
    package=$1
    version=$2
    upstream=$(upstream_version "$version")
    mkdir -p "$deps/src"
    (
        cd "$deps/src"
        rm -rf "$package-$upstream"
        apt-get source --download-only "$package=$version" >&2 ||
            apt-get source --download-only "$package" >&2
        dsc=$(ls -t "${package}"_*.dsc | head -n 1)
        got=$(sed -n 's/^Version: //p' "$dsc")
        if [ "$(upstream_version "$got")" != "$upstream" ]; then
            echo "build-windows: $package $got is not release $upstream" >&2
            exit 1
        fi
        dpkg-source -x "$dsc" "$package-$upstream" >&2
    )
    echo "$deps/src/$package-$upstream"
}

# Configures one dependency's CMake project for MinGW and builds one target.
build_dependency() {
    source=$1
    target=$2
    shift 2
    cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" >/dev/null
    cmake --build "$source/build" --target "$target" -j "$jobs"
}

build_libpng() {
    stamp=$prefix/.libpng-$(upstream_version "$png_version")
    [ -f "$stamp" ] && return
    source=$(fetch_source "$png_source" "$png_version")
    build_dependency "$source" png_static -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -Dld-version-script=OFF
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$source/png.h" "$source/pngconf.h" "$source/build/pnglibconf.h" "$prefix/include/"
    cp "$source/build/libpng16.a" "$prefix/lib/libpng16.a"
    touch "$stamp"
}

build_libjpeg() {
    stamp=$prefix/.libjpeg-turbo-$(upstream_version "$jpeg_version")
    [ -f "$stamp" ] && return
    source=$(fetch_source "$jpeg_source" "$jpeg_version")
    build_dependency "$source" jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    mkdir -p "$prefix/include" "$prefix/lib"
    # JUCE reads the library's internals too (JPEG_INTERNALS), so jpegint.h
    # is installed with the public headers.
    cp "$source/jpeglib.h" "$source/jmorecfg.h" "$source/jerror.h" "$source/jpegint.h" \
        "$source/build/jconfig.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside its own namespace after windows.h, whose
    # rpcndr.h already defines boolean globally; C++ needs the typedef in that
    # namespace as well.
    sed -i 's|^#ifndef __RPCNDR_H__ .*|#if !defined(__RPCNDR_H__) \|\| defined(__cplusplus)|' "$prefix/include/jconfig.h"
    grep -q 'defined(__cplusplus)' "$prefix/include/jconfig.h"
    cp "$source/build/libjpeg.a" "$prefix/lib/libjpeg.a"
    touch "$stamp"
}

build_expat() {
    stamp=$prefix/.expat-$(upstream_version "$expat_version")
    [ -f "$stamp" ] && return
    # The library's project is in the source package's folder "expat".
    source=$(fetch_source "$expat_source" "$expat_version")/expat
    # Debian's security fixes test "XML_DTD == 1", as autoconf's header
    # defines it (Debian builds with autoconf); CMake's template defines it
    # empty.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source/expat_config.h.cmake"
    grep -q '^#cmakedefine XML_DTD 1$' "$source/expat_config.h.cmake"
    build_dependency "$source" expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$source/lib/expat.h" "$source/lib/expat_external.h" "$prefix/include/"
    cp "$source/build/libexpat.a" "$prefix/lib/libexpat.a"
    touch "$stamp"
}

# Fails unless the library imports nothing but Windows system DLLs.
check_imports() {
    imports=$("$mingw_objdump" -p "$1" | sed -n 's/^\tDLL Name: //p')
    echo "$(basename "$1") imports: $(echo "$imports" | tr '\n' ' ')"
    for dll in $imports; do
        case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
            kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
                comdlg32.dll | shlwapi.dll | version.dll | winmm.dll | wininet.dll | ws2_32.dll | wsock32.dll | \
                imm32.dll | rpcrt4.dll | dxgi.dll | msvcrt.dll | comctl32.dll | dwmapi.dll | imagehlp.dll | \
                dbghelp.dll | api-ms-win-*) ;;
            *)
                echo "build-windows: $1 imports $dll, which is not a Windows system DLL" >&2
                exit 1
                ;;
        esac
    done
}

# Fails unless the library exports exactly VSTPluginMain and main.
check_exports() {
    exports=$("$mingw_objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\t\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
    echo "$(basename "$1") exports: $exports"
    if [ "$exports" != "VSTPluginMain main " ]; then
        echo "build-windows: $1 should export VSTPluginMain and main only" >&2
        exit 1
    fi
}

build_libpng
build_libjpeg
build_expat

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DTESSARON_MINGW_PREFIX="$prefix" \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DTESSARON_BUILD_TESTS=OFF -DTESSARON_BUILD_BENCHMARKS=OFF "$@"
cmake --build "$build" --target Tessaron_VST tessaron-host tessaron-windows-file-checks -j "$jobs"

check_imports "$build/Tessaron.dll"
check_imports "$build/tools/vsthost/tessaron-host.exe"
check_imports "$build/tests/windows/tessaron-windows-file-checks.exe"
check_exports "$build/Tessaron.dll"
echo "built $build/Tessaron.dll"
