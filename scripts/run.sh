#!/usr/bin/env bash
# Builds the client and runs it against the development server on this machine (started
# here unless one already answers on port 9000). Needs a display. Stops with the
# server's output when the server does not start, rather than opening a client that has
# nothing to connect to.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/make-dev-certs.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target norvik-keral

answers() { (exec 3<>/dev/tcp/127.0.0.1/9000) 2>/dev/null; }

server_pid=""
if ! answers; then
  # Installed here, in the open: the first install compiles a database driver for a
  # minute or two, and its errors belong on the screen.
  bash scripts/npm-install.sh --if-needed dev_server
  log=$(mktemp)
  bash scripts/run-dev-server.sh >"$log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; rm -f "$log"' EXIT
  for _ in $(seq 1 150); do
    grep -q "listening on" "$log" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.2
  done
  cat "$log"
  if ! grep -q "listening on" "$log"; then
    echo "run.sh: the development server did not start (its output is above); the client needs it." >&2
    exit 1
  fi
fi
build/dev/norvik_sistem/norvik-keral
