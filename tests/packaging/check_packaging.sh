#!/usr/bin/env bash
# Checks both installs of the program built in <build dir>:
#   check_packaging.sh <source dir> <build dir> <work dir>
# - per user: scripts/install-user.sh with a throw-away home puts the program in its
#   self-updating folder and the desktop entry, metainfo and hicolor icons in the home's
#   XDG data folder, all passing their validators; --uninstall takes them away again;
# - system-wide: the Debian package from CPack holds the program in /opt/norvik-keral
#   with the marker "package", the entry, metainfo and icons in /usr/share, its documents,
#   and nothing else; it declares its dependencies and lintian finds no error in it.
set -uo pipefail
SOURCE=${1:?source dir} BUILD=${2:?build dir} WORK=${3:?work dir}
ID=com.norvik.keral
SIZES=(16 22 24 32 48 64 128 256)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

for tool in desktop-file-validate appstreamcli dpkg-deb lintian cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
rm -rf "$WORK"
mkdir -p "$WORK"

# --- per user
home=$WORK/home
data=$home/.local/share
mkdir -p "$home"
HOME=$home XDG_DATA_HOME=$data bash "$SOURCE/scripts/install-user.sh" --build "$BUILD" >"$WORK/install-user.log" 2>&1 ||
  fail "install-user.sh failed: $(cat "$WORK/install-user.log")"
app=$data/norvik-keral
entry=$data/applications/$ID.desktop
check "the program is in the user's folder" test -x "$app/norvik-keral"
# The marker comes from the updater's install rule; a build without one has none to check.
if grep -rqs --include=cmake_install.cmake "norvik-keral.install" "$BUILD"; then
  check "the user's copy is marked self-updating" grep -qx "self-update" "$app/norvik-keral.install"
else
  echo "skipped: this build's install writes no marker"
fi
check "the desktop entry is in the user's data folder" test -f "$entry"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$entry"
check "the entry starts the installed program" grep -qxF "Exec=\"$app/norvik-keral\"" "$entry"
check "the entry names its icon" grep -qx "Icon=$ID" "$entry"
check "the metainfo passes appstreamcli validate" \
  appstreamcli validate --no-net --pedantic "$data/metainfo/$ID.metainfo.xml"
for size in "${SIZES[@]}"; do
  icon=$data/icons/hicolor/${size}x$size/apps/$ID.png
  check "a ${size}x$size icon" bash -c "file '$icon' | grep -q 'PNG image data, $size x $size'"
done
check "a scalable icon" bash -c "grep -q '<svg' '$data/icons/hicolor/scalable/apps/$ID.svg'"

# A home folder whose path needs quoting still gets an entry that starts the program.
odd=$WORK/'a "home" with $pecial `chars` and %'
mkdir -p "$odd"
HOME=$odd XDG_DATA_HOME=$odd/share bash "$SOURCE/scripts/install-user.sh" --build "$BUILD" >/dev/null 2>&1 ||
  fail "install-user.sh failed for an unusual home"
check "an unusual path's entry passes desktop-file-validate" desktop-file-validate "$odd/share/applications/$ID.desktop"
# Unquoted by the rules of freedesktop.org desktop entries, the Exec key names the program.
exec_line=$(grep '^Exec=' "$odd/share/applications/$ID.desktop")
unquoted=$(python3 - "$exec_line" <<'PY'
import sys
value = sys.argv[1][len("Exec="):]
# string escapes first, then the quoting rules of an argument
value = value.replace("\\\\", "\x00").replace("\\s", " ").replace("\x00", "\\")
assert value.startswith('"') and value.endswith('"'), value
inner, out, i = value[1:-1], "", 0
while i < len(inner):
    if inner[i] == "\\":
        i += 1
    out += inner[i]
    i += 1
print(out.replace("%%", "%"))
PY
)
check "an unusual path's Exec names the program" test "$unquoted" = "$odd/share/norvik-keral/norvik-keral"

HOME=$home XDG_DATA_HOME=$data bash "$SOURCE/scripts/install-user.sh" --uninstall >/dev/null 2>&1 ||
  fail "install-user.sh --uninstall failed"
left=$(find "$data" -name "$ID*" -o -name norvik-keral)
check "the uninstall leaves nothing of the program" test -z "$left"

# --- the Debian package
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" >"$WORK/cpack.log" 2>&1 || fail "cpack failed: $(tail -20 "$WORK/cpack.log")"
deb=$(ls "$WORK"/deb/norvik-keral_*.deb 2>/dev/null | head -1)
if [[ -z $deb ]]; then
  fail "no package was made"
else
  dpkg-deb -c "$deb" | awk '{ print $1, $6 }' | sed 's|\./|/|' >"$WORK/contents.txt"
  files=$(awk '$1 !~ /^d/ { print $2 }' "$WORK/contents.txt" | sort)
  expected=$( {
    echo /opt/norvik-keral/norvik-keral
    echo /opt/norvik-keral/norvik-keral.install
    echo /usr/share/applications/$ID.desktop
    echo /usr/share/metainfo/$ID.metainfo.xml
    for size in "${SIZES[@]}"; do echo "/usr/share/icons/hicolor/${size}x$size/apps/$ID.png"; done
    echo /usr/share/icons/hicolor/scalable/apps/$ID.svg
    echo /usr/share/doc/norvik-keral/copyright
    echo /usr/share/doc/norvik-keral/changelog.gz
    echo /usr/share/lintian/overrides/norvik-keral
  } | sort)
  check "the package holds exactly its files" test "$files" = "$expected"
  [[ $files == "$expected" ]] || diff <(echo "$expected") <(echo "$files")
  check "the program is executable" grep -q '^-rwxr-xr-x /opt/norvik-keral/norvik-keral$' "$WORK/contents.txt"
  check "nothing goes into a home folder" bash -c "! grep -qE ' /(root|home)/' '$WORK/contents.txt'"

  root=$WORK/root
  dpkg-deb -x "$deb" "$root"
  check "the packaged copy is marked as updated by the package manager" \
    grep -qx "package" "$root/opt/norvik-keral/norvik-keral.install"
  check "the packaged entry starts /opt/norvik-keral/norvik-keral" \
    grep -qxF 'Exec="/opt/norvik-keral/norvik-keral"' "$root/usr/share/applications/$ID.desktop"
  check "the packaged entry passes desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$ID.desktop"
  check "the packaged metainfo passes appstreamcli validate" \
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$ID.metainfo.xml"
  check "the program is stripped" bash -c "file '$root/opt/norvik-keral/norvik-keral' | grep -q ', stripped'"

  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6quick6 libqt6network6 libssl3 libcurl4 qml6-module-qtquick-dialogs qml6-module-qtquick-shapes \
    qml6-module-qtquick-templates fonts-noto-color-emoji fonts-material-design-icons-iconfont; do
    check "it depends on $needed" bash -c "grep -q '\\b$needed\\b' <<<'$depends'"
  done
  lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1
  check "lintian finds no error" test $? -eq 0
  grep -E '^E:' "$WORK/lintian.log" || true
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every packaging check passed"
