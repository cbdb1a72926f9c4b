#!/usr/bin/env bash
# Runs every benchmark program of build/bench/ in turn; they are built with the program when
# Google Benchmark is installed. The ones that drive the real main window need a display: without
# one, the script runs them under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
for b in build/bench/bench_*; do
  [ -f "$b" ] || continue
  echo "== $b"
  "$b"
done
