#!/usr/bin/env bash
# Valgrind memcheck over every recorded dump: the report (without a terminal,
# and on a narrow terminal with escape processing), --debug, --raw and --json. Fails on
# any invalid access, uninitialised read or definitely lost block.
#   tools/memcheck.sh REPLAY_BINARY [FIXTURES_DIR]
# REPLAY_BINARY should be a dynamically linked build without sanitizers (the
# debug preset), so that valgrind can watch the allocator.
set -euo pipefail
cd "$(dirname "$0")/.."

replay="$1"
fixtures="${2:-$PWD/../shared/fixtures}"
logs=build/memcheck
rm -rf "$logs"
mkdir -p "$logs"

dumps=(tests/data/*.dump)
if [ -d "$fixtures" ]; then
  for dump in "$fixtures"/*.dump; do
    [ -e "tests/data/$(basename "$dump")" ] || dumps+=("$dump")
  done
else
  echo "memcheck: $fixtures not found, only the dumps of tests/data are checked"
fi
# The AArch64 dumps: ours, and the real machines' beside the x86 fixtures.
dumps+=(tests/data/aarch64/*.dump)
arm_fixtures="$(dirname "$fixtures")/aarch64-fixtures"
if [ -d "$arm_fixtures" ]; then
  dumps+=("$arm_fixtures"/*.dump)
else
  echo "memcheck: $arm_fixtures not found, only the AArch64 dumps of tests/data are checked"
fi
# The riscv64 dumps the same way.
dumps+=(tests/data/riscv64/*.dump)
riscv_fixtures="$(dirname "$fixtures")/riscv64-fixtures"
if [ -d "$riscv_fixtures" ]; then
  dumps+=("$riscv_fixtures"/*.dump)
else
  echo "memcheck: $riscv_fixtures not found, only the riscv64 dumps of tests/data are checked"
fi

runs=()
for dump in "${dumps[@]}"; do
  for mode in "report" "narrow" "--debug" "--raw" "--json"; do runs+=("$dump|$mode"); done
done

check_one() {
  local dump="${1%|*}" mode="${1#*|}" replay="$2" logs="$3"
  local name
  name="$(basename "$dump" .dump)${mode//-/_}"
  local args=("$dump")
  case "$mode" in
    report) ;;
    narrow) args=(--vt --columns=60 "$dump" --verbose) ;;
    *) args=("$dump" "$mode") ;;
  esac
  local status=0
  valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --track-origins=yes --log-file="$logs/$name.log" \
    "$replay" "${args[@]}" >/dev/null 2>"$logs/$name.err" || status=$?
  if [ "$status" -eq 99 ] || [ -s "$logs/$name.log" ]; then
    echo "memcheck FAILED: $(basename "$dump") $mode (see $logs/$name.log)"
    head -30 "$logs/$name.log"
    return 1
  fi
  echo "memcheck ok: $(basename "$dump") $mode (exit status $status)"
}
export -f check_one

status=0
printf '%s\n' "${runs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check_one "$@"' _ {} "$replay" "$logs" \
  >"$logs/summary" || status=$?
cat "$logs/summary"
failed=$(grep -c '^memcheck FAILED' "$logs/summary" || true)
echo "memcheck: $((${#runs[@]} - failed)) passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
