# bash completion for linkpage-icons: its commands and options, list files
# after check, any file after gallery, and catalogue keys after search (from
# the program's own search).

_linkpage_icons() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local program=${COMP_WORDS[0]}
  local command= options_done= operands=0 word i
  COMPREPLY=()

  # The command is the first operand; options stand anywhere before "--".
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $options_done && $word == -- ]]; then
      options_done=1
    elif [[ -z $options_done && $word == -* ]]; then
      :
    elif [[ -z $command ]]; then
      command=$word
    else
      ((operands++))
    fi
  done

  if [[ -z $options_done && $cur == -* ]]; then
    # --force is gallery's, before or after the command.
    local options='--help --version --'
    [[ -z $command || $command == gallery ]] && options+=' --force'
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  case $command in
    '')
      mapfile -t COMPREPLY < <(compgen -W 'search check gallery schema' -- "$cur")
      ;;
    check)
      ((operands == 0)) || return
      # Lists and the folders that may hold them.
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.yaml' -- "$cur";
                               compgen -f -X '!*.yml' -- "$cur")
      ;;
    gallery)
      ((operands == 0)) || return
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
    search)
      # Every key would be 2950 words: complete only once a word is begun.
      [[ -n $cur ]] || return
      local keys
      keys=$("$program" search -- "$cur" 2>/dev/null | cut -f1)
      mapfile -t COMPREPLY < <(compgen -W "$keys" -- "$cur")
      ;;
  esac
}
complete -F _linkpage_icons linkpage-icons
