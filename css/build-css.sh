#!/usr/bin/env bash
# Expands the stylesheet source that linkpage writes beside the page.
#
#   css/build-css.sh DIST
#
# Reads DIST/index.html for the classes it uses and replaces DIST/styles.css
# (the three @tailwind directives) in place with the expanded, minified CSS.
# The complete stylesheet that linkpage writes beside a page with a `page`
# block (a page that starts with its doctype) is left as it is.
# Needs the packages of this folder: run `npm ci` here once.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIST" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
page=$dist/index.html
styles=$dist/styles.css
for f in "$page" "$styles"; do
  if [ ! -f "$f" ]; then
    echo "$0: $f not found: run linkpage first" >&2
    exit 1
  fi
done
if ! grep -q '^@tailwind' "$styles" && [ "$(head -c 15 "$page")" = '<!DOCTYPE html>' ]; then
  exit 0
fi
cli=$here/node_modules/.bin/tailwindcss
if [ ! -x "$cli" ]; then
  echo "$0: $cli not found: run 'npm ci' in $here" >&2
  exit 1
fi

# The framework's version 4 takes the same three directives, exits 0 and
# drops most of the page's rules, so refuse any version but the pinned ones.
node - "$here" <<'JS' || exit 1
const path = require("node:path");
const dir = process.argv[2];
const wanted = require(path.join(dir, "package.json")).devDependencies;
for (const name of ["tailwindcss", "@catppuccin/tailwindcss"]) {
  let have;
  try {
    have = require(path.join(dir, "node_modules", name, "package.json")).version;
  } catch {
    have = "none";
  }
  if (have !== wanted[name]) {
    console.error(`build-css.sh: ${name} is ${have}, want ${wanted[name]}: run 'npm ci' in ${dir}`);
    process.exit(1);
  }
}
JS

# Write beside the target, then move it over, so that a failed build leaves
# the source in place.
tmp=$(mktemp "$dist/.styles.XXXXXX.css")
trap 'rm -f "$tmp" "$tmp.in" "$tmp.log"' EXIT

# The source is what linkpage wrote. A stylesheet expanded by an earlier run
# is built again from the same three directives, so that a second run gives
# the same bytes as the first.
input=$styles
if ! grep -q '^@tailwind' "$styles"; then
  input=$tmp.in
  printf '\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n' >"$input"
fi
BROWSERSLIST_IGNORE_OLD_DATA=1 LINKPAGE_PAGE=$page \
  "$cli" --config "$here/tailwind.config.js" --input "$input" --output "$tmp" \
  --minify 2>"$tmp.log" || { cat "$tmp.log" >&2; exit 1; }
chmod --reference="$styles" "$tmp"
mv -f "$tmp" "$styles"
