#!/usr/bin/env bash
# The CPU the real program (vorlix, SDL backend) takes while it waits, in
# percent of one core, over SECONDS each (default 20): the main screen with
# a game in front, the same behind another window (the keyboard taken away
# from it), a new Arcade game waiting paused in front, and the main screen
# with the music off (the synthesizer runs in the program). Needs a display:
#   xvfb-run -a bench/app/idle_cpu.sh build/release [SECONDS]
# python3 takes the keyboard away (libX11 through ctypes).
set -euo pipefail
build="$(cd "${1:-build/release}" && pwd)"
seconds="${2:-20}"
[ -n "${DISPLAY:-}" ] || { echo "no display: run it under xvfb-run -a" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

hz="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Percent of one core the process used over the next $seconds.
measure() {
  local before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  awk -v t="$((after - before))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

take_keyboard_away() {
  python3 - <<'PY'
import ctypes, ctypes.util
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
x.XSetInputFocus(d, x.XDefaultRootWindow(d), 2, 0)  # RevertToParent, CurrentTime
x.XSync(d, 0)
PY
}

# Starts the program in a fresh folder on the data set with the settings
# given, and waits until the intro has handed over (7 s) and the game is up.
start() {
  rm -rf "$work"/*
  for part in clp wav music help.dat; do ln -s "$build/data/$part" "$work/$part"; done
  [ -n "$1" ] && "$build/bench/app/bench_settings_file" "$work/vorlix.cfg" "$1"
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$build/app/vorlix") &
  pid=$!
  sleep 9
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

start ""
echo "main screen with a game, in front: $(measure) % of a core"
take_keyboard_away
echo "main screen with a game, behind:   $(measure) % of a core"
stop
start "GameMode=1"
echo "Arcade game paused, in front:      $(measure) % of a core"
stop
# The music's synthesizer runs in the program's process; without it:
start "Music=0"
echo "main screen with a game, no music: $(measure) % of a core"
stop
