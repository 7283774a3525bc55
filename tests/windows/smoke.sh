#!/usr/bin/env bash
# Runs the Windows build under Wine and compares what it prints with the Linux
# build of the same sources.
# Usage: smoke.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# Skips (status 0, with the reason) when Wine is absent or cannot start here.
set -uo pipefail
win_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dump=$source_dir/tests/data/amd-epyc-milan-kvm-15vcpu.dump

skip() {
  echo "windows smoke test skipped: $*"
  exit 0
}

first_executable() {
  local candidate
  for candidate in "$@"; do
    if [[ -n $candidate && -x $candidate ]]; then
      echo "$candidate"
      return
    fi
  done
}

# Debian's wine64 keeps its loader in its own library folder, not on PATH.
wine=$(first_executable /usr/lib/wine/wine64 "$(command -v wine64)" "$(command -v wine)")
[[ -n $wine ]] || skip "no Wine loader (install the wine64 package)"
wineserver=$(first_executable "$(dirname "$wine")/wineserver64" "$(dirname "$wine")/wineserver" \
  "$(command -v wineserver)")

# A prefix of our own, thrown away afterwards; no dialogs, no debug channels.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
cleanup() {
  [[ -n $wineserver ]] && "$wineserver" -k 2>/dev/null
  rm -rf "$WINEPREFIX" "$scratch"
}
trap cleanup EXIT

# run SIDE NAME COMMAND...: standard output, standard error and the status of
# COMMAND (under Wine for SIDE win) into $scratch/NAME.SIDE.{out,err,rc}, with
# standard output redirected to a file as a user would redirect it. Started
# through the command in the array `pinned` when it is set (taskset).
pinned=()
run() {
  local side=$1 name=$2
  shift 2
  local launcher=()
  [[ $side == win ]] && launcher=(timeout 120 "$wine")
  "${pinned[@]}" "${launcher[@]}" "$@" >"$scratch/$name.$side.out" \
    2>"$scratch/$name.$side.err" </dev/null
  echo $? >"$scratch/$name.$side.rc"
}

# Wine's first start builds the prefix; its own command interpreter shows whether
# it can run programs here at all.
run win probe cmd /c echo wine-runs
if ! tr -d '\r' <"$scratch/probe.win.out" | grep -qx wine-runs; then
  skip "Wine cannot run programs here (status $(cat "$scratch/probe.win.rc"):" \
    "$(head -c 300 "$scratch/probe.win.err"))"
fi

failures=0
checks=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A Windows console program ends its lines with "\r\n"; a "\r" anywhere else is
# a fault. Writes the text with "\n" line ends to NAME.win.txt / NAME.win.errtxt.
normalise() {
  local name=$1 stream
  for stream in out err; do
    if sed 's/\r$//' "$scratch/$name.win.$stream" | grep -q $'\r'; then
      fail "$name: a carriage return not before a line feed on standard $stream"
    fi
    sed 's/\r$//' "$scratch/$name.win.$stream" >"$scratch/$name.win.$stream.txt"
  done
}

# expect_same NAME [FROM_LINE]: the Windows run printed (from line FROM_LINE of
# standard output on) and returned what the Linux run did, with the Windows
# version line where the Linux one has its own.
expect_same() {
  local name=$1 from=${2:-1}
  checks=$((checks + 1))
  normalise "$name"
  sed -i 's/^\(wafertop v[0-9.]*\) (Linux x86_64 build)$/\1 (Windows x86_64 build)/' \
    "$scratch/$name.linux.out"
  if ! cmp -s <(tail -n "+$from" "$scratch/$name.win.out.txt") \
    <(tail -n "+$from" "$scratch/$name.linux.out"); then
    fail "$name: standard output differs from the Linux build's"
    diff <(tail -n "+$from" "$scratch/$name.linux.out") \
      <(tail -n "+$from" "$scratch/$name.win.out.txt") | head -20
  fi
  cmp -s "$scratch/$name.win.err.txt" "$scratch/$name.linux.err" ||
    fail "$name: standard error [$(cat "$scratch/$name.win.err.txt")]," \
      "Linux [$(cat "$scratch/$name.linux.err")]"
  local win_rc linux_rc
  win_rc=$(cat "$scratch/$name.win.rc")
  linux_rc=$(cat "$scratch/$name.linux.rc")
  [[ $win_rc == "$linux_rc" ]] || fail "$name: status $win_rc, Linux $linux_rc"
}

exe=$win_build/wafertop.exe
replay_exe=$win_build/wafertop-replay.exe

# The version line names the platform.
checks=$((checks + 1))
run win version "$exe" --version
normalise version
[[ $(cat "$scratch/version.win.out.txt") == "wafertop v0.99 (Windows x86_64 build)" ]] ||
  fail "version: printed [$(cat "$scratch/version.win.out.txt")]"
[[ $(cat "$scratch/version.win.rc") == 0 && ! -s $scratch/version.win.err ]] ||
  fail "version: status $(cat "$scratch/version.win.rc"), stderr [$(cat "$scratch/version.win.err")]"

# The help text is the Linux one but for the invoked path in its first line.
run win help "$exe" --help
run linux help "$linux_build/wafertop" --help
expect_same help 2
usage=$(head -n 1 "$scratch/help.win.out.txt")
[[ $usage == "Usage: "*wafertop*" [OPTION]..." ]] || fail "help: first line [$usage]"
cmp -s <(sed -n 2,5p "$scratch/help.win.out.txt") - <<'HELP' || fail "help: lines 2 to 5"
Simple yet fancy CPU architecture fetching tool

Options: 
  -c, --color           Set the color scheme (by default, wafertop uses the system color scheme)
HELP

