#!/usr/bin/env bash
# Drives the shell completions of linkpage-icons as the shells do: bash's
# completion function with COMP_WORDS and COMP_CWORD set, reading COMPREPLY;
# fish's `complete -C` on a command line. That they offer exactly the
# commands and options of the program's table, with its summaries, is
# names_test.cc's; here, what they offer after a prefix, an option or a
# command: files, keys, nothing. The commands come from the program's help.
#
#   completion_test.sh LINKPAGE_ICONS
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
failures=0
passes=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub 'my lists'
touch links.yaml other.yml notes.txt 'my list.yaml' sub/inner.yaml

expect() {  # NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

# bash: LINE is the command line up to the cursor, split on blanks; a
# trailing blank begins an empty word.
source "$here/linkpage-icons.bash"
bash_complete() {
  local line=$1
  read -ra COMP_WORDS <<<"$line"
  COMP_WORDS[0]=$program
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _linkpage_icons linkpage-icons "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -
}

# The commands of the help's "Commands:" section, sorted, and those that
# begin with "s".
commands=$("$program" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' | sort)
[[ -n $commands ]] || { echo "FAIL no commands in the help"; exit 1; }
s_commands=$(grep '^s' <<<"$commands" | paste -sd' ' -)
commands=$(paste -sd' ' - <<<"$commands")

while IFS='|' read -r line want; do
  expect "bash: $line" "$want" "$(bash_complete "$line")"
done <<CASES
linkpage-icons s|$s_commands
linkpage-icons --help |$commands
linkpage-icons search gith|github githubactions githubcopilot githubpages githubsponsors
linkpage-icons search nodedot|nodedotjs
linkpage-icons search qqqqq|
linkpage-icons search |
linkpage-icons check |links.yaml my list.yaml my lists other.yml sub
linkpage-icons check l|links.yaml
linkpage-icons check sub/|sub/inner.yaml
linkpage-icons check links.yaml |
linkpage-icons gallery n|notes.txt
linkpage-icons schema |
linkpage-icons -- check o|other.yml
CASES

# The completion is found where bash-completion looks for it, by the
# command's name.
expect "bash: registered" "complete -F _linkpage_icons linkpage-icons" "$(complete -p linkpage-icons)"

# fish
if ! command -v fish >/dev/null; then
  echo "FAIL fish is not installed"
  failures=$((failures + 1))
else
  fish_complete() {
    PATH=$(dirname "$program"):$PATH fish --no-config -c \
      "source '$here/linkpage-icons.fish'; complete -C '$1'" | sort | paste -sd'|' -
  }
  t=$'\t'
  expect "fish: keys with their titles" \
    "github${t}GitHub|githubactions${t}GitHub Actions|githubcopilot${t}GitHub Copilot|githubpages${t}GitHub Pages|githubsponsors${t}GitHub Sponsors" \
    "$(fish_complete 'linkpage-icons search gith')"
  expect "fish: no keys before a word" "" "$(fish_complete 'linkpage-icons search ')"
  # fish offers the files with the suffix first, then the rest.
  expect "fish: lists after check" "links.yaml" "$(fish_complete 'linkpage-icons check li')"
  expect "fish: files after gallery" "notes.txt" "$(fish_complete 'linkpage-icons gallery n')"
fi

echo "completion: $passes cases right, $failures wrong"
((failures == 0))
