#!/usr/bin/env bash
# Installs the client for the user who runs it, without root, or removes it again:
#
#   scripts/install-user.sh [CMAKE OPTIONS...]   builds a Release in build/user (the
#                                                options go to its configuration, e.g.
#                                                -DNORVIK_SERVER_HOST=...) and installs it
#   scripts/install-user.sh --build DIR          installs the program of a configured build
#   scripts/install-user.sh --uninstall          removes what an install put in place
#
# The program goes into its self-updating folder, $XDG_DATA_HOME/norvik-keral (by default
# ~/.local/share/norvik-keral); the desktop entry, the AppStream metainfo and the icons go
# into $XDG_DATA_HOME/applications, metainfo and icons/hicolor, so the desktop's menu lists
# the program with its icon. Uninstalling leaves the user's own data (settings, cookies).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
app="$data/norvik-keral"
id=com.norvik.keral

refresh_menu() {
  # Menus and icon themes notice new files by themselves; the caches, where the tools
  # exist, are brought up to date at once.
  if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$data/applications" || true
  fi
  touch "$data/icons/hicolor" 2>/dev/null || true
}

if [[ ${1:-} == --uninstall ]]; then
  rm -f "$data/applications/$id.desktop" "$data/metainfo/$id.metainfo.xml"
  rm -f "$data"/icons/hicolor/*/apps/"$id".png "$data/icons/hicolor/scalable/apps/$id.svg"
  # Only a folder that holds the program is taken away whole (with any downloaded update).
  if [[ -x $app/norvik-keral ]]; then
    rm -rf "$app"
  fi
  refresh_menu
  echo "Norvik Keral is uninstalled."
  exit 0
fi

if [[ ${1:-} == --build ]]; then
  build=$(cd "${2:?--build needs a build folder}" && pwd)
else
  build="$repo/build/user"
  cd "$repo"
  bash scripts/install-deps.sh
  cmake --preset release -B "$build" "$@"
  cmake --build "$build" --target norvik-keral -j2
fi
[[ -f $build/cmake_install.cmake ]] || { echo "install-user: $build is not a configured build" >&2; exit 1; }

mkdir -p "$data"
cmake -DCMAKE_INSTALL_PREFIX="$app" -DNORVIK_XDG_DATA_DIR="$data" -P "$build/cmake_install.cmake" >/dev/null
refresh_menu
echo "Norvik Keral is installed in $app and listed in the desktop's menu."
