#!/usr/bin/env bash
# Builds the client and runs it against the development server on this machine (started
# here unless one already answers on port 9000). Needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/make-dev-certs.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target norvik-keral

server_pid=""
if ! (exec 3<>/dev/tcp/127.0.0.1/9000) 2>/dev/null; then
  log=$(mktemp)
  bash scripts/run-dev-server.sh >"$log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; true' EXIT
  for _ in $(seq 1 100); do
    grep -q "listening on" "$log" && break
    sleep 0.2
  done
  cat "$log"
fi
build/dev/norvik_sistem/norvik-keral
