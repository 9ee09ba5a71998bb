#!/usr/bin/env bash
# Times what the player sees when the game comes back after restarting itself: from the moment
# its window is shown (mapped) to the first picture that is not black and to the first full
# picture (the loading picture), and to the scene that follows. Run by hand, not by ctest.
#
#   bench/restore_picture.sh BUILD_DIR [RUNS]
#
# Four cases, RUNS times each (default 5), each run from a fresh copy of the game folder holding
# the restart record and saved game (level 1, bench/saved_level.py) that the restart leaves:
#
#   boss-window   the boss key in a window: the game starts minimised; once it is quiet its
#                 window is restored (xdotool windowactivate, as a task bar does), and the times
#                 count from the window's map
#   boss-full     the same with the settings at full screen
#   enter-full    Alt+Enter from a window: the new instance starts visible in full screen
#   enter-window  Alt+Enter from full screen: the new instance starts visible in a window
#
# Each case has an Xvfb of its own with openbox (no window decorations, so that only the game
# lights the screen): 800 x 600 for the window, 1024 x 768 for full screen. Prints a Markdown
# table of the medians over the runs in seconds from the map, with their range in brackets.
# Environment: PRESENT=renderer|compositor reaches the engine as COOPWARD_PRESENT (else its
# automatic choice: the compositor under Xvfb); KEEP_LOGS=1 keeps the working folder (the game's output, the samplers' traces);
# CASES="boss-window enter-full" runs only those.
set -uo pipefail

usage() {
  echo "usage: bench/restore_picture.sh BUILD_DIR [RUNS]" >&2
  exit 2
}
die() {
  echo "restore_picture.sh: $*" >&2
  exit 1
}

