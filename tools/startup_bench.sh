#!/usr/bin/env bash
# Start-up of the program against a plain Qt Widgets program with the same menu bar, tabs and
# controls (bench/plain_window.cpp, built from a table of the main window's widgets), whole
# process, from exec to its first painted window: CPU time (user + system, every thread) and peak
# resident memory, measured two ways.
#
# From inside: bench/first_paint_probe.cpp, preloaded into every program, reads them with
# getrusage one event-loop turn after the first paint event and ends the process there, so all
# are measured to the same point. For scale it also measures a blank Qt window
# (bench/blank_window.cpp: a QApplication with one empty QWidget shown) and one line of text in a
# window of the program's size (bench/text_window.cpp), which shows how much any window with
# text pays.
#
# From outside: bench/first_damage_watch.cpp starts the program, waits for the first XDamage of
# its window (the first frame has reached the X server), stops the process there and reads its
# CPU time (/proc/PID/stat, and to the nanosecond from every thread's schedstat), its peak and
# resident memory (VmHWM, VmRSS) and the files it has mapped. Work that a program starts after
# its first paint but before that frame leaves it shows here and not in the probe.
#
# Each figure is the median of RUNS runs under Xvfb, the programs taking turns; the outside
# figures come with their range. The preferences go to a temporary folder, so the run touches
# nothing outside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-41}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

cmake --build "$build" --target quorvane blank_window text_window plain_window first_paint_probe \
    first_damage_watch >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" QUORVANE_UPDATE_HOST=127.0.0.1:9
mkdir -p "$XDG_CONFIG_HOME"
probe=$(realpath "$build/bench/libfirst_paint_probe.so")
watch=$(realpath "$build/bench/first_damage_watch")

# Runs a command that writes its figures into $scratch/report and prints them; without a report
# the script stops, saying that the program $1.
reported() {
  local missing=$1
  shift
  rm -f "$scratch/report"
  "$@" >/dev/null 2>&1 || true
  if [ ! -s "$scratch/report" ]; then
    echo "startup_bench: $missing" >&2
    exit 1
  fi
  cat "$scratch/report"
}

# One run: prints "cpu_seconds peak_kib wall_seconds" at the first painted window.
measure() {
  reported "$* showed no painted window" \
      env FIRST_PAINT_REPORT="$scratch/report" LD_PRELOAD="$probe" timeout 20 "$@"
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
# The median of column $3 of the runs kept in $scratch/$1.$2 ("runs" or "outside", a program).
column_median() { cut -d' ' -f"$3" "$scratch/$1.$2" | median; }

# The programs take turns, so that a change in the machine's load falls on all of them.
programs=("$build/bench/blank_window" "$build/bench/text_window" "$build/bench/plain_window"
          "$build/quorvane")
for p in "${programs[@]}"; do
  measure "$p" >/dev/null  # a first run fills the file caches and writes the preferences
  : > "$scratch/runs.$(basename "$p")"
done
for _ in $(seq "$runs"); do
  for p in "${programs[@]}"; do measure "$p" >> "$scratch/runs.$(basename "$p")"; done
done

# Median CPU time, peak memory and wall time of one program's runs.
medians() {
  echo "$(column_median runs "$1" 1) $(column_median runs "$1" 2) $(column_median runs "$1" 3)"
}

read -r blank_cpu blank_mem blank_wall < <(medians blank_window)
read -r text_cpu text_mem text_wall < <(medians text_window)
read -r plain_cpu plain_mem plain_wall < <(medians plain_window)
read -r prog_cpu prog_mem prog_wall < <(medians quorvane)

awk -v bc="$blank_cpu" -v bm="$blank_mem" -v bw="$blank_wall" \
    -v tc="$text_cpu" -v tm="$text_mem" -v tw="$text_wall" \
    -v qc="$plain_cpu" -v qm="$plain_mem" -v qw="$plain_wall" \
    -v pc="$prog_cpu" -v pm="$prog_mem" -v pw="$prog_wall" -v runs="$runs" 'BEGIN {
  printf "to the first painted window, median of %d runs:\n", runs
  printf "blank Qt window:                       CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", bc, bm / 1024, bw
  printf "one-line text window of the same size: CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", tc, tm / 1024, tw
  printf "plain Qt program, same controls:       CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", qc, qm / 1024, qw
  printf "quorvane:                              CPU %.3f s, peak %.1f MiB (wall %.3f s)\n", pc, pm / 1024, pw
  printf "quorvane against the plain Qt program: time ratio %.2f, memory ratio %.2f\n", pc / qc, pm / qm
  printf "quorvane against the blank window:     time ratio %.2f, memory ratio %.2f\n", pc / bc, pm / bm
}'

