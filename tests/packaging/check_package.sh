#!/usr/bin/env bash
# Checks the Debian package that scripts/package left in dist/, without installing it and
# without root: unpacks it into a scratch folder and runs the unpacked programs there, so
# they must find their data through ../share/torvane.
#   check_package.sh DIST_FOLDER VERSION
# Exit 77 (skipped) when dist/ holds no package of this version. Builds nothing.
set -euo pipefail
skip=77
dist="$1"
version="$2"

shopt -s nullglob
packages=("$dist"/torvane_"$version"_*.deb)
if [ ${#packages[@]} -eq 0 ]; then
  echo "skipped: no torvane_${version}_*.deb in $dist (scripts/package builds it)"
  exit "$skip"
fi
deb="${packages[0]}"
for tool in dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit "$skip"; }
done

scratch="$(mktemp -d)"
sim=""
cleanup() {
  [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "package: $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for library in libqt6core6 libqt6widgets6 libqt6serialport6 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library (dependencies from the binaries)"
done

# Every file the desktop and the programs need is in the package.
listing="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')"
expected=(
  /usr/bin/torvane /usr/bin/torvane-cli /usr/bin/torvane-radiosim
  /usr/share/torvane/RB8826T.OVL /usr/share/torvane/RB8826E.OVL /usr/share/torvane/RB8826H.OVL
  /usr/share/torvane/RB8826T_Initial.icf /usr/share/torvane/RadioGlyphs.txt
  /usr/share/applications/org.torvane.Torvane.desktop
  /usr/share/mime/packages/org.torvane.Torvane.xml
  /usr/share/metainfo/org.torvane.Torvane.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.torvane.Torvane.svg
  /usr/share/man/man1/torvane.1.gz /usr/share/man/man1/torvane-cli.1.gz /usr/share/man/man1/torvane-radiosim.1.gz
  /usr/share/doc/torvane/changelog.gz
  /usr/lib/udev/rules.d/70-torvane-cables.rules
)
for size in 16 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/org.torvane.Torvane.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done
# Nothing of the build folder slips in.
if grep -E '/(CMakeFiles|Testing|tests)/|\.o$|/test_' <<<"$listing"; then
  fail "the package holds build files"
fi

# Unpacked (not installed), the programs find their data beside them.
dpkg-deb -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"
unset TORVANE_DATA_DIR
export TORVANE_CONFIG_DIR="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$TORVANE_CONFIG_DIR" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"

"$bin/torvane-cli" new "$scratch/new.icf" || fail "torvane-cli new failed"
[ "$("$bin/torvane-cli" check "$scratch/new.icf")" = "OK" ] || fail "torvane-cli check refused the new file"
echo "torvane-cli: new and check pass on the unpacked package"

# The simulator loads the installed initial clone file and serves it.
mkfifo "$scratch/radiosim.out"
"$bin/torvane-radiosim" --tcp 127.0.0.1:0 >"$scratch/radiosim.out" 2>"$scratch/radiosim.err" &
sim=$!
exec {simout}<"$scratch/radiosim.out"
read -r -t 30 -u "$simout" ready || fail "torvane-radiosim did not start: $(cat "$scratch/radiosim.err")"
[[ "$ready" == listening\ 127.0.0.1:* ]] || fail "torvane-radiosim said '$ready'"
port="${ready##*:}"
"$bin/torvane-cli" radio read --tcp "127.0.0.1:$port" -o "$scratch/read.icf" 2>"$scratch/read.err" ||
  fail "torvane-cli radio read from the unpacked simulator failed: $(cat "$scratch/read.err")"
kill "$sim"
wait "$sim" 2>/dev/null || true
sim=""
echo "torvane-radiosim: served the installed initial memory ($ready)"

# The program shows a sheet offscreen for a second and ends cleanly on SIGTERM; any message
# box it would have shown is in the log instead, and there must be none.
export QT_QPA_PLATFORM=offscreen
export TORVANE_MESSAGE_LOG="$scratch/messages.log"
status=0
timeout --preserve-status -s TERM 1 "$bin/torvane" --sheet "[St_Common]GI_Sheet_Common" \
  >"$scratch/torvane.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "torvane ended with $status: $(cat "$scratch/torvane.out")"
if [ -s "$TORVANE_MESSAGE_LOG" ]; then
  fail "torvane showed messages: $(cat "$TORVANE_MESSAGE_LOG")"
fi
echo "torvane: showed [St_Common]GI_Sheet_Common offscreen and ended on SIGTERM"
