#!/usr/bin/env python3
"""Prints the tables of BENCHMARKS.md from the JSON figures that
bench/run.sh leaves in its results folder.

    bench/report.py RESULTS_FOLDER
"""
import json, os, sys

results = sys.argv[1]
def load(name):
    path = os.path.join(results, name)
    return json.load(open(path)) if os.path.exists(path) else None

def ms(seconds):
    return f"{seconds * 1e3:.3f} ms"

SIZES = (10, 1000, 100000)
runs = {n: load(f"runs-{n}.json") for n in SIZES}
sizes = {n: load(f"sizes-{n}.json") for n in SIZES}
whole = {}
for n, r in runs.items():
    for res in r["results"]:
        # Medians: other work on the machine shows up as outliers, which
        # move the mean far more than the median.
        whole[(n, res["command"])] = (res["median"], res["min"])

# Hugo building the same cards, where it was installed for the run.
hugo = {n: load(f"hugo-{n}.json") for n in SIZES}
for n, r in hugo.items():
    if r:
        res = r["results"][0]
        whole[(n, "hugo")] = (res["median"], res["min"])
GOALS = {10: "no slower than before", 1000: "no slower than before", 100000: "<= 2"}

print("\nWhole run against the process floors (hyperfine medians, fastest run in brackets)")
print("| links | linkpage | linkpage before | floor | floor, replacing | floor, chunked "
      "| ratio to it | goal | cost of the flushes (chunked floor) | Hugo |")
print("|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|")
def shown(pair):
    return f"{ms(pair[0])} ({ms(pair[1])})" if pair else ""
for n in SIZES:
    lp, ch = whole[(n, "linkpage")], whole.get((n, "floor, chunked"))
    unflushed = whole.get((n, "floor, chunked, no flush"))
    hu = whole.get((n, "hugo"))
    ratio = f"{lp[0] / ch[0]:.2f}" if ch else ""
    flushes = ms(ch[0] - unflushed[0]) if ch and unflushed else ""
    print(f"| {n:,} | {shown(lp)} | {shown(whole.get((n, 'linkpage before')))} "
          f"| {shown(whole[(n, 'floor')])} "
          f"| {shown(whole.get((n, 'floor, replacing')))} | {shown(ch)} | {ratio} | {GOALS[n]} "
          f"| {flushes} | {shown(hu) if hu else '(not installed)'} |")

print("\nPeak memory (maximum resident set size)")
print("| links | input | page | linkpage | floor | floor, chunked | limit: 4 x input + 16 MiB | within |")
print("|---:|---:|---:|---:|---:|---:|---:|---|")
mib = 1024 * 1024
for n in SIZES:
    s = sizes[n]
    out = s["page"] + s["styles"]
    # The page is written as it is made: memory follows the list alone.
    limit = 4 * s["input"] + 16 * mib
    peak = s["linkpage_peak_kb"] * 1024
    print(f"| {n:,} | {s['input'] / mib:.2f} MiB | {out / mib:.2f} MiB "
          f"| {peak / mib:.1f} MiB | {s['floor_peak_kb'] / 1024:.1f} MiB "
          f"| {s['chunked_floor_peak_kb'] / 1024:.1f} MiB "
          f"| {limit / mib:.1f} MiB | {'yes' if peak <= limit else 'NO'} |")

parts = load("parts.json")
if parts:
    median = {}
    rate = {}
    for b in parts["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        median[name] = b["real_time"] * scale
        if "bytes_per_second" in b:
            rate[name] = b["bytes_per_second"]
    print("\nRates (medians, bytes a second)")
    print("| links | BM_Decode | BM_ParserFloor | BM_Render | BM_RenderCold |")
    print("|---:|---:|---:|---:|---:|")
    for n in SIZES:
        def r(name, unit, div):
            v = rate.get(f"{name}/links:{n}")
            return f"{v / div:.0f} {unit}" if unit == "MB/s" and v else f"{v / div:.2f} {unit}" if v else ""
        print(f"| {n:,} | {r('BM_Decode', 'MB/s', 1e6)} | {r('BM_ParserFloor', 'MB/s', 1e6)} "
              f"| {r('BM_Render', 'GB/s', 1e9)} | {r('BM_RenderCold', 'GB/s', 1e9)} |")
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
    # For comparison only, where libfyaml was installed for the build.
    f = t("BM_ParserFloor/links:100000")
    w = t("BM_LibfyamlFloor/links:100000")
    if f and w:
        print(f"| libfyaml's event stream / parser floor, 100,000 links | {w / f:.2f} | (comparison) |")
    print("\n| part | time |")
    print("|---|---:|")
    for name in sorted(median, key=lambda k: list(median).index(k)):
        v = median[name]
        shown = f"{v * 1e3:.3f} ms" if v >= 1e-4 else f"{v * 1e6:.3f} us" if v >= 1e-7 else f"{v * 1e9:.1f} ns"
        print(f"| {name} | {shown} |")
