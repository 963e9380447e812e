#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
kt_install_packages "${KT_PACKAGES[@]}"
kt_build
exec ./build/kartentisch "$@"
