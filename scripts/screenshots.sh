#!/usr/bin/env bash
# Builds the client optimised (build-rel/, as run-client.sh does), starts the
# local server in demo mode, logs on and saves a picture of every window of
# the client into FOLDER (default: screenshots/), one PNG a window.
#
# usage: bash scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-screenshots}")
bash scripts/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_SANITIZE=OFF >/dev/null
cmake --build build-rel -j"$(nproc)" --target screenshots

# Headless on one 1920x1080 screen at scale 1, whatever the caller's desktop is.
for scaling in QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI; do unset "$scaling"; done
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen-1920x1080.json"
build-rel/bin/screenshots "$folder"
