#!/usr/bin/env bash
# Sets up, builds and runs linkpage on a Debian machine (as root, or with sudo).
#
#   ./build.sh example   install what is missing, build, and generate example/dist
#   ./build.sh test      install what is missing, build, and run every test
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
build=${LINKPAGE_BUILD:-$top/build}

packages=(cmake g++ make pkg-config libfyaml-dev libgtest-dev libgmock-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

build() {
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
  example)
    install_missing "${packages[@]}"
    build
    (cd example && "$build/main/linkpage")
    echo "example/dist/index.html written"
    ;;
  test)
    install_missing "${packages[@]}"
    build
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 example|test" >&2
    exit 2
    ;;
esac
