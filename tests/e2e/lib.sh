# Shared pieces of the end-to-end tests: the real program in its own X display, against
# the real development server on port 9000, driven with keyboard and mouse and read from
# screenshots. Sourced by each test script, which starts with
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"            # <program> <source dir> <artifact dir>; may re-exec in a
#                            # private network namespace
#
# and then calls start_display, (start_accessibility,) start_server, start_program and
# find_window in that order.
# Everything started here stops when the script exits, even when it is killed outright.
# Screenshots and logs of the last run stay in the artifact dir.

PATH=$PATH:/usr/sbin:/sbin  # ip, for a user whose PATH lacks them
PORT=9000  # the program is built to talk to this port; it reads no settings

fail() {
  echo "FAIL: $*"
  echo "      screenshots and logs: ${ARTIFACTS:-?}"
  exit 1
}
log() { echo "[$(date +%T)] $*"; }

# e2e_init <program> <source dir> <artifact dir> [args of the script...]
e2e_init() {
  PROGRAM=${1:?program}
  SOURCE=${2:?source dir}
  ARTIFACTS=${3:?artifact dir}

  # The program's port is fixed, so a server left running by somebody else would answer
  # instead of ours. A private network namespace (own loopback) keeps the run apart from
  # anything on this machine; without the privilege for one, the shared loopback is used.
  if [[ -z ${NORVIK_E2E_NETNS:-} ]] && command -v unshare >/dev/null; then
    # -r: an unprivileged user may still get a namespace of its own by becoming its root.
    local how
    for how in -n -rn; do
      if unshare $how true 2>/dev/null; then
        NORVIK_E2E_NETNS=1 exec unshare $how bash "$0" "$@"
      fi
    done
  fi
  if [[ -n ${NORVIK_E2E_NETNS:-} ]]; then
    ip link set lo up || fail "cannot bring up loopback in the private namespace"
  fi

  local tool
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
  SHOT=$ARTIFACTS/now.png
  DATA=$WORK/data
  mkdir -p "$DATA" "$WORK/home/.config" "$WORK/runtime"
  chmod 700 "$WORK/runtime"

  # Children die with this script even if it is killed outright.
  ORPHAN_GUARD=()
  if command -v setpriv >/dev/null && setpriv --pdeathsig KILL true 2>/dev/null; then
    ORPHAN_GUARD=(setpriv --pdeathsig KILL)
  fi
  PIDS=()
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP
}

