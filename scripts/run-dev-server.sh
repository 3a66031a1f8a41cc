#!/usr/bin/env bash
# Starts the development server with its defaults (https://localhost:9000),
# making the development certificates and installing its packages first when
# they are missing. Extra arguments go to the server, e.g. --demo-users.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
certs="$repo/.dev-certs"

if [[ ! -s "$certs/server.pem" || ! -s "$certs/server.key" || ! -s "$certs/ca.pem" ]]; then
  "$repo/scripts/make-dev-certs.sh" "$certs"
fi
bash "$repo/scripts/npm-install.sh" --if-needed "$repo/dev_server"
exec node "$repo/dev_server/src/main.js" "$@"
