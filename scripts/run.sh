#!/usr/bin/env bash
# Installs what Orvane needs, builds it and starts the Standalone app.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build-release"
echo "Configuring and building Orvane (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target Orvane_Standalone Orvane_VST3 Orvane_LV2

app="$build/Orvane_artefacts/Release/Standalone/Orvane"
echo "Starting $app"
exec "$app" "$@"
