#!/usr/bin/env bash
# The Debian package, built and used as docs/ci.md tells a user to: every
# `run:` step of its workflow runs, in order, in a temporary folder laid out
# as the job's (the list, and linkpage's source in linkpage-src). Then the
# package is checked with lintian, its programs run from PATH, its manual
# pages, completion and schema are found where they belong, and `dpkg -r`
# leaves nothing behind.
#
#   package_test.sh SOURCE_DIR VERSION
#
# It installs the package system-wide, so it needs root and refuses to run
# where a linkpage package is installed already.
set -euo pipefail
src=$(cd "$1" && pwd)
version=$2
package=linkpage

fail() {
  echo "FAIL $*" >&2
  exit 1
}
installed() {
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'
}

[ "$(id -u)" -eq 0 ] || fail "this test installs the package with dpkg, and needs root"
for tool in git node cpack dpkg lintian man fish zsh; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
! installed || fail "a $package package is installed already: remove it first (dpkg -r $package)"

work=$(mktemp -d)
cleanup() {
  if installed; then dpkg -r "$package" >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The job's folder: the user's list, and linkpage's source as a clone has it.
job=$work/job
mkdir -p "$job/linkpage-src"
cp "$src/example/links.yaml" "$job/"
(cd "$src" && git ls-files -z --cached --others --exclude-standard) |
  while IFS= read -r -d '' f; do
    [ -e "$src/$f" ] && printf '%s\0' "$f"
  done |
  (cd "$src" && xargs -0 cp --parents -t "$job/linkpage-src")

echo "== the workflow of docs/ci.md"
steps=()
while IFS= read -r -d '' step; do steps+=("$step"); done \
  < <(node "$src/packaging/ci_steps.mjs" "$src/docs/ci.md")
[ ${#steps[@]} -eq 3 ] || fail "docs/ci.md: expected 3 run steps, found ${#steps[@]}"
for step in "${steps[@]}"; do
  printf '$ %s\n' "$step"
  (cd "$job" && bash -e -c "$step") >"$work/step.log" 2>&1 || {
    cat "$work/step.log"
    fail "a step of docs/ci.md failed"
  }
done

echo "== the package"
deb=$job/linkpage-build/${package}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "Package is not $package"
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || fail "the static programs need no Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Description | grep -q '^build a personal links page' || fail "Description"
# Errors and warnings fail; the notes of level info and pedantic are shown.
status=0
lintian --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep '^[IP]:' "$work/lintian.log" || true
if [ $status -ne 0 ] || grep -E '^[EWX]:' "$work/lintian.log"; then
  cat "$work/lintian.log"
  fail "lintian"
fi

echo "== installed"
installed || fail "dpkg -i did not install $package"
[ "$(command -v linkpage)" = /usr/bin/linkpage ] || fail "linkpage is not on PATH from /usr/bin"
[ "$(command -v linkpage-icons)" = /usr/bin/linkpage-icons ] || fail "linkpage-icons is not on PATH"
# The page that the workflow built from the list, and its expanded stylesheet.
grep -q 'href="https://github.com/velkaroth"' "$job/dist/index.html" || fail "the page lacks its first card"
[ "$(wc -c <"$job/dist/styles.css")" -gt 1000 ] || fail "the stylesheet was not expanded"
# The check step fails the job on an unknown key.
mkdir "$work/misspelt"
printf 'links:\n  - icon: githb\n' >"$work/misspelt/links.yaml"
status=0
(cd "$work/misspelt" && bash -e -c "${steps[1]}") >"$work/check.log" || status=$?
[ $status -eq 1 ] || fail "the check step exited with $status on an unknown key"
grep -qx 'links.yaml:2: unknown icon "githb", did you mean "github"?' "$work/check.log" ||
  fail "the check step said: $(cat "$work/check.log")"

for page in linkpage linkpage-icons; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page" 2>&1)"
done
[ -f /usr/share/bash-completion/completions/linkpage-icons ] || fail "no bash completion"
# bash-completion finds it by the command's name, as it does on a first Tab.
loaded=$(bash -c 'source /usr/share/bash-completion/bash_completion
                  __load_completion linkpage-icons && complete -p linkpage-icons')
[ "$loaded" = "complete -F _linkpage_icons linkpage-icons" ] || fail "bash-completion loaded: $loaded"
# fish finds its completion in the vendor folder by itself (a user's own
# configuration kept out, in a folder with no file to offer instead).
mkdir "$work/home"
offered=$(cd "$work/home" && HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
          fish -c 'complete -C "linkpage-icons sch"')
[ "$offered" = $'schema\tPrint the JSON Schema of links.yaml' ] || fail "fish offered: $offered"
# zsh's completion system finds it in Debian's vendor folder.
found=$(HOME=$work/home zsh -f -c "autoload -U compinit && compinit -u -d $work/zcompdump
                                  print -r -- \$_comps[linkpage-icons]")
[ "$found" = _linkpage-icons ] || fail "zsh's compinit found: $found"
linkpage-icons schema | cmp - /usr/share/linkpage/links.schema.json || fail "the installed schema differs"
[ -f /usr/share/doc/linkpage/copyright ] && [ -f /usr/share/doc/linkpage/LICENSE ] &&
  [ -f /usr/share/doc/linkpage/NOTICE ] || fail "the licences are not in /usr/share/doc/linkpage"

echo "== removed"
dpkg -L "$package" >"$work/files"
dpkg -r "$package" >/dev/null
! installed || fail "dpkg -r left $package installed"
left=()
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder that another package owns stays, like /usr/share/man/man1.
  if [ -d "$path" ] && ! [ -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "dpkg -r left: ${left[*]}"
if compgen -G "/var/lib/dpkg/info/$package.*" >/dev/null; then fail "dpkg -r left its records"; fi
echo "the package: built, checked, installed, used and removed"
