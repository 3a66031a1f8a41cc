#!/usr/bin/env bash
# Builds everything and runs every test: the development server's own tests, the short
# fuzzing runs, then the client's tests under CTest (its summary is the closing line).
#
#   scripts/test.sh --sanitizers   the client's tests instead, built with the "asan" preset
#                                  (AddressSanitizer, LeakSanitizer and
#                                  UndefinedBehaviorSanitizer): a second full build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

preset=dev
case "${1:-}" in
  "") ;;
  --sanitizers) preset=asan ;;
  *) echo "usage: scripts/test.sh [--sanitizers]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
bash scripts/make-dev-certs.sh
# The npm packages as a new user installs them: with a throw-away home folder, so that
# only the project's own npm settings apply.
bash scripts/npm-install.sh

status=0

# The sanitizer run is about the client's code: the Node tests and the fuzzing runs
# are the same either way.
if [ "$preset" = dev ] && [ -f dev_server/package.json ]; then
  echo "== development server tests"
  npm --prefix dev_server test || status=1
fi

if [ "$preset" = dev ] && ls tests/fuzz/*/run.sh >/dev/null 2>&1; then
  echo "== fuzzing (short bounded runs)"
  for run in tests/fuzz/*/run.sh; do
    bash "$run" 20 || status=1
  done
fi

# With "asan" the suppressions and the sanitizer options come with the test preset
# (CMakePresets.json).
echo "== client build ($preset)"
cmake --preset "$preset"
cmake --build --preset "$preset"
echo "== client tests ($preset)"
ctest --preset "$preset" -j2 || status=1
exit $status
