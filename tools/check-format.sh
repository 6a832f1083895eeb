#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not as
# .clang-format has it. Fix with: tools/check-format.sh --fix
#
#   tools/check-format.sh [--fix] [CLANG_FORMAT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fix=0
if [ "${1:-}" = --fix ]; then
  fix=1
  shift
fi
format=${1:-clang-format-14}
command -v "$format" >/dev/null || { echo "check-format.sh: $format is missing" >&2; exit 1; }
cd "$top"
mapfile -d '' files < <(find base bench catalogue fuzz html icons main site tests yaml \
  -name node_modules -prune -o -type f \( -name '*.cc' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
if ((fix)); then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run -Werror "${files[@]}"
fi
