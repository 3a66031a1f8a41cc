#!/usr/bin/env bash
# Runs the socket benchmark from the "bench" preset's build (or the build folder given):
#   bench/socket_events/run.sh [build-dir] [--events N[,N...]] [--rounds R]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$repo/build/bench"
if [[ $# -gt 0 && $1 != --* ]]; then build=$1; shift; fi
cd "$repo"
bash scripts/make-dev-certs.sh >/dev/null
cmake --build "$build" --target bench_socket_events >/dev/null
"$build/bench/socket_events/bench_socket_events" "$@"
