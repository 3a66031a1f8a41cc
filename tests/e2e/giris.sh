#!/usr/bin/env bash
# Logs in to the real program as a user would, in its own X display, against the real
# development server on port 9000 with a fresh data folder.
#   giris.sh <norvik-keral binary> <source dir> <artifact dir>
# Screenshots and logs of the last run stay in the artifact dir.
set -u
PATH=$PATH:/usr/sbin:/sbin  # ip, for a user whose PATH lacks them

PROGRAM=${1:?program}
SOURCE=${2:?source dir}
ARTIFACTS=${3:?artifact dir}
PORT=9000  # the program is built to talk to this port; it reads no settings

# The program's port is fixed, so a server left running by somebody else would answer
# instead of ours. A private network namespace (own loopback) keeps the run apart from
# anything on this machine; without the privilege for one, the shared loopback is used.
if [[ -z ${NORVIK_E2E_NETNS:-} ]] && command -v unshare >/dev/null; then
  # -r: an unprivileged user may still get a namespace of its own by becoming its root.
  for how in -n -rn; do
    if unshare $how true 2>/dev/null; then
      NORVIK_E2E_NETNS=1 exec unshare $how bash "$0" "$@"
    fi
  done
fi
if [[ -n ${NORVIK_E2E_NETNS:-} ]]; then
  ip link set lo up || { echo "FAIL: cannot bring up loopback in the private namespace"; exit 1; }
fi

fail() {
  echo "FAIL: $*"
  echo "      screenshots and logs: $ARTIFACTS"
  exit 1
}
log() { echo "[$(date +%T)] $*"; }

for tool in Xvfb xdotool import convert tesseract node ss; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"
[[ -d $SOURCE/dev_server/node_modules/better-sqlite3 ]] ||
  fail "dev_server/node_modules is missing (install the development server first)"

if ss -Hltn "sport = :$PORT" | grep -q .; then
  fail "port $PORT is already taken: $(ss -Hltnp "sport = :$PORT" | head -1)"
fi

rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"
# Inside the artifact dir, so that even a run killed outright leaves nothing behind
# past the next run.
WORK=$ARTIFACTS/work
DATA=$WORK/data
mkdir -p "$DATA" "$WORK/home/.config" "$WORK/runtime"
chmod 700 "$WORK/runtime"

# Children die with this script even if it is killed outright.
ORPHAN_GUARD=()
if command -v setpriv >/dev/null && setpriv --pdeathsig KILL true 2>/dev/null; then
  ORPHAN_GUARD=(setpriv --pdeathsig KILL)
fi

