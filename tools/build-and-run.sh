#!/bin/sh
# Sets up a fresh Debian 12 machine, builds the plug-in, installs it where
# Linux hosts look for VST 2.x plug-ins (~/.vst) with its user guide beside
# it, shows what a host sees and renders a demo of all twelve parts to a WAV
# file.
set -e

root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-dependencies.sh"
"$root/tools/build.sh" build -DCMAKE_BUILD_TYPE=Release

mkdir -p "$HOME/.vst"
cp "$root/build/Tessaron.so" "$HOME/.vst/Tessaron.so"
cp "$root/docs/user-guide.html" "$HOME/.vst/Tessaron-user-guide.html"
echo "installed $HOME/.vst/Tessaron.so and its user guide"

"$root/build/tools/vsthost/tessaron-host" "$HOME/.vst/Tessaron.so" --info --params

"$root/tools/render-demo.sh" "$HOME/.vst/Tessaron.so" "$root/build/tessaron-demo.wav"
