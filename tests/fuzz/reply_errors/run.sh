#!/usr/bin/env bash
# A short, bounded fuzzing run of the reply-to-errors builder. Exits non-zero when the
# fuzzer finds a crash or a sanitizer report; the input that caused it is kept as
# build/fuzz/reply_errors-crash-*.
#   tests/fuzz/reply_errors/run.sh [seconds]   (default 20)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$repo/build/fuzz"
seconds="${1:-20}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset fuzz -S "$repo" >/dev/null
fi
cmake --build "$build" --target fuzz_reply_errors

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
# Seeds: the shapes the server sends.
printf '%s' '{"durum":{"hata":true,"hatalar":[{"baslik":"A","mesaj":"B"},5]}}' > "$work/corpus/envelope"
printf '%s' '[{"baslik":"A","mesaj":"B"},"x",{"mesaj":3}]' > "$work/corpus/list"
printf '%s' '{"baslik":null,"mesaj":"M"}' > "$work/corpus/object"
printf '%s' '{"sonuc":{"_id":"1","yetkiler":["a"]}}' > "$work/corpus/success"
printf '%s' '<html>Bad gateway</html>' > "$work/corpus/text"

"$build/tests/fuzz/reply_errors/fuzz_reply_errors" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build/reply_errors-" "$work/corpus"
