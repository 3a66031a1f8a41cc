#!/usr/bin/env bash
# The administrator area as an administrator uses it, in the real program's window
# against the development server: log in, open "Admin Paneli" and the users page, add a
# user with a picture chosen in the real file dialog, reload with "♻" and find the new
# card with that picture; then the server status page with its six gauges.
#   admin.sh <norvik-keral binary> <source dir> <artifact dir>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BUDGET=220
start_display
start_accessibility
start_server --seed-users 30

# The picture to upload, alone in the Pictures folder where the picker opens: a colour
# no other part of the window has.
PICTURE_COLOUR='#C2185B'
mkdir -p "$WORK/home/Pictures"
convert -size 64x64 "xc:$PICTURE_COLOUR" "$WORK/home/Pictures/yeni-yuz.png" || fail "cannot make the picture"

start_program
wait_for 30 find_window || fail "no 1200x760 window appeared"
wait_for 30 login_page_shown || fail "the log-in page did not show"
log_in admin "$ADMIN_PASSWORD"
rest_pointer

# --- "Admin Paneli", then the users page from its card.
log "administrator home"
wait_for 10 named "Admin Paneli" || fail "no 'Admin Paneli' entry: $(atspi names | head -40)"
click_named "Admin Paneli"
wait_for 10 named "Sunucu Durumu" "push button" || fail "the administrator home did not show"
shoot; keep 1-admin-home
click_named "Kullanıcılar" "push button"
wait_for 10 named "Kullanıcı ekle" "push button" || fail "the users page did not show: $(atspi names 'push button')"
sleep 2.5 # the list's busy tail and the cards' fade
shoot; keep 2-users-page
check_no_qml_errors

# --- the add-user dialog: the boxes, the picture through the file dialog, "Ekle".
log "add a user with a picture"
click_named "Kullanıcı ekle" "push button"
wait_for 10 named "📸 Resim Seç" "push button" || fail "the add-user dialog did not open"
sleep 1.2 # its opening
fill() {
  click_named "$1" text
  sleep 0.2
  type_text "$2"
}
fill "İsim" "Ece"
fill "Soyisim" "Yolcu"
fill "Kullanıcı Adı" "ece.yolcu"
fill "E-Posta" "ece@example.com"
fill "Parola" "guclu-parola-7"
fill "Parola Tekrar" "guclu-parola-7"
click_named "📸 Resim Seç" "push button"
# The dialog lists the Pictures folder with its one picture highlighted: Enter picks it.
wait_for 10 named "yeni-yuz.png*" || fail "the file dialog did not show the picture: $(atspi names | tail -40)"
sleep 0.5
shoot; keep 3-file-dialog
xdotool key Return
wait_for 10 named "📸 Resim Sil" "push button" || fail "the picture was not taken"
picture_in_form() { shoot && (($(count "$PICTURE_COLOUR" 400 400 400 100) > 3000)); }
wait_for 5 picture_in_form || fail "the form does not show the picked picture"
keep 4-add-user-dialog
click_named "Ekle" "push button"
user_stored() { [[ -n $(db_query "SELECT profil_resmi FROM kullanicilar WHERE kullanici_adi = 'ece.yolcu' AND profil_resmi IS NOT NULL") ]]; }
wait_for 15 user_stored || fail "the server has no new user with a picture"
[[ $(db_query "SELECT COUNT(*) FROM resimler r JOIN kullanicilar k ON k.id = r.kullanici_id WHERE k.kullanici_adi = 'ece.yolcu'") == 1 ]] ||
  fail "the new user's picture was not stored"
sleep 1.5 # the busy tail
xdotool key Escape
wait_for 5 bash -c '! named "📸 Resim Sil" push\ button' 2>/dev/null || true
sleep 1.2 # the closing

# --- "♻": the new card, last in the list, with its picture.
log "reload"
click_named "Listeyi yenile" "push button"
sleep 2.5
# Only cards on screen (and a row either side) exist: scroll down until the new one is
# wholly in view.
new_card_in_view() {
  local box
  box=$(atspi find "Ece Yolcu") || return 1
  read -r x y w h <<<"$box"
  ((y >= WY + 40 && y + h <= WY + 760))
}
for _ in $(seq 15); do
  new_card_in_view && break
  xdotool mousemove --sync $((WX + 700)) $((WY + 500)) click --repeat 4 --delay 40 5
  sleep 0.3
done
new_card_in_view || fail "no card for the new user in view after reloading"
sleep 1.5 # its picture arrives and fades in
# The card's box is read again each time: the wheel's scrolling may still be settling.
card_has_picture() { new_card_in_view && shoot && (($(count "$PICTURE_COLOUR" "$w" "$h" $((x - WX)) $((y - WY))) > 2000)); }
wait_for 10 card_has_picture || fail "the new card does not show the uploaded picture"
keep 5-new-card
check_no_qml_errors

# --- the server status page: six gauges.
log "server status"
click_named "Admin Paneli"
wait_for 10 named "Sunucu Durumu" "push button" || fail "the administrator home did not come back"
click_named "Sunucu Durumu" "push button"
six_gauges() { [[ $(atspi count "*" "progress bar") == 6 ]]; }
wait_for 10 six_gauges || fail "the server status page does not show six gauges: $(atspi count '*' 'progress bar')"
sleep 1.2 # their opening
shoot; keep 6-server-status
for caption in CPU GPU Ram VRam "Disk C:" "Veritabanı"; do
  named "$caption" "progress bar" || fail "no gauge for $caption"
done
BAR_BLUE='#183CCA'
(($(count "$BAR_BLUE" 900 400 250 300) > 500)) || fail "the gauges' bars are not drawn"
check_no_qml_errors
log "PASS"
exit 0
