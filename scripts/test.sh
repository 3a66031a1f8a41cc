#!/usr/bin/env bash
# Builds everything and runs every test: the development server's own tests, the short
# fuzzing runs, then the client's tests under CTest (its summary is the closing line).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
bash scripts/make-dev-certs.sh
for dir in dev_server tests/support/*/; do
  dir=${dir%/}
  if [ -f "$dir/package-lock.json" ]; then
    npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  fi
done

status=0

if [ -f dev_server/package.json ]; then
  echo "== development server tests"
  npm --prefix dev_server test || status=1
fi

if ls tests/fuzz/*/run.sh >/dev/null 2>&1; then
  echo "== fuzzing (short bounded runs)"
  for run in tests/fuzz/*/run.sh; do
    bash "$run" 20 || status=1
  done
fi

echo "== client build"
cmake --preset dev
cmake --build --preset dev
echo "== client tests"
ctest --preset dev -j2 || status=1
exit $status
