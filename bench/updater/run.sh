#!/usr/bin/env bash
# Builds the benchmark optimised (the "bench" preset's folder) and runs it:
#   bench/updater/run.sh [--megabytes N] [--rounds R]
# Needs node with dev_server/node_modules, b2sum (coreutils) and curl.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$repo/build/bench"
cd "$repo"
bash scripts/make-dev-certs.sh >/dev/null
if [[ ! -d dev_server/node_modules ]]; then
  npm ci --prefix dev_server --no-audit --no-fund --loglevel=error
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset bench >/dev/null
fi
cmake --build "$build" --target bench_updater >/dev/null
"$build/bench/updater/bench_updater" "$@"
