#!/usr/bin/env bash
# Conversion and saves on towns of buildings (tests/support/drawing.awk,
# kind buildings: walls, coded slabs, columns, beams, domes, spiral stairs)
# of SMALL, MIDDLE and LARGE buildings, all measured in this one run by
# bench/convert_save (one process each, run three times: the least of each
# figure counts). Prints per town the read+convert time and memory and, per
# output, its save time as a multiple of read+convert, its peak memory
# above the model and its size; then, with surfaces added, time and memory
# as multiples of the wireframe's; then LARGE against SMALL.
#   bench/compare_town.sh [BUILD_DIR] [SMALL] [MIDDLE] [LARGE]
# BUILD_DIR (default build) is configured with -DVILK_BENCH=ON; the towns
# default to 3000, 10000 and 30000 buildings.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
towns=("${2:-3000}" "${3:-10000}" "${4:-30000}")
exe=$build/bench/convert_save
[[ -x $exe ]] || { echo "no $exe (configure with -DVILK_BENCH=ON, build convert_save)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# VILK_BENCH_KEEP=DIR keeps each measurement's line there.
keep() { [[ -z ${VILK_BENCH_KEEP:-} ]] || { mkdir -p "$VILK_BENCH_KEEP" && cp "$work"/*.none "$work"/*.dae "$work"/*.compact "$work"/*.glb "$work"/*.html "$VILK_BENCH_KEEP"/ 2>/dev/null; }; }
outputs=(dae compact glb html)
ext() { case $1 in dae | compact) echo dae ;; *) echo "$1" ;; esac; }

for n in "${towns[@]}"; do
  awk -v kind=buildings -v n="$n" -f tests/support/drawing.awk >"$work/town$n.txt"
done
sync

# measure TOWN MODE(wire|surf) OUTPUT: the fields of convert_save's line in
# $work/TOWN.MODE.OUTPUT.
measure() {
  local surf=()
  [[ $2 == surf ]] && surf=(--surfaces)
  local args=(none)
  [[ $3 == none ]] || args=("$3" "$work/out.$(ext "$3")")
  for run in 1 2 3; do "$exe" "$work/town$1.txt" "${args[@]}" "${surf[@]}"; done |
    awk '{ for (i = 2; i <= NF; ++i) if (i != 5 && (NR == 1 || $i < m[i])) m[i] = $i }
         END { printf "convert %s %s %s save %s %s %s\n", m[2], m[3], m[4], m[6], m[7], m[8] }' \
      >"$work/$1.$2.$3"
}
for n in "${towns[@]}"; do
  for mode in wire surf; do
    for o in none "${outputs[@]}"; do measure "$n" "$mode" "$o"; done
  done
done
rm -f "$work"/out.*
keep

field() { awk -v f="$4" '{ print $f }' "$work/$1.$2.$3"; }  # field TOWN MODE OUTPUT N
convert_s() { field "$1" "$2" none 2; }
model_mb() { field "$1" "$2" none 3; }
convert_peak_mb() { field "$1" "$2" none 4; }
save_s() { field "$1" "$2" "$3" 6; }
peak_mb() { field "$1" "$2" "$3" 7; }
model_at() { field "$1" "$2" "$3" 3; }
bytes() { field "$1" "$2" "$3" 8; }
# The most memory of a whole run: converting or saving.
run_peak_mb() { calc "($(peak_mb "$1" "$2" "$3") > $(field "$1" "$2" "$3" 4)) ? $(peak_mb "$1" "$2" "$3") : $(field "$1" "$2" "$3" 4)"; }
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }

for mode in wire surf; do
  for n in "${towns[@]}"; do
    printf 'town%s %s: read+convert %.3f s, model %.0f MB (peak %.0f MB)\n' "$n" "$mode" \
      "$(convert_s "$n" "$mode")" "$(model_mb "$n" "$mode")" "$(convert_peak_mb "$n" "$mode")"
    for o in "${outputs[@]}"; do
      mb=$(calc "$(bytes "$n" "$mode" "$o") / 1048576")
      extra=$(calc "$(peak_mb "$n" "$mode" "$o") - $(model_at "$n" "$mode" "$o")")
      printf '  %-8s %6.3f s = %5.2fx read+convert, peak %7.1f MB above the model, file %7.1f MB\n' \
        "$o" "$(save_s "$n" "$mode" "$o")" "$(calc "$(save_s "$n" "$mode" "$o") / $(convert_s "$n" "$mode")")" \
        "$extra" "$mb"
    done
  done
done

echo "surfaces against wireframe (time of read+convert+save, peak memory):"
for n in "${towns[@]}"; do
  printf '  town%s read+convert %.2fx time, %.2fx memory\n' "$n" \
    "$(calc "$(convert_s "$n" surf) / $(convert_s "$n" wire)")" \
    "$(calc "$(convert_peak_mb "$n" surf) / $(convert_peak_mb "$n" wire)")"
  for o in "${outputs[@]}"; do
    printf '  town%s %-8s %.2fx time, %.2fx memory\n' "$n" "$o" \
      "$(calc "($(convert_s "$n" surf) + $(save_s "$n" surf "$o")) / ($(convert_s "$n" wire) + $(save_s "$n" wire "$o"))")" \
      "$(calc "$(run_peak_mb "$n" surf "$o") / $(run_peak_mb "$n" wire "$o")")"
  done
done

small=${towns[0]} large=${towns[2]}
echo "town$large against town$small (time):"
printf '  read+convert %.2fx\n' "$(calc "$(convert_s "$large" wire) / $(convert_s "$small" wire)")"
for o in "${outputs[@]}"; do
  printf '  %-12s %.2fx\n' "$o" "$(calc "$(save_s "$large" wire "$o") / $(save_s "$small" wire "$o")")"
done
