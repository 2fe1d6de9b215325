#!/usr/bin/env bash
# Builds and runs every test suite; the last line is CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:new_delete_type_mismatch=0}"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