[[ $# -ge 1 && $# -le 2 ]] || usage
build=$(cd "$1" 2>/dev/null && pwd) || die "no build folder $1"
runs=${2:-5}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
source_dir=$(cd "$(dirname "$0")/.." && pwd)
read -r -a cases <<<"${CASES:-boss-window boss-full enter-full enter-window}"
unset COOPWARD_PRESENT COOPWARD_PRESENT_STATS
if [[ -n ${PRESENT:-} ]]; then export COOPWARD_PRESENT=$PRESENT; fi
export SDL_AUDIODRIVER=dummy

for file in game/Coopward game/SYSTEM.so game/data/loading.png; do
  [[ -e $build/$file ]] || die "$build has no $file: build the game with its data (COOPWARD_ASSETS=ON)"
done
for tool in Xvfb openbox xdotool xprop python3; do
  command -v "$tool" >/dev/null || die "needs $tool (apt-get install xvfb openbox xdotool x11-utils python3)"
done

work=$(mktemp -d /tmp/coopward-restore.XXXXXX)
source "$source_dir/bench/screen.sh"
game_pid=
sampler_pid=
end_program() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  end_program "$sampler_pid"
  end_program "$game_pid"
  stop_screen
  if [[ ${KEEP_LOGS:-0} == 1 ]]; then
    echo "Logs kept in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

sampler=$build/bench/first_picture
if [[ ! -x $sampler ]]; then
  sampler=$work/first_picture
  cc -O2 -o "$sampler" "$source_dir/bench/first_picture.c" -lX11 -lXext 2>"$work/cc.log" ||
    die "could not compile bench/first_picture.c: $(cat "$work/cc.log")"
fi

# openbox that draws no frames nor borders: the first lit pixels are the game's own.
cat >"$work/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <keepBorder>no</keepBorder>
  </theme>
  <applications>
    <application class="*">
      <decor>no</decor>
    </application>
  </applications>
</openbox_config>
EOF

# A fresh game folder: the settings (1 window, 0 full screen; music off, sound effects on SDL's
# dummy device) and the restart record with the saved game of level 1 (hidden: as the boss key
# leaves it).
fresh_game() {
  local dir=$1 windowed=$2 hidden=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$build/game/." "$dir/"
  rm -f "$dir"/data/*.dat
  printf "\\x0$windowed"'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' >"$dir/data/settings.dat"
  local extra=()
  [[ $hidden == 1 ]] && extra=(--hidden)
  /usr/bin/python3 "$source_dir/bench/saved_level.py" "$dir" 1 "${extra[@]}"
}

# The game's window, once it exists (its id on standard output); false after 20 s.
game_window() {
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --pid "$game_pid" --name '^Coopward$' 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# The CPU ticks the game has used (every thread).
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }

# Waits until the game is quiet, its start over: under a twentieth of a core for half a second
# (a minimised game only reads its events); at most 30 s.
wait_quiet() {
  local before after hz
  hz=$(getconf CLK_TCK)
  for _ in $(seq 60); do
    before=$(ticks "$game_pid") || return 1
    sleep 0.5
    after=$(ticks "$game_pid") || return 1
    (((after - before) * 40 < hz)) && return 0
  done
  return 1
}

# Waits until the window manager has minimised the window (WM_STATE Iconic); false after 10 s.
wait_iconic() {
  for _ in $(seq 200); do
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'Iconic' && return 0
    sleep 0.05
  done
  return 1
}

declare -A results  # "case measure" -> the runs' values
note() { results["$1 $2"]+="$3 "; }

# One run of a case: fills results with the times from the map.
run_case() {
  local name=$1 run=$2 windowed hidden dir=$work/game out_file=$work/sampler.out pipe=$work/sampler.in
  local to_sampler window start log=$work/$name-$run.log
  case $name in
    boss-window) windowed=1 hidden=1 ;;
    boss-full) windowed=0 hidden=1 ;;
    enter-full) windowed=0 hidden=0 ;;
    enter-window) windowed=1 hidden=0 ;;
    *) die "no case $name" ;;
  esac
  fresh_game "$dir" "$windowed" "$hidden" || die "could not write the saved game"
  : >"$out_file"
  rm -f "$pipe"
  mkfifo "$pipe"
  "$sampler" --ready --mapped --timeout 30 --trace "$work/$name-$run.trace" <"$pipe" >"$out_file" 2>>"$log" &
  sampler_pid=$!
  exec {to_sampler}>"$pipe"
  for _ in $(seq 600); do
    grep -q '^ready' "$out_file" && break
    kill -0 "$sampler_pid" 2>/dev/null || break
    sleep 0.05
  done
  grep -q '^ready' "$out_file" || die "the sampler did not get ready (see $log)"

  pushd "$dir" >/dev/null || die "no $dir"
  if [[ $hidden == 1 ]]; then
    ./Coopward {to_sampler}>&- >>"$log" 2>&1 &
    game_pid=$!
    # A run whose game does not come up minimised is left out (its engine may start on the
    # focus the window manager gives the window before it minimises it, and a full-screen
    # engine then shows the window again).
    if ! window=$(game_window) || ! wait_iconic "$window"; then
      echo "  ! $name $run: the game did not come up minimised; run left out" >&2
      popd >/dev/null || true
      exec {to_sampler}>&-
      end_program "$sampler_pid"
      sampler_pid=
      end_program "$game_pid"
      game_pid=
      return
    fi
    # The restore is timed on a quiet program, as a player brings it back some time after the
    # restart (one restored while its scene loads shows it only at the loading's next step).
    wait_quiet || echo "  ! $name $run: the game did not get quiet" >&2
    start=$EPOCHREALTIME
    echo "$game_pid $start" >&"$to_sampler"
    xdotool windowactivate "$window" 2>>"$log"
  else
    start=$EPOCHREALTIME
    ./Coopward {to_sampler}>&- >>"$log" 2>&1 &
    game_pid=$!
    echo "$game_pid $start" >&"$to_sampler"
  fi
  popd >/dev/null || true
  exec {to_sampler}>&-
  for _ in $(seq 400); do
    kill -0 "$sampler_pid" 2>/dev/null || break
    sleep 0.1
  done
  end_program "$sampler_pid"
  sampler_pid=
  end_program "$game_pid"
  game_pid=
  local line mapped
  local -A seen  # the sampler's figures by measure
  line=$(grep '^pid=' "$out_file")
  mapped=$(sed -n 's/.*mapped=\([-0-9.]*\).*/\1/p' <<<"$line")
  seen[first]=$(sed -n 's/.*first_picture=\([-0-9.]*\).*/\1/p' <<<"$line")
  seen[full]=$(sed -n 's/.*full_picture=\([-0-9.]*\).*/\1/p' <<<"$line")
  seen[settled]=$(sed -n 's/.*settled=\([-0-9.]*\).*/\1/p' <<<"$line")
  echo "  $name $run: $line" >&2
  if [[ -z $mapped || $mapped == -1* ]]; then
    echo "  ! $name $run: no map seen" >&2
    return
  fi
  note "$name" mapped "$mapped"
  local measure value
  for measure in first full settled; do
    value=${seen[$measure]}
    [[ -n $value && $value != -1* ]] || continue
    note "$name" "$measure" "$(awk -v v="$value" -v m="$mapped" 'BEGIN { printf "%.3f", v - m }')"
  done
}

# "median (lowest-highest)" of the values given, or "-".
summary() {
  [[ $# -gt 0 ]] || { echo "-"; return; }
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}

for name in "${cases[@]}"; do
  case $name in
    *-window) size=800x600 ;;
    *) size=1024x768 ;;
  esac
  start_screen "$size" "$work/xvfb-$name.log" || die "no Xvfb could be started"
  start_window_manager "$work/openbox-$name.log" --config-file "$work/openbox.xml" ||
    die "openbox did not start (see $work/openbox-$name.log)"
  for run in $(seq "$runs"); do run_case "$name" "$run"; done
  stop_screen
done

echo
echo "Seconds from the window's map, median (range) of $runs runs; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Case | map after start or restore | first picture | full picture (loading) | scene settled |"
echo "|---|---|---|---|---|"
for name in "${cases[@]}"; do
  row="| $name"
  for measure in mapped first full settled; do
    # shellcheck disable=SC2086
    row+=" | $(summary ${results["$name $measure"]:-})"
  done
  echo "$row |"
done
