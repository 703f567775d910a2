#!/usr/bin/env bash
# Regenerates the pictures the end-to-end play of the demo is compared with
# (tests/e2e/reference/) and the README's two screenshots (docs/) from the demo as it builds now.
# Run it when the demo changes on purpose, look at the pictures, and commit them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
mkdir -p build
./scripts/build.sh build
rm -f tests/e2e/reference/*.png
E2E_WRITE_REFERENCES=1 build/tests/e2e/tests_e2e --gtest_filter='DemoPlayTest.*'
mkdir -p docs
cp tests/e2e/reference/title.png docs/title-screen.png
cp tests/e2e/reference/message_window.png docs/message-window.png
