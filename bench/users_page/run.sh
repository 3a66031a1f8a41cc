#!/usr/bin/env bash
# Usage: bench/users_page/run.sh [build-dir] [series] [frames-per-pass]
#   build-dir: the "bench" preset's by default; series: 5 by default; frames-per-pass: 0
#   (no scrolling) by default, else the first series also scrolls each size
# Runs the users-page benchmark on a private Xvfb display with a throw-away home. Needs
# node, dev_server/node_modules and .dev-certs/ (scripts/make-dev-certs.sh).
set -euo pipefail
build=${1:-build/bench}
series=${2:-5}
frames=${3:-0}
cmake --build "$build" --target bench_users_page >/dev/null
display=:$((90 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
sleep 1
export DISPLAY=$display
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run
"$build/bench/users_page/bench_users_page" "$series" "$frames"