e2e_cleanup() {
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

# wait_for <seconds> <command...>: retries the command until it succeeds, never past the
# whole run's budget, so CTest's own time-out (which may not let us clean up) never hits.
# A script sets BUDGET below its CTest time-out.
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

# start_display [WxH]: an Xvfb display (1280x800 by default); Xvfb picks a free number
# itself and tells us on a pipe.
start_display() {
  local size=${1:-1280x800}
  exec {DISPLAY_FD}<> <(:)
  "${ORPHAN_GUARD[@]}" Xvfb -displayfd "$DISPLAY_FD" -screen 0 "${size}x24" -nolisten tcp -noreset \
    >"$ARTIFACTS/xvfb.log" 2>&1 &
  PIDS+=($!)
  read -r -t 20 -u "$DISPLAY_FD" DISPLAY_NUMBER || fail "Xvfb did not start"
  exec {DISPLAY_FD}>&-
  export DISPLAY=:$DISPLAY_NUMBER
  # A real window on this display: the test runner's offscreen platform must not leak in.
  unset QT_QPA_PLATFORM QT_QUICK_BACKEND
  log "display $DISPLAY"
}

# start_server [options of the server...]: the development server on $PORT with a fresh
# data folder; sets SERVER_PID, ADMIN_PASSWORD and ADMIN_ID.
start_server() {
  : >"$ARTIFACTS/server.log"
  (cd "$SOURCE" && exec "${ORPHAN_GUARD[@]}" node dev_server/src/main.js --port "$PORT" --data "$DATA" "$@") \
    >>"$ARTIFACTS/server.log" 2>&1 &
  SERVER_PID=$!
  PIDS+=($SERVER_PID)
  wait_for 30 server_listening || fail "the server did not start listening"
  ADMIN_PASSWORD=$(cat "$DATA/admin-password.txt") || fail "no admin-password.txt"
  [[ -n $ADMIN_PASSWORD ]] || fail "empty administrator password"
  log "server: $(grep 'listening on' "$ARTIFACTS/server.log")"
  ADMIN_ID=$(db_query "SELECT id FROM kullanicilar WHERE kullanici_adi = 'admin'")
  [[ -n $ADMIN_ID ]] || fail "the server has no admin user"
  log "admin _id $ADMIN_ID"
}
server_listening() {
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the server stopped: $(cat "$ARTIFACTS/server.log")"
  grep -q "listening on" "$ARTIFACTS/server.log"
}

# db_query <SQL>: the rows of a read-only query on the server's database, one line each,
# columns joined with "|" (null as the empty text).
db_query() {
  NODE_PATH=$SOURCE/dev_server/node_modules node -e '
    const Database = require("better-sqlite3");
    const db = new Database(process.argv[1], { readonly: true, fileMustExist: true });
    for (const r of db.prepare(process.argv[2]).raw().all())
      console.log(r.map((v) => v ?? "").join("|"));
  ' "$DATA/norvik.sqlite" "$1"
}

# start_accessibility: a session bus with the accessibility bus on it, so that the
# program's controls can be found by role and name (atspi.py) as a screen reader finds
# them. Call after start_display and before start_program.
start_accessibility() {
  local tool
  for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
  # The accessibility bus's socket goes under the runtime folder (else under the home's
  # ~/.cache/at-spi/bus_<display>, where a run on the same display number in another
  # network namespace would replace it): this run's own, for the launcher, the program
  # and atspi.py alike.
  export XDG_RUNTIME_DIR=$WORK/runtime
  local address_file=$WORK/bus-address
  "${ORPHAN_GUARD[@]}" dbus-daemon --session --nofork --print-address=3 3>"$address_file" \
    >"$ARTIFACTS/dbus.log" 2>&1 &
  PIDS+=($!)
  bus_ready() { [[ -s $address_file ]]; }
  wait_for 10 bus_ready || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
  "${ORPHAN_GUARD[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$ARTIFACTS/at-spi.log" 2>&1 &
  PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  log "accessibility bus on $DBUS_SESSION_BUS_ADDRESS"
}

# start_program [program]: the program with a throw-away home; sets PROGRAM_PID.
start_program() {
  local program=${1:-$PROGRAM}
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/runtime \
    QT_LOGGING_RULES="norvik.*=true" "${ORPHAN_GUARD[@]}" "$program" >>"$ARTIFACTS/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=($PROGRAM_PID)
}

# The accessibility tree (needs start_accessibility): see tests/e2e/atspi.py.
atspi() { /usr/bin/python3 "$SOURCE/tests/e2e/atspi.py" "$@"; }
# named <name> [role]: succeeds when an element of that name (and role) is on screen.
named() { atspi find "$@" >/dev/null; }
# click_named <name> [role]: clicks the middle of the element of that name (and role).
click_named() {
  local box
  box=$(atspi find "$@") || fail "nothing named '$1'${2:+ ($2)} on screen"
  read -r x y w h <<<"$box"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
}

# find_window [W H]: the program's visible window of that size (1200x760 by default);
# sets WIN, WX and WY. Used with wait_for.
find_window() {
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program stopped: $(tail -20 "$ARTIFACTS/program.log")"
  local want_w=${1:-1200} want_h=${2:-760} w geometry
  for w in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$w") || continue
    eval "$geometry"
    if ((WIDTH == want_w && HEIGHT == want_h)); then
      WIN=$w WX=$X WY=$Y
      return 0
    fi
  done
  return 1
}

shoot() { import -window root "$SHOT" 2>/dev/null; }
# keep <name>: keeps the last screenshot in the artifact dir.
keep() { cp "$SHOT" "$ARTIFACTS/$1.png"; }
# count <colour> <w> <h> <x> <y>: pixels of exactly that colour in a window-relative box.
count() {
  convert "$SHOT" -crop "$2x$3+$((WX + $4))+$((WY + $5))" +repage \
    -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
# read_text <w> <h> <x> <y> <threshold %> [negate]: the text in a window-relative box,
# enlarged and made black on white for the OCR.
read_text() {
  convert "$SHOT" -crop "$1x$2+$((WX + $3))+$((WY + $4))" +repage -resize 800% -colorspace Gray \
    -threshold "$5%" ${6:+-negate} -bordercolor white -border 20 "$ARTIFACTS/ocr.png" &&
    tesseract "$ARTIFACTS/ocr.png" - --psm 7 2>/dev/null | tr -d '\f'
}
# Pixels of the most common colour in the window below its top 100 rows, in percent: a
# page that failed to load is one flat colour.
background_share() {
  convert "$SHOT" -crop "1200x640+$WX+$((WY + 100))" +repage -format %c histogram:info:- |
    sort -rn | awk 'NR == 1 { printf "%d", $1 * 100 / (1200 * 640) }'
}

click_at() { xdotool mousemove --sync $((WX + $1)) $((WY + $2)) click 1; }
# Buttons change colour under the pointer, so the pointer rests on bare background
# (still inside the window: without a window manager the keyboard follows the pointer).
rest_pointer() { xdotool mousemove --sync $((WX + 100)) $((WY + 700)); }
# "--": a text that starts with "-" (a generated password may) is typed, not read as an option.
type_text() { xdotool type --delay 30 --clearmodifiers -- "$1"; }
# Clicks a box, clears it and types into it.
fill_box() {
  click_at "$1" "$2"
  sleep 0.2
  xdotool key --clearmodifiers ctrl+a BackSpace
  type_text "$3"
}

# A QML error leaves part of a page out while the rest still looks fine.
check_no_qml_errors() {
  if grep -E '^(qrc|file):/[^ ]+:[0-9]+(:[0-9]+)?: ' "$ARTIFACTS/program.log"; then
    fail "the program reported QML errors (above)"
  fi
}

# --- the log-in page: the card sits centred 128 below the title bar.
CX=600                                   # the card's centre, window-relative
USER_BOX=(599 274) PASSWORD_BOX=(599 307) LOGIN_BUTTON=(693 346)
LOGIN_BLUE='#2196F3'
login_button_pixels() { count "$LOGIN_BLUE" 300 220 $((CX - 150)) 160; }
# The white inside of the user name box, left of where its text would be.
login_box_pixels() { count '#FFFFFF' 100 8 $((CX - 20)) 270; }
login_page_shown() { shoot && (($(login_button_pixels) > 300 && $(login_box_pixels) > 600)); }
member_area_shown() {
  shoot && (($(login_button_pixels) == 0 && $(login_box_pixels) < 100 && $(background_share) < 85))
}

# --- toasts sit 32 below the window's top and 20 from its right edge.
TOAST_GREEN='#32BC32' TOAST_RED='#FF3A30' TOAST_BLUE='#47AFFF'
toast_count() { count "$1" 300 50 $((1200 - 320)) 34; }
toast_shown() { shoot && (($(toast_count "$1") > 2000)); }

# log_in <user> <password>: fills the log-in page and presses its button; waits for the
# success toast and the member area.
log_in() {
  fill_box "${USER_BOX[@]}" "$1"
  fill_box "${PASSWORD_BOX[@]}" "$2"
  click_at "${LOGIN_BUTTON[@]}"
  rest_pointer
  wait_for 15 toast_shown "$TOAST_GREEN" || fail "no success toast after logging in as $1"
  wait_for 10 member_area_shown || fail "the member area did not show after logging in as $1"
}
