#!/usr/bin/env bash
# Installs the npm packages of the project's package folders from their lock files:
#
#   scripts/npm-install.sh [--if-needed] [FOLDER...]   (default: every folder with a
#                                                       package-lock.json)
#
# It installs as a new user would: with a home folder of its own and without npm_config_*
# variables, so that only the project's own settings (FOLDER/.npmrc) apply and no setting
# of this machine's (~/.npmrc) can stand in for a missing one. Only npm's download cache
# is shared with the user's. --if-needed skips a folder whose packages are installed from
# its current lock file.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if_needed=0
if [[ ${1:-} == --if-needed ]]; then
  if_needed=1
  shift
fi
folders=("$@")
if [[ ${#folders[@]} -eq 0 ]]; then
  for lock in "$repo"/dev_server/package-lock.json "$repo"/tests/support/*/package-lock.json; do
    [[ -f $lock ]] && folders+=("$(dirname "$lock")")
  done
fi

cache=$(npm config get cache)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mapfile -t npm_vars < <(env | grep -io '^npm_config_[a-z0-9_]*' || true)
unset_vars=()
for v in "${npm_vars[@]}"; do unset_vars+=(-u "$v"); done

for folder in "${folders[@]}"; do
  # npm writes node_modules/.package-lock.json last, once an install went through.
  installed=$folder/node_modules/.package-lock.json
  if ((if_needed)) && [[ -f $installed && ! $folder/package-lock.json -nt $installed ]]; then
    continue
  fi
  echo "npm-install: ${folder#"$repo"/}"
  env "${unset_vars[@]}" HOME="$home" \
    npm ci --prefix "$folder" --cache "$cache" --no-audit --no-fund --loglevel=error
done
