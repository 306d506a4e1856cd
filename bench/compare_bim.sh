#!/usr/bin/env bash
# The IFC and OBJ saves against the .glb's, measured side by side in this
# one run by bench/convert_save (one process per save, the best of three
# saves): a town of N buildings (tests/support/drawing.awk, kind
# buildings), wireframe and with surfaces (the layered outputs' default).
# Prints each save's time, its ratio to the .glb's (the goal: at most 2)
# and its size against the .glb's (the .obj with its .mtl).
#   bench/compare_bim.sh [BUILD_DIR] [N]
# BUILD_DIR (default build) is configured with -DVILK_BENCH=ON; N defaults
# to 10000.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
n=${2:-10000}
exe=$build/bench/convert_save
[[ -x $exe ]] || { echo "no $exe (configure with -DVILK_BENCH=ON, build convert_save)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v kind=buildings -v n="$n" -f tests/support/drawing.awk >"$work/town.txt"
sync

calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }
for mode in wire surf; do
  surf=()
  [[ $mode == surf ]] && surf=(--surfaces)
  # Interleaved, so that a neighbour's load falls on all three alike.
  declare -A save=() bytes=()
  for round in 1 2 3; do
    for o in glb ifc obj; do
      read -r _ _ _ _ _ s _ b < <("$exe" "$work/town.txt" "$o" "$work/out.$o" "${surf[@]}")
      [[ $o == obj ]] && b=$((b + $(stat -c %s "$work/out.mtl")))
      if [[ -z ${save[$o]:-} ]] || awk "BEGIN { exit !($s < ${save[$o]}) }"; then save[$o]=$s; fi
      bytes[$o]=$b
    done
  done
  echo "town$n $mode:"
  for o in glb ifc obj; do
    printf '  %-4s save %6.3f s = %4.2fx the .glb, %7.1f MB = %4.2fx the .glb\n' "$o" "${save[$o]}" \
      "$(calc "${save[$o]} / ${save[glb]}")" "$(calc "${bytes[$o]} / 1048576")" \
      "$(calc "${bytes[$o]} / ${bytes[glb]}")"
  done
  unset save bytes
done
