#!/usr/bin/env bash
# CPU time of a window frame, level by level, at 1280x720 under Xvfb with mesa's software
# renderer. Prints each level's mean CPU ms per frame (after the first second) and the worst.
# Usage: bench/window_frame_cost.sh [build dir] [seconds per level]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-8}
exe="$build/towndrive"
[[ -x "$exe" ]] || { echo "no $exe: build the release preset first" >&2; exit 2; }
export LIBGL_ALWAYS_SOFTWARE=1
if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$numfile" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numfile"' EXIT
  for _ in $(seq 100); do [[ -s "$numfile" ]] && break; sleep 0.1; done
  [[ -s "$numfile" ]] || { echo "Xvfb did not start" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$numfile")"
fi
data=$(mktemp -d)
worst=0
for level in 0 1 2 3 4 5 6 7; do
  out=$("$exe" --data-dir "$data/$level" --scene GM_PLay --level "$level" --screensize 1280x720 --stats \
        --screenshot "$data/$level.png" --at "$seconds" --quit-after-screenshot 2>/dev/null | grep '^stats:' | tail -n +2)
  mean=$(awk '{for (i = 1; i <= NF; ++i) if ($i == "cpu") { s += $(i + 1); n++ }} END { if (n) printf "%.1f", s / n; else print "nan" }' <<<"$out")
  calls=$(awk '{for (i = 1; i <= NF; ++i) if ($i == "draw") c = $(i - 1)} END { print c }' <<<"$out")
  # The software renderer's share of pixels moves with its budget; show the range it used.
  scales=$(awk '{for (i = 1; i <= NF; ++i) if ($i == "at") { v = $(i + 1) + 0; if (!n++ || v < lo) lo = v; if (v > hi) hi = v }}
                END { if (n) printf "world at %d-%d%%", lo, hi }' <<<"$out")
  echo "level $((level + 1)): cpu $mean ms a frame, $calls draw calls, $scales"
  worst=$(awk -v a="$worst" -v b="$mean" 'BEGIN { print (b > a ? b : a) }')
done
rm -rf "$data"
echo "worst level: cpu $worst ms a frame"
