#!/usr/bin/env bash
# Regenerates the README's screenshots with the browser tests themselves:
# the example page (docs/example-light.png, docs/example-dark.png) and each
# theme on a phone (docs/theme-THEME-SCHEME.png, the long-labels page at
# 360 px).
#
#   css/screenshots.sh [BUILD]
#
# BUILD is the build folder (default: build), which holds main/linkpage. Needs `npm ci` in css/ and Debian's chromium on
# PATH (or LINKPAGE_CHROMIUM).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=$(realpath "${1:-$top/build}")
node "$here/page.test.mjs" \
  --linkpage "$build/main/linkpage" \
  --example "$top/example" \
  --catalogue "$top/catalogue/rows.tsv" \
  --shots "$top/docs"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
node "$here/layout.test.mjs" \
  --linkpage "$build/main/linkpage" \
  --catalogue "$top/catalogue/rows.tsv" \
  --labels "$here/long-labels.yaml" \
  --shots "$shots"
for shot in "$shots"/phone-*.png; do
  name=$(basename "$shot")
  cp "$shot" "$top/docs/theme-${name#phone-}"
done
