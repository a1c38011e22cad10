#!/bin/sh
# Runs a program with an X server of its own (Xvfb) and a window manager
# (twm), as the editor's window and menu tests need: JUCE's windows abort on a
# bare X server without a window manager. The display number is picked by
# Xvfb, so several of these can run at once. TESSARON_X_SCREEN gives the
# screen's size and depth (WIDTHxHEIGHTxDEPTH) where a test needs another.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-x.XXXXXX") || exit 1

Xvfb -displayfd 3 -screen 0 "${TESSARON_X_SCREEN:-2048x1536x24}" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!

tries=0
until [ -s "$tmp/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $xvfb 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        kill $xvfb 2>/dev/null
        rm -rf "$tmp"
        exit 1
    fi
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY

# Without these settings twm places new windows interactively, grabbing the
# server until someone clicks, and the program under test hangs. Its fonts are
# the server's built-in "fixed": without X font packages twm's default font is
# missing and twm exits, and JUCE's windows then abort on the atoms that only
# a window manager creates.
cat > "$tmp/twmrc" <<'TWMRC'
RandomPlacement
UsePPosition "on"
NoTitle
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
TWMRC
twm -f "$tmp/twmrc" -display "$DISPLAY" >"$tmp/twm.log" 2>&1 &
wm=$!
sleep 0.3

"$@"
status=$?

kill $wm $xvfb 2>/dev/null
wait $wm $xvfb 2>/dev/null
rm -rf "$tmp"
exit $status
