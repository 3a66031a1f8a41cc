#!/usr/bin/env bash
# A short, bounded fuzzing run of the updater's update-info document parser. Exits
# non-zero when the fuzzer finds a crash or a sanitizer reports a fault.
#   tests/fuzz/update_info/run.sh [seconds]      (default 20)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
build="$repo/build/fuzz"

cd "$repo"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build "$build" --target fuzz_update_info >/dev/null

# New inputs go to a scratch corpus in the build folder; the checked-in seeds stay as they are.
work="$build/update_info_corpus"
mkdir -p "$work"
"$build/tests/fuzz/update_info/fuzz_update_info" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  -dict="$here/update_info.dict" -artifact_prefix="$build/update_info_" -print_final_stats=1 \
  "$work" "$here/seeds" 2>"$build/update_info_fuzz.log" || {
    status=$?
    tail -40 "$build/update_info_fuzz.log" >&2
    echo "fuzz_update_info: FAILED (exit $status); reproducer under $build/update_info_*" >&2
    exit "$status"
  }
grep -E '^stat::number_of_executed_units|^Done' "$build/update_info_fuzz.log" || true
echo "fuzz_update_info: no crash in ${seconds}s"
