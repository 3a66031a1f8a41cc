#!/usr/bin/env bash
# The program driven with the keyboard alone, as a person who never touches the mouse,
# in its own X display against the development server: log in (the name, Tab, the
# password, Tab to "🚪 Giriş Yap", Enter; Enter in a box logs nobody in); open "Admin Paneli" and the users page, open the add-user dialog,
# fill it and submit it; close the dialog with Escape and find the focus back on "➕";
# "♻" keeps the focus as the list comes in, the page's column centred, and "♻" and "Ekle"
# announce themselves busy while their request waits for the server;
# go to the settings and the update page and check for updates; open the release notes
# and close them with Escape. What has the focus is read as a screen reader reads it.
#   klavye.sh <norvik-keral binary> <source dir> <artifact dir>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BUDGET=280
start_display
start_accessibility
start_server
# A release newer than this build, so that the check finds an offer.
mkdir -p "$WORK/release"
echo "a newer build" >"$WORK/release/norvik-keral"
(cd "$SOURCE" && node dev_server/src/publish.js --data "$DATA" --from "$WORK/release" \
  --version 99.0.0 --short-version 990000 --change "fix:Klavye ile her yere ulaşılır") \
  >"$ARTIFACTS/publish.log" 2>&1 || fail "publishing a release failed: $(cat "$ARTIFACTS/publish.log")"

# The program in a folder of its own marked as our install, so that its update page checks.
mkdir -p "$WORK/app"
cp "$PROGRAM" "$WORK/app/norvik-keral"
echo self-update >"$WORK/app/norvik-keral.install"
start_program "$WORK/app/norvik-keral"
wait_for 30 find_window || fail "no 1200x760 window appeared"
wait_for 30 login_page_shown || fail "the log-in page did not show"
# The pointer rests outside the window for the whole run: only the keyboard acts.
xdotool mousemove --sync 1279 799

key() { xdotool key --clearmodifiers "$@"; sleep 0.15; }
focused() { atspi focused; }
# focus_is <role> <name>: the element with the keyboard focus.
focus_is() { [[ $(focused) == "$1"$'\t'"$2" ]]; }
# tab_to <Tab|shift+Tab> <role> <name>: presses the key until that element has the focus
# (at most 40 times), as a person does while watching the focus ring.
tab_to() {
  local i
  for ((i = 0; i < 40; i++)); do
    focus_is "$2" "$3" && return 0
    key "$1"
  done
  focus_is "$2" "$3"
}

# --- log in: the name box has the focus as the window shows.
log "log in with the keyboard"
type_text admin
key Tab
focus_is "password text" "Parola" || fail "Tab from the name box did not reach the password box: '$(focused)'"
type_text "$ADMIN_PASSWORD"
key Return
# A log-in with these right values would show its green toast within a second.
sleep 1.5
{ toast_shown "$TOAST_GREEN" || member_area_shown; } && fail "Enter in the password box logged in; only the button does"
key Tab
focus_is "push button" "🚪 Giriş Yap" || fail "Tab from the password box did not reach '🚪 Giriş Yap': '$(focused)'"
key Return
wait_for 15 toast_shown "$TOAST_GREEN" || fail "Enter on '🚪 Giriş Yap' did not log in"
wait_for 10 member_area_shown || fail "the member area did not show after logging in"
shoot; keep 1-logged-in
# The new page's first control has the focus, with its ring.
wait_for 5 focus_is "push button" "Ayrıntılar" || fail "the member home did not take the focus: '$(focused)'"
shoot; keep 2-focus-on-page

# --- "Admin Paneli" in the side menu, back from the page with Shift+Tab.
log "administrator pages"
tab_to shift+Tab "menu item" "Admin Paneli" || fail "Shift+Tab never reached 'Admin Paneli': '$(focused)'"
shoot; keep 3-admin-entry
key Return
wait_for 10 focus_is "push button" "Kullanıcılar" || fail "the administrator home did not take the focus: '$(focused)'"
key Return
wait_for 10 focus_is "push button" "Listeyi yenile" || fail "the users page did not take the focus: '$(focused)'"

