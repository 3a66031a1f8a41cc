#!/usr/bin/env bash
# A short, bounded run of one libFuzzer target of the "fuzz" preset (clang), over a
# scratch corpus in the build folder and the checked-in seeds of the target's folder,
# with its dictionary (the *.dict there) when it has one. Exits non-zero when the
# fuzzer finds a crash or a sanitizer reports a fault; the reproducer stays under
# build/fuzz.
#   tests/fuzz/run_one.sh <target folder> [seconds (20)]
# The folder tests/fuzz/<name> builds the target fuzz_<name>.
set -euo pipefail
name=${1:?target folder}
seconds=${2:-20}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/$name" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
build="$repo/build/fuzz"

cd "$repo"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build "$build" --target "fuzz_$name" >/dev/null

dict=()
for d in "$here"/*.dict; do
  [[ -f $d ]] && dict=(-dict="$d") && break
done
# New inputs go to a scratch corpus in the build folder; the checked-in seeds stay as they are.
work="$build/${name}_corpus"
mkdir -p "$work"
"$build/tests/fuzz/$name/fuzz_$name" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  "${dict[@]}" -artifact_prefix="$build/${name}_" -print_final_stats=1 \
  "$work" "$here/seeds" 2>"$build/${name}_fuzz.log" || {
    status=$?
    tail -40 "$build/${name}_fuzz.log" >&2
    echo "fuzz_$name: FAILED (exit $status); reproducer under $build/${name}_*" >&2
    exit "$status"
  }
grep -E '^stat::number_of_executed_units|^Done' "$build/${name}_fuzz.log" || true
echo "fuzz_$name: no crash in ${seconds}s"
