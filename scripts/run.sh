#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
mkdir -p build
./scripts/build.sh build
cd build/game
exec ./game
