#!/usr/bin/env bash
# Runs the six fuzz targets side by side for a bounded time each and fails on
# any crash, sanitizer report, leak or time-out.
#   fuzz/run.sh [SECONDS]        (default 60; the `fuzz` preset is built first)
# The seeds are the corpora under fuzz/corpus, every input under
# fuzz/regressions, our own dumps in tests/data and, when present, the recorded
# dumps of the fixtures folder. What a target finds is left in
# build/fuzz/findings/; copy it to fuzz/regressions/<target>/ and fix the cause.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
fixtures="${WAFERTOP_FIXTURES_DIR:-$PWD/../shared/fixtures}"
build=build/fuzz
work="$build/corpus-work"
findings="$build/findings"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

rm -rf "$findings"
mkdir -p "$findings"
for target in command_line color_value program dump_reader arm_dump riscv_cpuinfo; do
  mkdir -p "$work/$target"
  if [ "$target" = program ]; then
    dumps=(fuzz/corpus/program/*.dump tests/data/*.dump)
    if [ -d "$fixtures" ]; then dumps+=("$fixtures"/*.dump); fi
    "$build/fuzz/wafertop-fuzz-seeds" "$work/$target" "${dumps[@]}" >/dev/null
  else
    cp fuzz/corpus/$target/* "$work/$target/"
  fi
  if [ -d "fuzz/regressions/$target" ]; then
    find "fuzz/regressions/$target" -type f ! -name '.*' -exec cp {} "$work/$target/" \;
  fi
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Longer command lines or colour values find nothing new; a dump of 64
# processors needs the room.
declare -A max_len=([command_line]=512 [color_value]=256 [program]=65536 [dump_reader]=8192 [arm_dump]=8192 [riscv_cpuinfo]=8192)
pids=()
for target in command_line color_value program dump_reader arm_dump riscv_cpuinfo; do
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]}" \
    -dict="fuzz/$target.dict" -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$work/$target" >"$findings/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
passed=0
targets=(command_line color_value program dump_reader arm_dump riscv_cpuinfo)
for i in "${!pids[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$findings/$target.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $target: ${runs:-?} runs in ${seconds}s, nothing found"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz $target: FAILED; input and log:"
    grep -E 'ERROR|SUMMARY|runtime error|fuzz harness|Test unit written' "$findings/$target.log" | head -20
    # The input, so that it can be taken from a CI log:
    #   base64 -d > fuzz/regressions/<target>/<name>
    for input in "$findings/$target"-*; do
      [ -f "$input" ] || continue
      echo "$(basename "$input") (base64):"
      base64 "$input" | head -200
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
