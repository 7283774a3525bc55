#!/usr/bin/env bash
# Completes command lines with the bash completion file and compares the replies.
# Usage: completion_test.sh COMPLETION_FILE
set -u
# shellcheck source=/dev/null
source "$1"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && touch dump.txt dump2.txt other.txt

failures=0
checks=0

# What the completion asked of bash about the reply (outside a completion bash
# refuses compopt itself).
compopt_calls=""
compopt() { compopt_calls="${compopt_calls:+$compopt_calls; }$*"; }

# check EXPECTED WORD...: the last word is the one being completed. Words are
# given as bash splits them (with '=' a word of its own where it breaks words).
check() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  compopt_calls=""
  case $1 in
    wafertop) _wafertop ;;
    wafertop-replay) _wafertop_replay ;;
  esac
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
  got=${got% }
  checks=$((checks + 1))
  if [[ $got != "$expected" ]]; then
    printf 'FAIL: %s\n  expected: [%s]\n  got:      [%s]\n' "$*" "$expected" "$got"
    failures=$((failures + 1))
  fi
}

all_long="--color= --debug --full-cpu-name --help --json --logo-intel-new --logo-intel-old --logo-long --logo-short --measure-freq --raw --style= --verbose --version"

# Option names.
check "$all_long" wafertop --
check "--style=" wafertop --sty
check "--logo-intel-new --logo-intel-old" wafertop --logo-i
check "--verbose --version" wafertop -d --ver
check "--json" wafertop --j
check "--json" wafertop-replay dump.txt --js
check "--measure-freq" wafertop --m
check "" wafertop --nothing
check "" wafertop word

# Style values: separate word, '=' split off by bash, '=' kept in the word,
# short option and abbreviated long option.
check "fancy legacy retro" wafertop --style ""
check "retro" wafertop --style = r
check "fancy legacy retro" wafertop --style =
check "--st=retro" wafertop --st=re
check "legacy" wafertop -s l
check "fancy" wafertop --s f

# Colour values.
check "ibm intel intel-new" wafertop -c i
check "amd arm" wafertop --color = a
check "intel-new" wafertop --co = intel-
check "--color=amd --color=arm" wafertop --color=a
check "amd arm ibm intel intel-new" wafertop --debug --color ""

# The replay tool: its own options and the dump before DUMP, wafertop's after.
check "--columns=" wafertop-replay --col
check "-- --columns= --help --online= --refuse-bind= --smt-off --version --vt" wafertop-replay -
check "--online=" wafertop-replay --on
check "" wafertop-replay --online = ""
check "dump.txt dump2.txt" wafertop-replay --online = 12 --vt dum
check "--raw" wafertop-replay --online=12 dump.txt --ra
check "dump.txt dump2.txt" wafertop-replay --columns 80 --refuse-bind 1 dum
check "--debug" wafertop-replay --columns 80 dump.txt --deb
check "dump.txt dump2.txt" wafertop-replay --vt --columns = 80 dum
check "dump.txt dump2.txt" wafertop-replay --columns=80 --refuse-bind=1 d
check "" wafertop-replay --columns = ""
check "--style=" wafertop-replay dump.txt --sty
check "fancy legacy retro" wafertop-replay --vt dump.txt --style ""
check "--debug" wafertop-replay --columns = 80 dump.txt --deb

# check_compopt EXPECTED: the compopt calls of the last completion.
check_compopt() {
  checks=$((checks + 1))
  if [[ $compopt_calls != "$1" ]]; then
    printf 'FAIL: compopt calls\n  expected: [%s]\n  got:      [%s]\n' "$1" "$compopt_calls"
    failures=$((failures + 1))
  fi
}

# The replay tool's "--" and --smt-off: after "--" the next word is the dump,
# even one that looks like an option, then wafertop's options.
check "--smt-off" wafertop-replay --sm
check "dump.txt dump2.txt" wafertop-replay --smt-off dum
check "dump.txt dump2.txt" wafertop-replay -- dum
check "" wafertop-replay -- --on
check "--debug" wafertop-replay -- --odd.dump --deb
check "--online=" wafertop-replay --smt-off --on

# Options are inserted as they stand: bash quotes a reply only when told it is
# a file name, which would make "--online=" "--online\=". Only the dump is one.
check "--online=" wafertop-replay --on
check_compopt "-o nospace"
check "--style=" wafertop-replay dump.txt --sty
check_compopt "-o nospace"
check "dump.txt dump2.txt" wafertop-replay --vt dum
check_compopt "-o filenames"
registered=$(complete -p wafertop-replay)
checks=$((checks + 1))
if [[ $registered == *"-o filenames"* ]]; then
  printf 'FAIL: wafertop-replay is completed as file names throughout: %s\n' "$registered"
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "completion: $failures of $checks checks failed"
  exit 1
fi
echo "completion: all $checks checks passed"
