#!/bin/sh
# Renders a short demo through the test host: the plug-in, given a sound of
# its own in each of its twelve parts (kick, snare, hats, toms, clap, rim,
# cowbell, clave, zap, bell), plays the twelve one after another, then a
# groove at 120 BPM that uses them all, and the main output is written to a
# 32-bit float stereo WAV file. The sounds are set as a host sets parameters,
# and hold no random ranges, so that every render is the same.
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

settings=""
names=""

# set_value INDEX VALUE START END SKEW: adds "--set INDEX=NORMALISED" for a
# value in the parameter's own units, through the plug-in's range from START
# to END with its SKEW: ((value - start) / (end - start)) to the power skew.
set_value() {
    settings="$settings $(LC_ALL=C awk -v parameter="$1" -v v="$2" -v start="$3" -v end="$4" -v skew="$5" \
        'BEGIN { printf "--set %d=%.6f", parameter, ((v - start) / (end - start)) ^ skew }')"
}

# One line per part, in the parameters' own units: frequencies in Hz, times
# in ms, depths and resonance in %, filter mode 0 LPF, 1 HPF, 2 BPF, 3 NOTCH,
# filter envelope -100 (amplitude) to 100 (pitch), level in dB, pan in %, drive
# 0 to 1. Part p's parameters are host indices 38 p to 38 p + 37.
while read -r part carrier modulator fm feedback attack release attack_curve release_curve \
    cutoff resonance mode filter_env pitch_release pitch_curve pitch_depth level pan drive name; do
    case $part in \#* | "") continue ;; esac
    base=$((38 * part))
    set_value $((base + 0)) "$carrier" 20 3000 0.3
    set_value $((base + 2)) "$modulator" 20 3000 0.3
    set_value $((base + 4)) "$fm" 0 100 0.5
    set_value $((base + 6)) "$feedback" 0 100 0.5
    set_value $((base + 8)) "$attack" 1 500 0.5
    set_value $((base + 10)) "$release" 1 2000 0.3
    set_value $((base + 12)) "$attack_curve" 1 30 0.5
    set_value $((base + 14)) "$release_curve" 1 30 0.5
    set_value $((base + 16)) "$cutoff" 40 18000 0.25
    set_value $((base + 18)) "$resonance" 0 100 0.6
    set_value $((base + 20)) "$mode" 0 3 1
    set_value $((base + 21)) "$filter_env" -100 100 1
    set_value $((base + 23)) "$pitch_release" 1 250 0.3
    set_value $((base + 25)) "$pitch_curve" 1 30 0.5
    set_value $((base + 28)) "$pitch_depth" 0 100 0.5
    set_value $((base + 32)) "$drive" 0 1 0.3
    set_value $((base + 33)) "$level" -70 12 1.5
    set_value $((base + 35)) "$pan" -100 100 1
    names="$names${names:+, }$name"
done <<'SOUNDS'
# part carrier mod   fm  feed att rel  a-curve r-curve cutoff res mode env p-rel p-curve p-depth level pan drive name
0      48      48    5   0    1   450  1       4       3000   0   0    0   45    6       6       -6    0   0.02  kick
1      180     1250  35  20   1   220  1       6       9000   10  0    0   30    4       4       -6    -10 0     snare
2      2100    2950  80  25   1   60   1       8       5000   30  1    0   1     1       0       -3    25  0     closed-hat
3      2100    2950  80  25   1   420  1       3       5000   30  1    0   1     1       0       -6    25  0     open-hat
4      95      142   8   0    1   500  1       3       2500   0   0    0   120   3       3       -4    -30 0     low-tom
5      165     247   8   0    1   380  1       3       3500   0   0    0   100   3       3       -5    30  0     high-tom
6      900     1370  70  25   1   160  1       5       1400   40  2    0   1     1       0       -6    -5  0     clap
7      820     1640  12  0    1   45   1       6       6000   0   0    0   10    4       1       -8    15  0     rim
8      540     800   18  0    1   300  1       5       4000   30  2    0   1     1       0       -3    -20 0     cowbell
9      2500    2500  3   0    1   30   1       4       11000  0   0    0   1     1       0       -12   35  0     clave
10     120     240   20  10   1   350  1       2       800    70  0    60  200   2       40      -8    -35 0     zap
11     330     463   25  5    2   1500 1       2       8000   0   0    0   1     1       0       -12   10  0     bell
SOUNDS

# The master level 3 dB down, so that the groove's loudest hits stay below
# full scale.
set_value 456 -3 -70 12 1.5

events=""
# The first hit comes after 0.1 s: the output fades in over the first blocks
# after the plug-in is made, and a hit inside that fade would sound soft.
position=$((rate / 10))

# note NUMBER: a note-on at the current position, velocity 100 (hex 64).
note() {
    events="$events --midi $position:90${1}64"
}

# The twelve sounds in turn, half a second apart: notes 60 (C) to 71 (B).
for number in 3C 3D 3E 3F 40 41 42 43 44 45 46 47; do
    note "$number"
    position=$((position + 2 * step))
done

# Then twice a two-bar groove on eighth notes, one line per eighth: the
# notes that start there (C kick, C# snare, D closed hat, D# open hat, E and
# F toms, F# clap, G rim, G# cowbell, A clave, A# zap, B bell).
for _ in 1 2; do
    while read -r numbers; do
        for number in $numbers; do
            note "$number"
        done
        position=$((position + step))
    done <<'GROOVE'
3C 3E 47
3E
3E 43
3C 3E
3D 3E
3E 45
3E 44
3F
3C 3E
3E 45
3E 43
3C 3E
3D 42 3E
3E 40
3E 41
3F 46
GROOVE
done

length=$((position + rate))

mkdir -p "$(dirname "$output")"
# shellcheck disable=SC2086
$runner "$host" "$plugin" --rate "$rate" $settings $events --render "$length" --channels 0,1 --wav "$output" >/dev/null
echo "demo: $output ($((length / rate)) s; the twelve parts: $names)"
