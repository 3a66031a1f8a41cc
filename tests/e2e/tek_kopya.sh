#!/usr/bin/env bash
# One running copy per user session, with the real program against the development
# server: a second start while it runs brings the first window to the front and ends at
# once with success; the first keeps its window and its server connection.
#   tek_kopya.sh <norvik-keral binary> <source dir> <artifact dir>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

start_display
start_server
start_program
FIRST_PID=$PROGRAM_PID
wait_for 30 find_window || fail "no 1200x760 window appeared"
wait_for 30 login_page_shown || fail "the log-in page did not show"
connected() { grep -q "norvik.socket: connected as" "$ARTIFACTS/program.log"; }
wait_for 20 connected || fail "the first copy did not connect to the server"
connections() { grep -c "norvik.socket: connected as" "$ARTIFACTS/program.log"; }
before=$(connections)

# Another window over the whole screen, with the keyboard focus: the program is hidden
# behind it.
COVER='#7B1FA2'
convert -size 1280x800 "xc:$COVER" "$WORK/cover.png" || fail "cannot make the cover picture"
"${ORPHAN_GUARD[@]}" display -geometry +0+0 -title cover "$WORK/cover.png" >/dev/null 2>&1 &
PIDS+=($!)
cover_window() { COVER_WIN=$(xdotool search --onlyvisible --name '^cover$' 2>/dev/null | head -1); [[ -n $COVER_WIN ]]; }
wait_for 10 cover_window || fail "the cover window did not show"
covered() { shoot && (($(count "$COVER" 300 100 450 250) > 20000)); }
wait_for 10 covered || fail "the cover window does not cover the program"
xdotool windowfocus --sync "$COVER_WIN"
keep 1-covered

log "second start"
start=$SECONDS
HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/runtime \
  QT_LOGGING_RULES="norvik.*=true" timeout 20 "$PROGRAM" >"$ARTIFACTS/second.log" 2>&1
status=$?
((status == 0)) || fail "the second start ended with status $status: $(cat "$ARTIFACTS/second.log")"
((SECONDS - start <= 3)) || fail "the second start took $((SECONDS - start)) s to end"
grep -q "connected as" "$ARTIFACTS/second.log" && fail "the second start connected to the server itself"

wait_for 10 login_page_shown || fail "the first window did not come to the front"
[[ $(xdotool getwindowfocus) == "$WIN" ]] || fail "the first window did not take the keyboard focus"
grep -q "another start asked for this copy" "$ARTIFACTS/program.log" || fail "the first copy was not asked"
kill -0 "$FIRST_PID" 2>/dev/null || fail "the first copy stopped"
sleep 1
(($(connections) == before)) || fail "the first copy connected again ($before, then $(connections) connections)"
grep -q "norvik.socket: disconnected" "$ARTIFACTS/program.log" && fail "the first copy lost its connection"
keep 2-raised
check_no_qml_errors
log "PASS"
exit 0
