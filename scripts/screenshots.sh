#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/ with the screenshot tool of a
# dev build, against a fresh development server (a free port, a throw-away data folder),
# on an offscreen 1280x1024 screen drawn by the software scene graph.
#   scripts/screenshots.sh [build dir]     (default: build/dev)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=${1:-$repo/build/dev}
tool=$build/tools/screenshot/norvik-screenshot
[[ -x $tool ]] || { echo "no screenshot tool at $tool (cmake --build --preset dev)" >&2; exit 1; }

work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Forty generated members fill the administrator's users page.
node "$repo/dev_server/src/main.js" --port 0 --data "$work/data" --seed-users 40 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/server.log" && break
  sleep 0.2
done
url=$(sed -n 's/.*listening on \(https:[^ ]*\).*/\1/p' "$work/server.log" | head -1)
[[ -n $url ]] || { cat "$work/server.log" >&2; exit 1; }
password=$(cat "$work/data/admin-password.txt")

cat >"$work/screen.json" <<JSON
{ "screens": [ { "name": "shot", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" QT_QUICK_BACKEND=software
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/.config" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

shots=$repo/docs/screenshots
# The sign-up page is longer than the window: a taller window shows the whole form.
"$tool" /norvik-signup "$shots/kit-uye-ol.png" --server="$url" --height=1000
"$tool" /keral/uye/stoklar/ana-sayfa "$shots/stoklar.png" --server="$url" --user=admin --password="$password"
login=(--server="$url" --user=admin --password="$password")
"$tool" /keral/admin/ana-sayfa "$shots/admin-ana-sayfa.png" "${login[@]}"
"$tool" /keral/admin/kullanicilar "$shots/admin-kullanicilar.png" "${login[@]}"
"$tool" /keral/admin/kullanicilar "$shots/admin-kullanici-ekle.png" "${login[@]}" --press=EkleDugmesi
"$tool" /keral/uye/admin/sunucu-durumu "$shots/admin-sunucu-durumu.png" "${login[@]}"
echo "wrote the screenshots in $shots"
