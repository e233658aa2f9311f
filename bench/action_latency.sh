#!/usr/bin/env bash
# Latency of `kronlet --action lap`: builds the release program, then measures under a private
# Xvfb (see bench/action_latency.py; --calls N changes the number of calls, 200 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRONLET_TESTS=OFF >/dev/null
cmake --build build/release -j "${KRONLET_JOBS:-$(nproc)}" --target kronlet
exec /usr/bin/python3 bench/action_latency.py "$@"
