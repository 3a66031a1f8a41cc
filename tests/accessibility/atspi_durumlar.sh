#!/usr/bin/env bash
# The busy and disabled states of kit buttons as a screen reader reads them over AT-SPI,
# before and after they change: durumlar_fixture's window in its own X display and
# accessibility bus.
#   atspi_durumlar.sh <durumlar_fixture binary> <source dir> <artifact dir>
set -u
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init "$@"

BUDGET=100
start_display
start_accessibility
export NORVIK_ATSPI_APP="Norvik durumlar"
start_program
wait_for 30 find_window 400 300 || fail "no 400x300 window appeared"
wait_for 20 named "Sıradan" "push button" || fail "the buttons are not in the accessibility tree: $(atspi names)"

# has <state> <name> / lacks <state> <name>: a push button's state, as AT-SPI names it.
has() { [[ " $(atspi states "$2" "push button") " == *" $1 "* ]]; }
lacks() { local s; s=$(atspi states "$2" "push button") && [[ " $s " != *" $1 "* ]]; }
expect() { "$@" || fail "expected $*: the states are '$(atspi states "${@: -1}" "push button")'"; }

log "as they start"
expect has busy "Bekleyen"
expect has enabled "Bekleyen"
expect lacks enabled "Kapalı"
expect lacks sensitive "Kapalı"
expect lacks enabled "İçteki"   # disabled through its parent
expect has enabled "Sıradan"
expect has sensitive "Sıradan"
expect lacks busy "Sıradan"

log "after B and E"
xdotool key --window "$WIN" b e
wait_for 5 lacks busy "Bekleyen" || fail "'Bekleyen' is still busy: '$(atspi states "Bekleyen" "push button")'"
wait_for 5 has enabled "Kapalı" || fail "'Kapalı' is still disabled: '$(atspi states "Kapalı" "push button")'"
expect has sensitive "Kapalı"
expect has enabled "İçteki"

log "busy again"
xdotool key --window "$WIN" b
wait_for 5 has busy "Bekleyen" || fail "'Bekleyen' did not become busy again"

kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the fixture stopped"
log "PASS"
exit 0
