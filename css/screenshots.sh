#!/usr/bin/env bash
# Regenerates every screenshot that the README shows, with the browser tests'
# harness: the example page in both schemes at a desktop width and on a phone
# (docs/example-light.png, docs/example-dark.png, docs/example-phone.png), and
# the example in each theme on a phone (docs/theme-THEME-SCHEME.png). It
# records the page and stylesheet each one shows in docs/screenshots.json,
# which the test browser_readme_screenshots holds against the build.
#
#   css/screenshots.sh [BUILD]
#
# BUILD is the build folder (default: build), which holds main/linkpage. Needs
# `npm ci` in css/ and Debian's chromium on PATH (or LINKPAGE_CHROMIUM).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=$(realpath "${1:-$top/build}")
node "$here/screenshots.mjs" \
  --linkpage "$build/main/linkpage" \
  --example "$top/example" \
  --out "$top/docs"
