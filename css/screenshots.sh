#!/usr/bin/env bash
# Regenerates the README's screenshots of the example page (docs/example-light.png
# and docs/example-dark.png) with the browser test itself.
#
#   css/screenshots.sh [LINKPAGE]
#
# LINKPAGE is the built program (default: build/main/linkpage). Needs `npm ci`
# in css/ and Debian's chromium on PATH (or LINKPAGE_CHROMIUM).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
linkpage=$(realpath "${1:-$top/build/main/linkpage}")
node "$here/page.test.mjs" \
  --linkpage "$linkpage" \
  --example "$top/example" \
  --catalogue "$top/catalogue/rows.tsv" \
  --shots "$top/docs"
