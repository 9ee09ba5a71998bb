#!/usr/bin/env bash
# Recordings play alike in the Linux and the Windows builds. Each recording below is played by
# the Linux coopward-verify and by the Windows coopward-verify.exe under Wine, both with --frames,
# and their outputs must be the same to the byte (Wine's line ends aside): every frame's digests
# of the game's state and of the places of what moves, then the build, level, score, lives,
# frames and final digest (the build line is the recording's own, so it is the same too), and
# the same exit status. The recordings:
#
#   - the golden recordings (tests/replay/golden), made on Linux;
#   - a game made now by the Linux coopward-make-demo with --moving-pointer, SECONDS of play;
#   - the same made under Wine by coopward-make-demo.exe: also the same game as the Linux
#     maker's (the same output but for the build line);
#   - the main menu's demo of the Windows build, made under Wine by scripts/build-windows.sh.
#
# The tools of both builds are needed: scripts/build-windows.sh makes WINDOWS_BUILD_DIR/tools,
# the Linux build (./test.sh's build/) has them in src/frame/. Without either, or without Wine,
# it says so and skips. Wine runs without a display, in a prefix of its own made when missing.
#
#     tests/windows/wine_replay_test.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR [OUT_DIR]]]
#         (default: build-windows, build, WINDOWS_BUILD_DIR/wine-replay; SECONDS: 180, or
#         COOPWARD_REPLAY_SECONDS)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
windows=$(realpath -m "${1:-$root/build-windows}")
linux=$(realpath -m "${2:-$root/build}")
out=$(realpath -m "${3:-$windows/wine-replay}")
seconds=${COOPWARD_REPLAY_SECONDS:-180}
wine_verify=$windows/tools/coopward-verify.exe
wine_maker=$windows/tools/coopward-make-demo.exe
linux_verify=$linux/src/frame/coopward-verify
linux_maker=$linux/src/frame/coopward-make-demo
if [[ ! -f $wine_verify || ! -f $wine_maker ]]; then
  echo "wine replay test skipped: no Windows tools in $windows/tools (scripts/build-windows.sh makes them)"
  exit 0
fi
if [[ ! -x $linux_verify || ! -x $linux_maker ]]; then
  echo "wine replay test skipped: no coopward-verify and coopward-make-demo in $linux/src/frame"
  exit 0
fi
wine=$(command -v wine64 || command -v wine || true)
if [[ -z $wine ]]; then
  echo "wine replay test skipped: Wine is not installed (scripts/build-windows.sh installs it)"
  exit 0
fi

# No window: no display, and none of a new prefix's menu entries, file types, Mono or Gecko.
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
mkdir -p "$out"
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  "$wine" wineboot --init >"$out/wineboot.log" 2>&1 || true
fi
# The prefix's session (wineboot's, or an earlier run's) has ended before the first program.
wineserver -w

runs=$out/runs
rm -rf "$runs"
mkdir -p "$runs"
cd "$runs"
passed=0
failed=0
pass() { echo "   ok: $1"; passed=$((passed + 1)); }
fail() { echo "   FAILED: $1"; failed=$((failed + 1)); }

# Both verifiers play NAME.cwrp: NAME.linux and NAME.wine hold each one's output and then its
# exit status; pass when they are the same, else the first lines where they part are shown.
play_both() {
  local name=$1 status
  status=0
  "$linux_verify" --frames "$name.cwrp" >"$name.linux" 2>"$name.linux.err" || status=$?
  echo "exit $status" >>"$name.linux"
  status=0
  "$wine" "$wine_verify" --frames "$name.cwrp" >"$name.wine.crlf" 2>"$name.wine.err" || status=$?
  tr -d '\r' <"$name.wine.crlf" >"$name.wine"
  rm "$name.wine.crlf"
  echo "exit $status" >>"$name.wine"
  local frames
  frames=$(sed -n 's/^frames //p' "$name.linux")
  if cmp -s "$name.linux" "$name.wine"; then
    pass "$name: the same in both builds ($frames frames, $(tail -n 1 "$name.linux"))"
  else
    fail "$name: the builds part (Linux <, Windows >; stderr in $runs):"
    # The first lines where they part, side by side.
    diff "$name.linux" "$name.wine" >"$name.diff" || true
    head -n 8 "$name.diff" | sed 's/^/      /'
  fi
}

echo "== recordings made on Linux"
for golden in "$root"/tests/replay/golden/*.cwrp; do
  cp "$golden" .
  play_both "$(basename "$golden" .cwrp)"
done
"$linux_maker" linux_made.cwrp "$seconds" --moving-pointer >linux_made.log 2>&1 ||
  fail "the Linux maker: $(cat linux_made.log)"
[[ -f linux_made.cwrp ]] && play_both linux_made

echo "== recordings made under Wine"
"$wine" "$wine_maker" wine_made.cwrp "$seconds" --moving-pointer >wine_made.log 2>&1 ||
  fail "the Windows maker: $(tr -d '\r' <wine_made.log)"
if [[ -f wine_made.cwrp ]]; then
  play_both wine_made
  # The same scripted player on the same game: the same play, recorded by another build.
  if [[ -f linux_made.linux ]] && diff -q <(grep -v '^build ' linux_made.linux) <(grep -v '^build ' wine_made.linux) >/dev/null; then
    pass "the Linux and the Windows makers made the same game"
  else
    fail "the Linux and the Windows makers made different games (linux_made.linux, wine_made.linux)"
  fi
fi
if [[ -f $windows/Coopward/data/demo.cwrp ]]; then
  cp "$windows/Coopward/data/demo.cwrp" windows_demo.cwrp
  play_both windows_demo
else
  fail "the Windows build has no demo (data/demo.cwrp)"
fi

wineserver -w
echo "wine replay test: $passed passed, $failed failed (outputs in $runs)"
[[ $failed -eq 0 ]]
