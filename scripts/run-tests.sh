#!/usr/bin/env bash
# Builds and runs every test suite; the last line is CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:new_delete_type_mismatch=0}"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
cd build
# Many suites spend part of their time waiting (timers, the local server, the
# browser engine's processes), so twice as many run as there are cores.
ctest --output-on-failure -j"$(( 2 * $(nproc) ))" --timeout 300
