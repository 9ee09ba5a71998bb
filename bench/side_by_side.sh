#!/usr/bin/env bash
# Measures the built game beside a well-known SDL arcade game, Debian's frozen-bubble, on this
# machine in one run: start-up, the main menu's CPU and memory, and for the game alone level 13
# in a window and in full screen at 1920 x 1080, each with the automatic presentation and with
# COOPWARD_PRESENT=renderer. Prints one table of the medians over the rounds (their spread in
# brackets). Run by hand, not by ctest; it installs what it needs with apt-get.
#
#   bench/side_by_side.sh BUILD_DIR [ROUNDS]
#
# Environment: MENU_SECONDS and PLAY_SECONDS (10 each: how long CPU is counted in the menu and
# in play), PLAY_WARMUP (2: seconds of play before counting; the level's first seconds, while
# the hens bring the first eggs), LEVEL13_FRAMES (300: frames of the level-13 bench, whose
# track is full), SKIP_FULL=1 (no full-screen rows), KEEP_LOGS=1 (keep the working folder
# with every log, trace and a screenshot of each play).
set -uo pipefail

usage() {
  echo "usage: bench/side_by_side.sh BUILD_DIR [ROUNDS]" >&2
  exit 2
}
die() {
  echo "side_by_side.sh: $*" >&2
  exit 1
}