# --- busy, as a screen reader hears it: with the server held still, "♻" waits for the
# list it asked for, and says so until the list has come.
log "busy states"
states() { atspi states "$1" "push button"; }
has_state() { [[ " $(states "$2") " == *" $1 "* ]]; }
lacks_state() { local s; s=$(states "$2") && [[ " $s " != *" $1 "* ]]; }
wait_for 10 lacks_state busy "Listeyi yenile" || fail "'♻' is busy with no list on its way: '$(states "Listeyi yenile")'"
# The list is in and its cards have faded in: the focus stayed on "♻" (the cards do not
# take it as they come), and the page's column sits in the middle of the room right of the
# side menu, as wide on its left ("Kullanıcı Listesi") as on its right ("➕").
sleep 1.5
focus_is "push button" "Listeyi yenile" || fail "the focus left '♻' as the list came in: '$(focused)'"
column_gaps() {
  local menu title add mx mw tx ax aw _
  menu=$(atspi find "Admin Paneli" "menu item") && title=$(atspi find "Kullanıcı Listesi") &&
    add=$(atspi find "Kullanıcı ekle" "push button") || return 1
  read -r mx _ mw _ <<<"$menu"
  read -r tx _ _ _ <<<"$title"
  read -r ax _ aw _ <<<"$add"
  echo "$((tx - mx - mw)) $((WX + 1200 - ax - aw))"
}
centred() { local l r; read -r l r <<<"$(column_gaps)" && ((l > 50 && l - r <= 2 && r - l <= 2)); }
centred || { shoot; keep column-aside; fail "the users page's column is not centred (room left and right: $(column_gaps))"; }
kill -STOP "$SERVER_PID"
key Return
wait_for 5 has_state busy "Listeyi yenile" || { shoot; keep busy-missing; kill -CONT "$SERVER_PID"; fail "'♻' waits for the list but is not busy: '$(states "Listeyi yenile")'"; }
kill -CONT "$SERVER_PID"
wait_for 15 lacks_state busy "Listeyi yenile" || fail "'♻' stays busy after the list came: '$(states "Listeyi yenile")'"
key Tab
focus_is "push button" "Kullanıcı ekle" || fail "Tab did not reach 'Kullanıcı ekle': '$(focused)'"
centred || { shoot; keep column-aside; fail "the column moved aside as the focus went on (room left and right: $(column_gaps))"; }

# --- the add-user dialog, filled and sent from the keyboard.
log "add a user"
key Return
wait_for 10 focus_is "push button" "📸 Resim Seç" || fail "the dialog did not take the focus: '$(focused)'"
sleep 1.2 # its opening
shoot; keep 4-dialog
for pair in "text|İsim|Ece" "text|Soyisim|Yolcu" "text|Kullanıcı Adı|ece.klavye" "text|E-Posta|ece@example.com" \
  "password text|Parola|guclu-parola-7" "password text|Parola Tekrar|guclu-parola-7" "text|Telefon|5551234"; do
  IFS='|' read -r role name value <<<"$pair"
  key Tab
  focus_is "$role" "$name" || fail "Tab did not reach the box '$name': '$(focused)'"
  type_text "$value"
done
key Tab
focus_is "push button" "Ekle" || fail "Tab did not reach 'Ekle': '$(focused)'"
lacks_state busy "Ekle" || fail "'Ekle' is busy before it was pressed: '$(states "Ekle")'"
kill -STOP "$SERVER_PID"
key Return
wait_for 5 has_state busy "Ekle" || { kill -CONT "$SERVER_PID"; fail "'Ekle' waits for the server but is not busy: '$(states "Ekle")'"; }
kill -CONT "$SERVER_PID"
added() { [[ -n $(db_query "SELECT id FROM kullanicilar WHERE kullanici_adi = 'ece.klavye'") ]]; }
wait_for 15 added || fail "the user added from the keyboard is not in the server's database"
[[ $(db_query "SELECT isim || ' ' || soy_isim || ' ' || eposta || ' ' || telefon FROM kullanicilar WHERE kullanici_adi = 'ece.klavye'") == \
  "Ece Yolcu ece@example.com 5551234" ]] || fail "the user was stored with other values"
shoot; keep 5-added
# Tab stays inside the dialog: after "Ekle" it comes round to its first control.
key Tab
focus_is "push button" "📸 Resim Seç" || fail "Tab left the dialog: '$(focused)'"
key Escape
dialog_gone() { ! named "📸 Resim Seç" "push button"; }
wait_for 5 dialog_gone || fail "Escape did not close the dialog"
wait_for 5 focus_is "push button" "Kullanıcı ekle" || fail "the focus did not come back to '➕': '$(focused)'"
shoot; keep 6-dialog-closed

# --- the settings, the update page and the check.
log "check for updates"
tab_to shift+Tab "push button" "Ayarlar" || fail "Shift+Tab never reached 'Ayarlar': '$(focused)'"
key Return
wait_for 10 focus_is "push button" "Güncelleme" || fail "the settings did not take the focus: '$(focused)'"
key space
wait_for 10 focus_is "push button" "💡 Güncellemeleri Kontrol Et" || fail "the update page did not take the focus: '$(focused)'"
key Return
wait_for 30 named "İndir" "push button" || fail "the check from the keyboard found no offer: $(atspi names 'push button')"
shoot; keep 7-offer

# --- the release notes: opened and closed with Escape, the focus back on their button.
log "release notes"
tab_to Tab "push button" "Release notes" || fail "Tab never reached the release notes button: '$(focused)'"
key Return
wait_for 5 focus_is "push button" "Close" || fail "the release notes did not take the focus: '$(focused)'"
named "• Klavye ile her yere ulaşılır" || fail "the release notes do not show the change"
key Escape
notes_gone() { ! named "Close" "push button"; }
wait_for 5 notes_gone || fail "Escape did not close the release notes"
wait_for 5 focus_is "push button" "Release notes" || fail "the focus did not come back to the notes button: '$(focused)'"

kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program stopped"
check_no_qml_errors
log "PASS"
exit 0
