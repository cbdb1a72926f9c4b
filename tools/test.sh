#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs every test: each case on its own and each test
# program once whole in a shuffled order (windows offscreen); then every layer and its tests
# again, built with clang, under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the run must leave as it found it, by the names they hold: the user's home, config and
# cache folders, and a temporary folder of the user's own (a shared /tmp changes under other
# programs, so it is not compared).
user_tmp=${TMPDIR:-/tmp}
user_folders=("$HOME" "${XDG_CONFIG_HOME:-$HOME/.config}" "${XDG_CACHE_HOME:-$HOME/.cache}")
[ "$user_tmp" != /tmp ] && user_folders+=("$user_tmp")
listing() {
  local folder
  for folder in "${user_folders[@]}"; do
    echo "$folder:"
    ls -A "$folder" 2>/dev/null || true
  done
}
listing_before=$(listing)

# The run keeps its temporary files in a folder of its own, which must be as empty at the end as
# at the start: every test removes what it makes. Passable by everyone, since the preferences
# tests run cases as the user nobody. XDG_RUNTIME_DIR (Qt's and the sound system's sockets and
# locks) is another folder of the run's own. Both go at the end, as does what the install check
# makes; the install manifest of the user's own install is left as it was.
run_tmp=$(mktemp -d)
chmod 711 "$run_tmp"
runtime=$(mktemp -d)
server=""
manifest=build/install_manifest.txt
stop_server() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  server=""
}
finish() {
  stop_server || true
  rm -rf "$run_tmp" "$runtime"
}
trap finish EXIT

# An interrupt (Ctrl+C) ends the run at once, with a failure, whatever step it reaches: ctest
# takes Ctrl+C for its running test alone and goes on with the others, and a step that catches
# it may even end with success. So cmake and ctest run in a process group of their own, out of
# the terminal's reach, and the run ends that group itself. The setup stays in the terminal's
# group, where sudo can ask for a password: Ctrl+C reaches its steps, and the run ends once
# they have.
step=""
in_own_group() {
  setsid "$@" &
  step=$!
  local status=0
  wait "$step" || status=$?
  step=""
  return "$status"
}
cmake() { in_own_group cmake "$@"; }
ctest() { in_own_group ctest "$@"; }
interrupted() {
  trap - INT TERM HUP
  if [ -n "$step" ]; then
    kill -TERM -- "-$step" 2>/dev/null || kill -TERM "$step" 2>/dev/null || true
    wait "$step" 2>/dev/null || true
  fi
  echo "The run was interrupted." >&2
  exit 130
}
trap interrupted INT TERM HUP

export TMPDIR="$run_tmp" XDG_RUNTIME_DIR="$runtime"
manifest_before=$(sha256sum "$manifest" 2>/dev/null || echo "none")

QUORVANE_WERROR=ON bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 300

# The installed program finds its pictures and its modules without QUORVANE_RESOURCES or
# QUORVANE_MODULES: started from bin/, it runs (still up after three seconds), logs nothing it
# could not load, and its launch checks reach a local update server through the network module.
# (Its folder lies in the run's temporary folder.)
prefix=$(mktemp -d)
cmake -D BUILD=build -D PREFIX="$prefix" -D MANIFEST_TO="$prefix/install_manifest.txt" \
      -P tests/tools/install_keeping_manifest.cmake
test -f "$prefix/share/applications/quorvane.desktop"
test -f "$prefix/share/icons/hicolor/scalable/apps/quorvane.svg"
mkdir -p "$prefix/config" "$prefix/www/download"
echo "1.0" > "$prefix/www/download/qv1mac.text"
python3 -u -m http.server --bind 127.0.0.1 --directory "$prefix/www" 0 \
    > "$prefix/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$prefix/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.05
