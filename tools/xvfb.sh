# Sourced by the scripts that need a display where there is none:
# start_xvfb starts a virtual screen, exports DISPLAY and sets $xvfb to its pid.
start_xvfb() {
  local display=":$((100 + RANDOM % 400))"
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}
