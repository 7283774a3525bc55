# bash completion for wafertop and wafertop-replay             -*- shell-script -*-

_wafertop_long_options="--style= --color= --help --raw --json --measure-freq --full-cpu-name
  --logo-long --logo-short --logo-intel-new --logo-intel-old --debug --verbose --version"
_wafertop_styles="fancy retro legacy"
_wafertop_colors="intel intel-new amd ibm arm"

# Completes the word cur, which follows prev, among wafertop's own options and
# their values. Fills COMPREPLY.
_wafertop_complete_word() {
  local cur=$1 prev=$2 values="" prefix=""

  # "--style=fa" arrives as one word when '=' does not break words (the reply
  # then keeps the "--style=" in front), and as "--style" "=" "fa" when it does.
  case $cur in
    --s*=* | --c*=*)
      prefix=${cur%%=*}=
      prev=${cur%%=*}
      cur=${cur#*=}
      ;;
  esac

  # The long names can be shortened to any prefix: only style begins with s,
  # only color with c.
  case $prev in
    -s | --s | --st | --sty | --styl | --style) values=$_wafertop_styles ;;
    -c | --c | --co | --col | --colo | --color) values=$_wafertop_colors ;;
  esac
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return
  fi

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$_wafertop_long_options" -- "$cur"))
    # No blank after an option that wants its value after '='.
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
  fi
}

# The word being completed and the one before it, with a '=' that bash split
# off put back in its place.
_wafertop_current_words() {
  _wafertop_cur=${COMP_WORDS[COMP_CWORD]}
  _wafertop_prev=""
  ((COMP_CWORD > 0)) && _wafertop_prev=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $_wafertop_prev == "=" ]] && ((COMP_CWORD > 1)); then
    _wafertop_prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $_wafertop_cur == "=" ]]; then
    _wafertop_cur=""
  fi
}

_wafertop() {
  COMPREPLY=()
  _wafertop_current_words
  _wafertop_complete_word "$_wafertop_cur" "$_wafertop_prev"
}

# wafertop-replay [--columns=N] [--vt] [--refuse-bind=K] [--online=N] [--smt-off] [--]
#                 DUMP [OPTION]...
_wafertop_replay() {
  COMPREPLY=()
  _wafertop_current_words
  local i dump_seen=0 options_ended=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    if ((options_ended)); then
      dump_seen=1
      break
    fi
    case ${COMP_WORDS[i]} in
      --columns | --refuse-bind | --online | = | --columns=* | --refuse-bind=* | --online=* | --vt | \
        --smt-off) ;;
      --) options_ended=1 ;;
      *)
        # "--columns" "=" "N" is three words when '=' breaks words, and
        # "--columns" "N" two.
        case ${COMP_WORDS[i - 1]} in
          = | --columns | --refuse-bind | --online) continue ;;
        esac
        dump_seen=1
        break
        ;;
    esac
  done

  if ((dump_seen)); then
    _wafertop_complete_word "$_wafertop_cur" "$_wafertop_prev"
  elif [[ $_wafertop_prev == --columns || $_wafertop_prev == --refuse-bind ||
    $_wafertop_prev == --online ]]; then
    return  # a number
  elif [[ $_wafertop_cur == -* ]] && ((!options_ended)); then
    COMPREPLY=($(compgen -W "--columns= --vt --refuse-bind= --online= --smt-off -- --help --version" \
      -- "$_wafertop_cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
  else
    # Only the dump is a file name: bash then quotes what it inserts and marks
    # folders. Options are inserted as they stand ("--online=", not "--online\=").
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$_wafertop_cur")
  fi
}

complete -F _wafertop wafertop
complete -F _wafertop_replay wafertop-replay