# This machine's processor, output redirected to a file: no console, so the
# legacy style and a width of 1024, exactly as on Linux.
run win report "$exe"
run linux report "$linux_build/wafertop"
expect_same report
grep -q $'\x1b' "$scratch/report.win.out" && fail "report: escape sequences with output redirected"
# One empty line, the logo beside the fields, one empty line; long labels.
report=$scratch/report.win.out.txt
[[ -z $(head -n 1 "$report") && -z $(tail -n 1 "$report") ]] ||
  fail "report: does not begin and end with an empty line"
grep -qE '^.+Name: +[^ ]' "$report" && grep -q ' Microarchitecture: ' "$report" ||
  fail "report: no name line beside the logo or no long labels"

# Standard output is a file, so the console cannot say its size.
checks=$((checks + 1))
run win verbose "$exe" --verbose
normalise verbose
grep -qxF "[WARNING]: get_terminal_size: GetConsoleScreenBufferInfo failed" \
  "$scratch/verbose.win.err.txt" || fail "verbose: no warning about the console size"

# In a console (a pseudo-terminal 70 columns wide, which Wine turns into one),
# virtual-terminal processing goes on and the window's width is read: the fancy
# style with escape sequences, and the short labels that 70 columns call for.
if command -v script >/dev/null; then
  checks=$((checks + 1))
  TERM=xterm NO_COLOR="" timeout 120 script -qec "stty cols 70 rows 40; '$wine' '$exe'" /dev/null \
    >"$scratch/console.out" 2>&1 </dev/null
  grep -q $'\x1b\\[[0-9;]*muArch:' "$scratch/console.out" ||
    fail "console: no coloured short label (fancy style at 70 columns)"
  grep -q "Microarchitecture:" "$scratch/console.out" && fail "console: long labels at 70 columns"
else
  echo "windows smoke test: no 'script' command, console check skipped"
fi

run win debug "$exe" --debug
run linux debug "$linux_build/wafertop" --debug
expect_same debug
grep -qx "wafertop v0.99 (Windows x86_64 build)" "$scratch/debug.win.out.txt" ||
  fail "debug: no Windows version line"

# Every logical processor in turn: the APIC IDs show that each binding took.
run win raw "$exe" --raw
run linux raw "$linux_build/wafertop" --raw
expect_same raw

# The machine's summary: Wine describes one processor group whose active mask
# holds every processor, and gives the process the Linux affinity as its
# affinity mask, so the Windows build counts, binds to and reports the same
# processors as the Linux build, with a launcher's affinity too (both then say
# how many of the online processors they reach).
run win json "$exe" --json
run linux json "$linux_build/wafertop" --json
expect_same json
if command -v taskset >/dev/null && taskset -c 0-2 true 2>/dev/null; then
  pinned=(taskset -c 0-2)
  for option in --json --raw; do
    run win "pinned$option" "$exe" "$option"
    run linux "pinned$option" "$linux_build/wafertop" "$option"
    expect_same "pinned$option"
  done
  pinned=()
  # Three processors bound, each in turn.
  checks=$((checks + 1))
  [[ $(grep -c '^CPU [0-9]*:$' "$scratch/pinned--raw.win.out.txt") == 3 ]] ||
    fail "pinned--raw: not three processors dumped"
else
  echo "windows smoke test: processors 0 to 2 cannot be set apart here, affinity checks skipped"
fi

# A recorded processor through the whole program, compiled by each compiler
# and run on each system: the same bytes (formats, cuts, colours, errors).
replay_case() {
  local name=$1
  shift
  run win "$name" "$replay_exe" "$@"
  run linux "$name" "$linux_build/wafertop-replay" "$@"
}
replay_case replay-fancy --columns=70 --vt "$dump"
expect_same replay-fancy
replay_case replay-colors --vt "$dump" --style retro --color 5,10,200:0,0,0:255,255,255:1,2,3:4,5,6
expect_same replay-colors
replay_case replay-raw --refuse-bind=9 "$dump" --raw
expect_same replay-raw

# Standard output that cannot be written (a full device, a closed descriptor,
# a pipe whose reader is gone; Windows has no SIGPIPE): status 1 after one
# error line in the system's words, for both programs.
# write_failure NAME HOW COMMAND...: HOW is full, closed or pipe.
write_failure() {
  local name=$1 how=$2 rc
  shift 2
  checks=$((checks + 1))
  case $how in
    full)
      timeout 120 "$wine" "$@" >/dev/full 2>"$scratch/$name.err" </dev/null
      rc=$?
      ;;
    closed)
      timeout 120 "$wine" "$@" >&- 2>"$scratch/$name.err" </dev/null
      rc=$?
      ;;
    pipe)
      # The reader has ended before the program starts.
      local writer
      exec {writer}> >(true)
      wait $!
      timeout 120 "$wine" "$@" >&"$writer" 2>"$scratch/$name.err" </dev/null
      rc=$?
      exec {writer}>&-
      ;;
  esac
  [[ $rc == 1 ]] || fail "$name: status $rc"
  local last
  last=$(tr -d '\r' <"$scratch/$name.err" | tail -n 1)
  [[ $last == "[ERROR]: Failed writing to standard output: "?* ]] ||
    fail "$name: last line on standard error [$last]"
  [[ $(grep -c "Failed writing" "$scratch/$name.err") == 1 ]] || fail "$name: not one failure line"
}
write_failure full-version full "$exe" --version
write_failure full-report full "$exe"
write_failure closed-help closed "$exe" --help
write_failure pipe-raw pipe "$exe" --raw
write_failure replay-full-raw full "$replay_exe" "$dump" --raw
write_failure replay-pipe pipe "$replay_exe" "$dump"

if ((failures > 0)); then
  echo "windows smoke test: $failures of $checks checks failed"
  exit 1
fi
echo "windows smoke test: all $checks checks passed"
