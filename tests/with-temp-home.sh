#!/bin/sh
# Runs a test program with HOME and the XDG folders in a new temporary folder,
# which is removed afterwards.
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-test-home.XXXXXX") || exit 1
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" TESSARON_TEST_HOME="$home" "$@"
status=$?
rm -rf "$home"
exit $status
