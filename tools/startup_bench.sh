#!/usr/bin/env bash
# Start-up of the program against a blank Qt window (bench/blank_window.cpp: a QApplication with
# one empty QWidget shown), whole process, from exec to its first painted window: CPU time (user +
# system, every thread) and peak resident memory. bench/first_paint_probe.cpp, preloaded into
# both programs, reads them with getrusage the moment the first paint has been flushed to the X
# server and ends the process there, so both are measured to the same point. Each figure is the
# median of RUNS runs under Xvfb; the script prints both figures and the two ratios. A third
# program, bench/text_window.cpp (one line of text in a window of the program's size), shows
# how much of the difference any window with text pays.
# The preferences go to a temporary folder, so the run touches nothing outside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-21}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

cmake --build "$build" --target quorvane blank_window text_window first_paint_probe >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" QUORVANE_UPDATE_HOST=127.0.0.1:9
mkdir -p "$XDG_CONFIG_HOME"
probe=$(realpath "$build/bench/libfirst_paint_probe.so")

# One run: prints "cpu_seconds peak_kib wall_seconds" at the first painted window.
measure() {
  rm -f "$scratch/report"
  FIRST_PAINT_REPORT="$scratch/report" LD_PRELOAD="$probe" timeout 20 "$@" >/dev/null 2>&1 || true
  if [ ! -s "$scratch/report" ]; then
    echo "startup_bench: $* showed no painted window" >&2
    exit 1
  fi
  cat "$scratch/report"
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# The three programs take turns, so that a change in the machine's load falls on all of them.
programs=("$build/bench/blank_window" "$build/bench/text_window" "$build/quorvane")
for p in "${programs[@]}"; do
  measure "$p" >/dev/null  # a first run fills the file caches and writes the preferences
  : > "$scratch/runs.$(basename "$p")"
done
for _ in $(seq "$runs"); do
  for p in "${programs[@]}"; do measure "$p" >> "$scratch/runs.$(basename "$p")"; done
done

# Median CPU time, peak memory and wall time of one program's runs.
medians() {
  local out="$scratch/runs.$1"
  echo "$(cut -d' ' -f1 "$out" | median) $(cut -d' ' -f2 "$out" | median) $(cut -d' ' -f3 "$out" | median)"
}

read -r blank_cpu blank_mem blank_wall < <(medians blank_window)
read -r text_cpu text_mem text_wall < <(medians text_window)
read -r prog_cpu prog_mem prog_wall < <(medians quorvane)

awk -v bc="$blank_cpu" -v bm="$blank_mem" -v bw="$blank_wall" \
    -v tc="$text_cpu" -v tm="$text_mem" -v tw="$text_wall" \
    -v pc="$prog_cpu" -v pm="$prog_mem" -v pw="$prog_wall" -v runs="$runs" 'BEGIN {
  printf "to the first painted window, median of %d runs:\n", runs
  printf "blank Qt window: CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", bc, bm / 1024, bw
  printf "one-line text window of the same size: CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", tc, tm / 1024, tw
  printf "quorvane:        CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", pc, pm / 1024, pw
  printf "time ratio %.2f, memory ratio %.2f (against the blank window)\n", pc / bc, pm / bm
  printf "the text window against the blank one: time %.2f, memory %.2f\n", tc / bc, tm / bm
}'
