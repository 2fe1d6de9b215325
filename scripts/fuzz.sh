#!/usr/bin/env bash
# Builds a fuzz target (clang, libFuzzer, ASan and UBSan) in build-fuzz/, with
# the components its windows load, and runs it for a while:
#   bash scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET is a folder name under fuzz/corpus (frame_main, frame_reader,
# link_stream, ini_file, jet_sql); SECONDS defaults to 60.
# Inputs it finds go to build-fuzz/corpus/TARGET (the checked-in corpus seeds
# it); an input that crashes goes to build-fuzz/findings/TARGET. Fix the fault,
# then copy the reproducer into fuzz/corpus/TARGET: the regular build replays
# that folder as a test (fuzz_replay_TARGET), so the finding stays fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "fuzz.sh: no target $target; the targets are: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi

bash scripts/install-deps.sh fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEK_SANITIZE=ON -DVEK_FUZZ=ON -DVEK_WERROR=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target "fuzz_$target"

mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
# Some targets write files for every input: in memory where the machine has it.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="${ASAN_OPTIONS:-new_delete_type_mismatch=0}"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
exec "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
  -artifact_prefix="build-fuzz/findings/$target/" "$@" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
