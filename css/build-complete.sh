#!/usr/bin/env bash
# Makes the stylesheet that linkpage builds in for a page with a `page`
# block, and the palettes of its themes, from this folder's config:
#
#   css/build-complete.sh [OUT]
#   css/build-complete.sh --check
#
# OUT/stylesheet.css: the stylesheet expanded (by build-css.sh) over
#   every-class.html, a page with every element and class either page can
#   hold;
# OUT/palettes.tsv: theme, scheme, colour name and "#rrggbb" per line, the
#   colours of palette.js that linkpage sets for a theme and reads the glyph
#   contrast from.
# OUT defaults to site/, where both are checked in and compiled into
# linkpage (site/CMakeLists.txt). Run it after a change to the config or the
# palettes, and commit both files. With --check it makes them in a temporary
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
node -e '
const { themes, colourNames } = require(process.argv[1]);
const lines = [];
for (const [theme, schemes] of Object.entries(themes))
  for (const [scheme, colours] of Object.entries(schemes))
    for (const name of colourNames) lines.push([theme, scheme, name, colours[name]].join("\t"));
process.stdout.write(lines.join("\n") + "\n");
' "$here/palette.js" >"$out/palettes.tsv"

if ((check)); then
  status=0
  for f in stylesheet.css palettes.tsv; do
    if ! cmp -s "$out/$f" "$site/$f"; then
      echo "site/$f differs from what css/ makes of it now: run css/build-complete.sh and commit it" >&2
      status=1
    fi
  done
  exit $status
fi
