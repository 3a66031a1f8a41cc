#!/usr/bin/env bash
# The update as a member goes through it: version N of the real program (built with the
# development update key), installed with `cmake --install`, runs against the development
# server, which publishes version N+1 of the same program signed by another key: the
# update page refuses it and says why, and the installed program stays as it was. Signed
# again with the development key, the release is offered: the member checks, downloads
# (the progress shows), restarts, and the program that comes up is N+1: its start-up
# line names N+1, the installed files are release N+1's byte for byte, and its own check
# finds nothing newer.
#   guncelleme.sh <norvik-keral> <source dir> <artifact dir> <norvik-keral-next> <build dir>
#                 <version> <short version> <next version> <next short version>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
NEXT_PROGRAM=${4:?program N+1}
BUILD=${5:?build dir}
VERSION=${6:?version} SHORT=${7:?short version}
NEXT_VERSION=${8:?next version} NEXT_SHORT=${9:?next short version}
BUDGET=280

# --- version N installed as a user would, version N+1 as its release folder.
APP=$WORK/app
cmake --install "$BUILD" --prefix "$APP" >"$ARTIFACTS/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$ARTIFACTS/install.log")"
[[ -x $APP/norvik-keral ]] || fail "cmake --install left no program in $APP"
mkdir -p "$WORK/next"
cp "$NEXT_PROGRAM" "$WORK/next/norvik-keral"

start_display
start_accessibility
start_server
# N+1 signed by a key the installed program does not know.
openssl genpkey -algorithm ed25519 -out "$WORK/other.key" 2>/dev/null || fail "openssl could not make a key"
(cd "$SOURCE" && node dev_server/src/publish.js --data "$DATA" --from "$WORK/next" --key "$WORK/other.key" \
  --version "$NEXT_VERSION" --short-version "$NEXT_SHORT" --change "fix:Güncelleme sayfası") \
  >"$ARTIFACTS/publish.log" 2>&1 || fail "publishing N+1 failed: $(cat "$ARTIFACTS/publish.log")"
