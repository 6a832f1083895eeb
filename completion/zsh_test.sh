#!/usr/bin/env bash
# Drives the zsh completion of linkpage-icons as a user does: an interactive
# zsh in a terminal of tmux, a command line typed, Tab pressed, and the
# screen read until the expected completions show (or 30 seconds pass).
#
#   zsh_test.sh LINKPAGE_ICONS
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$(dirname "$1")" && pwd)
failures=0
passes=0

for tool in zsh tmux; do
  command -v "$tool" >/dev/null || { echo "FAIL $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
socket=linkpage-zsh-test-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkdir sub
touch links.yaml other.yml notes.txt

# A zsh with no user configuration, the completion in its fpath, the program
# on PATH.
cat >"$work/.zshrc" <<ZSHRC
PS1='%% '
fpath=($here \$fpath)
autoload -U compinit && compinit -u -d $work/.zcompdump
PATH=$bin:\$PATH
ZSHRC

# One session stays for the whole run, so that the server does not stop and
# start again between cases.
tmux -L "$socket" new-session -d -s keep "sleep 3600"

# case NAME KEYS... -- EXPECTED_LINES...: types KEYS into a new shell and
# waits for every expected line to stand on the screen.
case_() {
  local name=$1 keys=() want=() screen= i session=case$((passes + failures))
  shift
  while [[ $1 != -- ]]; do keys+=("$1"); shift; done
  shift
  want=("$@")
  tmux -L "$socket" new-session -d -s "$session" -x 150 -y 40 -c "$work" "ZDOTDIR=$work zsh -i"
  for ((i = 0; i < 300; i++)); do
    screen=$(tmux -L "$socket" capture-pane -p -t "$session" 2>&1)
    [[ $screen == *'%'* ]] && break
    sleep 0.1
  done
  tmux -L "$socket" send-keys -t "$session" "${keys[@]}"
  for ((i = 0; i < 300; i++)); do
    screen=$(tmux -L "$socket" capture-pane -p -t "$session" 2>&1)
    local line missing=0
    for line in "${want[@]}"; do
      grep -qxF -- "$line" <<<"$screen" || missing=1
    done
    if ((missing == 0)); then
      passes=$((passes + 1))
      tmux -L "$socket" kill-session -t "$session"
      return
    fi
    sleep 0.1
  done
  failures=$((failures + 1))
  printf 'FAIL zsh: %s\n  expected lines:\n' "$name"
  printf '    %s\n' "${want[@]}"
  printf '  screen:\n%s\n' "$screen"
  tmux -L "$socket" kill-session -t "$session" 2>/dev/null
}

case_ "commands" 'linkpage-icons ' Tab -- \
  'check    -- report the unknown icon keys of a list' \
  'gallery  -- write a page of every glyph' \
  'schema   -- print the JSON Schema of links.yaml' \
  'search   -- list the keys that match WORDS'
case_ "options" 'linkpage-icons --' Tab -- \
  '--help     -- print the help and exit' \
  '--version  -- print the version and exit'
case_ "keys with their titles" 'linkpage-icons search gith' Tab Tab -- \
  '% linkpage-icons search github' \
  'github          -- GitHub' \
  'githubactions   -- GitHub Actions' \
  'githubsponsors  -- GitHub Sponsors'
case_ "lists after check" 'linkpage-icons check ' Tab -- \
  'links.yaml  other.yml   sub/'
case_ "files after gallery" 'linkpage-icons gallery n' Tab -- \
  '% linkpage-icons gallery notes.txt'

echo "zsh completion: $passes cases right, $failures wrong"
((failures == 0))
