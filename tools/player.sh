# Sourced by the scripts that drive the launcher as a player would, on a
# virtual screen with a window manager (xdotool). The caller defines
# `fail MESSAGE` (stops the script) and `shoot NAME` (a screenshot).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# start_desktop: Xvfb with openbox; sets $xvfb and $window_manager to their pids.
start_desktop() {
  start_xvfb
  openbox >/dev/null 2>&1 &
  window_manager=$!
}

# Waits (up to 60 s, for a slow machine) until the command succeeds.
wait_for() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
window_named() { xdotool search --onlyvisible --name "^$1\$" | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
# Windows open growing from their centre: a click lands where the player
# would aim only once the window has its full size and place.
settled() {  # settled WINDOW_ID: the geometry is the same 0.4 s apart
  local before
  before=$(xdotool getwindowgeometry "$1") || return 1
  sleep 0.4
  [ "$before" = "$(xdotool getwindowgeometry "$1")" ]
}
click() {  # click WINDOW_TITLE X Y: a click inside the window at its own coordinates
  local id
  id=$(window_named "$1")
  [ -n "$id" ] || fail "no window \"$1\" to click"
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  wait_for settled "$id" || fail "the window \"$1\" did not settle"
  xdotool mousemove --window "$id" "$2" "$3" click 1
}
press_in() {  # press_in WINDOW_TITLE KEY
  local id
  id=$(window_named "$1")
  [ -n "$id" ] || fail "no window \"$1\""
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key "$2"
}

# first_run_settings NAME CFG_FILE: answers a first start's questions with
# the player name NAME and waits until CFG_FILE holds it.
first_run_settings() {
  wait_for has_window "设置" || fail "the first-run window did not ask for the settings"
  shoot first-run-asks
  press_in "设置" Return
  wait_for has_window "第一次进入游戏" || fail "no first-run window"
  click "第一次进入游戏" 140 47
  xdotool type --delay 20 "$1"
  shoot first-run-window
  click "第一次进入游戏" 332 142
  wait_for grep -q "$1" "$2" || fail "the first-run answers were not saved"
}