log "$(cat "$ARTIFACTS/publish.log")"
STATEMENT=$DATA/releases/windows/$NEXT_SHORT/release.json
[[ -f $STATEMENT ]] || fail "publishing left no release statement in $STATEMENT"
installed_state() { (cd "$APP" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
installed_state >"$WORK/installed-before.txt"

start_program "$APP/norvik-keral"
wait_for 30 find_window || fail "no 1200x760 window appeared"
wait_for 30 login_page_shown || fail "the log-in page did not show"
grep -q "norvik.updater: version $VERSION ($SHORT) in $APP" "$ARTIFACTS/program.log" ||
  fail "the installed program does not report version $VERSION ($SHORT) in $APP"
log_in admin "$ADMIN_PASSWORD"

# press <name> <role>: clicks the control once the accessibility tree shows it (the tree
# changes under a reader while a page is replaced).
press() {
  wait_for 10 named "$1" "$2" || fail "nothing named '$1' ($2) on screen: $(atspi names "$2" | head -40)"
  click_named "$1" "$2"
}

# open_update_page: the side menu's ⚙️ ("Ayarlar"), then the settings card, as a member goes there.
open_update_page() {
  press "Ayarlar" "push button"
  wait_for 10 named "Sisteminizi Güncel Turun" || fail "the settings page did not open"
  shoot && keep "$1-settings"
  press "Güncelleme" "push button"
  wait_for 10 named "💡 Güncellemeleri Kontrol Et" "push button" || fail "the update page did not open"
  rest_pointer
}
# --- signed by another key: refused on the card, with the reason; nothing fetched.
REFUSAL="Güncelleme reddedildi: sürüm bildiriminin imzası bu programın anahtarıyla doğrulanamadı."
open_update_page 0
press "💡 Güncellemeleri Kontrol Et" "push button"
wait_for 30 named "$REFUSAL" || fail "no refusal on the card: $(atspi names | head -60)"
named "İndir" "push button" && fail "a release signed by another key is offered"
rest_pointer
sleep 0.5
shoot && keep 1-refused
grep -q "refused the release: the signature of release.json does not verify" "$ARTIFACTS/program.log" ||
  fail "the refusal is not in the log: $(grep norvik.updater "$ARTIFACTS/program.log" | tail -5)"
[[ -e $APP/update ]] && fail "a refused release left an update folder"
installed_state | cmp -s - "$WORK/installed-before.txt" || fail "a refused release changed the installed program"

# --- the company signs the same release with its key: now it is offered.
openssl pkeyutl -sign -rawin -inkey "$SOURCE/.dev-certs/update.key" -in "$STATEMENT" | base64 -w0 >"$STATEMENT.sig" ||
  fail "could not sign the statement again"
open_update_page 1
press "💡 Güncellemeleri Kontrol Et" "push button"
wait_for 30 named "İndir" "push button" || fail "no offer after the check: $(atspi names | head -60)"
named "Bu Versiyonu Atla" "push button" || fail "a release that is not mandatory offers no skip"
named "Norvik Keral $NEXT_VERSION Mevcut" || fail "the version line does not name $NEXT_VERSION"
named "💡 Güncellemeleri Kontrol Et" "push button" && fail "the check button is still there beside the offer"
rest_pointer
sleep 0.5
shoot && keep 2-offer
# Every control a screen reader meets on the page with an offer has a name.
atspi dump >"$ARTIFACTS/2-offer-tree.txt"
unnamed=$(awk -F'\t' '($1 == "push button" || $1 == "check box" || $1 == "text") && $2 == ""' "$ARTIFACTS/2-offer-tree.txt")
[[ -z $unnamed ]] || fail "controls without an accessible name: $unnamed"

# --- the download, slowed in the private network (to about 25 MB/s; a burst must hold
# one packet of the loopback, 64 KiB) so that the member sees it run.
THROTTLED=
if [[ -n ${NORVIK_E2E_NETNS:-} ]] && tc qdisc add dev lo root tbf rate 200mbit burst 256kb latency 1s 2>/dev/null; then
  THROTTLED=1
fi
progress_text() { atspi names "push button" | grep -E '^[0-9]{1,3}% \([0-9]+\.[0-9]{2} MB / [0-9]+\.[0-9]{2} MB\)$' | head -1; }
progress_shown() { [[ -n $(progress_text) ]]; }
# Well under way: a percentage of two digits.
progress_midway() { progress_text | grep -qE '^[1-8][0-9]%'; }
press "İndir" "push button"
rest_pointer
if wait_for 20 progress_shown; then
  log "progress: $(progress_text)"
  shoot && keep 3-downloading
  # A later view when the download is well under way; kept only when the progress line
  # was still there after the picture was taken.
  if wait_for 10 progress_midway; then
    shoot
    progress_shown && keep 3-downloading && log "progress: $(progress_text)"
  fi
elif [[ -n $THROTTLED ]]; then
  fail "no progress line while downloading: $(atspi names | head -60)"
fi
wait_for 90 named "Yeniden Başlat" "push button" || fail "the download did not finish: $(atspi names | head -60)"
[[ -n $THROTTLED ]] && tc qdisc del dev lo root
[[ -d $APP/update ]] || fail "the download left nothing in $APP/update"
shoot && keep 4-downloaded

# --- the restart question, then the restart into N+1.
press "Yeniden Başlat" "push button"
wait_for 10 named "Eminmisiniz?" || fail "the restart question did not open"
named "Şimdi Değil" "push button" || fail "the question has no refusal"
shoot && keep 5-question
press "Başlat" "push button"
restarted() { grep -q "installed the downloaded release; starting again" "$ARTIFACTS/program.log"; }
wait_for 30 restarted || fail "the program did not install and restart: $(tail -20 "$ARTIFACTS/program.log")"
reports_next() { grep -q "norvik.updater: version $NEXT_VERSION ($NEXT_SHORT) in $APP" "$ARTIFACTS/program.log"; }
wait_for 30 reports_next || fail "the program that came up does not report $NEXT_VERSION ($NEXT_SHORT)"
# The same process runs the new program: the old window went with the old image (the
# display may hand the new one the same id).
wait_for 30 find_window || fail "no window after the restart"
wait_for 30 login_page_shown || fail "the log-in page did not show after the restart"
shoot && keep 6-restarted

# The installed files are release N+1's, byte for byte, and the update folder is gone.
same_as_release() {
  NODE_PATH=$SOURCE/dev_server/node_modules node -e '
    const fs = require("fs"), path = require("path"), crypto = require("crypto");
    const [app, list] = process.argv.slice(1);
    for (const f of JSON.parse(fs.readFileSync(list, "utf8"))) {
      const file = path.join(app, ...f.path.split("\\"));
      const hash = crypto.createHash("blake2b512").update(fs.readFileSync(file)).digest("base64");
      if (hash !== f.calculatedHash) { console.log(`${file} differs`); process.exit(1); }
    }' "$APP" "$DATA/releases/windows/$NEXT_SHORT/hashes.json"
}
same_as_release || fail "the installed files are not release $NEXT_VERSION's"
[[ -e $APP/update ]] && fail "the update folder is still there after the install"

# The program that came up finds nothing newer.
log_in admin "$ADMIN_PASSWORD"
open_update_page 7
press "💡 Güncellemeleri Kontrol Et" "push button"
sleep 3
named "💡 Güncellemeleri Kontrol Et" "push button" || fail "the check button went away on $NEXT_VERSION"
named "İndir" "push button" && fail "$NEXT_VERSION is offered an update"
# Only the new program's own lines: the refusal of the release signed by another key,
# earlier in the same log, is meant.
sed -n '/installed the downloaded release; starting again/,$p' "$ARTIFACTS/program.log" \
  | grep -q "Güncelleme kontrolü sırasında bir hata oluştu" && fail "a check failed"
shoot && keep 8-up-to-date
check_no_qml_errors
log "PASS"
exit 0
