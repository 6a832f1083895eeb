#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side for a bounded
# time, starting from the checked-in seeds. Any finding ends with a failure.
#
#   fuzz/run.sh [SECONDS_PER_TARGET]   (default 60)
#   fuzz/run.sh --build                only build them
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LINKPAGE_FUZZ_BUILD:-$top/build-fuzz}
seconds=${1:-60}

CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DLINKPAGE_FUZZ=ON \
  -DLINKPAGE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target reader_fuzz run_fuzz >/dev/null
[ "$seconds" != --build ] || exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# fuzz TARGET: runs it from the seeds for the time given. New inputs go to
# the scratch corpus; a crash leaves its input in $work.
fuzz() {
  local target=$1
  mkdir -p "$work/$target"
  cp "$top"/fuzz/corpus/* "$work/$target/"
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
     -artifact_prefix="$work/$target-" "$work/$target" 2>"$work/$target.log")
}

# Both targets at once, each on a core of its own for the whole time.
targets=(reader_fuzz run_fuzz)
pids=()
for target in "${targets[@]}"; do
  echo "fuzzing $target for ${seconds}s"
  fuzz "$target" &
  pids+=($!)
done
found=0
for i in "${!targets[@]}"; do
  target=${targets[i]}
  if wait "${pids[i]}"; then
    echo "$target:"
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$target.log" || true
  else
    found=1
    tail -n 60 "$work/$target.log"
    for crash in "$work/$target"-*; do
      [ -e "$crash" ] && { echo "input $crash:"; od -c "$crash" | head -n 20; }
    done
  fi
done
((found == 0)) || exit 1
echo "fuzzing found nothing"
