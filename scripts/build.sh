#!/usr/bin/env bash
# Installs what is missing and builds everything into build/ (with sanitizers,
# the same build the tests and CI use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON >/dev/null
cmake --build build -j"$(nproc)"
