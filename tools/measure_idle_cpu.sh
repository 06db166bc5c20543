#!/usr/bin/env bash
# Measures the CPU the window host spends while a program polls the mouse and
# nothing happens: a window on an Xvfb server of its own, the window_probe
# test program in its idle mode, utime + stime from /proc/PID/stat over a span
# of SECONDS once the first frame is shown.
#
# usage: tools/measure_idle_cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR defaults to build/release; it must hold tests/window/window_probe
#   (cmake --build BUILD_DIR --target window_probe).
set -euo pipefail

build=${1:-build/release}
seconds=${2:-5}
probe=$build/tests/window/window_probe
if [ ! -x "$probe" ]; then
  echo "measure_idle_cpu: $probe is not built (cmake --build $build --target window_probe)" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "measure_idle_cpu: Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
read -r -t 15 number <"$work/display"
export DISPLAY=":$number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xset r off

SDL_VIDEODRIVER=x11 QUIL_ANNOUNCE=1 "$probe" idle $((seconds + 30)) 2>"$work/probe.err" &
probe_pid=$!
for _ in $(seq 200); do grep -q '^window: ready' "$work/probe.err" && break; sleep 0.1; done
grep -q '^window: ready' "$work/probe.err" || { echo "measure_idle_cpu: the window never showed" >&2; exit 1; }
sleep 1  # let start-up settle

cpu_ticks() { sed 's/.*) //' "/proc/$probe_pid/stat" | awk '{ print $12 + $13 }'; }
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)

awk -v ticks=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" -v ns=$((end_ns - start_ns)) \
  'BEGIN { printf "idle window host: %.1f %% of one core over %.1f s\n", 100 * ticks / hz / (ns / 1e9), ns / 1e9 }'
