#!/usr/bin/env bash
# The south elevation of a town with its hidden lines removed, against
# converting the same drawing to .glb with surfaces: each a whole run of
# vilk25d-convert (read, convert, save), the least wall time and peak
# memory of RUNS runs, measured side by side in this one run, for towns
# of SMALL and LARGE buildings of both of tests/support/drawing.awk's
# kinds (the boxes of bench/compare_outputs.sh, the buildings of
# bench/compare_town.sh). Prints time and memory as multiples of the
# .glb's, and LARGE against SMALL.
#   bench/compare_drawings.sh [BUILD_DIR] [SMALL] [LARGE] [RUNS]
# Targets: on the large town at most 3x the .glb's time and 2x its peak
# memory; the large town (10x the buildings) at most 12x the small one.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
small=${2:-1000}
large=${3:-10000}
runs=${4:-3}
exe=$build/vilk25d-convert
[[ -x $exe ]] || { echo "no converter at $exe (build it first)"; exit 1; }
python=/usr/bin/python3
[[ -x $python ]] || python=python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "$small" "$large"; do
  awk -v n="$n" -v layers=1 -f tests/support/drawing.awk | iconv -f UTF-8 -t CP932 >"$work/boxes$n.txt"
  awk -v kind=buildings -v n="$n" -f tests/support/drawing.awk >"$work/buildings$n.txt"
done
sync

# measure ARGS...: "SECONDS MEGABYTES", the least of $runs runs (each in
# a process of its own, its peak resident memory as the kernel counts it).
measure() {
  "$python" - "$runs" "$@" <<'PY'
import resource, subprocess, sys, time
runs, args = int(sys.argv[1]), sys.argv[2:]
best_t = best_m = None
for _ in range(runs):
    start = time.perf_counter()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL)
    _, status, use = __import__("os").wait4(p.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(args)}")
    mb = use.ru_maxrss / 1024
    best_t = elapsed if best_t is None else min(best_t, elapsed)
    best_m = mb if best_m is None else min(best_m, mb)
print(f"{best_t:.4f} {best_m:.1f}")
PY
}

printf '%-18s %10s %9s %10s %9s %8s %8s %9s\n' town "glb s" "glb MB" "south s" "south MB" time memory segments
for kind in boxes buildings; do
  for n in "$small" "$large"; do
    in=$work/$kind$n.txt
    read -r gt gm < <(measure "$exe" --quiet --unit mm --surfaces "$in" "$work/out.glb")
    read -r st sm < <(measure "$exe" --quiet --unit mm --view south "$in" "$work/out.dxf")
    segments=$(grep -c '^LINE$' "$work/out.dxf" || true)
    echo "$kind $n $gt $gm $st $sm $segments" >>"$work/results.txt"
    awk -v k="$kind$n" -v gt="$gt" -v gm="$gm" -v st="$st" -v sm="$sm" -v s="$segments" 'BEGIN {
      printf "%-18s %10.3f %9.1f %10.3f %9.1f %7.2fx %7.2fx %9d\n", k, gt, gm, st, sm, st / gt, sm / gm, s }'
  done
done
awk -v small="$small" -v large="$large" '
  $2 == small { t[$1, "s"] = $5 } $2 == large { t[$1, "l"] = $5 }
  END {
    for (k in t) { split(k, p, SUBSEP); kinds[p[1]] = 1 }
    for (kind in kinds)
      printf "%s: the south elevation of %d buildings takes %.2fx the time of %d\n",
        kind, large, t[kind, "l"] / t[kind, "s"], small
  }' "$work/results.txt"
echo "targets: at most 3x the .glb's time and 2x its memory on the large town; large at most 12x small"
