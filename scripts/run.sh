#!/usr/bin/env bash
# Installs what is missing, builds Kronlet and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRONLET_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/src/widgets/kronlet ]; then
  exec build/release/src/widgets/kronlet "$@"
fi
echo "Built the core libraries in build/release; the program itself is not part of this version yet."
