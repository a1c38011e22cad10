#!/bin/sh
# Renders a short demo through the test host: the plug-in with its default
# parameters plays a pattern that hits all twelve parts (C to B), first one
# after another on eighth notes at 120 BPM, then in pairs, and the main
# output is written to a 32-bit float stereo WAV file.
#
#   tools/render-demo.sh [PLUGIN.so [OUTPUT.wav]]
#
# TESSARON_HOST names another build of the host, and TESSARON_HOST_RUNNER a
# program that starts it (wine, for the Windows build).
set -e

root=$(cd "$(dirname "$0")/.." && pwd)
plugin=${1:-$root/build/Tessaron.so}
output=${2:-$root/build/tessaron-demo.wav}
host=${TESSARON_HOST:-$root/build/tools/vsthost/tessaron-host}
runner=${TESSARON_HOST_RUNNER:-}
rate=44100
step=11025 # an eighth note at 120 BPM

events=""
position=0

# Twelve parts in turn: notes 60 (C) to 71 (B), velocity 100 (hex 64).
for note in 3C 3D 3E 3F 40 41 42 43 44 45 46 47; do
    events="$events --midi $position:90${note}64"
    position=$((position + step))
done

# Then pairs a fifth apart, over two octaves, softer on the off-beats.
for pair in 3048 3149 324A 334B 344C 354D 364E 374F 3850 3951 3A52 3B53; do
    low=$(echo "$pair" | cut -c1-2)
    high=$(echo "$pair" | cut -c3-4)
    events="$events --midi $position:90${low}64 --midi $position:90${high}50"
    position=$((position + step))
done

length=$((position + rate))

mkdir -p "$(dirname "$output")"
# shellcheck disable=SC2086
$runner "$host" "$plugin" --rate "$rate" $events --render "$length" --channels 0,1 --wav "$output" >/dev/null
echo "demo: $output ($((length / rate)) s, all twelve parts, default parameters)"
