#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12, as a company's administrator would,
# and checks that the program comes up and goes away cleanly:
#
#   packaging/check-fresh-debian.sh [PACKAGE.deb] [--keep]
#
# 1. debootstraps a minimal Debian 12 (bookworm) into build/fresh-debian/root (kept
#    between runs as a pristine copy, so later runs fetch nothing for the system itself);
# 2. in a copy of it, `apt install ./norvik-keral_*.deb` (the package and every
#    dependency it declares, from Debian's archive);
# 3. starts /opt/norvik-keral/norvik-keral on the offscreen platform, with no company
#    server to reach, and checks that it logs its start, mounts its first page without a
#    QML error and is still running after a few seconds;
# 4. `apt purge norvik-keral` and checks that nothing of the package is left.
#
# PACKAGE.deb defaults to the newest build/package/norvik-keral_*.deb (cmake --preset
# package && cmake --build --preset package && cpack --preset package). Needs root
# (debootstrap, chroot, mounts), debootstrap, and the network to the Debian archive named
# in this machine's apt sources; NORVIK_DEBIAN_MIRROR names another. Slow (minutes), so
# not part of the test run. --keep leaves the installed copy in build/fresh-debian/test.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
args=("$@")

deb="" keep=0
for arg in "$@"; do
  case $arg in
    --keep) keep=1 ;;
    -*) echo "usage: packaging/check-fresh-debian.sh [PACKAGE.deb] [--keep]" >&2; exit 2 ;;
    *) deb=$arg ;;
  esac
done
if [[ -z $deb ]]; then
  deb=$(ls -t "$repo"/build/package/norvik-keral_*.deb 2>/dev/null | head -1 || true)
  [[ -n $deb ]] || { echo "check-fresh-debian: no build/package/norvik-keral_*.deb; make one with cpack --preset package, or name one" >&2; exit 2; }
fi
[[ -f $deb ]] || { echo "check-fresh-debian: no package at $deb" >&2; exit 2; }
deb=$(realpath "$deb")
[[ $(id -u) -eq 0 ]] || { echo "check-fresh-debian: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "check-fresh-debian: debootstrap is not installed (apt install debootstrap)" >&2; exit 2; }

# Mounts made below vanish with this process's own mount namespace, however it ends.
if [[ -z ${NORVIK_FRESH_DEBIAN_NS:-} ]]; then
  NORVIK_FRESH_DEBIAN_NS=1 exec unshare --mount --propagation private bash "$0" "${args[@]}"
fi

work=$repo/build/fresh-debian
pristine=$work/root
test_root=$work/test
log=$work/log
mkdir -p "$work" "$log"

step() { echo "[$(date +%T)] $*"; }
fail() { echo "FAIL: $*" >&2; echo "      logs: $log" >&2; exit 1; }

# The Debian archive this machine's apt uses, so the check reaches what the machine can.
mirror=${NORVIK_DEBIAN_MIRROR:-}
if [[ -z $mirror ]]; then
  mirror=$(awk '
    /^URIs:/ { uris = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") { print uris; exit } }
    /^deb / && $3 == "bookworm" { print $2; exit }
  ' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
fi
[[ -n $mirror ]] || fail "no Debian 12 archive in this machine's apt sources; set NORVIK_DEBIAN_MIRROR"

if [[ ! -f $pristine/.complete ]]; then
  step "debootstrap a minimal Debian 12 from $mirror"
  rm -rf "$pristine"
  debootstrap --variant=minbase bookworm "$pristine" "$mirror" >"$log/debootstrap.log" 2>&1 ||
    fail "debootstrap failed: $(tail -5 "$log/debootstrap.log")"
  # A fresh install also gets the security archive beside the main one, where this
  # machine has one.
  security=$(awk '/^URIs:/ { uris = $2 } /^Suites:/ && /bookworm-security/ { print uris; exit }
    /^deb / && $3 == "bookworm-security" { print $2; exit }' \
    /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [[ -z $security ]] || echo "deb $security bookworm-security main"
  } >"$pristine/etc/apt/sources.list"
  touch "$pristine/.complete"
fi

step "a copy of the fresh system"
rm -rf "$test_root"
cp -a "$pristine" "$test_root"
rm -f "$test_root/.complete"
for fs in proc sys dev; do mkdir -p "$test_root/$fs"; done
mount -t proc proc "$test_root/proc"
mount --rbind /sys "$test_root/sys"
mount --rbind /dev "$test_root/dev"
cp /etc/resolv.conf "$test_root/etc/resolv.conf"
cp "$deb" "$test_root/tmp/"
in_root() { chroot "$test_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

step "apt install ./$(basename "$deb")"
in_root apt-get update >"$log/apt-update.log" 2>&1 || fail "apt-get update failed: $(tail -5 "$log/apt-update.log")"
# chroot starts in /, so "./tmp/..." names the file inside the copy.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "./tmp/$(basename "$deb")" >"$log/apt-install.log" 2>&1 ||
  fail "apt install of the package failed: $(tail -15 "$log/apt-install.log")"
in_root test -x /opt/norvik-keral/norvik-keral || fail "no /opt/norvik-keral/norvik-keral after the install"
in_root test -f /usr/share/applications/com.norvik.keral.desktop || fail "no desktop entry after the install"
echo "ok: the package and its dependencies installed ($(grep -c '^Setting up' "$log/apt-install.log") packages set up)"

step "start the program (offscreen)"
# A user of the new system: its own home and runtime folder; no server to reach, so the
# program comes up on its log-in page and keeps trying to connect.
mkdir -p "$test_root/home/kisi" "$test_root/run/user/4242"
chown 4242:4242 "$test_root/home/kisi" "$test_root/run/user/4242"
chmod 700 "$test_root/run/user/4242"
chroot "$test_root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/kisi LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/4242 \
  QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qml.debug=true" \
  setpriv --reuid=4242 --regid=4242 --clear-groups /opt/norvik-keral/norvik-keral >"$log/program.log" 2>&1 &
program=$!
up=0
for _ in $(seq 40); do
  kill -0 "$program" 2>/dev/null || break
  if grep -q "norvik.updater: version" "$log/program.log"; then up=1; break; fi
  sleep 0.5
done
((up)) || fail "the program did not log its start: $(tail -20 "$log/program.log")"
sleep 5
kill -0 "$program" 2>/dev/null || fail "the program ended by itself: $(tail -20 "$log/program.log")"
# What a missing run-time dependency (a QML module, a plugin) looks like.
if grep -E "is not installed|module .* not found|Cannot load library|QQmlComponent: Component is not ready|qrc:.*: .*Error" "$log/program.log"; then
  fail "the program reported a missing part"
fi
kill "$program"
wait "$program" 2>/dev/null || true
echo "ok: the program came up and ran on the fresh system"

step "apt purge norvik-keral"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y norvik-keral >"$log/apt-purge.log" 2>&1 ||
  fail "apt purge failed: $(tail -10 "$log/apt-purge.log")"
left=$(cd "$test_root" && find opt usr -name '*norvik*' 2>/dev/null || true)
[[ -z $left ]] || fail "the purge left: $left"
in_root dpkg -s norvik-keral >/dev/null 2>&1 && fail "dpkg still knows the package after the purge"
echo "ok: the purge removed every file of the package"

umount -R "$test_root/dev" "$test_root/sys" "$test_root/proc" 2>/dev/null || true
((keep)) || rm -rf "$test_root"
echo "every fresh-Debian check passed"
