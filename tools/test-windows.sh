#!/bin/sh
# Tests the Windows build of the plug-in under wine against the Linux build:
# what a host sees (identity and parameters), renders of the same MIDI
# (equal within float rounding: the same maths, not the same libm), the state
# chunk carried from Linux to Windows and back, the Windows folders that the
# plug-in uses, opening and closing it on several threads at once, its crash
# log, the host's own crash filter with one and with two copies of the
# plug-in loaded, the saves' file code, and a screenshot of the editor in a
# window under Xvfb.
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

# The host's windows that show on the X server, one "ID NAME" a line (menus
# have no name).
shown_host_windows() {
    for window in $(xdotool search --onlyvisible --class tessaron-host.exe 2>/dev/null); do
        echo "$window $(xdotool getwindowname "$window" 2>/dev/null)"
    done
}

# Waits up to SECONDS for the command to succeed.
wait_until() {
    seconds=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 10)) ] && return 1
        sleep 0.1
    done
}

window_shows() {
    shown_host_windows | grep -q "$1"
}

window_is_gone() {
    ! window_shows "$1"
}

# Saves Preset through the system's save dialog, and closes the editor or
# the plug-in while the dialog shows a box or a menu of its own: the host
# goes on at once, whatever the user has not answered, and no window of the
# dialog stays. The host runs its actions on a timetable; this side waits
# for the dialog and its box, and acts in the time between.
closing_over_dialog() {
    nested=$1
    closing=$2
    log="$HOME/close-over-$nested.log"
    case $closing in
        editor) set -- --close-editor --process 4 ;;
        *) set -- --close-plugin ;;
    esac
    timeout 60 wine "$windows_build/tools/vsthost/tessaron-host.exe" "$windows_build/Tessaron.dll" \
        --editor 2 --click 630,599 --editor 15 "$@" >"$log" 2>&1 &
    host=$!

    if ! wait_until 20 window_shows ' Save Preset$'; then
        echo "the save dialog did not show"
        wait $host
        return 1
    fi

    # A name with a character that no path takes, typed into the dialog's
    # name box; or a right click into its list of files.
    dialog=$(xdotool search --onlyvisible --name '^Save Preset$' | head -n 1)
    case $nested in
        box)
            xdotool mousemove --window "$dialog" 430 445 click 1 sleep 0.3 type 'a<b'
            xdotool key Return
            wait_until 10 window_shows ' Invalid character(s) in path$'
            ;;
        *)
            xdotool mousemove --window "$dialog" 480 300 click 3
            # The menu is the one window without a name.
            wait_until 5 window_shows '^[0-9]* $'
            ;;
    esac
    shown=$?
    shown_host_windows
    [ $shown -eq 0 ] || echo "the dialog's $nested did not show"

    # After the editor has closed, the host runs on for a while, and no
    # window of it shows.
    left=""
    if [ "$closing" = editor ]; then
        wait_until 20 window_is_gone ' Tessaron$'
        sleep 1
        left=$(shown_host_windows)
        [ -z "$left" ] || echo "left on screen: $left"
    fi

    wait $host
    status=$?
    tr -d '\r' <"$log"
    [ $status -eq 0 ] && [ $shown -eq 0 ] && [ -z "$left" ]
}

# OPEN PRESETS DIRECTORY opens the presets folder itself. The open command
# for folders in this wine prefix records the folder it is given instead of
# starting a file browser.
presets_folder_opens() {
    appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
    expected=$(winepath -w "$appdata/Tolvane_Works/Presets/Tessaron" | tr -d '\r')
    opened="$WINEPREFIX/drive_c/opened-folder.txt"
    rm -f "$opened"
    wine reg delete 'HKCR\Folder\shell\open\ddeexec' /f >/dev/null 2>&1
    wine reg add 'HKCR\Folder\shell\open\command' /ve /f \
        /d 'C:\windows\system32\cmd.exe /c echo %1> C:\opened-folder.txt' >/dev/null 2>&1 || return 1
    # The cog, then the menu's item, which lies below it.
    wine "$windows_build/tools/vsthost/tessaron-host.exe" "$windows_build/Tessaron.dll" \
        --editor 2 --click 660,599 --editor 1 --click 735,797 --editor 3 || return 1
    wait_until 10 test -s "$opened"
    printf 'expected: %s\nopened: %s\n' "$expected" "$(tr -d '\r' <"$opened" 2>&1)"
    [ "$(tr -d '\r' <"$opened" | sed 's/ *$//')" = "$expected" ]
}

if [ "${1:-}" = "--in-x-server" ]; then
    windows_build=$2
    shift 2
    "$@"
    status=$?
    wineserver -k 2>/dev/null
    wineserver -w
    exit $status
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

# The crash log in the Windows application data.
windows_crash_log() {
    appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
    echo "$appdata/Tolvane Works/TessaronLog.txt"
}

