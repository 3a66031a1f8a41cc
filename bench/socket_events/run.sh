#!/usr/bin/env bash
# Builds the benchmark optimised (its own build folder) and runs it:
#   bench/socket_events/run.sh [--events N] [--rounds R]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$repo/build/bench-socket-events"
cd "$repo"
bash scripts/make-dev-certs.sh >/dev/null
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset dev -B "$build" -DCMAKE_BUILD_TYPE=Release -DNORVIK_BUILD_TESTS=OFF -DNORVIK_WERROR=OFF >/dev/null
fi
cmake --build "$build" --target bench_socket_events >/dev/null
"$build/bench/socket_events/bench_socket_events" "$@"
