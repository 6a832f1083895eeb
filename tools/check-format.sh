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
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "check-format.sh: $top is not a git checkout" >&2; exit 1; }
# The C++ files that git knows, tracked or new and not ignored (so neither
# node_modules nor a build folder), that are still there.
files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cc' '*.h' '*.c' | sort -zu)
((${#files[@]})) || { echo "check-format.sh: git lists no C++ file" >&2; exit 1; }
if ((fix)); then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run -Werror "${files[@]}"
fi
