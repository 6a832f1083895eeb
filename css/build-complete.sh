#!/usr/bin/env bash
# Makes the stylesheet that linkpage builds in for a page with a `page`
# block from this folder's config:
#
#   css/build-complete.sh [OUT]
#   css/build-complete.sh --check
#
# OUT/stylesheet.css: the stylesheet expanded (by build-css.sh) over
#   every-class.html, a page with every element and class either page can
#   hold (the themes' colours are linkpage's own, from list/themes.tsv);
# OUT defaults to site/, where it is checked in and compiled into linkpage
# (site/CMakeLists.txt). Run it after a change to the config or the
# default theme's colours, and commit the file. With --check it makes them in a temporary
# folder and fails when they differ from the checked-in ones (the test
# css_complete_stylesheet).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$here/../site" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check=0
if [ "${1:-}" = --check ]; then
  check=1
  mkdir "$work/out"
  out=$work/out
else
  out=$(cd "${1:-$site}" && pwd)
fi
mkdir "$work/dist"
cp "$here/every-class.html" "$work/dist/index.html"
printf '\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n' >"$work/dist/styles.css"
"$here/build-css.sh" "$work/dist"
cp "$work/dist/styles.css" "$out/stylesheet.css"

if ((check)); then
  if ! cmp -s "$out/stylesheet.css" "$site/stylesheet.css"; then
    echo "site/stylesheet.css differs from what css/ makes of it now: run css/build-complete.sh and commit it" >&2
    exit 1
  fi
fi
