#!/usr/bin/env bash
# The Debian package, built and used as docs/ci.md tells a user to: every
# `run:` step of its workflow runs, in order, in a temporary folder laid out
# as the job's (the list, with a `page` block, and linkpage's source in
# linkpage-src). The machine's own packages are never touched: `apt-get`
# only checks that what the step installs is installed already, and
# `dpkg -i` installs into a scratch root with a package database of its own
# (dpkg --root). Then the package is checked with lintian, its programs run
# from the scratch root's PATH, its manual pages, completion and schema are
# found where they belong, the page it built with no Node on PATH is opened
# in the browser (styled: cards 64 px high in the palette's colours, both
# schemes), and `dpkg -r` leaves nothing behind.
#
#   package_test.sh SOURCE_DIR VERSION
#
# The browser step needs the packages of css/ (npm ci there) and Debian's
# chromium (or LINKPAGE_CHROMIUM).
set -euo pipefail
src=$(cd "$1" && pwd)
version=$2
package=linkpage

fail() {
  echo "FAIL $*" >&2
  exit 1
}

for tool in git node cpack dpkg lintian man fish zsh; do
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

# What the workflow's steps call to change the system, standing for itself.
shims=$work/shims
mkdir "$shims"
cat >"$shims/apt-get" <<'SH'
#!/usr/bin/env bash
# apt-get update: nothing; apt-get install -y NAME...: each must be installed.
[ "${1:-}" = update ] && exit 0
[ "${1:-}" = install ] || { echo "apt-get shim: $* is not understood" >&2; exit 1; }
shift
for p in "$@"; do
  case $p in -*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' ||
    { echo "apt-get shim: $p is not installed on this machine" >&2; exit 1; }
done
SH
cat >"$shims/dpkg" <<SH
#!/usr/bin/env bash
# dpkg -i into the scratch root; anything else as it is.
if [ "\${1:-}" = -i ]; then exec $(command -v dpkg) --root="$root" "\$@"; fi
exec $(command -v dpkg) "\$@"
SH
chmod +x "$shims/apt-get" "$shims/dpkg"

# The job's folder: the user's list, and linkpage's source as a clone has it.
job=$work/job
mkdir -p "$job/linkpage-src"
# The example's list, with a `page` block of the template's owner if it has
# none of its own.
if grep -q '^page:' "$src/example/links.yaml"; then
  cp "$src/example/links.yaml" "$job/"
else
  { printf 'page:\n  handle: velkaroth\n'; cat "$src/example/links.yaml"; } >"$job/links.yaml"
fi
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
# The first step installs; the others run the installed programs, the last
# (the page) with nothing but them on PATH.
paths=("$shims:$PATH" "$root/usr/bin:$shims:$PATH" "$root/usr/bin")
for i in "${!steps[@]}"; do
  printf '$ %s\n' "${steps[i]}"
  (cd "$job" && PATH=${paths[i]} /bin/bash -e -c "${steps[i]}") >"$work/step.log" 2>&1 || {
    cat "$work/step.log"
    fail "a step of docs/ci.md failed"
  }
done
! PATH=${paths[2]} command -v node >/dev/null || fail "the page was built with Node on PATH"

echo "== the package"
deb=$job/linkpage-build/${package}_${version}_$(dpkg --print-architecture).deb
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
installed || fail "dpkg -i did not install $package"
PATH=$root/usr/bin:$PATH
[ "$(command -v linkpage)" = "$root/usr/bin/linkpage" ] || fail "linkpage is not on PATH from usr/bin"
[ "$(command -v linkpage-icons)" = "$root/usr/bin/linkpage-icons" ] || fail "linkpage-icons is not on PATH"
# The page that the workflow built from the list, and its whole stylesheet.
grep -q 'href="https://github.com/velkaroth"' "$job/dist/index.html" || fail "the page lacks its first card"
[ "$(wc -c <"$job/dist/styles.css")" -gt 1000 ] || fail "the stylesheet is not the complete one"
echo "== the page in the browser"
node "$src/css/page.test.mjs" --built "$job" --catalogue "$src/catalogue/rows.tsv" >"$work/browser.log" 2>&1 || {
  cat "$work/browser.log"
  fail "the page that the package built is not styled"
}
grep -E '^# (pass|fail)' "$work/browser.log"
# The check step fails the job on an unknown key.
mkdir "$work/misspelt"
printf 'links:\n  - icon: githb\n' >"$work/misspelt/links.yaml"
status=0
(cd "$work/misspelt" && PATH=${paths[1]} bash -e -c "${steps[1]}") >"$work/check.log" || status=$?
[ $status -eq 1 ] || fail "the check step exited with $status on an unknown key"
grep -qx 'links.yaml:2: unknown icon "githb", did you mean "github"?' "$work/check.log" ||
  fail "the check step said: $(cat "$work/check.log")"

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
