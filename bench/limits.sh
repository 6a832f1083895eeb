#!/usr/bin/env bash
# Time and peak memory of linkpage and linkpage-icons at their bounds and on
# hostile files and descriptors: alias bombs, deep nesting, long blank runs,
# a list full of problems, lists at and above the size limit, FIFOs, links
# and devices in place of the files, hard links at the outputs, closed
# descriptors, a file-size limit, a standard error without a reader, too
# little memory or stack, %TAG directives by the hundred thousand, the
# shapes that cost the tree path most, a held lock, and kills during a write.
#
#   bench/limits.sh [BUILD]        (default build/; needs gen_links, so a
#                                   build with -DLINKPAGE_BENCH=ON)
#
# Each case runs in a folder of its own under `timeout` (LIMITS_TIMEOUT
# seconds, default 60), so a hang shows as "hang" instead of stopping the
# script, and with its address space capped at LIMITS_MEMORY_KIB (default
# 8 GiB), so that a run without a bound fails instead of taking the machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
linkpage=$build/main/linkpage
icons=$build/icons/linkpage-icons
gen_links=$build/bench/gen_links
limit_secs=${LIMITS_TIMEOUT:-60}
memory_cap=$((${LIMITS_MEMORY_KIB:-8388608} * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the generated inputs into $work/inputs.
mkdir "$work/inputs"
(cd "$work/inputs" && python3 - <<'PY'
def bomb(levels, width, leaf):
    lines = [f"a0: &a0 {leaf}"]
    for i in range(1, levels + 1):
        lines.append(f"a{i}: &a{i} [" + ", ".join([f"*a{i-1}"] * width) + "]")
    return lines
def write(name, text):
    open(name, "w").write(text)
# A billion laughs: 9 levels of 9 aliases, as the list and as an ignored key.
write("laughs-as-list", "\n".join(bomb(9, 9, '"lol"') + ["links: *a9", ""]))
write("laughs-ignored", "\n".join(bomb(9, 9, '"lol"') + ["links: []", ""]))
# Mappings that merge the one below them nine times, nine levels deep.
lines = ["m0: &m0 {name: lol, url: lol, icon: lol}"]
for i in range(1, 10):
    lines.append(f"m{i}: &m{i} {{<<: [" + ", ".join([f"*m{i-1}"] * 9) + "]}")
write("merge-bomb", "\n".join(lines + ["links: [*m9]", ""]))
# 20,000 items that all name one 51 KB text three times: 3 GB decoded.
write("quadratic",
      's0: &s0 "' + "lol" * 17000 + '"\n'
      "i0: &i0 {name: *s0, url: *s0, icon: *s0}\n"
      "links: [" + ", ".join(["*i0"] * 20000) + "]\n")
write("deep-100k", "links: " + "[" * 100000 + "\n")
write("brackets-10mb", "[" * 10_000_000)
# Blanks after a closing bracket, the case that made the reader quadratic.
write("blanks-400kb", "links: []" + " " * 400_000 + "\n")
write("blanks-10mb", "links: []" + " " * 10_000_000 + "\n")
# A list of 7.5 million items that are not mappings: one problem each.
write("problems-15mb", "links: [" + "x," * 7_500_000 + "]\n")
# A syntax error at the end of a 15 MB line.
write("error-15mb-line", "a: " + "b" * 15_000_000 + ": c\n")
# An alias of a 1 MB name that no anchor defines.
write("alias-1mb-name", "links: *" + "a" * 1_000_000 + "\n")
# A tag written with %-escapes of ESC, CR and LF, which a message must not
# pass on raw.
write("tag-escapes", "links:\n  - name: !!in%1B%5B2J%0D%0At x\n")
# %TAG directives by the hundred thousand, each handle new (3 MB and 6 MB):
# every directive and every tag is one probe.
for k in (100_000, 200_000):
    write(f"tags-{k // 1000}k",
          "".join(f"%TAG !t{i}! tag:e.com,2000:\n" for i in range(k)) + "---\nlinks: []\n")
# The shapes that cost the reader most for their size, down the tree path
# (an anchor in front sends a file there; so do more than 32 top-level
# keys): empty mappings of one pair, such mappings in sequences, empty
# items, and 7,500 keys each holding 999 nested brackets.
write("colons-tree", "a: &x y\nlinks: [" + ":," * 7_490_000 + "]\n")
write("seq-maps-tree", "a: &x y\nlinks: [" + "[:]," * 3_740_000 + "]\n")
write("nulls-tree", "a: &x y\nlinks:\n" + "-\n" * 7_490_000)
write("deep-keys", "".join(f"k{i}: " + "[" * 999 + "]" * 999 + "\n" for i in range(7500)))
PY
)
"$gen_links" 100 > "$work/inputs/list-100"
# 4 MB of cards that each draw the largest glyph, under a page block: a page
# of 1.5 GB, which is written as it is made.
python3 - "$work/inputs/glyph-heavy" <<'PY'
import sys
items, size = [], 40
while size < 3_999_800:
    i = len(items)
    items.append(f'  - name: "Card number {i:06d} of the glyph-heavy list"\n'
                 f'    url: https://example.com/cards/{i:06d}\n    icon: llvm\n')
    size += len(items[-1])
open(sys.argv[1], "w").write("page:\n  handle: heavy\n  lang: en\nlinks:\n" + "".join(items))
PY
"$gen_links" 100000 > "$work/inputs/list-100k"
"$gen_links" 160000 > "$work/inputs/list-160k"
"$gen_links" 520000 > "$work/inputs/list-50mb"
# The same 160,000 links with an anchor in front, which sends the file down
# the reader's tree path.
{ echo "anchor: &a x"; cat "$work/inputs/list-160k"; } > "$work/inputs/list-160k-tree"
python3 - "$work/inputs" <<'PY'
import sys
# 100,000 links that name one key the catalogue lacks, and 10,000 that each
# name a key of their own that it lacks.
with open(sys.argv[1] + "/unknown-100k", "w") as f:
    f.write("links:\n")
    for i in range(100000):
        f.write(f"  - {{name: n{i}, icon: Nokey}}\n")
with open(sys.argv[1] + "/distinct-10k", "w") as f:
    f.write("links:\n")
    for i in range(10000):
        f.write(f"  - {{name: n{i}, icon: nokey{i}}}\n")
PY

printf '%-20s %12s %8s %10s %6s %8s  %s\n' case "input bytes" seconds "peak KiB" exit \
  "err bytes" "standard error, its first line"

# measure NAME COMMAND...: runs COMMAND in the case's folder (made by
# `start`), standard output and standard error into files beside it.
measure() {
  local name=$1
  shift
  local size=-
  [ -e links.yaml ] && size=$(stat -L -c %s links.yaml 2>/dev/null || echo -)
  /usr/bin/time -o ../time.txt -f "%e %M %x" prlimit --as="$memory_cap" timeout -s KILL "$limit_secs" "$@" \
    >../out.txt 2>../err.txt </dev/null || true
  local secs kib status
  read -r secs kib status < <(tail -n 1 ../time.txt)
  grep -q 'terminated by signal' ../time.txt && status=sig$(sed -n 's/.*signal \([0-9]*\).*/\1/p' ../time.txt)
  # A run that the timeout ends leaves no figure of its memory.
  [ "$status" = sig9 ] && [ "${secs%.*}" -ge "$limit_secs" ] && status=hang kib=-
  printf '%-20s %12s %8s %10s %6s %8s  %s\n' "$name" "$size" "$secs" "$kib" "$status" \
    "$(stat -c %s ../err.txt)" "$(head -c 100 ../err.txt | head -n 1 | cat -v | cut -c 1-80)"
}

# start NAME [INPUT]: a fresh folder for the case, with INPUT as links.yaml.
start() {
  cd "$work"
  rm -rf case
  mkdir case
  cd case
  if [ -n "${2:-}" ]; then cp "$work/inputs/$2" links.yaml; fi
}

for f in laughs-as-list laughs-ignored merge-bomb quadratic deep-100k brackets-10mb \
         blanks-400kb blanks-10mb problems-15mb error-15mb-line alias-1mb-name tag-escapes \
         tags-100k tags-200k colons-tree seq-maps-tree nulls-tree deep-keys list-100k list-160k list-160k-tree list-50mb glyph-heavy; do
  start "$f" "$f"
  measure "$f" "$linkpage"
done

start sparse-64gib
truncate -s 64G links.yaml
measure sparse-64gib "$linkpage"

start dev-zero
ln -s /dev/zero links.yaml
measure dev-zero "$linkpage"

start fifo-input
mkfifo links.yaml
measure fifo-input "$linkpage"

for out in index.html styles.css; do
  start "fifo-${out%.*}" list-100
  mkdir dist
  mkfifo "dist/$out"
  measure "fifo-${out%.*}" "$linkpage"
done

start symlink-page list-100
mkdir dist
echo "someone else's file" > elsewhere
ln -s ../elsewhere dist/index.html
measure symlink-page "$linkpage"
echo "   (the file behind the link now holds $(stat -c %s elsewhere) bytes)"

start hardlink-input list-100
mkdir dist
ln links.yaml dist/index.html
measure hardlink-input "$linkpage"
echo "   (links.yaml now holds $(stat -c %s links.yaml) bytes)"

# A hard link from each output to a file elsewhere: the outputs are replaced,
# never written through.
start hardlink-other list-100
mkdir dist
echo "someone else's file" > elsewhere
ln elsewhere dist/index.html
ln elsewhere dist/styles.css
measure hardlink-other "$linkpage"
echo "   (the other file now holds $(stat -c %s elsewhere) bytes)"

# The lock on dist held by someone else for longer than a run waits.
start lock-held list-100
mkdir dist
flock dist sleep 20 &
holder=$!
sleep 0.2
measure lock-held "$linkpage"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true

# A stack of 72 KiB.
start small-stack list-100
measure small-stack prlimit --stack=73728 "$linkpage"

# Running out of memory with standard input and standard error closed: the
# failure's text must not land in a file that took their numbers.
start closed-0-and-2 list-160k
measure closed-0-and-2 sh -c 'exec prlimit --as=$((32 << 20)) "$0" 0<&- 2>&-' "$linkpage"
echo "   (dist/index.html: $( [ -e dist/index.html ] && stat -c %s dist/index.html || echo absent) bytes," \
  "$(grep -c -e memory -e bad_alloc dist/index.html 2>/dev/null || true) lines with the failure's text)"

start ulimit-f list-100
measure ulimit-f sh -c 'ulimit -f 1; exec "$0"' "$linkpage"

start stderr-no-reader
measure stderr-no-reader python3 -c '
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 2)
os.execv(sys.argv[1], sys.argv[1:])' "$linkpage"

start out-of-memory list-160k
measure out-of-memory prlimit --as=$((32 << 20)) "$linkpage"
echo "   (dist/index.html: $( [ -e dist/index.html ] && stat -c %s dist/index.html || echo absent))"

# SIGKILL at 20 moments spread over a run that writes a 156 MB page: every
# page left must be the old one or the new one, whole.
start kill-during-write list-160k
"$linkpage" && cp dist/index.html ../page-new
echo "old page" > ../page-old
begin=$(date +%s%N)
"$linkpage"
whole=$(( ($(date +%s%N) - begin) / 1000 ))
broken=0
for i in $(seq 0 19); do
  cp ../page-old dist/index.html
  "$linkpage" &
  pid=$!
  sleep "$(awk -v us="$whole" -v i="$i" 'BEGIN { printf "%.6f", us * i / 20 / 1e6 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cmp -s dist/index.html ../page-old || cmp -s dist/index.html ../page-new ||
    broken=$((broken + 1))
done
rm -f ../page-new ../page-old
echo "kill-during-write: $broken of 20 kills left a page that is neither the old one nor the new one"

# Two runs at once over one dist, one with a slightly longer list: every page left
# must be one of the two, whole.
start two-runs-at-once
mkdir a b
"$gen_links" 10000 > a/links.yaml
"$gen_links" 11000 > b/links.yaml
(cd a && "$linkpage") && cp a/dist/index.html page-a && rm -r a/dist
(cd b && "$linkpage") && cp b/dist/index.html page-b && rm -r b/dist
mkdir dist
ln -s ../dist a/dist
ln -s ../dist b/dist
corrupt=0
for _ in $(seq 100); do
  (cd a && "$linkpage") & (cd b && "$linkpage") & wait
  cmp -s dist/index.html page-a || cmp -s dist/index.html page-b || corrupt=$((corrupt + 1))
done
echo "two-runs-at-once: $corrupt of 100 tries left a page that is neither list's"

# linkpage-icons
start check-fifo
mkfifo list.yaml
measure check-fifo "$icons" check list.yaml

start gallery-fifo
mkfifo out.html
measure gallery-fifo "$icons" gallery out.html

start gallery-symlink
echo "someone else's file" > elsewhere
ln -s elsewhere out.html
measure gallery-symlink "$icons" gallery out.html
echo "   (the file behind the link now holds $(stat -c %s elsewhere) bytes)"

start gallery-over-list list-100
measure gallery-over-list "$icons" gallery links.yaml
echo "   (links.yaml now holds $(stat -c %s links.yaml) bytes)"

start check-tags-200k tags-200k
measure check-tags-200k "$icons" check

start check-100k-unknown unknown-100k
measure check-100k-unknown "$icons" check

start check-10k-distinct distinct-10k
measure check-10k-distinct "$icons" check

start search-dev-full
measure search-dev-full sh -c 'exec "$0" search git >/dev/full' "$icons"

start check-dev-full unknown-100k
measure check-dev-full sh -c 'exec "$0" check >/dev/full' "$icons"

start check-closed-stdout unknown-100k
measure check-closed-stdout sh -c 'exec "$0" check >&-' "$icons"
