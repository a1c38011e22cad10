#!/bin/sh
# Tests the Windows build of the plug-in under wine against the Linux build:
# what a host sees (identity and parameters), renders of the same MIDI
# (equal within float rounding: the same maths, not the same libm), the state
# chunk carried from Linux to Windows and back, the Windows folders that the
# plug-in uses, its crash log, the saves' file code, and a screenshot of the
# editor in a window under Xvfb.
#
#   tools/test-windows.sh [LINUX_BUILD [WINDOWS_BUILD]]
#
# LINUX_BUILD (build) holds Tessaron.so, tessaron-host and
# tessaron-wav-compare; WINDOWS_BUILD (build-windows) holds what
# tools/build-windows.sh makes; both are named relative to the repository, or
# absolute. Everything runs with a temporary home folder and a fresh wine
# prefix, both removed at the end. The last line counts the tests:
# "windows: N passed, N failed, N skipped".
set -u

root=$(cd "$(dirname "$0")/.." && pwd)

# A build folder named relative to the repository, or an absolute path.
build_folder() {
    case $1 in
        /*) echo "$1" ;;
        *) echo "$root/$1" ;;
    esac
}

linux_build=$(build_folder "${1:-build}")
windows_build=$(build_folder "${2:-build-windows}")
work=""

# The two C libraries round sinf and tanhf differently in the last bit
# (1.2e-7 near full scale). The oscillators sum their phases over thousands
# of samples, so with FM the differences add up to a few 1e-5; anything above
# this is a real difference in the sound. (Strong FM with strong feedback is
# chaotic and makes the last bit grow to audible size, so the sounds below
# keep the feedback moderate.)
render_tolerance=1e-4

linux_host() {
    "$linux_build/tools/vsthost/tessaron-host" "$linux_build/Tessaron.so" "$@"
}

# The Windows host's output, with the console's line ends made Unix ones.
windows_host() {
    wine "$windows_build/tools/vsthost/tessaron-host.exe" "$windows_build/Tessaron.dll" "$@" >"$work/wine.out"
    status=$?
    tr -d '\r' <"$work/wine.out"
    return $status
}

# Opens the editor under the X server that tests/with-x-server.sh started and
# saves a screenshot of its window: run as
# "test-windows.sh --editor-screenshot FILE WINDOWS_BUILD".
editor_screenshot() {
    shot=$1
    log=$(dirname "$shot")/editor.log
    wine "$windows_build/tools/vsthost/tessaron-host.exe" "$windows_build/Tessaron.dll" --editor 5 >"$log" 2>&1 &
    host=$!
    tries=0
    until grep -q '^editor window: ' "$log"; do
        tries=$((tries + 1))
        if [ $tries -gt 600 ] || ! kill -0 $host 2>/dev/null; then
            cat "$log"
            return 1
        fi
        sleep 0.1
    done
    # Time for the first paint, then the window that carries the plug-in's name.
    sleep 1.5
    import -window Tessaron "$shot"
    wait $host
    status=$?
    cat "$log"
    # Wine leaves the X server only with its session.
    wineserver -k 2>/dev/null
    wineserver -w
    return $status
}

if [ "${1:-}" = "--editor-screenshot" ]; then
    windows_build=$3
    editor_screenshot "$2"
    exit $?
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-windows-test.XXXXXX") || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" TESSARON_TEST_HOME="$work/home"
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono and no Gecko: wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"

cleanup() {
    wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

passed=0
failed=0
skipped=0

# Runs one test: a name and a command that fails when the test does.
check() {
    name=$1
    shift
    if output=$("$@" 2>&1); then
        passed=$((passed + 1))
        echo "ok: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
        echo "$output" | sed 's/^/    /'
    fi
}

same_output() {
    linux_host "$@" >"$work/linux.txt" 2>&1 &&
        windows_host "$@" >"$work/windows.txt" 2>&1 &&
        diff "$work/linux.txt" "$work/windows.txt"
}

# The demo, its twelve sounds and its MIDI, through both builds.
same_demo_render() {
    "$root/tools/render-demo.sh" "$linux_build/Tessaron.so" "$work/demo-linux.wav" &&
        TESSARON_HOST_RUNNER=wine TESSARON_HOST="$windows_build/tools/vsthost/tessaron-host.exe" \
            "$root/tools/render-demo.sh" "$windows_build/Tessaron.dll" "$work/demo-windows.wav" &&
        "$linux_build/tools/wavcompare/tessaron-wav-compare" "$work/demo-linux.wav" "$work/demo-windows.wav" "$render_tolerance"
}

# Sounds with FM, feedback, pitch envelope, filter modes and drive on parts
# C and D, and a lower master level; nothing random, so that both builds
# must play the same notes.
sound_settings="--set 2=0.63 --set 4=0.6 --set 6=0.5 --set 16=0.4 --set 18=0.5 --set 20=0.4 --set 21=0.8
    --set 27=1 --set 28=0.7 --set 32=0.3 --set 35=0.2
    --set 78=0.4 --set 80=0.6 --set 82=0.2 --set 96=1 --set 108=0.8 --set 456=0.7"
notes="--midi 0:903C64 --midi 11025:903E7F --midi 22050:903D40 --midi 33075:903C7F --midi 33075:903E50"

# The chunk that the Linux build saves, in the Windows build: the same
# parameters, and the chunk it saves again is the same bytes.
# shellcheck disable=SC2086
linux_state_in_windows() {
    linux_host $sound_settings --save-chunk "$work/linux.chunk" --params >"$work/linux-params.txt" &&
        windows_host --load-chunk "$work/linux.chunk" --params --save-chunk "$work/windows.chunk" >"$work/windows-params.txt" &&
        diff "$work/linux-params.txt" "$work/windows-params.txt" &&
        cmp "$work/linux.chunk" "$work/windows.chunk"
}

# The chunk that the Windows build saved, back in the Linux build.
windows_state_in_linux() {
    linux_host --load-chunk "$work/windows.chunk" --params --save-chunk "$work/back.chunk" >"$work/back-params.txt" &&
        diff "$work/linux-params.txt" "$work/back-params.txt" &&
        cmp "$work/linux.chunk" "$work/back.chunk"
}

# shellcheck disable=SC2086
same_state_render() {
    linux_host --load-chunk "$work/linux.chunk" $notes --render 66150 --wav "$work/state-linux.wav" >/dev/null &&
        windows_host --load-chunk "$work/linux.chunk" $notes --render 66150 --wav "$work/state-windows.wav" >/dev/null &&
        "$linux_build/tools/wavcompare/tessaron-wav-compare" "$work/state-linux.wav" "$work/state-windows.wav" "$render_tolerance"
}

# The Windows build keeps its presets in the user's application-data folder
# (%APPDATA%), and nothing of it lands in the Linux build's folders.
windows_folders() {
    appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
    echo "application data: $appdata"
    rm -rf "$appdata/Tolvane_Works" "$XDG_CONFIG_HOME/Tolvane_Works"
    windows_host --info >/dev/null &&
        [ -d "$appdata/Tolvane_Works/Presets/Tessaron/MIDI" ] && [ ! -e "$XDG_CONFIG_HOME/Tolvane_Works" ]
}

# A crash of the host with the plug-in loaded reaches the plug-in's handler
# through the unhandled-exception filter, which writes the log in the
# application-data folder "Tolvane Works": banner, the line that says the
# plug-in's code is not on the crashed stack, backtrace, system lines.
crash_log() {
    appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
    crash_log="$appdata/Tolvane Works/TessaronLog.txt"
    rm -f "$crash_log"
    if windows_host --crash; then
        echo "the host did not crash"
        return 1
    fi
    tr -d '\r' <"$crash_log" >"$work/crash-log.txt" || return 1
    cat "$work/crash-log.txt"
    grep -q '^Tolvane Works Tessaron$' "$work/crash-log.txt" &&
        grep -q "^Tessaron's own code is not on the crashing thread's stack" "$work/crash-log.txt" &&
        grep -q '^[0-9]*: Tessaron\.dll + 0x[0-9a-f]*$' "$work/crash-log.txt" &&
        grep -q '^[0-9]*: tessaron-host\.exe + 0x[0-9a-f]*$' "$work/crash-log.txt" &&
        grep -q '^Tessaron v 1\.1\.0$' "$work/crash-log.txt" &&
        grep -q '^CPU : [0-9]* x [0-9]* MHz$' "$work/crash-log.txt" &&
        grep -q '^Memory : [0-9]* MB$' "$work/crash-log.txt"
}

# The saves' file code in the Windows build: device names, read-only files
# and folders in the way (tests/windows/FileWritingChecks.cpp).
windows_file_saves() {
    wine "$windows_build/tests/windows/tessaron-windows-file-checks.exe" >"$work/file-checks.out"
    status=$?
    tr -d '\r' <"$work/file-checks.out"
    return $status
}

editor_shows() {
    shot="$windows_build/editor-wine.png"
    rm -f "$shot"
    # Wine's session so far has no display; the editor needs a new one that
    # starts under the X server.
    wineserver -k 2>/dev/null
    wineserver -w
    "$root/tests/with-x-server.sh" "$root/tools/test-windows.sh" --editor-screenshot "$shot" "$windows_build" &&
        identify "$shot" &&
        # A window that drew something is not one plain colour.
        [ "$(convert "$shot" -format '%[fx:standard_deviation>0]' info:)" = 1 ]
}

echo "preparing wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1

check "identity as hosts see it" same_output --info
check "parameters and their display texts" same_output --params
check "render of the demo's twelve sounds" same_demo_render
check "Linux state chunk loads in the Windows build" linux_state_in_windows
check "Windows state chunk loads in the Linux build" windows_state_in_linux
check "render of the loaded state" same_state_render
check "presets folder in the Windows application data" windows_folders
check "crash log with backtrace in the Windows application data" crash_log
check "saves: reserved names, read-only files, folders in the way" windows_file_saves

if windows_host --info | grep -q '^flag has editor: yes$'; then
    check "editor opens in a window (screenshot $windows_build/editor-wine.png)" editor_shows
else
    skipped=$((skipped + 1))
    echo "skipped: editor screenshot, because the plug-in reports no editor"
fi

echo "windows: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
