#!/usr/bin/env bash
# Runs a script in a Debian root as a job's step runs: as root, in FOLDER of
# the root, with bash -eo pipefail, a clean environment and the given
# variables, and a /proc of its own, mounted in a mount namespace that goes
# away with the step.
#
#   in_root.sh ROOT FOLDER SCRIPT [NAME=VALUE...]
set -euo pipefail
root=$1 folder=$2 script=$3
shift 3
exec unshare --mount --fork /bin/sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' "$root" \
  /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@" \
  /bin/bash --noprofile --norc -eo pipefail -c 'cd "$0" && eval "$1"' "$folder" "$script"
