#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder (cpack -G DEB) and checks what it
# holds and what it depends on:
#   scripts/check-package.sh BUILD_DIR
# Leaves the package in BUILD_DIR/package.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
app_id=example.zorvex.Kronlet

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
debs=("$build"/package/kronlet_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one kronlet_*.deb in $build/package" >&2; exit 1; }
deb=${debs[0]}
echo "built $deb"

failed=0
fail() { echo "package check: $*" >&2; failed=1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expected=(
  /usr/bin/kronlet
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  /usr/share/man/man1/kronlet.1.gz
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
# The companion library of event measurement, in the private library folder (lib or its
# multiarch form, whichever the build chose).
hook=$(grep -xE '/usr/lib(/[^/]+)?/kronlet/libkronlet-clikmon\.so' <<<"$contents" || true)
[ -n "$hook" ] || fail "missing the companion library /usr/lib/.../kronlet/libkronlet-clikmon.so"
expected+=($hook)
for size in 16 32 48 64 128; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "missing $path"
done
# Nothing else but folders: no build or test files slip in.
while read -r path; do
  [[ $path == */ ]] && continue
  printf '%s\n' "${expected[@]}" | grep -qxF "$path" || fail "unexpected file $path"
done <<<"$contents"
mode=$(dpkg-deb --contents "$deb" | awk '$NF == "./usr/bin/kronlet" {print $1}')
[ "$mode" = "-rwxr-xr-x" ] || fail "/usr/bin/kronlet has mode $mode"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kronlet ] || fail "package name $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# The libraries the program links, as dpkg-shlibdeps found them (Qt with a minimum version).
depended=$(sed 's/, /\n/g' <<<"$depends")
for lib in libc6 libstdc++6 libxcb1 'libqt6core6 (>=' 'libqt6gui6 (>=' 'libqt6widgets6 (>=' 'libqt6network6 (>='; do
  grep -qF -- "$lib" <<<"$depended" || fail "Depends lacks $lib: $depends"
done
grep -q "fonts-noto-cjk" <<<"$(field Recommends)" || fail "Recommends lacks a Japanese font"
# The stripped program carries no debugging sections.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/kronlet > "$build/package/kronlet.bin"
if readelf -S "$build/package/kronlet.bin" | grep -q '\.debug_info'; then fail "the program is not stripped"; fi
rm -f "$build/package/kronlet.bin"

dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Installed-Size
[ $failed -eq 0 ] || exit 1
echo "package check passed"
