#!/usr/bin/env bash
# The main job: builds the release tree and runs the update host on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/dbupdate "$@"
