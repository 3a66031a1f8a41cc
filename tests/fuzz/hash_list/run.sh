#!/usr/bin/env bash
# A short, bounded fuzzing run of the updater's "hashes.json" parser and the confinement
# of its paths. Exits non-zero when the fuzzer finds a crash or a sanitizer reports a
# fault.
#   tests/fuzz/hash_list/run.sh [seconds]      (default 20)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
build="$repo/build/fuzz"

cd "$repo"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build "$build" --target fuzz_hash_list >/dev/null

# New inputs go to a scratch corpus in the build folder; the checked-in seeds stay as they are.
work="$build/hash_list_corpus"
mkdir -p "$work"
"$build/tests/fuzz/hash_list/fuzz_hash_list" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  -dict="$here/hash_list.dict" -artifact_prefix="$build/hash_list_" -print_final_stats=1 \
  "$work" "$here/seeds" 2>"$build/hash_list_fuzz.log" || {
    status=$?
    tail -40 "$build/hash_list_fuzz.log" >&2
    echo "fuzz_hash_list: FAILED (exit $status); reproducer under $build/hash_list_*" >&2
    exit "$status"
  }
grep -E '^stat::number_of_executed_units|^Done' "$build/hash_list_fuzz.log" || true
echo "fuzz_hash_list: no crash in ${seconds}s"
