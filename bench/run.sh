#!/usr/bin/env bash
# Builds linkpage and the benchmarks in Release, then reports:
#   - the benchmarks of the parts (decoding against libfyaml's event floor,
#     rendering, the catalogue's start-up build, one lookup);
#   - whole runs of linkpage against the process floor, side by side in one
#     hyperfine run, on 10 and on 100,000 links;
#   - peak memory of both (GNU time's maximum resident set size);
#   - the ratios that the goals in BENCHMARKS.md are held against.
# It reports figures and checks nothing; its exit status says only whether
# everything could be built and run.
#
#   bench/run.sh              all of it
#   bench/run.sh --no-parts   whole runs and memory only
#
# Needs cmake, g++, libbenchmark-dev, libfyaml-dev, hyperfine, time (for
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
  --target linkpage linkpage_bench gen_links process_floor >/dev/null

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

for n in 10 100000; do
  dir=$work/$n
  mkdir -p "$dir"
  "$build/bench/gen_links" "$n" >"$dir/links.yaml"
  (cd "$dir" && "$linkpage") || { echo "run.sh: linkpage fails on $n links" >&2; exit 1; }
  input=$(stat -c %s "$dir/links.yaml")
  page=$(stat -c %s "$dir/dist/index.html")
  styles=$(stat -c %s "$dir/dist/styles.css")
  if ((n <= 1000)); then runs=(--warmup 50 --min-runs 300); else runs=(--warmup 2 --min-runs 10); fi

  echo "== whole runs on $n links ($input bytes in, $page + $styles bytes out)"
  (cd "$dir" && hyperfine -N "${runs[@]}" --export-json "$results/runs-$n.json" \
     -n linkpage "$linkpage" -n floor "$floor $page $styles")

  cat >"$results/sizes-$n.json" <<JSON
{"links": $n, "input": $input, "page": $page, "styles": $styles,
 "linkpage_peak_kb": $(peak_kb "$dir" "$linkpage"),
 "floor_peak_kb": $(peak_kb "$dir" "$floor" "$page" "$styles")}
JSON
done

if ((parts)); then
  echo "== benchmarks of the parts ($repetitions repetitions, medians)"
  "$build/bench/linkpage_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/parts.json" --benchmark_out_format=json
fi

echo
echo "== machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
python3 - "$results" <<'PY'
import json, os, sys

results = sys.argv[1]
def load(name):
    path = os.path.join(results, name)
    return json.load(open(path)) if os.path.exists(path) else None

def ms(seconds):
    return f"{seconds * 1e3:.3f} ms"

runs = {n: load(f"runs-{n}.json") for n in (10, 100000)}
sizes = {n: load(f"sizes-{n}.json") for n in (10, 100000)}
whole = {}
for n, r in runs.items():
    for res in r["results"]:
        # Medians: other work on the machine shows up as outliers, which
        # move the mean far more than the median.
        whole[(n, res["command"])] = (res["median"], res["min"])

print("\nWhole run against the process floor (hyperfine medians, fastest run in brackets)")
print("| links | linkpage | floor | ratio | goal |")
print("|---:|---:|---:|---:|---|")
for n in (10, 100000):
    lp, fl = whole[(n, "linkpage")], whole[(n, "floor")]
    goal = "<= 1.5" if n == 10 else "(none)"
    print(f"| {n:,} | {ms(lp[0])} ({ms(lp[1])}) | {ms(fl[0])} ({ms(fl[1])}) "
          f"| {lp[0] / fl[0]:.2f} | {goal} |")

print("\nPeak memory (maximum resident set size)")
print("| links | input | page | linkpage | floor | limit: 4 x input + page + 16 MiB | within |")
print("|---:|---:|---:|---:|---:|---:|---|")
mib = 1024 * 1024
for n in (10, 100000):
    s = sizes[n]
    out = s["page"] + s["styles"]
    limit = 4 * s["input"] + out + 16 * mib
    peak = s["linkpage_peak_kb"] * 1024
    print(f"| {n:,} | {s['input'] / mib:.2f} MiB | {out / mib:.2f} MiB "
          f"| {peak / mib:.1f} MiB | {s['floor_peak_kb'] / 1024:.1f} MiB "
          f"| {limit / mib:.1f} MiB | {'yes' if peak <= limit else 'NO'} |")

parts = load("parts.json")
if parts:
    median = {}
    for b in parts["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        median[name] = b["real_time"] * scale
    def t(name):
        return median.get(name)
    print("\nParts (medians)")
    print("| figure | value | goal |")
    print("|---|---:|---|")
    for n in (10, 1000, 100000):
        d, f = t(f"BM_Decode/links:{n}"), t(f"BM_ParserFloor/links:{n}")
        if d and f:
            goal = "<= 2" if n == 100000 else ""
            print(f"| decode / parser floor, {n:,} links | {d / f:.2f} | {goal} |")
    for n in (10, 1000, 100000):
        d, r = t(f"BM_Decode/links:{n}"), t(f"BM_RenderCold/links:{n}")
        if d and r:
            goal = "<= 0.25" if n == 100000 else ""
            print(f"| render (fresh buffer) / decode, {n:,} links | {r / d:.2f} | {goal} |")
    c = t("BM_CatalogueBuild")
    run10 = whole[(10, "linkpage")][0]
    if c:
        print(f"| catalogue build / whole run, 10 links | {100 * c / run10:.1f} % | < 5 % |")
    # For comparison only: what libfyaml spends on scalar texts.
    f = t("BM_ParserFloor/links:100000")
    w = t("BM_ParserWithText/links:100000")
    if f and w:
        print(f"| libfyaml with scalar texts / parser floor, 100,000 links | {w / f:.2f} | (comparison) |")
    print("\n| part | time |")
    print("|---|---:|")
    for name in sorted(median, key=lambda k: list(median).index(k)):
        v = median[name]
        shown = f"{v * 1e3:.3f} ms" if v >= 1e-4 else f"{v * 1e6:.3f} us" if v >= 1e-7 else f"{v * 1e9:.1f} ns"
        print(f"| {name} | {shown} |")
PY
