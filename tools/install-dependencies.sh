#!/bin/sh
# Installs the Debian packages that building and testing Tessaron needs.
set -e

packages="
    build-essential cmake ninja-build ccache pkg-config locales
    juce-modules-source juce-tools fst-dev
    libexpat1-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-roboto-unhinted
    xvfb twm x11-utils xdotool imagemagick libx11-dev libxtst-dev
"

# The Windows build: MinGW-w64 with the posix thread model, zlib for it, the
# source-package tools that build libpng and libjpeg for it, and wine to test it.
windows_packages="
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev
    wine wine64
"

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi

# apt-get source (tools/build-windows.sh) needs Debian's source index: made
# from the machine's own package sources, the same mirrors and suites.
if ! grep -qsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; then
    {
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] && sed -n '/^Types:.*\bdeb\b/,/^$/p' "$file" | sed 's/^Types:.*/Types: deb-src/'
            echo
        done
    } | $sudo tee /etc/apt/sources.list.d/tessaron-deb-src.sources >/dev/null
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        $sudo tee /etc/apt/sources.list.d/tessaron-deb-src.list >/dev/null
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $packages $windows_packages

# A locale with a decimal comma, for the tests that check that files are
# written with a decimal point whatever the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $sudo locale-gen
fi
