#!/usr/bin/env bash
# Start-up of the program against a blank Qt window (bench/blank_window.cpp), whole process:
# CPU time (user + system) from exec until its window is shown on the X server, and peak
# resident memory, each the median of RUNS runs, taken by /usr/bin/time -v under Xvfb.
# Prints both figures and the two ratios. The update check goes to a closed port on 127.0.0.1
# and the preferences to a temporary folder, so the run touches nothing outside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-7}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

cmake --build "$build" --target quorvane blank_window >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" QUORVANE_UPDATE_HOST=127.0.0.1:9
mkdir -p "$XDG_CONFIG_HOME"

# One run: starts the program under time -v, waits for its window to be shown, lets it paint,
# ends it, and prints "cpu_seconds peak_kib".
measure() {
  local report="$scratch/report"
  /usr/bin/time -v -o "$report" "$@" &
  local timer=$! child=""
  for _ in $(seq 200); do
    child=$(pgrep -P "$timer" || true)
    [ -n "$child" ] && break
    sleep 0.01
  done
  timeout 20 xdotool search --sync --onlyvisible --pid "$child" >/dev/null
  sleep 0.5
  kill -TERM "$child"
  wait "$timer" || true
  awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} /Maximum resident/ {m=$2}
              END {printf "%.3f %d\n", u + s, m}' "$report"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

run_many() {
  local out="$scratch/runs.$1"; shift
  : > "$out"
  for _ in $(seq "$runs"); do measure "$@" >> "$out"; done
  echo "$(cut -d' ' -f1 "$out" | median) $(cut -d' ' -f2 "$out" | median)"
}

read -r blank_cpu blank_mem < <(run_many blank "$build/bench/blank_window")
read -r prog_cpu prog_mem < <(run_many program "$build/quorvane")

awk -v bc="$blank_cpu" -v bm="$blank_mem" -v pc="$prog_cpu" -v pm="$prog_mem" 'BEGIN {
  printf "blank Qt window: CPU %.3f s, peak %.1f MiB\n", bc, bm / 1024
  printf "quorvane:        CPU %.3f s, peak %.1f MiB\n", pc, pm / 1024
  printf "time ratio %.2f, memory ratio %.2f\n", pc / bc, pm / bm
}'
