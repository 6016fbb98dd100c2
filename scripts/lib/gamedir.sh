# The game directory: the data set copied in, the player's own files left alone.
# Sourced by scripts/play; scripts/play-check runs prepare_game_dir on its own.

# The player's own files and their scrambled twins (the name with "e" appended): settings,
# player list, progress files, scores and the log. A data update never writes or removes them.
is_player_file() {
  case "${1##*/}" in
    game.cfg | game.cfge | players.cfg | players.cfge | scores.cfg | scores.cfge | debug.txt | debug.txte | *.plr | *.plre)
      return 0 ;;
  esac
  return 1
}

# prepare_game_dir DATA HOME NOTICE_TOOL
# Copies every file of DATA that HOME lacks or holds with other contents, and removes the
# scrambled twin of every file it replaces: a stale twin would shadow the new file for ever.
# The menu configuration's twin holds the update notice the game stored; NOTICE_TOOL (the
# orvandel-notice program) reads it before the menu configuration is replaced and stores it in
# the new one; when that notice cannot be read the old menu configuration and its twin stay.
# Prints one line per file it writes and a summary; returns non-zero, with the reason, when a
# file cannot be written (the files already there stay as they were).
prepare_game_dir() {
  local data=${1%/} home=${2%/} notice_tool=${3:-}
  if [ ! -d "$data" ]; then
    echo "No data set at $data" >&2
    return 1
  fi
  if ! mkdir -p "$home"; then
    echo "Cannot create the game directory $home" >&2
    return 1
  fi
  local src rel dst notice copied=0
  while IFS= read -r -d '' src; do
    rel=${src#"$data"/}
    if is_player_file "$rel"; then
      continue
    fi
    dst="$home/$rel"
    if [ -f "$dst" ] && cmp -s "$src" "$dst"; then
      continue
    fi
    notice=""
    if [ "$rel" = "cfg/menu.cfg" ] && [ -n "$notice_tool" ] && { [ -e "$dst" ] || [ -e "${dst}e" ]; }; then
      if ! notice=$("$notice_tool" read "$dst"); then
        echo "The stored update notice in $dst cannot be read; the menu configuration stays as it is" >&2
        continue
      fi
    fi
    if ! mkdir -p "$(dirname "$dst")" || ! cp "$src" "$dst.new" || ! mv -fT "$dst.new" "$dst"; then
      rm -f "$dst.new" 2>/dev/null
      echo "Cannot write $dst" >&2
      return 1
    fi
    if [ -e "${dst}e" ] && ! rm -f "${dst}e"; then
      echo "Cannot remove the stale scrambled twin ${dst}e" >&2
      return 1
    fi
    if [ -n "$notice" ] && ! "$notice_tool" store "$dst" "$notice"; then
      echo "The stored update notice was not carried over into $dst" >&2
    fi
    echo "updated $rel"
    copied=$((copied + 1))
  done < <(find "$data" -type f -print0 | sort -z)
  echo "Game directory $home: $copied file(s) updated"
}
