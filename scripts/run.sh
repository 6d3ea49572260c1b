#!/usr/bin/env bash
# Builds HALVERO (installing what the build needs) and starts it in the
# directory this script was called from, where the user's cases belong.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
bash "$source_dir/scripts/install-deps.sh"
cmake -S "$source_dir" -B "$source_dir/build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$source_dir/build" -j"$(nproc)" --target halvero
exec "$source_dir/build/halvero" "$@"
