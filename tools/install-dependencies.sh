#!/bin/sh
# Installs the Debian packages that building and testing Tessaron needs.
set -e

packages="
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source juce-tools fst-dev
    libexpat1-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
"

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $packages
