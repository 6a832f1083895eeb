# fish completion for linkpage-icons: its commands and options, list files
# after check, any file after gallery, and catalogue keys with their titles
# after search (from the program's own search).
set -l commands search check gallery schema
complete -c linkpage-icons -f
complete -c linkpage-icons -l help -d 'Print the help and exit'
complete -c linkpage-icons -l version -d 'Print the version and exit'
complete -c linkpage-icons -n "__fish_seen_subcommand_from gallery; or not __fish_seen_subcommand_from $commands" -l force -d 'Let gallery replace a file that is not an earlier gallery'
complete -c linkpage-icons -n "not __fish_seen_subcommand_from $commands" -a search -d 'List the keys that match WORDS'
complete -c linkpage-icons -n "not __fish_seen_subcommand_from $commands" -a check -d 'Report the unknown icon keys of a list'
complete -c linkpage-icons -n "not __fish_seen_subcommand_from $commands" -a gallery -d 'Write a page of every glyph'
complete -c linkpage-icons -n "not __fish_seen_subcommand_from $commands" -a schema -d 'Print the JSON Schema of links.yaml'
complete -c linkpage-icons -n '__fish_seen_subcommand_from check' -a '(__fish_complete_suffix .yaml; __fish_complete_suffix .yml)'
complete -c linkpage-icons -n '__fish_seen_subcommand_from gallery' -F
complete -c linkpage-icons -n '__fish_seen_subcommand_from search' -a '(set -l word (commandline -ct); test -n "$word"; and linkpage-icons search -- $word 2>/dev/null | string replace -r \'\t#[0-9A-Fa-f]{6}(\t.*)?$\' \'\')'
