#!/usr/bin/env bash
# A short, bounded fuzzing run of the Socket.IO packet codec. Exits non-zero when the
# fuzzer finds a crash or a sanitizer reports a fault.
#   tests/fuzz/socketio_codec/run.sh [seconds]      (default 20)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
build="$repo/build/fuzz"

cd "$repo"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build "$build" --target fuzz_socketio_codec >/dev/null

# New inputs go to a scratch corpus in the build folder; the checked-in seeds stay as they are.
work="$build/socketio_codec_corpus"
mkdir -p "$work"
"$build/tests/fuzz/socketio_codec/fuzz_socketio_codec" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  -dict="$here/codec.dict" -artifact_prefix="$build/socketio_codec_" -print_final_stats=1 \
  "$work" "$here/seeds" 2>"$build/socketio_codec_fuzz.log" || {
    status=$?
    tail -40 "$build/socketio_codec_fuzz.log" >&2
    echo "fuzz_socketio_codec: FAILED (exit $status); reproducer under $build/socketio_codec_*" >&2
    exit "$status"
  }
grep -E '^stat::number_of_executed_units|^Done' "$build/socketio_codec_fuzz.log" || true
echo "fuzz_socketio_codec: no crash in ${seconds}s"
