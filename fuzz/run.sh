#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`, clang) and runs each for SECONDS on its seeds in
# fuzz/corpus/<target>/, with the words in fuzz/<target>.dict. What a run finds goes to build/fuzz/corpus/<target>/ (new inputs) and
# build/fuzz/crashes/<target>/ (a crash stops the run with its input there).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
targets=(scene script store)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  found=build/fuzz/corpus/$target
  crashes=build/fuzz/crashes/$target
  mkdir -p "$found" "$crashes"
  echo "-- $target: $seconds s"
  log=build/fuzz/$target.log
  dict=()
  [[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
  status=0
  ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/"${target}"_fuzz -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dict[@]}" "$found" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  if ((status != 0)); then
    tail -n 60 "$log" >&2
    echo "fuzz target $target failed (exit $status); its input is in $crashes, the log in $log" >&2
    exit 1
  fi
done
