#!/usr/bin/env bash
# Usage: bench/startup/run.sh [build-dir] [series]   (build-dir: the "bench" preset's, by default)
# Runs the start-up benchmark on a private Xvfb display, once per scene-graph backend.
set -euo pipefail
build=${1:-build/bench}
series=${2:-5}
cmake --build "$build" --target bench_startup >/dev/null
display=:$((90 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
# The documents folder of a throw-away home, so the benchmark leaves no cookies behind.
home=$(mktemp -d)
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run
for backend in "" software; do
  QT_QUICK_BACKEND=$backend "$build/bench/startup/bench_startup" "$series"
  echo
done
rm -rf "$home"
