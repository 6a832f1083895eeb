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
packages=(cmake g++ make nettle-dev)
test_packages=(libgtest-dev python3 python3-fonttools fonts-inter librsvg2-bin inkscape chromium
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

# Node.js and the pinned npm packages of the given folders.
install_npm() {
  command -v npm >/dev/null || install_missing nodejs npm
  local dir
  for dir in "$@"; do
    (cd "$dir" && npm ci --silent --no-audit --no-fund)
  done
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
    # The npm packages install while the tree builds.
    install_npm css tools/glyphs schema yaml/suite fuzz/differential &
    npm=$!
    # The benchmarks are built, not run, so that they keep compiling.
    build "$build" all -DLINKPAGE_TESTS=ON -DLINKPAGE_BENCH=ON
    wait "$npm"
    echo "== built in $(($(date +%s) - start)) s"
    # Then three runs at once, each into its log: the suite; the sanitizer
    # tree's build, then the suite again under it; the fuzz targets' build,
    # then each target for a minute. No test is timed, so none minds the
    # load of the others; the sanitizer tree builds at a lower priority, so
    # that the fuzz targets keep a core each for their minute.
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    # run NAME COMMAND...: COMMAND into NAME's log, its end time beside it.
    run() {
      local name=$1
      shift
      "$@" >"$logs/$name" 2>&1
      local status=$?
      date +%s >"$logs/$name.end"
      return $status
    }
    # (Run in the background: the lower priority is that subshell's.)
    sanitized() {
      renice -n 10 -p "$BASHPID" >/dev/null
      build "$build-sanitize" all -DLINKPAGE_SANITIZE=ON &&
        ctest --test-dir "$build-sanitize" --output-on-failure -j"$(nproc)" -LE 'browser|glyphs|package'
    }
    run suite ctest --test-dir "$build" --output-on-failure -j"$(nproc)" &
    pids=($!)
    run sanitize sanitized &
    pids+=($!)
    run fuzz fuzz/run.sh 60 &
    pids+=($!)
    names=(suite sanitize fuzz)
    titles=("the suite" "the suite under AddressSanitizer and UndefinedBehaviorSanitizer" "fuzzing")
    failed=()
    for i in 0 1 2; do
      wait "${pids[i]}" || failed+=("${titles[i]}")
      echo "== ${titles[i]} (done $(($(cat "$logs/${names[i]}.end") - start)) s after the start)"
      cat "$logs/${names[i]}"
    done
    if ((${#failed[@]})); then
      printf '== failed: %s\n' "${failed[@]}"
      exit 1
    fi
    passed=2  # the fuzz targets
    for n in $(cat "$logs/suite" "$logs/sanitize" | sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p'); do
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
