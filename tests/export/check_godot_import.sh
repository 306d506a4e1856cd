#!/usr/bin/env bash
# Godot 3 (Debian's godot3) imports the compact document of the example
# house under Xvfb and keeps every face of it: its COLLADA importer takes
# only the first geometry instance of each node. (It imports no <lines> at
# all, of any document, so the lines are not counted here.)
#   check_godot_import.sh VILK25D_CONVERT SOURCE_DIR
set -euo pipefail
exe=$1
src=$2
for tool in godot3 xvfb-run; do
  command -v "$tool" >/dev/null || { echo "FAIL: not installed: $tool (./build.sh test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'config_version=4\n\n[application]\nconfig/name="import check"\n' >"$work/project.godot"
cp "$src/tests/export/godot/count_meshes.gd" "$work/"
summary=$("$exe" --quiet --unit mm --compact "$src/examples/house/JWC_TEMP.TXT" "$work/model.dae")
[[ $summary =~ ^lines\ ([0-9]+),\ triangles\ ([0-9]+),\ quadrilaterals\ ([0-9]+), ]] ||
  { echo "FAIL: unexpected summary: $summary"; exit 1; }
want=$((BASH_REMATCH[2] + 2 * BASH_REMATCH[3]))
export HOME=$work  # Godot keeps its editor settings under HOME
# The editor imports the project's files and quits; then a script counts.
timeout 180 xvfb-run -a godot3 --path "$work" --editor --quit >"$work/import.log" 2>&1 || true
result=$(timeout 120 xvfb-run -a godot3 --path "$work" -s count_meshes.gd 2>&1 | grep '^RESULT' || true)
[[ $result =~ triangles\ ([0-9]+) ]] || { echo "FAIL: Godot did not load the document: $result"; tail -n 20 "$work/import.log"; exit 1; }
got=${BASH_REMATCH[1]}
if [[ $got != "$want" ]]; then
  echo "FAIL: Godot's scene holds $got triangles, the house $want ($result)"
  exit 1
fi
echo "Godot imports the house's compact document with all $got triangles ($result)"
