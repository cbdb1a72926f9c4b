#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs every test: each case on its own and each test
# program once whole in a shuffled order (windows offscreen); then the pure libraries and their
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
QUORVANE_WERROR=ON bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 300

# The installed program finds its pictures without QUORVANE_RESOURCES: started from bin/, it
# runs (still up after three seconds) and logs no picture it could not load.
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix" > /dev/null
test -f "$prefix/share/applications/quorvane.desktop"
test -f "$prefix/share/icons/hicolor/scalable/apps/quorvane.svg"
mkdir "$prefix/config"
status=0
env -u QUORVANE_RESOURCES XDG_CONFIG_HOME="$prefix/config" QT_LOGGING_RULES="quorvane=true" \
    timeout 3 "$prefix/bin/quorvane" > "$prefix/log" 2>&1 || status=$?
if [ "$status" -ne 124 ] || grep -q "not loaded" "$prefix/log"; then
  echo "The installed program did not run with its pictures (exit $status):"
  cat "$prefix/log"
  exit 1
fi
echo "The installed program runs with its pictures."

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_GUI=OFF \
      -DQUORVANE_BENCH=OFF -DQUORVANE_WERROR=ON \
      -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure --no-tests=error --parallel "$(nproc)" \
      --timeout 300 -L shuffled
