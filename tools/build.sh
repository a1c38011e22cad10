#!/bin/sh
# Configures and builds one build tree: tools/build.sh DIR [cmake options...]
set -e

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift

cmake -S "$root" -B "$root/$dir" -G Ninja "$@"
cmake --build "$root/$dir"
