#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time,
# starting from the checked-in seeds. Any finding ends with a failure.
#
#   fuzz/run.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LINKPAGE_FUZZ_BUILD:-$top/build-fuzz}
seconds=${1:-60}

CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DLINKPAGE_FUZZ=ON \
  -DLINKPAGE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target reader_fuzz run_fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in reader_fuzz run_fuzz; do
  mkdir -p "$work/$target"
  cp "$top"/fuzz/corpus/* "$work/$target/"
  echo "fuzzing $target for ${seconds}s"
  # New inputs go to the scratch corpus; a crash leaves its input in $work.
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
     -artifact_prefix="$work/$target-" "$work/$target" 2>"$work/$target.log") || {
    tail -n 60 "$work/$target.log"
    for crash in "$work/$target"-*; do
      [ -e "$crash" ] && { echo "input $crash:"; od -c "$crash" | head -n 20; }
    done
    exit 1
  }
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$target.log" || true
done
echo "fuzzing found nothing"