done
test -n "$port"
status=0
env -u QUORVANE_RESOURCES -u QUORVANE_MODULES XDG_CONFIG_HOME="$prefix/config" \
    QUORVANE_UPDATE_HOST="127.0.0.1:$port" QT_LOGGING_RULES="quorvane=true" \
    timeout 3 "$prefix/bin/quorvane" > "$prefix/log" 2>&1 || status=$?
if [ "$status" -ne 124 ] || grep -q "not loaded\|lacks\|refused" "$prefix/log" ||
    ! grep -q "GET /download/qv1mac.text" "$prefix/server.log"; then
  echo "The installed program did not run with its pictures and modules (exit $status):"
  cat "$prefix/log" "$prefix/server.log"
  exit 1
fi
echo "The installed program runs with its pictures and modules."
# Uninstalling is removing what the install manifest lists: afterwards no file is left, and no
# link (the bin/ command among them).
xargs -d '\n' rm -f < "$prefix/install_manifest.txt"
left=$(find "$prefix" -path "$prefix/www" -prune -o -path "$prefix/config" -prune -o \
            ! -type d ! -name log ! -name server.log ! -name install_manifest.txt -print)
if [ -n "$left" ]; then
  echo "Removing the files of the install manifest left these behind:"
  echo "$left"
  exit 1
fi

# Every layer again under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/, built
# with clang, whose undefined-behaviour checks include the vptr check (a member reached through
# an object not made yet), which GCC's lack. Each test program runs once whole, shuffled, the
# windows offscreen; the real-X tests are the main run's. The leak check passes over only what
# Qt and the libraries below it keep for the whole process (tests/tools/lsan.supp).
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# A tree that another compiler configured is configured afresh.
if [ -f build-asan/CMakeCache.txt ] &&
    ! grep -q '^CMAKE_CXX_COMPILER:.*=.*clang++-14$' build-asan/CMakeCache.txt; then
  rm -rf build-asan/CMakeCache.txt build-asan/CMakeFiles
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVANE_BENCH=OFF -DQUORVANE_WERROR=ON \
      -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
      -DCMAKE_MODULE_LINKER_FLAGS="$sanitize"
cmake --build build-asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       LSAN_OPTIONS="suppressions=$PWD/tests/tools/lsan.supp:print_suppressions=0"
# Left out here: the cases whose checks are budgets of time or memory, or a ratio of two speeds,
# set for the program as it ships, which the sanitizers' own work and memory would decide (the
# main run has them all). The test that kills the preferences writer two hundred times is left
# out of every shuffled run by its program's own filter (tests/gui/CMakeLists.txt), which takes
# the place of this one there.
budgets="UpdateCheck.ADescriptionOfOneVeryLongLineShowsWithoutAStall"
budgets+=":LongLines.ALineOfAQuarterMebibyteShowsAtOnceAndKeepsItsText"
budgets+=":Robustness.ListCellsTakeOddTextsAtEverySize"
budgets+=":HugePastes.TwentyMebibytePastesIntoACountFieldAreQuickAndKeepMemoryBounded"
budgets+=":NumberFit.ALongTextFitsAboutAsQuicklyAsAShortOne"
GTEST_FILTER="-$budgets" \
ctest --test-dir build-asan --output-on-failure --no-tests=error --parallel "$(nproc)" \
      --timeout 300 -L shuffled

# The user's install manifest is as it was, or still absent.
if [ "$(sha256sum "$manifest" 2>/dev/null || echo "none")" != "$manifest_before" ]; then
  echo "The tests changed $manifest."
  exit 1
fi

# Nothing of the run is left in its temporary folder.
stop_server || true
rm -rf "$prefix"
left=$(find "$run_tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "The tests left these in their temporary folder (TMPDIR):"
  echo "$left"
  exit 1
fi
echo "The tests left their temporary folder as they found it."
rm -rf "$run_tmp" "$runtime"
if [ "$(listing)" != "$listing_before" ]; then
  echo "The tests changed these folders (before, after):"
  diff <(echo "$listing_before") <(listing) || true
  exit 1
fi
echo "The tests left the home, config, cache and temporary folders as they found them."
