#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the fonts need.
# Idempotent: packages already installed are skipped; apt-get update runs at most once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t wanted < <(cat "$here"/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm ships with the nodejs package of some sources and separately in Debian's own.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
# Node's headers, for the npm packages compiled here (the project's .npmrc files point
# node-gyp at /usr): Debian's own nodejs has them in libnode-dev, other builds of nodejs
# carry them themselves.
if [ ! -f /usr/include/node/node_api.h ]; then missing+=(libnode-dev); fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
else
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The development server and the tests' socket server need Node 20 or later (their
# package.json "engines"); Debian 12's own nodejs is 18, which apt installs above when no
# newer one is set up.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ]; then
  cat >&2 <<EOF
install-deps: Node.js $(node --version 2>/dev/null || echo "(none)") is too old: the development server
  and the tests need Node.js 20 or later, and Debian 12's own nodejs package is 18.
  Install Node.js 20 or later from a Debian repository that carries it, for example
  NodeSource's (https://github.com/nodesource/distributions: its nodejs package
  replaces Debian's and brings npm and Node's headers), then run this script again.
EOF
  exit 1
fi
