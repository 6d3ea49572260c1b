#!/usr/bin/env bash
# Builds HALVERO (installing what the build needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target halvero
exec ./build/halvero "$@"
