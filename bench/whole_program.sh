#!/usr/bin/env bash
# Whole-program benchmark: Kronlet next to Kronometer and GNOME Clocks under a private Xvfb.
# Installs what is missing (the two other stopwatch programs only for this benchmark), builds the
# release program, then measures (see bench/whole_program.py; its options pass through, e.g.
# --seconds 10 --reps 1 for a quick look, --only kronometer,gnome-clocks).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

peers=(kronometer gnome-clocks dbus-bin)
missing=()
for p in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRONLET_TESTS=OFF >/dev/null
cmake --build build/release -j "${KRONLET_JOBS:-$(nproc)}"

exec /usr/bin/python3 bench/whole_program.py "$@"