[[ $# -ge 1 && $# -le 2 ]] || usage
build=$(cd "$1" 2>/dev/null && pwd) || die "no build folder $1"
rounds=${2:-3}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || usage
source_dir=$(cd "$(dirname "$0")/.." && pwd)
menu_seconds=${MENU_SECONDS:-10}
play_seconds=${PLAY_SECONDS:-10}
play_warmup=${PLAY_WARMUP:-2}
level13_frames=${LEVEL13_FRAMES:-300}
peer=/usr/games/frozen-bubble
# The automatic column must not inherit a choice from the caller's shell.
unset COOPWARD_PRESENT COOPWARD_PRESENT_STATS
export SDL_AUDIODRIVER=dummy

# --- What the run needs -------------------------------------------------------------------

# Each needed file, and the Debian package that brings it.
needed=(
  /usr/bin/Xvfb:xvfb /usr/bin/xdotool:xdotool /usr/bin/openbox:openbox /usr/bin/xprop:x11-utils
  /usr/bin/cc:gcc /usr/include/X11/Xlib.h:libx11-dev /usr/include/X11/extensions/XShm.h:libxext-dev
  /usr/bin/python3:python3 "$peer":frozen-bubble
)
install_missing() {
  local missing=() entry
  for entry in "${needed[@]}"; do
    [[ -e ${entry%%:*} ]] || missing+=("${entry##*:}")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local apt=(apt-get)
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || die "needs ${missing[*]}, and neither root nor sudo is here to install them"
    apt=(sudo apt-get)
  fi
  echo "Installing ${missing[*]} ..." >&2
  if ! DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${missing[@]}" >"$work/apt.log" 2>&1; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update >>"$work/apt.log" 2>&1
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${missing[@]}" >>"$work/apt.log" 2>&1 ||
      die "apt-get could not install ${missing[*]} (see the end of its log):$(echo; tail -5 "$work/apt.log")"
  fi
}

for file in game/Coopward game/SYSTEM.so game/data/loading.png; do
  [[ -e $build/$file ]] || die "$build has no $file: build the game with its data (COOPWARD_ASSETS=ON)"
done

work=$(mktemp -d /tmp/coopward-side-by-side.XXXXXX)
source "$source_dir/bench/screen.sh"
started=()  # the programs running now that this script started: the trap ends them
end_program() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null
  # A game may take a moment to close its window and sound device.
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
}
cleanup() {
  local pid
  for pid in "${started[@]}"; do end_program "$pid"; done
  # Anything else still running that this script started: a signal may come between starting a
  # program and noting it in started. The screen goes last, after what draws on it.
  for pid in $(jobs -p); do
    [[ $pid == "$screen_pid" || $pid == "$wm_pid" ]] || end_program "$pid"
  done
  stop_screen
  if [[ ${KEEP_LOGS:-0} == 1 ]]; then
    echo "Logs kept in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

install_missing

sampler=$build/bench/first_picture
if [[ ! -x $sampler ]]; then
  sampler=$work/first_picture
  cc -O2 -o "$sampler" "$source_dir/bench/first_picture.c" -lX11 -lXext 2>"$work/cc.log" ||
    die "could not compile bench/first_picture.c: $(cat "$work/cc.log")"
fi
level13_bench=yes
[[ -x $build/bench/level13_frame_bench ]] || level13_bench=
hz=$(getconf CLK_TCK)

# --- Measuring one process ----------------------------------------------------------------

declare -A results  # "measure column" -> the rounds' values, space-separated
note() { results["$1 $2"]+="$3 "; }
warn() { echo "  ! $*" >&2; }

# CPU of the program (all its threads) and of the X server over SECONDS of wall time, each in %
# of one core, into cpu as "program server" (not printed: in a command substitution the
# wait could not be cut short by a signal). The server's share is the drawing the program
# hands it.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }
cpu_percent() {
  local pid=$1 seconds=$2 before after server_before server_after t0 t1
  cpu=
  before=$(ticks "$pid") || return 1
  server_before=$(ticks "$screen_pid") || server_before=0
  t0=$(date +%s.%N)
  sleep "$seconds" &  # waited for in the background, so that a signal ends the run at once
  wait $!
  after=$(ticks "$pid") || return 1
  server_after=$(ticks "$screen_pid") || server_after=0
  t1=$(date +%s.%N)
  cpu=$(awk -v a="$before" -v b="$after" -v sa="$server_before" -v sb="$server_after" -v t0="$t0" -v t1="$t1" \
    -v hz="$hz" 'BEGIN { printf "%.1f %.1f", 100 * (b - a) / hz / (t1 - t0), 100 * (sb - sa) / hz / (t1 - t0) }')
}

# "rss anon file" in MiB.
memory() {
  awk '/^VmRSS:/ { r = $2 } /^RssAnon:/ { a = $2 } /^RssFile:/ { f = $2 }
       END { if (r == "") exit 1; printf "%.0f %.0f %.0f", r / 1024, a / 1024, f / 1024 }' "/proc/$1/status" 2>/dev/null
}

# A fresh copy of the game folder with the given window switch (1 window, 0 full screen), music
# off (the module player's cost is not the frame's) and sound effects on a dummy device.
fresh_game() {
  local dir=$1 windowed=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$build/game/." "$dir/"
  rm -f "$dir"/data/*.dat
  printf "\\x0$windowed"'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' >"$dir/data/settings.dat"
}

# Starts the program in the background with first_picture watching the screen, and waits for the
# sampler's figures; sets pid (the program's, running until end_sample; empty when it was not
# started), first and settled (-1 when not seen). The sampler's own arguments first, then "--",
# then the program. The sampler comes up first and is handed the program's pid and its start
# through a pipe: its own start does not slow the program's. The start moment is bash's own
# clock read right before the fork: no process is started to read it, and the fork and exec that
# follow are in the figures as they were when the sampler started the program itself (bash's
# fork costs about a millisecond more).
sample_start() {
  local out_file=$work/sampler.out pipe=$work/sampler.in out="" start to_sampler options=()
  while [[ $# -gt 0 && $1 != -- ]]; do
    options+=("$1")
    shift
  done
  shift
  pid=
  first=-1
  settled=-1
  : >"$out_file"
  rm -f "$pipe"
  mkfifo "$pipe" || { warn "could not make $pipe"; return; }
  "$sampler" --ready "${options[@]}" <"$pipe" >"$out_file" 2>>"$run_log" &
  sampler_pid=$!
  started+=("$sampler_pid")
  exec {to_sampler}>"$pipe"
  for _ in $(seq 600); do
    grep -q '^ready' "$out_file" && break
    kill -0 "$sampler_pid" 2>/dev/null || break
    sleep 0.05
  done
  if grep -q '^ready' "$out_file"; then
    start=${EPOCHREALTIME:-$(date +%s.%N)}
    "$@" {to_sampler}>&- >>"$run_log" 2>&1 &
    pid=$!
    started+=("$pid")
    # A sampler gone meanwhile must not end this script with SIGPIPE; the program, started
    # before this, does not inherit the choice.
    trap '' PIPE
    echo "$pid $start" >&"$to_sampler"
    trap - PIPE
  else
    warn "the sampler did not get ready (see $run_log)"
  fi
  exec {to_sampler}>&-
  # It ends once it has printed its figures, which are read only then: read before, they could
  # miss a line printed just before its end. Its own timeout bounds the wait; this one only
  # guards against a sampler that hangs.
  for _ in $(seq 3000); do
    kill -0 "$sampler_pid" 2>/dev/null || break
    sleep 0.1
  done
  end_program "$sampler_pid"
  wait "$sampler_pid" 2>/dev/null
  [[ -n $pid ]] || return
  out=$(grep '^pid=' "$out_file")
  [[ -n $out ]] || warn "the sampler printed nothing (see $run_log)"
  [[ $out == *exited=1* ]] && warn "the program ended on its own (see $run_log)"
  first=$(sed -n 's/.*first_picture=\([-0-9.]*\).*/\1/p' <<<"$out")
  settled=$(sed -n 's/.*settled=\([-0-9.]*\).*/\1/p' <<<"$out")
  first=${first:--1}
  settled=${settled:--1}
}

# Ends the program and waits for it.
end_sample() {
  if [[ -n $pid ]]; then
    end_program "$pid"
    wait "$pid" 2>/dev/null
  fi
  started=()  # one program at a time: nothing left to end (and no pid to reuse)
}

# The environment of a column's presentation: nothing for the automatic choice.
present_env() {
  present=()
  [[ $1 == renderer ]] && present=(COOPWARD_PRESENT=renderer)
  return 0
}

# Start-up, then CPU and memory in the main menu.
measure_menu() {
  local column=$1 dir=$work/run size program=() extra=() cpu mem
  run_log=$work/$column-menu-$round.log
  if [[ $column == peer ]]; then
    size=640x480
    # A home of its own, made afresh: its settings file is written at the first start.
    dir=$work/peer
    rm -rf "$dir" && mkdir -p "$dir"
    program=(env HOME="$dir" "$peer" --no-fullscreen --no-music)
  else
    size=800x600
    fresh_game "$dir" 1
    # The game's first picture is its loading picture: not the menu, however long it stands.
    extra=(--loading 20)
    present_env "$column"
    program=(env "${present[@]}" ./Coopward)
  fi
  start_screen "$size" "$work/xvfb.log" || { warn "no Xvfb could be started"; return; }
  pushd "$dir" >/dev/null || return
  sample_start --timeout 90 "${extra[@]}" --trace "$work/$column-menu-$round.trace" -- "${program[@]}"
  popd >/dev/null || return
  if [[ -n $pid ]]; then
    [[ $first != -1 ]] && note first "$column" "$first"
    if [[ $settled == -1 ]]; then
      warn "$column: the menu did not settle within 90 s"
    else
      note menu "$column" "$settled"
      sleep 1 &  # the menu's first second still fills caches
      wait $!
      if cpu_percent "$pid" "$menu_seconds" && mem=$(memory "$pid"); then
        note menu_cpu "$column" "${cpu% *}"
        note menu_server "$column" "${cpu#* }"
        read -r rss anon file <<<"$mem"
        note rss "$column" "$rss"
        note anon "$column" "$anon"
        note file "$column" "$file"
      else
        warn "$column: the program ended in the menu (see $run_log)"
      fi
    fi
  fi
  end_sample
  stop_screen
  echo "  $column menu: first picture $first s, menu $settled s, CPU (program, X server) ${cpu:-?} %," \
    "memory (resident, anonymous, files) ${mem:-?} MiB" >&2
}

# The real game started in level 13 (window or full screen): CPU and frames/s over PLAY_SECONDS
# of play, counted from the engine's present statistics.
measure_play() {
  local column=$1 screen=$2 dir=$work/run size windowed interval wid cpu before lines fps drawn
  local prefix=play
  run_log=$work/$column-$screen-play-$round.log
  if [[ $screen == full ]]; then
    size=1920x1080 windowed=0 interval=40 prefix=full_play
  else
    size=800x600 windowed=1 interval=10
  fi
  fresh_game "$dir" "$windowed"
  /usr/bin/python3 "$source_dir/bench/saved_level.py" "$dir" 13 || { warn "saved_level.py failed"; return; }
  start_screen "$size" "$work/xvfb.log" || { warn "no Xvfb could be started"; return; }
  if [[ $screen == full ]] && ! start_window_manager "$work/openbox.log"; then
    warn "openbox did not start"
    stop_screen
    return
  fi
  present_env "$column"
  pushd "$dir" >/dev/null || return
  sample_start --timeout 120 --loading 30 --interval "$interval" -- env "${present[@]}" COOPWARD_PRESENT_STATS=1 ./Coopward
  popd >/dev/null || return
  if [[ -n $pid && $settled != -1 ]]; then
    [[ $screen == window ]] && note level_shown "$column" "$settled"
    # The resumed game waits paused: one press of the pause key starts play.
    wid=$(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
    [[ -n $wid ]] || wid=$(timeout 10 xdotool search --onlyvisible --name Coopward 2>/dev/null | head -n1)
    if [[ -z $wid ]]; then
      warn "$column $screen: no game window found"
    else
      if [[ $screen == full ]]; then
        timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
      else
        timeout 10 xdotool windowfocus --sync "$wid" >/dev/null 2>&1
      fi
      timeout 10 xdotool key p
      sleep "$play_warmup" &  # the hens set off
      wait $!
      before=$(wc -l <"$run_log")
      if cpu_percent "$pid" "$play_seconds"; then
        note "${prefix}_cpu" "$column" "${cpu% *}"
        note "${prefix}_server" "$column" "${cpu#* }"
        # "present: N frames, D drawn, P pixels sent in T ms", one line a second.
        lines=$(tail -n +"$((before + 1))" "$run_log" | grep '^present: ')
        if [[ -n $lines ]]; then
          read -r fps drawn < <(awk '{ f += $2; d += $4; t += $(NF - 1) } END { if (t > 0) printf "%.1f %.1f", 1000 * f / t, 1000 * d / t }' <<<"$lines")
          note "${prefix}_fps" "$column" "$fps"
          awk -v f="$fps" -v d="$drawn" 'BEGIN { exit !(d < f / 2) }' &&
            warn "$column $screen: only $drawn of $fps frames/s drawn: is the game still paused?"
        else
          warn "$column $screen: the engine printed no present statistics (COOPWARD_PRESENT_STATS)"
        fi
      else
        warn "$column $screen: the game ended in play (see $run_log)"
      fi
    fi
    # What was measured, for a look afterwards (KEEP_LOGS=1).
    command -v import >/dev/null && timeout 10 import -window root "$work/$column-$screen-play-$round.png" 2>/dev/null
  else
    warn "$column $screen: level 13 did not come up within 120 s (see $run_log)"
  fi
  end_sample
  stop_screen
  echo "  $column $screen play: level shown $settled s, CPU (program, X server) ${cpu:-?} %, ${fps:-?} frames/s" >&2
}

# The level-13 frame benchmark (bench/run_level13_bench.sh) in a window or full screen.
measure_bench() {
  local column=$1 screen=$2 prefix=bench summary value key
  [[ -n $level13_bench ]] || return
  [[ $screen == full ]] && prefix=full_bench
  run_log=$work/$column-$screen-bench-$round.log
  present_env "$column"
  env "${present[@]}" "$source_dir/bench/run_level13_bench.sh" "$build" "$level13_frames" "$screen" >"$run_log" 2>&1 &
  started+=("$!")
  wait $!
  started=()
  summary=$(grep '^summary:' "$run_log")
  if [[ -z $summary ]]; then
    warn "$column $screen: the level-13 bench gave no figures (see $run_log)"
    return
  fi
  for key in cpu_percent fps cpu_p95_ms cpu_p99_ms wall_p50_ms wall_p95_ms wall_p99_ms; do
    value=$(sed -n "s/.* $key=\\([0-9.]*\\).*/\\1/p" <<<" ${summary#summary:}")
    [[ -n $value ]] && note "${prefix}_$key" "$column" "$value"
  done
  echo "  $column $screen bench: ${summary#summary: }" >&2
}

# --- The rounds ---------------------------------------------------------------------------

echo "Build: $build; $rounds round(s); logs in $work" >&2
for round in $(seq "$rounds"); do
  # The two presentations alternate their order round by round, the peer between them.
  if ((round % 2)); then order=(auto peer renderer); else order=(renderer peer auto); fi
  echo "Round $round of $rounds" >&2
  for column in "${order[@]}"; do
    measure_menu "$column"
    [[ $column == peer ]] && continue
    measure_play "$column" window
    measure_bench "$column" window
    if [[ ${SKIP_FULL:-0} != 1 ]]; then
      measure_play "$column" full
      measure_bench "$column" full
    fi
  done
done

# --- The table ----------------------------------------------------------------------------

# The median of the values, with their range in brackets when there are several.
cell() {
  local values=${results["$1 $2"]:-} digits=$3
  [[ -n $values ]] || { echo "-"; return; }
  tr ' ' '\n' <<<"$values" | grep . | sort -g | awk -v d="$digits" '
    { v[NR] = $1 }
    END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (NR == 1) printf "%.*f", d, m; else printf "%.*f [%.*f-%.*f]", d, m, d, v[1], d, v[NR]
    }'
}
median() {
  local values=${results["$1 $2"]:-}
  [[ -n $values ]] || return 1
  tr ' ' '\n' <<<"$values" | grep . | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() {
  local a b
  a=$(median "$1" "$2") && b=$(median "$1" "$3") || { echo "-"; return; }
  awk -v a="$a" -v b="$b" 'BEGIN { if (b == 0) print "-"; else printf "%.2fx", a / b }'
}

rows=(
  "first|Start to first picture (s)|2"
  "menu|Start to main menu drawn (s)|2"
  "menu_cpu|Main menu: CPU (% of a core)|0"
  "menu_server|Main menu: X server's CPU (%)|0"
  "rss|Main menu: resident memory (MiB)|0"
  "anon|Main menu: resident, anonymous (MiB)|0"
  "file|Main menu: resident, from files (MiB)|0"
  "level_shown|Start to level 13 drawn (s)|2"
  "play_cpu|Level 13 played: CPU (% of a core)|0"
  "play_server|Level 13 played: X server's CPU (%)|0"
  "play_fps|Level 13 played: frames/s|0"
  "bench_cpu_percent|Level-13 bench: CPU (% of a core)|0"
  "bench_fps|Level-13 bench: frames/s|0"
  "bench_wall_p50_ms|Level-13 bench: frame time p50 (ms)|1"
  "bench_wall_p95_ms|Level-13 bench: frame time p95 (ms)|1"
  "bench_wall_p99_ms|Level-13 bench: frame time p99 (ms)|1"
  "bench_cpu_p95_ms|Level-13 bench: frame CPU p95 (ms)|1"
  "bench_cpu_p99_ms|Level-13 bench: frame CPU p99 (ms)|1"
  "full_play_cpu|1920x1080 full screen, level 13 played: CPU (%)|0"
  "full_play_server|1920x1080 full screen, level 13 played: X server's CPU (%)|0"
  "full_play_fps|1920x1080 full screen, level 13 played: frames/s|0"
  "full_bench_cpu_percent|1920x1080 full screen, level-13 bench: CPU (%)|0"
  "full_bench_fps|1920x1080 full screen, level-13 bench: frames/s|0"
)
table=("Measure|Coopward (auto)|Coopward (renderer)|frozen-bubble|auto / peer|renderer / peer|auto / renderer")
for row in "${rows[@]}"; do
  IFS='|' read -r key label digits <<<"$row"
  table+=("$label|$(cell "$key" auto "$digits")|$(cell "$key" renderer "$digits")|$(cell "$key" peer "$digits")|$(ratio "$key" auto peer)|$(ratio "$key" renderer peer)|$(ratio "$key" auto renderer)")
done

echo
echo "Coopward ($build) beside frozen-bubble $(dpkg-query -W -f '${Version}' frozen-bubble 2>/dev/null),"
echo "$rounds round(s), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end; Xvfb, no graphics driver."
echo "Median [range]. Game window 800x600, frozen-bubble 640x480; music off, sound effects on a dummy device."
echo
printf '%s\n' "${table[@]}" | awk -F'|' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } n = NF; rows = NR }
  END {
    for (r = 1; r <= rows; r++) {
      line = "|"
      for (i = 1; i <= n; i++) line = line sprintf(" %-*s |", width[i], cell[r, i])
      print line
      if (r == 1) {
        line = "|"
        for (i = 1; i <= n; i++) { dashes = ""; for (k = 0; k < width[i] + 2; k++) dashes = dashes "-"; line = line dashes "|" }
        print line
      }
    }
  }'