PIDS=()
cleanup() {
  local pid
  # Last started first: the program before the display it draws on.
  local reversed=()
  for pid in "${PIDS[@]}"; do reversed=("$pid" "${reversed[@]}"); done
  for pid in "${reversed[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${reversed[@]}"; do
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# wait_for <seconds> <command...>: retries the command until it succeeds, never past the
# whole run's budget, so CTest's own time-out (which may not let us clean up) never hits.
BUDGET=150
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  ((end <= BUDGET)) || end=$BUDGET
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

# --- X display: Xvfb picks a free number itself and tells us on a pipe.
exec {DISPLAY_FD}<> <(:)
"${ORPHAN_GUARD[@]}" Xvfb -displayfd "$DISPLAY_FD" -screen 0 1280x800x24 -nolisten tcp -noreset \
  >"$ARTIFACTS/xvfb.log" 2>&1 &
PIDS+=($!)
read -r -t 20 -u "$DISPLAY_FD" DISPLAY_NUMBER || fail "Xvfb did not start"
exec {DISPLAY_FD}>&-
export DISPLAY=:$DISPLAY_NUMBER
# A real window on this display: the test runner's offscreen platform must not leak in.
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
log "display $DISPLAY"

# --- the development server
: >"$ARTIFACTS/server.log"
(cd "$SOURCE" && exec "${ORPHAN_GUARD[@]}" node dev_server/src/main.js --port "$PORT" --data "$DATA") \
  >>"$ARTIFACTS/server.log" 2>&1 &
SERVER_PID=$!
PIDS+=($SERVER_PID)
server_listening() {
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the server stopped: $(cat "$ARTIFACTS/server.log")"
  grep -q "listening on" "$ARTIFACTS/server.log"
}
wait_for 30 server_listening || fail "the server did not start listening"
ADMIN_PASSWORD=$(cat "$DATA/admin-password.txt") || fail "no admin-password.txt"
[[ -n $ADMIN_PASSWORD ]] || fail "empty administrator password"
log "server: $(grep 'listening on' "$ARTIFACTS/server.log")"

# Prints the device announcements the server stored, one "type|user" per line.
announcements() {
  NODE_PATH=$SOURCE/dev_server/node_modules node -e '
    const Database = require("better-sqlite3");
    const db = new Database(process.argv[1], { readonly: true, fileMustExist: true });
    for (const r of db.prepare("SELECT cihaz_tipi, kullanici_kimlik FROM cihazlar").all())
      console.log(`${r.cihaz_tipi}|${r.kullanici_kimlik ?? ""}`);
  ' "$DATA/norvik.sqlite"
}
ADMIN_ID=$(NODE_PATH=$SOURCE/dev_server/node_modules node -e '
  const Database = require("better-sqlite3");
  const db = new Database(process.argv[1], { readonly: true, fileMustExist: true });
  const r = db.prepare("SELECT id FROM kullanicilar WHERE kullanici_adi = ?").get("admin");
  if (r) console.log(r.id);
' "$DATA/norvik.sqlite")
[[ -n $ADMIN_ID ]] || fail "the server has no admin user"
log "admin _id $ADMIN_ID"

# --- the program, with a throw-away home
HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/runtime \
  QT_LOGGING_RULES="norvik.*=true" "${ORPHAN_GUARD[@]}" "$PROGRAM" >"$ARTIFACTS/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=($PROGRAM_PID)

find_window() {
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program stopped: $(tail -20 "$ARTIFACTS/program.log")"
  local w geometry
  for w in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$w") || continue
    eval "$geometry"
    if ((WIDTH == 1200 && HEIGHT == 760)); then
      WIN=$w WX=$X WY=$Y
      return 0
    fi
  done
  return 1
}
wait_for 30 find_window || fail "no 1200x760 window appeared"
log "window $WIN at $WX,$WY"

SHOT=$ARTIFACTS/now.png
shoot() { import -window root "$SHOT" 2>/dev/null; }
# count <colour> <w> <h> <x> <y>: pixels of exactly that colour in a window-relative box.
count() {
  convert "$SHOT" -crop "$2x$3+$((WX + $4))+$((WY + $5))" +repage \
    -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
# The log-in card sits centred 128 below the title bar; these are its parts.
CX=600                                   # the card's centre, window-relative
USER_BOX=(599 274) PASSWORD_BOX=(599 307) BUTTON=(693 346)
BUTTON_BLUE='#2196F3'
button_pixels() { count "$BUTTON_BLUE" 300 220 $((CX - 150)) 160; }
# The white inside of the user name box, left of where its text would be.
box_pixels() { count '#FFFFFF' 100 8 $((CX - 20)) 270; }
login_page_shown() { shoot && (($(button_pixels) > 300 && $(box_pixels) > 600)); }
# Toasts sit 32 below the window's top and 20 from its right edge.
toast_count() { count "$1" 300 50 $((1200 - 320)) 34; }
toast_shown() { shoot && (($(toast_count "$1") > 2000)); }
GREEN='#32BC32' RED='#FF3A30'

click_at() { xdotool mousemove --sync $((WX + $1)) $((WY + $2)) click 1; }
# The button changes colour under the pointer, so the pointer rests on bare background
# (still inside the window: without a window manager the keyboard follows the pointer).
rest_pointer() { xdotool mousemove --sync $((WX + 100)) $((WY + 700)); }
# Clicks a box, clears it and types into it.
fill_box() {
  click_at "$1" "$2"
  sleep 0.2
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 --clearmodifiers "$3"
}

wait_for 30 login_page_shown || fail "the log-in page did not show"
cp "$SHOT" "$ARTIFACTS/1-login-page.png"
# Before anybody logs in, no announcement may name the administrator.
if announcements | grep -q "|$ADMIN_ID$"; then fail "an announcement names the admin before log-in"; fi

# --- a wrong password: the error toast, and the page stays.
log "wrong password"
fill_box "${USER_BOX[@]}" admin
fill_box "${PASSWORD_BOX[@]}" "not-$ADMIN_PASSWORD"
click_at "${BUTTON[@]}"
rest_pointer
wait_for 15 toast_shown "$RED" || fail "no error toast after a wrong password"
cp "$SHOT" "$ARTIFACTS/2-wrong-password.png"
(($(toast_count "$GREEN") == 0)) || fail "a success toast showed for a wrong password"
sleep 1
login_page_shown || fail "the log-in page went away after a wrong password"
grep -q "giris.yap failed" "$ARTIFACTS/program.log" ||
  fail "the program did not log the refused log-in request"
if announcements | grep -q "|$ADMIN_ID$"; then fail "a wrong password announced the admin"; fi

# --- the right password: the success toast, the member area, the announcement.
log "right password"
fill_box "${PASSWORD_BOX[@]}" "$ADMIN_PASSWORD"
click_at "${BUTTON[@]}"
rest_pointer
wait_for 15 toast_shown "$GREEN" || fail "no success toast after the right password"
cp "$SHOT" "$ARTIFACTS/3-logged-in.png"
(($(toast_count "$RED") == 0)) || fail "the error toast is still there after logging in"
# Pixels of the most common colour below the toasts: a page that failed to load is one
# flat colour, the member home draws far more than its background.
background_share() {
  convert "$SHOT" -crop "1200x640+$WX+$((WY + 100))" +repage -format %c histogram:info:- |
    sort -rn | awk 'NR == 1 { printf "%d", $1 * 100 / (1200 * 640) }'
}
member_area_shown() {
  shoot && (($(button_pixels) == 0 && $(box_pixels) < 100 && $(background_share) < 85))
}
wait_for 10 member_area_shown ||
  fail "the member area did not show after logging in" \
    "(login button pixels $(button_pixels), background share $(background_share)%)"
cp "$SHOT" "$ARTIFACTS/4-member-area.png"
posts=$(grep -c "norvik.http: POST .*giris.yap" "$ARTIFACTS/program.log")
failures=$(grep -c "giris.yap failed" "$ARTIFACTS/program.log")
((posts == 2 && failures == 1)) ||
  fail "expected two log-in requests, one refused (saw $posts requests, $failures refused)"
admin_announced() { announcements | grep -qx "desktop|$ADMIN_ID"; }
wait_for 15 admin_announced ||
  fail "the server has no desktop announcement with the admin's _id: $(announcements | tr '\n' ' ')"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program stopped after logging in"
# A QML error leaves part of a page out while the rest still looks fine.
check_no_qml_errors() {
  if grep -E '^(qrc|file):/[^ ]+:[0-9]+(:[0-9]+)?: ' "$ARTIFACTS/program.log"; then
    fail "the program reported QML errors (above)"
  fi
}
check_no_qml_errors

# --- the side menu: the admin's name, the admin entry, the socket chip, one desktop.
# read_text <w> <h> <x> <y> <threshold %> [negate]: the text in a window-relative box,
# enlarged and made black on white for the OCR.
read_text() {
  convert "$SHOT" -crop "$1x$2+$((WX + $3))+$((WY + $4))" +repage -resize 800% -colorspace Gray \
    -threshold "$5%" ${6:+-negate} -bordercolor white -border 20 "$ARTIFACTS/ocr.png" &&
    tesseract "$ARTIFACTS/ocr.png" - --psm 7 2>/dev/null | tr -d '\f'
}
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
cp "$SHOT" "$ARTIFACTS/5-side-menu.png"

# --- log-out from the side menu: the info toast, the log-in page, an announcement
# without the user.
log "log out"
INFO_BLUE='#47AFFF'
LOGOUT_BUTTON=(232 75)
click_at "${LOGOUT_BUTTON[@]}"
rest_pointer
wait_for 15 toast_shown "$INFO_BLUE" || fail "no info toast after logging out"
cp "$SHOT" "$ARTIFACTS/6-logged-out.png"
(($(toast_count "$GREEN") == 0)) || fail "the success toast is still there after logging out"
wait_for 10 login_page_shown || fail "the log-in page did not come back after logging out"
anonymous_again() { announcements | grep -qx "desktop|"; }
wait_for 15 anonymous_again ||
  fail "the server has no announcement without a user after log-out: $(announcements | tr '\n' ' ')"
grep -q "norvik.http: POST .*cikis.yap" "$ARTIFACTS/program.log" || fail "no log-out request was sent"
check_no_qml_errors
log "PASS"
exit 0
