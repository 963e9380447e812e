#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and
# configures and builds build/. Sourced by run.sh and test.sh.
set -euo pipefail

KT_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libgl1-mesa-dev libglu1-mesa-dev
  libjpeg62-turbo-dev libpng-dev libcurl4-openssl-dev libasio-dev
  libfreetype-dev libcairo2-dev librsvg2-dev gnome-cards-data fonts-dejavu-core libdw-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox vorbis-tools
)
KT_TEST_PACKAGES=(xvfb xauth libgl1-mesa-dri mesa-utils xdotool)
# Only for ./test.sh -L fuzz: clang with libFuzzer and the symbolizer.
KT_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

kt_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

kt_build() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local build="$top/build"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)" -- --quiet
}

# The fuzzers: build-fuzz/ with clang, every target a libFuzzer program that
# its "fuzz" test runs for KT_FUZZ_SECONDS (default 60) seconds.
kt_build_fuzz() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local build="$top/build-fuzz"
  CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKT_FUZZ=ON -DKT_FUZZ_SECONDS="${KT_FUZZ_SECONDS:-60}" >/dev/null
  cmake --build "$build" --target kt_fuzzers -j "$(nproc)" -- --quiet
}
