#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game (Release) and starts it.
# Any arguments are passed to the game, e.g. ./run.sh --headless --script demo.txt --trace out.jsonl
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target towndrive
exec build/release/towndrive "$@"
