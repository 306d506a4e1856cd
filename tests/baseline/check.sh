#!/usr/bin/env bash
# Fails when any output of the converter differs from tests/baseline/expected.txt
# and names the files that changed.
set -euo pipefail
here=$(dirname "$0")
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$here/outputs.sh" "$1" >"$actual"
if ! diff -u "$here/expected.txt" "$actual"; then
  echo "outputs differ from tests/baseline/expected.txt (lines above); if on purpose:" >&2
  echo "  tests/baseline/outputs.sh build/vilk25d-convert > tests/baseline/expected.txt" >&2
  exit 1
fi
echo "$(wc -l <"$actual") outputs as expected"
