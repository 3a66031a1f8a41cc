#!/usr/bin/env bash
# Logs in to the real program as a user would, in its own X display, against the real
# development server on port 9000 with a fresh data folder.
#   giris.sh <norvik-keral binary> <source dir> <artifact dir>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

start_display
start_accessibility
start_server

# Prints the device announcements the server stored, one "type|user" per line.
announcements() { db_query "SELECT cihaz_tipi, kullanici_kimlik FROM cihazlar"; }

start_program
wait_for 30 find_window || fail "no 1200x760 window appeared"
log "window $WIN at $WX,$WY"

wait_for 30 login_page_shown || fail "the log-in page did not show"
keep 1-login-page
# The page's controls are there for a screen reader too, by their names.
wait_for 10 named "🚪 Giriş Yap" "push button" ||
  fail "no log-in button in the accessibility tree: $(atspi dump | head -40)"
named "Kullanıcı Adı" && named "Parola" || fail "the two boxes have no accessible names"
# Before anybody logs in, no announcement may name the administrator.
if announcements | grep -q "|$ADMIN_ID$"; then fail "an announcement names the admin before log-in"; fi

# --- the user name typed at once, before the mouse is touched: the box has the focus
# when the window shows. The pointer rests outside the window, so nothing but the
# program's own focus takes the keys.
log "typing at once"
xdotool mousemove --sync 1279 799
type_text admin
user_box_text() { shoot && read_text 200 20 480 264 60; }
typed_admin() { [[ $(user_box_text) == *admin* ]]; }
wait_for 10 typed_admin || fail "the keys typed at once did not reach the user name box ('$(user_box_text)')"
keep 1-typed-at-once

# --- a wrong password: the error toast, and the page stays.
log "wrong password"
fill_box "${PASSWORD_BOX[@]}" "not-$ADMIN_PASSWORD"
click_at "${LOGIN_BUTTON[@]}"
rest_pointer
wait_for 15 toast_shown "$TOAST_RED" || fail "no error toast after a wrong password"
keep 2-wrong-password
(($(toast_count "$TOAST_GREEN") == 0)) || fail "a success toast showed for a wrong password"
sleep 1
login_page_shown || fail "the log-in page went away after a wrong password"
grep -q "giris.yap failed" "$ARTIFACTS/program.log" ||
  fail "the program did not log the refused log-in request"
if announcements | grep -q "|$ADMIN_ID$"; then fail "a wrong password announced the admin"; fi

# --- the right password: the success toast, the member area, the announcement.
log "right password"
fill_box "${PASSWORD_BOX[@]}" "$ADMIN_PASSWORD"
click_named "🚪 Giriş Yap" "push button"
rest_pointer
wait_for 15 toast_shown "$TOAST_GREEN" || fail "no success toast after the right password"
keep 3-logged-in
(($(toast_count "$TOAST_RED") == 0)) || fail "the error toast is still there after logging in"
wait_for 10 member_area_shown ||
  fail "the member area did not show after logging in" \
    "(login button pixels $(login_button_pixels), background share $(background_share)%)"
keep 4-member-area
posts=$(grep -c "norvik.http: POST .*giris.yap" "$ARTIFACTS/program.log")
failures=$(grep -c "giris.yap failed" "$ARTIFACTS/program.log")
((posts == 2 && failures == 1)) ||
  fail "expected two log-in requests, one refused (saw $posts requests, $failures refused)"
admin_announced() { announcements | grep -qx "desktop|$ADMIN_ID"; }
wait_for 15 admin_announced ||
  fail "the server has no desktop announcement with the admin's _id: $(announcements | tr '\n' ' ')"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program stopped after logging in"
check_no_qml_errors

# --- the side menu: the admin's name, the admin entry, the socket chip, one desktop.
MENU_GREEN='#4CAF50'
name_line() { read_text 250 20 0 155 60; }
admin_entry() { read_text 150 24 40 241 60; }
desktop_chip() { read_text 26 14 91 212 70 negate; }
menu_shows_admin() {
  shoot && [[ $(name_line) == *"Sistem Y"* && $(admin_entry) == *"Admin Panel"* ]]
}
wait_for 10 menu_shows_admin ||
  fail "the side menu does not show the admin (name line '$(name_line)', entry '$(admin_entry)')"
# Green once the socket is connected again under the user's name.
socket_chip_green() { shoot && (($(count "$MENU_GREEN" 36 12 30 213) > 100)); }
wait_for 15 socket_chip_green || fail "the socket chip is not green"
# The server's totals count this program as the one desktop.
one_desktop() { shoot && [[ $(desktop_chip) =~ \([1lI|]\) ]]; }
wait_for 15 one_desktop || fail "the desktop chip does not read (1): '$(desktop_chip)'"
keep 5-side-menu

# --- the stocks section from the title bar's menu: the strip marks the page shown in
# yellow, and its other button moves the mark.
log "stocks"
STRIP_YELLOW='#FFEA00'
home_mark() { count "$STRIP_YELLOW" 95 22 255 42; }
list_mark() { count "$STRIP_YELLOW" 110 22 358 42; }
click_named "Üye Stoklar" "menu item"
rest_pointer
home_marked() { shoot && (($(home_mark) > 300 && $(list_mark) == 0)); }
wait_for 10 home_marked || fail "the stocks home page is not marked (home $(home_mark), list $(list_mark))"
wait_for 10 named "Stoklar" label || fail "the stocks home page shows no title: $(atspi names label | head -20)"
keep 6-stocks-home
click_named "🧬 Stok Listesi" "push button"
rest_pointer
list_marked() { shoot && (($(list_mark) > 300 && $(home_mark) == 0)); }
wait_for 10 list_marked || fail "the stock list is not marked (home $(home_mark), list $(list_mark))"
named "🔴 5 Adet Azalan Stoğuuz Mevcuttur" label || fail "the stock list's line is not shown"
keep 7-stock-list
check_no_qml_errors

# --- log-out from the side menu: the info toast, the log-in page, an announcement
# without the user.
log "log out"
LOGOUT_BUTTON=(232 75)
click_at "${LOGOUT_BUTTON[@]}"
rest_pointer
wait_for 15 toast_shown "$TOAST_BLUE" || fail "no info toast after logging out"
keep 8-logged-out
(($(toast_count "$TOAST_GREEN") == 0)) || fail "the success toast is still there after logging out"
wait_for 10 login_page_shown || fail "the log-in page did not come back after logging out"
anonymous_again() { announcements | grep -qx "desktop|"; }
wait_for 15 anonymous_again ||
  fail "the server has no announcement without a user after log-out: $(announcements | tr '\n' ' ')"
grep -q "norvik.http: POST .*cikis.yap" "$ARTIFACTS/program.log" || fail "no log-out request was sent"
check_no_qml_errors
log "PASS"
exit 0
