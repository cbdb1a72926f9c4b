#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
          qt6-base-dev qt6-multimedia-dev libgl-dev
          libxcb1-dev libx11-dev libxdamage-dev
          xvfb xauth fonts-dejavu-core xdotool xclip x11-xserver-utils util-linux)
# A window manager and xprop, for the test of windows on a desktop (x11_windows).
packages+=(openbox x11-utils)
# For the tests: the locale sources of the comma-decimal locale test, and the Python,
# matplotlib and scipy that the pictures' regeneration check and table cross-checks run.
packages+=(locales python3 python3-matplotlib python3-scipy)
# mpmath, for tools/truevalue_references.py: the references of the true-value tests.
packages+=(python3-mpmath)
# clang and its sanitizer runtimes, for the test command's sanitizer build: clang's
# undefined-behaviour checks include the one of an object's dynamic type (vptr).
packages+=(clang-14 libclang-rt-14-dev)
# clang-format, for the check that every source is laid out as .clang-format says.
packages+=(clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# QUORVANE_WERROR=ON in the environment turns warnings into errors (the test command does).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${QUORVANE_WERROR:+-DQUORVANE_WERROR=$QUORVANE_WERROR}
cmake --build build --parallel "$(nproc)"
