#!/usr/bin/env bash
# One of docs/ci.md's two ways of publishing a page, run as a job runs it,
# in a minimal Debian root made for the test, which holds nothing but
# minbase and the packages that the steps themselves install: a build
# dependency that they leave out fails the build.
#
# - recipe, the way from source: every `run:` step, in order, in /job (the list,
#   and linkpage's source in linkpage-src), with the root's own apt-get and
#   dpkg; then its check step on a list with an unknown key.
# - action, the way of action.yml: its steps as the runner runs them
#   (workflows.mjs run), with the inputs of docs/ci.md's workflow, on an
#   empty cache (it installs and builds) and then on the one that run saved
#   (it finds the programs), in another folder; then with the check off and
#   on, on a list with an unknown key.
# Each page must be the one that the suite's own linkpage builds from the
# same list, byte for byte.
#
# The root comes from the Debian mirror of this machine's apt sources
# (mmdebstrap --variant=minbase). It is kept between runs in a cache folder
# outside the build (LINKPAGE_CACHE_DIR, or ~/.cache/linkpage), under a key
# of the suite, the mirror and the packages, and unpacked anew for each run.
# A machine that cannot make it (not root, no mmdebstrap, no mirror
# reached) skips the test (exit 77) and says why.
#
#   ci_test.sh SOURCE_DIR BUILD_DIR recipe|action
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
way=$3
case $way in
  recipe | action) ;;
  *) echo "usage: ci_test.sh SOURCE_DIR BUILD_DIR recipe|action" >&2 && exit 2 ;;
esac
here=$src/packaging

fail() {
  echo "FAIL $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*: no minimal Debian root to run docs/ci.md's steps in" >&2
  exit 77
}

for tool in node git; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ "$(id -u)" -eq 0 ] || skip "not root"
for tool in mmdebstrap unshare chroot flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# One list of what the build needs: build.sh's, the recipe's and the action's.
packages=$(sed -n 's/^packages=(\(.*\))$/\1/p' "$src/build.sh" | tr ' ' '\n' | sort | xargs)
[ -n "$packages" ] || fail "build.sh names no packages"
for file in docs/ci.md action.yml; do
  named=$(node "$here/workflows.mjs" installs "$src/$file")
  [ "$named" = "$packages" ] || fail "$file installs \"$named\", build.sh's list is \"$packages\""
done
for package in $packages; do
  apt-cache show --no-all-versions "$package" >/dev/null 2>&1 || fail "Debian has no package $package"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The root, made once for its key.
. /etc/os-release
suite=${VERSION_CODENAME:-}
[ -n "$suite" ] || skip "this machine is no Debian release"
sources=$(apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
            'Origin: Debian' "Architecture: $(dpkg --print-architecture)" | sort -u)
[ -n "$sources" ] || skip "this machine's apt sources name no Debian mirror"
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${LINKPAGE_CACHE_DIR:-${XDG_CACHE_HOME:-$home/.cache}/linkpage}
key=$(printf '%s\n' "$suite" minbase "$sources" "$packages" | sha256sum | cut -c1-16)
tarball=$cache/debian-root-$key.tar
mkdir -p "$cache"
exec 9>"$cache/roots.lock"
flock 9
if [ -f "$tarball" ]; then
  touch "$tarball"
else
  echo "== making the root: $suite, minbase and $packages"
  printf '%s\n' "$sources" >"$work/sources.list"
  started=$SECONDS
  mmdebstrap --variant=minbase --mode=root --format=tar --include="${packages// /,}" "$suite" "$tarball.part" \
    "$work/sources.list" >"$work/mmdebstrap.log" 2>&1 || {
    tail -20 "$work/mmdebstrap.log"
    rm -f "$tarball.part"
    skip "mmdebstrap could not make the root"
  }
  mv "$tarball.part" "$tarball"
  echo "made in $((SECONDS - started)) s"
  # The roots of other keys that no run has used for a fortnight.
  find "$cache" -name 'debian-root-*.tar' -mtime +14 -delete
fi
flock -u 9

