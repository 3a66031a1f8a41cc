#!/usr/bin/env bash
# Builds the client with a version baked in and publishes it on the development server,
# or installs it, so that an installed client can be watched updating itself:
#
#   scripts/publish-release.sh --version 0.1.1 --short-version 101 [publish options...]
#   scripts/publish-release.sh --version 0.1.0 --short-version 100 --install-to DIR
#
# The build (Release, trusting the development authority like the development build)
# lives in build/publish and is kept between runs: another version is one small compile
# and a link. The build bakes in the development update key's public half, and the
# release is signed with its private half (.dev-certs/update.key) unless --key FILE names
# another. Publish options go to dev_server/src/publish.js: --change "type:message"
# (repeatable), --mandatory, --date ISO, --data DIR, --key FILE, --expires TIME. The
# running development server offers the release at once.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
version="" short="" install_to="" publish_args=()
while (($#)); do
  case $1 in
    --version) version=${2:?}; shift 2 ;;
    --short-version) short=${2:?}; shift 2 ;;
    --install-to) install_to=${2:?}; shift 2 ;;
    -h|--help) usage ;;
    *) publish_args+=("$1"); shift ;;
  esac
done
[[ -n $version && $short =~ ^[0-9]+$ ]] || usage

bash scripts/install-deps.sh >/dev/null
bash scripts/make-dev-certs.sh >/dev/null
build="$repo/build/publish"
cmake --preset release -B "$build" -DNORVIK_TRUSTED_CA="$repo/.dev-certs/ca.pem" -DNORVIK_BUILD_BENCH=OFF \
  -DNORVIK_UPDATE_PUBLIC_KEY="$repo/.dev-certs/update-public.pem" \
  -DNORVIK_APP_VERSION="$version" -DNORVIK_APP_SHORT_VERSION="$short" >/dev/null
cmake --build "$build" --target norvik-keral

if [[ -n $install_to ]]; then
  cmake --install "$build" --prefix "$install_to" >/dev/null
  echo "installed $version ($short) in $install_to: run $install_to/norvik-keral"
  exit 0
fi

release=$(mktemp -d)
trap 'rm -rf "$release"' EXIT
cmake --install "$build" --prefix "$release" >/dev/null
if [[ ! -d dev_server/node_modules ]]; then
  npm ci --prefix dev_server --no-audit --no-fund --loglevel=error
fi
node dev_server/src/publish.js --from "$release" --version "$version" --short-version "$short" "${publish_args[@]}"
