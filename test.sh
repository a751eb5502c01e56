#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, then builds and runs the whole test suite three times (a
# Release build, AddressSanitizer + UndefinedBehaviorSanitizer, ThreadSanitizer) and runs each
# fuzz target for FUZZ_SECONDS (default 5) on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
scripts/setup.sh
jobs=$(nproc)
for preset in release asan tsan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz =="
fuzz/run.sh "${FUZZ_SECONDS:-5}"
echo "test.sh: everything passed in $((SECONDS - started)) s"
