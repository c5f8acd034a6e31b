#!/usr/bin/env bash
# Builds Vobrenix and starts it in its runnable folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/dist
exec ./vobrenix "$@"
