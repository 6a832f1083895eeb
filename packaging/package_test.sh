#!/usr/bin/env bash
# The Debian package of the suite's build, as a user gets it: built with
# cpack from BUILD_DIR (the programs that the suite built, not a second
# build), checked with lintian, installed into a scratch root with a package
# database of its own (dpkg --root), so that the machine's own packages are
# never touched. Then its programs run from the scratch root's PATH, its
# manual pages, completion and schema are found where they belong, the page
# that it builds with no Node on PATH is opened in the browser (styled:
# cards 64 px high in the palette's colours, both schemes), and `dpkg -r`
# leaves nothing behind. (ci_test.sh builds and installs it as docs/ci.md
# tells a user to, in a bare Debian root.)
#
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
#
# The browser step needs the packages of css/ (npm ci there) and Debian's
# chromium (or LINKPAGE_CHROMIUM).
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
package=linkpage

fail() {
  echo "FAIL $*" >&2
  exit 1
}

for tool in node cpack dpkg lintian man fish zsh; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The scratch root and its own package database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
sdpkg() { dpkg --root="$root" "$@"; }
installed() {
  dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' "$package" 2>/dev/null |
    grep -q 'ok installed'
}

echo "== the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack"
}
deb=$work/package/${package}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "Package is not $package"
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || fail "the static programs need no Depends: $(dpkg-deb -f "$deb" Depends)"
# Read whole, then matched: under pipefail, `grep -q` leaving the pipe early
# could fail dpkg-deb on SIGPIPE.
description=$(dpkg-deb -f "$deb" Description)
[[ $description == "build a personal links page"* ]] || fail "Description: $description"
# Errors and warnings fail; the notes of level info and pedantic are shown.
status=0
lintian --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep '^[IP]:' "$work/lintian.log" || true
if [ $status -ne 0 ] || grep -E '^[EWX]:' "$work/lintian.log"; then
  cat "$work/lintian.log"
  fail "lintian"
fi

echo "== installed"
sdpkg -i "$deb" >/dev/null || fail "dpkg -i $deb"
installed || fail "dpkg -i did not install $package"
# The example's page, built with nothing but the package's programs on PATH.
mkdir "$work/page"
cp "$src/example/links.yaml" "$work/page/"
(cd "$work/page" && PATH=$root/usr/bin linkpage) || fail "the installed linkpage failed on the example"
PATH=$root/usr/bin:$PATH
[ "$(command -v linkpage)" = "$root/usr/bin/linkpage" ] || fail "linkpage is not on PATH from usr/bin"
[ "$(command -v linkpage-icons)" = "$root/usr/bin/linkpage-icons" ] || fail "linkpage-icons is not on PATH"
grep -q 'href="https://github.com/velkaroth"' "$work/page/dist/index.html" || fail "the page lacks its first card"
[ "$(wc -c <"$work/page/dist/styles.css")" -gt 1000 ] || fail "the stylesheet is not the complete one"
echo "== the page in the browser"
node "$src/css/page.test.mjs" --built "$work/page" --catalogue "$src/catalogue/rows.tsv" >"$work/browser.log" 2>&1 || {
  cat "$work/browser.log"
  fail "the page that the package built is not styled"
}
grep -E '^# (pass|fail)' "$work/browser.log"
# The check fails on an unknown key.
mkdir "$work/misspelt"
printf 'links:\n  - icon: githb\n' >"$work/misspelt/links.yaml"
status=0
(cd "$work/misspelt" && linkpage-icons check) >"$work/check.log" || status=$?
[ $status -eq 1 ] || fail "linkpage-icons check exited with $status on an unknown key"
grep -qx 'links.yaml:2: unknown icon "githb", did you mean "github"?' "$work/check.log" ||
  fail "linkpage-icons check said: $(cat "$work/check.log")"

share=$root/usr/share
for page in linkpage linkpage-icons; do
  [ "$(MANPATH=$share/man man -w "$page")" = "$share/man/man1/$page.1.gz" ] ||
    fail "man -w $page: $(MANPATH=$share/man man -w "$page" 2>&1)"
done
[ -f "$share/bash-completion/completions/linkpage-icons" ] || fail "no bash completion"
# bash-completion finds it by the command's name, as it does on a first Tab
# (in the scratch root's data folder, named as a prefix's is).
loaded=$(XDG_DATA_DIRS=$share bash -c 'source /usr/share/bash-completion/bash_completion
                  __load_completion linkpage-icons && complete -p linkpage-icons')
[ "$loaded" = "complete -F _linkpage_icons linkpage-icons" ] || fail "bash-completion loaded: $loaded"
# fish finds its completion in the vendor folder by itself (a user's own
# configuration kept out, in a folder with no file to offer instead).
mkdir "$work/home"
offered=$(cd "$work/home" && HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
          XDG_DATA_DIRS=$share:/usr/share fish -c 'complete -C "linkpage-icons sch"')
[ "$offered" = $'schema\tPrint the JSON Schema of links.yaml' ] || fail "fish offered: $offered"
# zsh's completion system finds it in Debian's vendor folder (the scratch
# root's, put where the system's is on zsh's path).
found=$(HOME=$work/home zsh -f -c "fpath=($share/zsh/vendor-completions \${fpath:#/usr/share/zsh/vendor-completions})
                                  autoload -U compinit && compinit -u -d $work/zcompdump
                                  print -r -- \$_comps[linkpage-icons]")
[ "$found" = _linkpage-icons ] || fail "zsh's compinit found: $found"
linkpage-icons schema | cmp - "$share/linkpage/links.schema.json" || fail "the installed schema differs"
[ -f "$share/doc/linkpage/copyright" ] && [ -f "$share/doc/linkpage/LICENSE" ] &&
  [ -f "$share/doc/linkpage/NOTICE" ] || fail "the licences are not in usr/share/doc/linkpage"

echo "== removed"
sdpkg -L "$package" >"$work/files"
sdpkg -r "$package" >/dev/null
! installed || fail "dpkg -r left $package installed"
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "dpkg -r left: ${left[*]}"
if compgen -G "$root/var/lib/dpkg/info/$package.*" >/dev/null; then fail "dpkg -r left its records"; fi
echo "the package: built, checked, installed, used and removed"
