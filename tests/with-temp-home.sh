#!/bin/sh
# Runs a test program with HOME and the XDG folders in a new temporary folder,
# which is removed afterwards. The program gets a display that no X server
# has: without one JUCE would try ":0", which may be the Xvfb of a window test
# running beside it, and lose its connection when that test ends. Tests that
# need windows run with-x-server.sh inside this, which sets its own display.
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-test-home.XXXXXX") || exit 1
DISPLAY=:4095 HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" TESSARON_TEST_HOME="$home" "$@"
status=$?
rm -rf "$home"
exit $status
