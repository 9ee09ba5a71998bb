# Sourced by the window tests and the benchmarks: start_xvfb LOG starts an Xvfb on a display it
# picks itself (the first free number, taken under its own lock, so runs side by side never share
# one), waits until clients can connect, and sets xvfb_pid and DISPLAY.
start_xvfb() {
  local log=$1 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [[ $(wc -l <"$number_file") -ge 1 ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ $(wc -l <"$number_file") -lt 1 ]]; then
    rm -f "$number_file"
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    return 1
  fi
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
}