# A log over 128 KB is shortened to its last lines before the crash's entry:
# the newest old line stays, the oldest goes.
long_log_shortened() {
    crash_log=$(windows_crash_log)
    mkdir -p "$(dirname "$crash_log")"
    seq 1 20000 | sed 's/^/older entry /; s/$/\r/' >"$crash_log"
    windows_host --crash
    size=$(wc -c <"$crash_log")
    echo "log of $size bytes"
    [ "$size" -lt $((128 * 1024 + 8192)) ] && grep -q '^older entry 20000' "$crash_log" &&
        ! grep -q '^older entry 1.$' "$crash_log" && grep -q '^Tolvane Works Tessaron' "$crash_log"
}

# The host's own unhandled-exception filter, installed before the plug-in
# loads, still runs on a crash, after the plug-in's log is written: it ends
# the host with exit code 43.
host_filter_runs() {
    crash_log=$(windows_crash_log)
    rm -f "$crash_log"
    windows_host --host-crash-handler --crash
    status=$?
    echo "exit code $status"
    [ $status -eq 43 ] && grep -q '^Tolvane Works Tessaron' "$crash_log"
}

# Two copies of the plug-in (two paths, as two versions installed side by
# side) unloaded in either order: the host's filter is the installed one
# again. With one copy left, the crash is logged and reaches the host's
# filter as well.
copies_leave_host_filter() {
    crash_log=$(windows_crash_log)
    copy="$work/TessaronCopy.dll"
    cp "$windows_build/Tessaron.dll" "$copy" || return 1
    for order in "--unload-plugin --unload-copy" "--unload-copy --unload-plugin" "--unload-plugin"; do
        rm -f "$crash_log"
        # shellcheck disable=SC2086
        windows_host --host-crash-handler --load-copy "$(winepath -w "$copy")" $order --crash
        status=$?
        echo "$order: exit code $status"
        [ $status -eq 43 ] || return 1
        if [ "$order" = "--unload-plugin" ]; then
            grep -q '^Tolvane Works Tessaron' "$crash_log" || return 1
        fi
    done
}

# The saves' file code in the Windows build: device names, read-only files
# and folders in the way (tests/windows/FileWritingChecks.cpp).
windows_file_saves() {
    wine "$windows_build/tests/windows/tessaron-windows-file-checks.exe" >"$work/file-checks.out"
    status=$?
    tr -d '\r' <"$work/file-checks.out"
    return $status
}

# Hosts open and close the plug-in on threads of their own, several at once:
# four threads, each opening, rendering and closing it three times, all
# render, and the host ends cleanly.
effects_on_threads() {
    timeout 120 wine "$windows_build/tools/vsthost/tessaron-host.exe" "$windows_build/Tessaron.dll" \
        --threads 3 >"$work/threads.out" 2>&1
    status=$?
    tr -d '\r' <"$work/threads.out" >"$work/threads.txt"
    cat "$work/threads.txt"
    [ $status -eq 0 ] && grep -q '^rendered on threads: 12 of 12$' "$work/threads.txt"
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

# A folder in the preferences file's place is left alone, as in the Linux
# build: the plug-in neither reads it nor renames it aside.
preferences_folder_left_alone() {
    appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
    folder="$appdata/Tolvane_Works/Tessaron.prefs"
    mkdir -p "$folder" && touch "$folder/inside" || return 1
    windows_host --info >/dev/null
    status=$?
    ls -a "$appdata/Tolvane_Works"
    [ $status -eq 0 ] && [ -f "$folder/inside" ] && [ -z "$(find "$appdata/Tolvane_Works" -maxdepth 1 -name '*.unreadable')" ]
    status=$?
    rm -rf "$folder"
    return $status
}

# Runs a check that needs the editor on a display: wine's session so far has
# none, so a new one starts under the X server.
in_x_server() {
    wineserver -k 2>/dev/null
    wineserver -w
    "$root/tests/with-x-server.sh" "$root/tools/test-windows.sh" --in-x-server "$windows_build" "$@"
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
check "a long crash log is shortened to its newest lines" long_log_shortened
check "the host's own crash filter runs after the log is written" host_filter_runs
check "two copies of the plug-in unloaded in either order leave the host's filter" copies_leave_host_filter
check "a folder in the preferences file's place is left alone" preferences_folder_left_alone
check "saves: reserved names, read-only files, folders in the way" windows_file_saves
check "the plug-in opened and closed on four threads at once" effects_on_threads

if windows_host --info | grep -q '^flag has editor: yes$'; then
    check "editor opens in a window (screenshot $windows_build/editor-wine.png)" editor_shows
    check "closing the editor over the save dialog's box" in_x_server closing_over_dialog box editor
    check "closing the plug-in over the save dialog's menu" in_x_server closing_over_dialog menu plugin
    check "OPEN PRESETS DIRECTORY opens the presets folder itself" in_x_server presets_folder_opens
else
    skipped=$((skipped + 4))
    echo "skipped: the editor's checks, because the plug-in reports no editor"
fi

echo "windows: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