unpack() {
  mkdir "$1"
  tar -xf "$tarball" -C "$1"
  cp /etc/resolv.conf "$1/etc/resolv.conf"
}
# The source as a clone has it.
copy_source() {
  (cd "$src" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' f; do
      [ -e "$src/$f" ] && printf '%s\0' "$f"
    done |
    (cd "$src" && xargs -0 cp --parents -t "$1")
}
# same_page FOLDER: FOLDER/dist is the page that the suite's linkpage builds.
list=$src/example/links.yaml
grep -q '^page:' "$list" || fail "the example's list has no page block: its page would need the CSS step"
mkdir -p "$work/expected"
cp "$list" "$work/expected/"
(cd "$work/expected" && "$build/main/linkpage") || fail "the suite's linkpage failed on the example"
same_page() {
  for file in index.html styles.css; do
    cmp "$1/dist/$file" "$work/expected/dist/$file" || fail "$1/dist/$file is not the suite's page"
  done
}
printf 'links:\n  - icon: githb\n' >"$work/misspelt.yaml"
misspelt='links.yaml:2: unknown icon "githb", did you mean "github"?'

# recipe: docs/ci.md's workflow from source, every `run:` step in order.
recipe() {
  echo "== docs/ci.md's recipe, from source"
  root=$work/recipe
  unpack "$root"
  mkdir -p "$root/job/linkpage-src" "$root/misspelt"
  cp "$list" "$root/job/links.yaml"
  copy_source "$root/job/linkpage-src"
  cp "$work/misspelt.yaml" "$root/misspelt/links.yaml"
  steps=()
  while IFS= read -r -d '' step; do steps+=("$step"); done < <(node "$here/workflows.mjs" recipe "$src/docs/ci.md")
  [ ${#steps[@]} -eq 3 ] || fail "docs/ci.md: expected 3 run steps in the recipe, found ${#steps[@]}"
  for i in "${!steps[@]}"; do
    started=$SECONDS
    bash "$here/in_root.sh" "$root" /job "${steps[i]}" >"$work/step.log" 2>&1 || {
      cat "$work/step.log"
      fail "this step of docs/ci.md failed in a minimal root: ${steps[i]}"
    }
    printf '%4d s  step %d: %s\n' $((SECONDS - started)) $((i + 1)) "${steps[i]//$'\n'/; }"
  done
  same_page "$root/job"
  status=0
  bash "$here/in_root.sh" "$root" /misspelt "${steps[1]}" >"$work/check.log" 2>&1 || status=$?
  [ $status -eq 1 ] || fail "the recipe's check step exited with $status on an unknown key"
  grep -qxF "$misspelt" "$work/check.log" || fail "the recipe's check step said: $(cat "$work/check.log")"
}

# action: action.yml's steps, cold, warm, with the check off and on.
action() {
  echo "== the action, as docs/ci.md's workflow uses it"
  root=$work/action
  unpack "$root"
  mkdir -p "$root/github/action" "$root/github/workspace"
  copy_source "$root/github/action"
  inputs=()
  while IFS= read -r line; do inputs+=("$line"); done < <(node "$here/workflows.mjs" inputs "$src/docs/ci.md")
  folder=.
  for input in "${inputs[@]}"; do
    [[ $input == folder=* ]] && folder=${input#folder=}
  done
  # run NAME FOLDER [INPUT...]: one job's run of the action's steps, with a
  # new temporary folder and only what the cache keeps from the jobs before.
  run() {
    local name=$1 folder=$2
    shift 2
    rm -rf "$root/github/temp" "$root/github/workspace/$folder/dist"
    node "$here/workflows.mjs" run "$src/action.yml" "$root" "$work/cache" "$@" >"$work/$name.log" 2>&1
  }
  shown() { grep -E '^(ran|skipped): |took' "$work/$1.log" | sed "s/^/  $1: /"; }
  mkdir -p "$root/github/workspace/$folder" "$root/github/workspace/site" "$root/github/workspace/misspelt"
  cp "$list" "$root/github/workspace/$folder/links.yaml"
  cp "$list" "$root/github/workspace/site/links.yaml"
  cp "$work/misspelt.yaml" "$root/github/workspace/misspelt/links.yaml"
  run cold "$folder" "${inputs[@]}" || { cat "$work/cold.log"; fail "the action failed on an empty cache"; }
  shown cold
  grep -qx 'ran: Build linkpage' "$work/cold.log" || fail "the action did not build on an empty cache"
  same_page "$root/github/workspace/$folder"
  run warm site folder=site || { cat "$work/warm.log"; fail "the action failed on the cache of the first run"; }
  shown warm
  grep -qx 'skipped: Install what the build needs' "$work/warm.log" &&
    grep -qx 'skipped: Build linkpage' "$work/warm.log" || fail "the action built again on a warm cache"
  same_page "$root/github/workspace/site"
  run unchecked misspelt folder=misspelt check=false || {
    cat "$work/unchecked.log"
    fail "the action failed on an unknown key with the check off"
  }
  [ -f "$root/github/workspace/misspelt/dist/index.html" ] || fail "the action wrote no page with the check off"
  ! run checked misspelt folder=misspelt || fail "the action passed an unknown key with the check on"
  grep -qxF "$misspelt" "$work/checked.log" || fail "the action's check said: $(cat "$work/checked.log")"
}

"$way"
echo "docs/ci.md's $way: the page built and checked in a minimal Debian root"
