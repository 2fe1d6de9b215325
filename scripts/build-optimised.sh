#!/usr/bin/env bash
# Builds the whole tree optimised, as a packager or a benchmark run does:
# RelWithDebInfo into build-relwithdebinfo/, then Release into build-release/,
# warnings as errors. The optimiser sees paths an unoptimised build never
# analyses (array bounds, overlapping copies, dangling pointers), and CI builds
# only the tree with sanitizers: run this before landing a change to code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for type in RelWithDebInfo Release; do
  folder="build-${type,,}"
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVEK_SANITIZE=OFF >/dev/null
  cmake --build "$folder" -j"$(nproc)"
done
