#!/usr/bin/env bash
# Installs every Debian package Orvane needs to build, test and run, then fetches the pinned fonts.
# Idempotent: packages already present are not touched, and apt is only asked when something is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config ccache git patch
    juce-modules-source
    libfftw3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libgl1-mesa-dev libgtk-3-dev libcurl4-openssl-dev ladspa-sdk lv2-dev
    woff2 xvfb xauth fonts-droid-fallback
    # Real mouse events and screenshots for the editor's window tests
    x11-apps xdotool netpbm
    # A reference equalizer for the host benchmark, and what an LV2 host reads from our bundle
    lsp-plugins-lv2 lilv-utils liblilv-dev
    # A real LV2 host on JACK's dummy backend, for the test of what the plugin tells its host
    jalv jackd2
    # Vector code for the wider x86 levels, chosen at run time (header-only use)
    libhwy-dev
)

missing=()
# npm fetches the pinned fonts; machines whose Node.js already ships npm need nothing more.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing Debian packages: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "All Debian packages present."
fi

if [[ -x "$here/fetch-fonts.sh" ]]; then
    "$here/fetch-fonts.sh"
fi
