# Sourced by the benchmark scripts: an Xvfb of a chosen size on a display number it picks itself,
# and openbox on it when a program needs a window manager (full screen).
#
#   start_screen WIDTHxHEIGHT LOG   sets screen_pid and DISPLAY; false when no Xvfb came up
#   start_window_manager LOG [ARG]  sets wm_pid; false when openbox did not take the screen (ARG:
#                                   more of openbox's arguments, such as --config-file FILE)
#   stop_screen                     ends both (safe to call twice, and from a trap)
screen_pid=
wm_pid=

start_screen() {
  local size=$1 log=$2 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  screen_pid=$!
  for _ in $(seq 200); do
    [[ -s $number_file ]] && break
    kill -0 "$screen_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s $number_file ]]; then
    rm -f "$number_file"
    stop_screen
    return 1
  fi
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
}

start_window_manager() {
  local log=$1
  shift
  openbox --sm-disable "$@" >"$log" 2>&1 &
  wm_pid=$!
  # Ready when it has claimed the screen's window manager selection.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

stop_screen() {
  if [[ -n $wm_pid ]]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
  fi
  if [[ -n $screen_pid ]]; then
    kill "$screen_pid" 2>/dev/null || true
    wait "$screen_pid" 2>/dev/null || true
    screen_pid=
  fi
}
