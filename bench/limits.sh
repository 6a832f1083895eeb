#!/usr/bin/env bash
# Time and peak memory of linkpage at its resource bounds: an alias bomb, a
# quadratic alias expansion, nesting 100,000 deep, and a 50 MB list.
#
#   bench/limits.sh [LINKPAGE [GEN_LINKS]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
linkpage=$(realpath "${1:-$top/build/main/linkpage}")
gen_links=$(realpath "${2:-$top/build/bench/gen_links}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
def bomb(levels, width, leaf):
    lines = [f"a0: &a0 {leaf}"]
    for i in range(1, levels + 1):
        lines.append(f"a{i}: &a{i} [" + ", ".join([f"*a{i-1}"] * width) + "]")
    return lines
# A billion laughs: 9 levels of 9 aliases, as the list and as an ignored key.
open("laughs-as-list.yaml", "w").write("\n".join(bomb(9, 9, '"lol"') + ["links: *a9", ""]))
open("laughs-ignored.yaml", "w").write("\n".join(bomb(9, 9, '"lol"') + ["links: []", ""]))
# Mappings that merge the one below them nine times, nine levels deep.
lines = ["m0: &m0 {name: lol, url: lol, icon: lol}"]
for i in range(1, 10):
    lines.append(f"m{i}: &m{i} {{<<: [" + ", ".join([f"*m{i-1}"] * 9) + "]}")
open("merge-bomb.yaml", "w").write("\n".join(lines + ["links: [*m9]", ""]))
# 20,000 items that all name one 51 KB text three times: 3 GB decoded.
open("quadratic.yaml", "w").write(
    's0: &s0 "' + "lol" * 17000 + '"\n'
    "i0: &i0 {name: *s0, url: *s0, icon: *s0}\n"
    "links: [" + ", ".join(["*i0"] * 20000) + "]\n")
open("deep.yaml", "w").write("links: " + "[" * 100000 + "\n")
PY
"$gen_links" 520000 > big-50mb.yaml

printf '%-22s %10s %8s %10s %5s\n' input bytes seconds "peak KiB" exit
for f in *.yaml; do
  mkdir "run-$f"
  mv "$f" "run-$f/links.yaml"
  size=$(stat -c %s "run-$f/links.yaml")
  ( cd "run-$f" && /usr/bin/time -o ../time.txt -f "%e %M %x" "$linkpage" >/dev/null 2>../err.txt ) || true
  read -r secs kib status < <(tail -n 1 time.txt)
  printf '%-22s %10s %8s %10s %5s  %s\n' "$f" "$size" "$secs" "$kib" "$status" \
    "$(head -c 90 err.txt | head -n 1)"
done
