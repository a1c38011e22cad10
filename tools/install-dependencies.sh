#!/bin/sh
# Installs the Debian packages that building and testing Tessaron needs.
set -e

packages="
    build-essential cmake ninja-build ccache pkg-config locales
    juce-modules-source juce-tools fst-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-roboto-unhinted
    xvfb twm x11-utils xdotool imagemagick libx11-dev libxtst-dev
    libxext-dev libxcursor-dev libxinerama-dev libxrandr-dev libxrender-dev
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

# A locale with a decimal comma, for the tests that check that files are
# written with a decimal point whatever the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $sudo locale-gen
fi
