#!/usr/bin/env bash
# Every output of the converter for a fixed set of drawings, as one line per
# file: its SHA-256 (the COLLADA documents' <created>/<modified> lines left
# out) and its name. The list kept beside this script is what the converter
# wrote when it was last changed on purpose:
#   tests/baseline/outputs.sh build/vilk25d-convert > tests/baseline/expected.txt
# A change that alters an output on purpose updates that list in the same
# commit, and its message says which outputs changed and why.
set -euo pipefail
convert=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=(
  "house=$root/examples/house/JWC_TEMP.TXT"
  "cp932=$root/tests/fixtures/exchange/small_cp932.txt"
  "layers=$root/tests/fixtures/export/layers.txt"
  "mixed=$root/tests/fixtures/export/mixed.txt"
  "own_red=$root/tests/fixtures/export/own_colour_red.txt"
  "report=$root/tests/fixtures/export/report.txt"
  "hostile=$root/tests/regressions/exchange/hostile_layer_names.txt"
  "all_kinds=$root/tests/exchange_writer/fixtures/all_kinds.txt"
  "utf16=$root/tests/exchange_writer/fixtures/odd_kinds_utf16.txt"
)
awk -v n=60 -v layers=1 -f "$root/tests/support/drawing.awk" >"$work/town.txt"
awk -v kind=house -v n=400 -f "$root/tests/support/drawing.awk" >"$work/cyl.txt"
inputs+=("town=$work/town.txt" "cylinders=$work/cyl.txt")

# run NAME ARGS...: the converter's stdout, stderr and exit status kept as
# files of their own, the output file (if any) beside them.
run() {
  local name=$1; shift
  local rc=0
  (cd "$work" && "$convert" "$@" >"out/$name.stdout" 2>"out/$name.stderr") || rc=$?
  echo "$rc" >"$work/out/$name.rc"
}

mkdir -p "$work/out"
for entry in "${inputs[@]}"; do
  n=${entry%%=*}; in=${entry#*=}
  for unit in m mm; do
    for d in 8 0 3 12; do
      run "$n.$unit.d$d.dae" --quiet --unit "$unit" --decimals "$d" "$in" "out/$n.$unit.d$d.dae"
    done
    run "$n.$unit.compact.dae" --quiet --compact --unit "$unit" "$in" "out/$n.$unit.compact.dae"
    run "$n.$unit.glb" --quiet --unit "$unit" "$in" "out/$n.$unit.glb"
    run "$n.$unit.html" --quiet --unit "$unit" "$in" "out/$n.$unit.html"
    run "$n.$unit.surf.dae" --quiet --surfaces --unit "$unit" "$in" "out/$n.$unit.surf.dae"
    run "$n.$unit.nosurf.compact.dae" --quiet --no-surfaces --compact --unit "$unit" "$in" "out/$n.$unit.nosurf.compact.dae"
    run "$n.$unit.ifc" --quiet --unit "$unit" "$in" "out/$n.$unit.ifc"
    run "$n.$unit.obj" --quiet --unit "$unit" "$in" "out/$n.$unit.obj"
    run "$n.$unit.report" --quiet --report --unit "$unit" "$in"
  done
  # Drawings: every view once, every format more than once.
  for vf in south.svg iso.pdf east.dxf north.txt plan.svg west.txt south.dxf iso.txt; do
    run "$n.mm.$vf" --quiet --unit mm --view "${vf%.*}" "$in" "out/$n.mm.$vf"
  done
  run "$n.info" --info "$in"
  run "$n.summary" --summary "$in"
done
run "err.noargs"
run "err.badext" "$root/examples/house/JWC_TEMP.TXT" out/x.stl
run "err.missing" out/none.txt out/x.dae
run "err.decimals" --decimals 13 "$root/examples/house/JWC_TEMP.TXT" out/y.dae

cd "$work/out"
for f in $(ls | LC_ALL=C sort); do
  case "$f" in
    *.dae) sum=$(grep -av -e '<created>' -e '<modified>' "$f" | sha256sum) ;;
    *.ifc) sum=$(grep -av '^FILE_NAME(' "$f" | sha256sum) ;;
    *.stdout|*.stderr) sum=$(sed "s#$work#WORK#g" "$f" | sha256sum) ;;
    *) sum=$(sha256sum <"$f") ;;
  esac
  echo "${sum%% *}  $f"
done
