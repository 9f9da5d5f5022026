#!/usr/bin/env bash
# Validates the desktop integration files with the tools the desktops themselves use.
#   check_desktop_files.sh desktop  FILE.desktop
#   check_desktop_files.sh appstream FILE.metainfo.xml
#   check_desktop_files.sh mime     FILE.xml SAMPLE.icf
# Exit 77 (skipped) when the tool is not installed (scripts/setup installs them).
set -euo pipefail
skip=77
kind="$1"; shift

need() {
  if ! command -v "$1" >/dev/null; then
    echo "skipped: $1 is not installed"
    exit "$skip"
  fi
}

case "$kind" in
desktop)
  need desktop-file-validate
  # Hints are advice; any error or warning fails.
  out="$(desktop-file-validate "$1" 2>&1 | grep -v ': hint: ' || true)"
  if [ -n "$out" ]; then echo "$out"; exit 1; fi
  grep -q '^Exec=torvane %f$' "$1" || { echo "$1: Exec must pass the file (%f) to torvane"; exit 1; }
  echo "$1: valid"
  ;;
appstream)
  need appstreamcli
  appstreamcli validate --no-net --pedantic "$1"
  ;;
mime)
  need update-mime-database
  file="$1"; sample="$2"
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/mime/packages"
  cp "$file" "$scratch/mime/packages/"
  # update-mime-database reports a malformed file on standard error without failing.
  errors="$(XDG_DATA_HOME="$scratch" update-mime-database "$scratch/mime" 2>&1 >/dev/null || true)"
  if [ -n "$errors" ]; then echo "$errors"; exit 1; fi
  type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$file")"
  grep -qx "[0-9]*:$type:\*\.icf" "$scratch/mime/globs2" || { echo "no *.icf glob for $type"; exit 1; }
  # The magic rule must match the first bytes of a clone file the program writes.
  value="$(sed -n 's/.*<match type="string" value="\([^"]*\)" offset="0".*/\1/p' "$file")"
  [ -n "$value" ] || { echo "no string magic at offset 0 for $type"; exit 1; }
  grep -q "\[[0-9]*:$type\]" "$scratch/mime/magic" || { echo "no magic entry for $type"; exit 1; }
  head -c "${#value}" "$sample" | grep -qxF "$value" ||
    { echo "the magic '$value' does not match the start of $sample"; exit 1; }
  echo "$file: $type for *.icf and for files that begin with '$value'"
  ;;
*)
  echo "unknown check $kind"; exit 2
  ;;
esac
