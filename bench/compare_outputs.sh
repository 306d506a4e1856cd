#!/usr/bin/env bash
# The three outputs of one large drawing side by side: our time to write
# the default COLLADA document, the compact one (--compact) and the glTF
# binary (.glb) (bench/write_outputs: the best of five saves, reading and
# converting left out), their sizes, and the CPU time (user + system: a
# neighbour's load disturbs it less than wall time) `assimp info` (default
# post-processing) takes to load each.
#   bench/compare_outputs.sh [BUILD_DIR] [WALLS] [SMALL_WALLS]
# BUILD_DIR defaults to build (configured with -DVILK_BENCH=ON for
# bench/write_outputs). WALLS (default 120 000) makes a drawing of 300 000
# lines. assimp needs many minutes for the default document of that size
# (its time grows faster than the drawing), so by default it loads the
# default documents of a drawing of SMALL_WALLS (default 12 000) and of a
# third of WALLS, with the compact and .glb outputs of the same drawings
# beside them; VILK_LARGE_DEFAULT=1 loads the large default document too.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
walls=${2:-120000}
small=${3:-12000}
exe=$build/vilk25d-convert
writer=$build/bench/write_outputs
command -v assimp >/dev/null || { echo "assimp not installed (apt-get install assimp-utils)"; exit 1; }
[[ -x $exe ]] || { echo "no converter at $exe (build it first)"; exit 1; }
[[ -x $writer ]] || { echo "no $writer (configure with -DVILK_BENCH=ON, build write_outputs)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The town of tests/support/drawing.awk on four layers, in CP932 as the host writes.
generate() {  # generate WALLS FILE
  awk -v n="$1" -v layers=1 -f tests/support/drawing.awk | iconv -f UTF-8 -t CP932 >"$2"
}
medium=$((walls / 3))
generate "$walls" "$work/big.txt"
generate "$medium" "$work/medium.txt"
generate "$small" "$work/small.txt"

# Writing: the best of five saves of each output. The drawings just made
# are flushed first, so that no save's flush to disk waits for them.
sync
mkdir -p "$work/big"
"$writer" "$work/big.txt" "$work/big" >"$work/write.txt"
read -r _ write_dae bytes_dae < <(grep '^default ' "$work/write.txt")
read -r _ write_compact bytes_compact < <(grep '^compact ' "$work/write.txt")
read -r _ write_glb bytes_glb < <(grep '^glb ' "$work/write.txt")
summary=$("$exe" --quiet --unit mm "$work/big.txt" "$work/big.glb")

load() {  # load FILE [RUNS]: the least CPU seconds (user + system) of RUNS
  # (default 3) runs of assimp info, or "fail"
  local t best=
  TIMEFORMAT='%U %S'
  for ((run = 0; run < ${2:-3}; run++)); do
    t=$({ time assimp info "$1" >"$work/assimp.txt" 2>&1; } 2>&1) && grep -q '^Faces:' "$work/assimp.txt" ||
      { echo fail; return; }
    best=$(awk -v t="$t" -v b="$best" 'BEGIN { split(t, a, " "); s = a[1] + a[2]
      printf "%.2f\n", (b == "" || s < b) ? s : b }')
  done
  echo "$best"
}
# loads NAME DRAWING [skip]: one line of sizes and assimp load times of the
# three outputs of a drawing, and the ratios default / compact and
# default / .glb; "skip" leaves the default document unloaded.
loads() {
  local name=$1 txt=$2 skip=${3:-}
  local lines ld lc lg
  lines=$("$exe" --quiet --unit mm "$txt" "$work/$name.dae" | sed 's/,.*//')
  "$exe" --quiet --unit mm --compact "$txt" "$work/$name-compact.dae" >/dev/null
  "$exe" --quiet --unit mm "$txt" "$work/$name.glb" >/dev/null
  # The default document once: minutes at the large size.
  if [[ -n $skip ]]; then ld=0; else ld=$(load "$work/$name.dae" 1); fi
  lc=$(load "$work/$name-compact.dae")
  lg=$(load "$work/$name.glb")
  awk -v n="$name" -v l="$lines" -v sd="$(stat -c %s "$work/$name.dae")" \
      -v sc="$(stat -c %s "$work/$name-compact.dae")" -v sg="$(stat -c %s "$work/$name.glb")" \
      -v ld="$ld" -v lc="$lc" -v lg="$lg" 'BEGIN {
    if (ld > 0)
      printf "%-7s %-13s %7.1f MB %8.2f s %7.1f MB %6.2f s %7.1f MB %6.2f s %8.0fx %8.0fx\n",
        n, l, sd / 1e6, ld, sc / 1e6, lc, sg / 1e6, lg, ld / lc, ld / lg
    else
      printf "%-7s %-13s %7.1f MB %10s %7.1f MB %6.2f s %7.1f MB %6.2f s\n",
        n, l, sd / 1e6, "(not run)", sc / 1e6, lc, sg / 1e6, lg
  }'
}

echo "large drawing: $walls walls/solids: $summary"
echo
echo "writing (best of five saves, reading and converting left out):"
awk -v wd="$write_dae" -v wc="$write_compact" -v wg="$write_glb" \
    -v bd="$bytes_dae" -v bc="$bytes_compact" -v bg="$bytes_glb" 'BEGIN {
  printf "  %-14s %8s %12s %12s %12s\n", "", "seconds", "bytes", "time ratio", "size ratio"
  printf "  %-14s %8.3f %12d %12s %12s\n", "default .dae", wd, bd, "1", "1"
  printf "  %-14s %8.3f %12d %11.1fx %12.3f\n", "compact .dae", wc, bc, wd / wc, bc / bd
  printf "  %-14s %8.3f %12d %11.1fx %12.3f\n", ".glb", wg, bg, wd / wg, bg / bd
  printf "  targets: .glb written at least 5x faster than the default document, at most 0.1 of its size\n"
}'
echo
echo "assimp info load, CPU seconds (default post-processing), the three outputs of one drawing:"
printf '%-21s %19s %17s %17s %19s\n' "drawing" "default .dae" "compact .dae" ".glb" "default/compact, /.glb"
loads small "$work/small.txt"
loads medium "$work/medium.txt"
if [[ ${VILK_LARGE_DEFAULT:-0} == 1 ]]; then loads large "$work/big.txt"; else loads large "$work/big.txt" skip; fi
echo "target: the compact document and the .glb load at least 100x faster than the default one"
