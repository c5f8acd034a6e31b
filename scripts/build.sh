#!/usr/bin/env bash
# Configures and builds into build/ (the runnable folder is build/dist).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "$(nproc)"
