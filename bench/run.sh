#!/usr/bin/env bash
# Builds linkpage and the benchmarks in Release, then reports:
#   - the benchmarks of the parts (decoding against the parser's event floor,
#     rendering, the catalogue's start-up build, one lookup);
#   - whole runs of linkpage against the process floors, side by side in one
#     hyperfine run, on 10, 1,000 and 100,000 links: the plain floor, the
#     floor that replaces its outputs, and the chunked floor, which replaces
#     them as linkpage does (each written from one reused 1 MiB buffer,
#     flushed, renamed) and which the goals are held against, and the same
#     without the flushes, whose difference is their cost;
#   - where hugo is on PATH, Hugo building the same cards from the same list
#     (the site in bench/hugo, the glyphs it draws as its data), in a hyperfine run
#     of its own;
#   - peak memory of both (GNU time's maximum resident set size);
#   - the ratios that the goals in BENCHMARKS.md are held against.
# It reports figures and checks nothing; its exit status says only whether
# everything could be built and run.
#
#   bench/run.sh              all of it
#   bench/run.sh --no-parts   whole runs and memory only
#
# Needs cmake, g++, libbenchmark-dev, hyperfine, time (for
# /usr/bin/time) and python3. LINKPAGE_BENCH_BUILD names the build folder
# (default: build-bench beside this folder); the figures are kept as JSON in
# its bench-results folder. BENCH_REPETITIONS (default 5) sets how often each
# benchmark of the parts is repeated; their medians are reported.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LINKPAGE_BENCH_BUILD:-$top/build-bench}
repetitions=${BENCH_REPETITIONS:-5}
parts=1
case "${1:-}" in
  "") ;;
  --no-parts) parts=0 ;;
  *) echo "usage: $0 [--no-parts]" >&2; exit 2 ;;
esac

for tool in cmake hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done

echo "== building in Release in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINKPAGE_BENCH=ON \
  -DLINKPAGE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target linkpage linkpage_bench gen_links process_floor decode_once >/dev/null

linkpage=$build/main/linkpage
floor=$build/bench/process_floor
results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The peak resident set of a command run in a folder, in kB: the largest of
# three runs.
peak_kb() {
  local dir=$1 best=0 kb
  shift
  for _ in 1 2 3; do
    kb=$(cd "$dir" && /usr/bin/time -v "$@" 2>&1 >/dev/null |
         sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p')
    ((kb > best)) && best=$kb
  done
  echo "$best"
}

for n in 10 1000 100000; do
  dir=$work/$n
  mkdir -p "$dir"
  "$build/bench/gen_links" "$n" >"$dir/links.yaml"
  (cd "$dir" && "$linkpage") || { echo "run.sh: linkpage fails on $n links" >&2; exit 1; }
  input=$(stat -c %s "$dir/links.yaml")
  page=$(stat -c %s "$dir/dist/index.html")
  styles=$(stat -c %s "$dir/dist/styles.css")
  if ((n <= 1000)); then runs=(--warmup 50 --min-runs 300); else runs=(--warmup 2 --min-runs 10); fi

  before=()
  [ -n "${LINKPAGE_BEFORE:-}" ] && before=(-n "linkpage before" "$LINKPAGE_BEFORE")
  echo "== whole runs on $n links ($input bytes in, $page + $styles bytes out)"
  (cd "$dir" && hyperfine -N "${runs[@]}" --export-json "$results/runs-$n.json" "${before[@]}" \
     -n linkpage "$linkpage" -n floor "$floor $page $styles" \
     -n "floor, replacing" "$floor --replace $page $styles" \
     -n "floor, chunked" "$floor --replace --chunked --sync $page $styles" \
     -n "floor, chunked, no flush" "$floor --replace --chunked $page $styles")

  if command -v hugo >/dev/null; then
    site=$work/hugo-$n
    cp -r "$top/bench/hugo" "$site"
    mkdir -p "$site/data"
    cp "$dir/links.yaml" "$site/data/links.yaml"
    "$build/bench/gen_links" --icons "$n" >"$site/data/icons.json"
    if ((n <= 1000)); then hruns=(--warmup 3 --min-runs 20); else hruns=(--warmup 1 --min-runs 3); fi
    echo "== Hugo on $n links"
    hyperfine -N "${hruns[@]}" --export-json "$results/hugo-$n.json" \
      -n hugo "hugo --quiet -s $site -d $site/public"
  fi

  cat >"$results/sizes-$n.json" <<JSON
{"links": $n, "input": $input, "page": $page, "styles": $styles,
 "linkpage_peak_kb": $(peak_kb "$dir" "$linkpage"),
 "floor_peak_kb": $(peak_kb "$dir" "$floor" "$page" "$styles"),
 "chunked_floor_peak_kb": $(peak_kb "$dir" "$floor" --replace --chunked --sync "$page" "$styles")}
JSON
done

if ((parts)); then
  echo "== benchmarks of the parts ($repetitions repetitions, medians)"
  "$build/bench/linkpage_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/parts.json" --benchmark_out_format=json
fi

echo
echo "== machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) (other work shares the machine)"
python3 "$top/bench/report.py" "$results"
