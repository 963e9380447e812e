#!/usr/bin/env bash
# Installs what is missing (with the test tools), builds, and runs every test.
# Render and end-to-end tests run under a virtual X server with Mesa.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
args=("$@")
# ./test.sh -L fuzz runs every fuzzer for a while in its own clang build (build-fuzz/),
# at most three at once.
# ./test.sh -L smoke only builds the fuzzers with clang and runs their smoke tests.
for ((i = 0; i < ${#args[@]}; i++)); do
  if [[ ${args[i]} == -Lfuzz || (${args[i]} == -L && ${args[i + 1]:-} == fuzz) ]]; then
    kt_install_packages "${KT_PACKAGES[@]}" "${KT_FUZZ_PACKAGES[@]}"
    kt_build_fuzz
    cd build-fuzz
    exec ctest --output-on-failure -j 3 "${args[@]}"
  fi
  if [[ ${args[i]} == -Lsmoke || (${args[i]} == -L && ${args[i + 1]:-} == smoke) ]]; then
    kt_install_packages "${KT_PACKAGES[@]}" "${KT_FUZZ_PACKAGES[@]}"
    kt_build_fuzz
    cd build-fuzz
    exec ctest --output-on-failure -j "$(nproc)" "${args[@]}"
  fi
done
# The default run (CI) also builds the fuzzers with clang and runs their
# smoke tests: their seeds replayed and a few seconds of fuzzing each, so a
# build that only clang rejects fails the run.
smoke=0
[ ${#args[@]} -eq 0 ] && smoke=1
if [ $smoke -eq 1 ]; then
  kt_install_packages "${KT_PACKAGES[@]}" "${KT_TEST_PACKAGES[@]}" "${KT_FUZZ_PACKAGES[@]}"
else
  kt_install_packages "${KT_PACKAGES[@]}" "${KT_TEST_PACKAGES[@]}"
fi
kt_build
[ $smoke -eq 1 ] && kt_build_fuzz
cd build
# Long enumerations carry the label "slow" and run only on request: ./test.sh -L slow
[ ${#args[@]} -eq 0 ] && args=(-LE slow)
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 900 "${args[@]}"
if [ $smoke -eq 1 ]; then
  cd ../build-fuzz
  ctest --output-on-failure -j "$(nproc)" -L smoke
fi