# From outside: the plain Qt program and quorvane take turns, each run watched to the first
# damage of its window.
outside() { reported "$* damaged no window" "$watch" "$scratch/report" "$scratch/maps" -- "$@"; }
outsiders=("$build/bench/plain_window" "$build/quorvane")
for p in "${outsiders[@]}"; do
  outside "$p" >/dev/null
  : > "$scratch/outside.$(basename "$p")"
done
# What quorvane has mapped at the first damage: the libraries that only its modules bring.
late='libQt6Network|libQt6Multimedia|libproxy|libgssapi|libkrb5|libpulse|memfd:quorvane'
: > "$scratch/late"
for _ in $(seq "$runs"); do
  for p in "${outsiders[@]}"; do
    outside "$p" >> "$scratch/outside.$(basename "$p")"
    if [ "$(basename "$p")" = quorvane ]; then
      grep -oE "$late" "$scratch/maps" | sort -u >> "$scratch/late" || true
    fi
  done
done

# "median (lowest-highest)" of column $2 of a program's outside runs, divided by $3, written
# with $4 decimals.
spread() {
  cut -d' ' -f"$2" "$scratch/outside.$1" | sort -g |
    awk -v d="$3" -v f="%.$4f" '{a[NR]=$1}
      END {printf f " (" f "-" f ")", a[int((NR + 1) / 2)] / d, a[1] / d, a[NR] / d}'
}

echo
echo "to the first damage of the window, seen from outside, median (range) of $runs runs:"
for p in plain_window quorvane; do
  label="plain Qt program, same controls:"
  [ "$p" = quorvane ] && label="quorvane:"
  printf '%-33s CPU %s s (ticks %s s), peak %s MiB, resident %s MiB, wall %s s\n' "$label" \
    "$(spread "$p" 2 1 3)" "$(spread "$p" 1 1 2)" "$(spread "$p" 3 1024 1)" \
    "$(spread "$p" 4 1024 1)" "$(spread "$p" 5 1 3)"
done
awk -v qc="$(column_median outside plain_window 2)" -v qt="$(column_median outside plain_window 1)" \
    -v qm="$(column_median outside plain_window 3)" -v pc="$(column_median outside quorvane 2)" \
    -v pt="$(column_median outside quorvane 1)" -v pm="$(column_median outside quorvane 3)" 'BEGIN {
  printf "quorvane against the plain Qt program: time ratio %.3f (ticks %.3f), memory ratio %.3f\n",
         pc / qc, (qt > 0 ? pt / qt : 0), pm / qm
}'
# The same ratios run by run: each quorvane run against the plain program's run just before it,
# so that a change of the machine's speed between runs falls on both sides of a ratio. The
# median of these scatters far less from one call of the script to the next than the ratio of
# the two medians above.
pair_ratios() {
  paste -d' ' <(cut -d' ' -f"$1" "$scratch/outside.plain_window") \
              <(cut -d' ' -f"$1" "$scratch/outside.quorvane") |
    awk '{print $2 / $1}' | sort -g |
    awk '{a[NR]=$1} END {printf "%.3f (quartiles %.3f-%.3f, range %.3f-%.3f)", a[int((NR + 1) / 2)],
                          a[int((NR + 3) / 4)], a[int((3 * NR + 3) / 4)], a[1], a[NR]}'
}
echo "quorvane against the plain run before it, median of the $runs pairs:"
echo "  time ratio $(pair_ratios 2)"
echo "  memory ratio $(pair_ratios 3)"
if [ -s "$scratch/late" ]; then
  echo "mapped by quorvane at the first damage (runs):"
  sort "$scratch/late" | uniq -c | awk '{printf "  %s %s\n", $2, $1}'
else
  echo "mapped by quorvane at the first damage: none of its modules' libraries"
fi
