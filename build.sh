#!/usr/bin/env bash
# Sets up, builds and runs linkpage on a Debian machine (as root, or with sudo).
#
#   ./build.sh example   install what is missing, build the two programs (no
#                        test), and generate example/dist
#   ./build.sh test      install what is missing, build, and run every test:
#                        the suite, the suite again under AddressSanitizer and
#                        UndefinedBehaviorSanitizer, and the fuzz targets
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
build=${LINKPAGE_BUILD:-$top/build}

# What building the programs needs (docs/ci.md and action.yml name the
# same); what the tests, the CSS step, the browser test, the glyph check,
# the benchmarks and the checks of the manual pages, the shell completion,
# the documentation's links, the Debian package and the CI recipe in a bare
# Debian root need on top.
packages=(cmake g++ make nettle-dev iso-codes nlohmann-json3-dev)
test_packages=(libgtest-dev python3 python3-fonttools python3-debian fonts-inter librsvg2-bin inkscape chromium
               clang-14 clang-format-14 libclang-rt-14-dev valgrind libbenchmark-dev hyperfine time
               mandoc man-db lintian bash-completion fish zsh tmux python3-markdown-it mmdebstrap
               strace)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # Another installation on the machine may hold the dpkg lock: wait for
    # it (up to ten minutes) rather than fail.
    local wait=(-o DPkg::Lock::Timeout=600)
    $sudo apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq "${missing[@]}" >/dev/null
  fi
}

# Node.js and the pinned npm packages of the given folders, all at once.
install_npm() {
  command -v npm >/dev/null || install_missing nodejs npm
  local dir pids=() status=0
  for dir in "$@"; do
    (cd "$dir" && npm ci --silent --no-audit --no-fund) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return $status
}

# build DIR 'TARGET...' [CMAKE OPTIONS...]   (TARGET all: everything)
build() {
  local dir=$1 targets=$2
  shift 2
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target $targets
}

case "${1:-}" in
  example)
    install_missing "${packages[@]}"
    build "$build" 'linkpage linkpage-icons' -DLINKPAGE_TESTS=OFF
    # The example has a page block, so linkpage writes its whole stylesheet:
    # no CSS step and no Node.
    (cd example && "$build/main/linkpage")
    echo "example/dist/index.html written"
    ;;
  test)
    start=$(date +%s)
    install_missing "${packages[@]}" "${test_packages[@]}"
    logs=$(mktemp -d)
    # A failed build ends the script: the steps started beside it go too.
    trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT
    # run NAME COMMAND...: COMMAND into NAME's log, the time it ended beside
    # it; its status is COMMAND's.
    run() {
      local name=$1 status=0
      shift
      "$@" >"$logs/$name" 2>&1 || status=$?
      date +%s >"$logs/$name.end"
      return $status
    }
    # Every step runs as soon as what it needs is there, into its log: the
    # sanitizer tree, the fuzz targets and the npm packages at once with the
    # tree; then the suite, a minute of each fuzz target (once the tree's
    # build no longer takes every core), and the suite again under the
    # sanitizers. No test is timed, so none minds the others' load.
    run fuzz-targets fuzz/run.sh --build &
    fuzz_targets=$!
    run sanitizer-tree build "$build-sanitize" all -DLINKPAGE_SANITIZE=ON &
    sanitizer_tree=$!
    run npm install_npm css tools/glyphs schema yaml/suite fuzz/differential &
    npm=$!
    # The benchmarks are built, not run, so that they keep compiling.
    build "$build" all -DLINKPAGE_TESTS=ON -DLINKPAGE_BENCH=ON
    echo "== built in $(($(date +%s) - start)) s"
    failed=()
    wait "$npm" || failed+=(npm)
    run suite ctest --test-dir "$build" --output-on-failure -j"$(nproc)" &
    suite=$!
    if wait "$fuzz_targets"; then
      run fuzz fuzz/run.sh 60 &
      fuzz=$!
    else
      failed+=(fuzz-targets)
      fuzz=
    fi
    if wait "$sanitizer_tree"; then
      run sanitized ctest --test-dir "$build-sanitize" --output-on-failure -j"$(nproc)" \
          -LE 'browser|glyphs|package' &
      sanitized=$!
    else
      failed+=(sanitizer-tree)
      sanitized=
    fi
    wait "$suite" || failed+=(suite)
    [ -z "$sanitized" ] || wait "$sanitized" || failed+=(sanitized)
    [ -z "$fuzz" ] || wait "$fuzz" || failed+=(fuzz)
    for name in npm suite fuzz-targets fuzz sanitizer-tree sanitized; do
      [ -e "$logs/$name.end" ] || continue
      echo "== $name (ended $(($(cat "$logs/$name.end") - start)) s after the start)"
      cat "$logs/$name"
    done
    if ((${#failed[@]})); then
      echo "== failed: ${failed[*]}"
      exit 1
    fi
    passed=2  # the fuzz targets
    for n in $(cat "$logs/suite" "$logs/sanitized" | sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p'); do
      passed=$((passed + n))
    done
    echo "== all: the suite twice and both fuzz targets"
    echo "test: $passed passed, 0 failed"
    ;;
  *)
    echo "usage: $0 example|test" >&2
    exit 2
    ;;
esac
