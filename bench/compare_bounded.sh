#!/usr/bin/env bash
# Peak memory and wall time of vilk25d-convert, an older commit's build and
# this tree's side by side, on a large honest drawing; then a "careless"
# drawing (random circles, arcs and round solids with large radii and fine
# steps) that must stop at the item budget within seconds.
#   bench/compare_bounded.sh [BASE_REV] [NEW_EXE] [ENTITIES]
# BASE_REV (default HEAD~1) is built once into ${TMPDIR:-/tmp}/vilk-bench-<commit>
# and kept there for the next run, unless BASE_EXE names its converter
# already; NEW_EXE defaults to build/vilk25d-convert; ENTITIES (default
# 100000) sets the size of the large drawing (100000 give about 3.4 million
# items). Documents are written to BENCH_DIR (default ${TMPDIR:-/tmp}); a
# folder on tmpfs such as /dev/shm takes the disk out of the wall times.
# The machine may be shared: wall times are as measured, CPU seconds are
# shown beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

base_rev=${1:-HEAD~1}
new_exe=${2:-build/vilk25d-convert}
entities=${3:-100000}
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time not installed (apt-get install time)"; exit 1; }
[[ -x $new_exe ]] || { echo "no converter at $new_exe (build it first)"; exit 1; }
new_exe=$(cd "$(dirname "$new_exe")" && pwd)/$(basename "$new_exe")

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/vilk-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

base_exe=${BASE_EXE:-}
if [[ -z $base_exe ]]; then
  commit=$(git -C "$root" rev-parse --short=12 "$base_rev")
  base=${TMPDIR:-/tmp}/vilk-bench-$commit
  base_exe=$base/build/vilk25d-convert
  if [[ ! -x $base_exe ]]; then
    echo "building $base_rev ($commit) in $base ..." >&2
    mkdir -p "$base/src"
    git -C "$root" archive "$commit" | tar -x -C "$base/src"
    # Since the HTML page output, the build bundles three.js from web/.
    if [[ -f $base/src/web/package-lock.json ]]; then
      npm ci --prefix "$base/src/web" --no-audit --no-fund >/dev/null
    fi
    cmake -S "$base/src" -B "$base/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVILK_BENCH=OFF -DVILK_GUI=OFF -DVILK_TESTS=OFF >/dev/null
    cmake --build "$base/build" -j2 --target vilk25d-convert >/dev/null
  fi
fi

# The large drawing, shaped like an honest house plan of about 100 000
# entities: cylinders (circles with two heights, 96 lines each), walls with
# a height text at each end (4 lines) and boxes (quadrilateral solids), in
# eight colours.
awk -v kind=house -v n="$entities" -f tests/support/drawing.awk >"$work/large.txt"

# The careless drawing: what a new user might hand over, about 135 KB of
# ordinary-looking codes whose radii, sweeps and one-degree steps ask for
# far more than ten million items: spirals of many turns on circles, arcs
# of large radii, circular solids and walls swept many times round.
awk -v kind=careless -f tests/support/drawing.awk >"$work/careless.txt"

# measure EXE INPUT OUTPUT: "wall_s cpu_s peak_kib status"
measure() {
  local status=0
  /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$1" --unit mm --decimals 6 "$2" "$3" \
    >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
  # The last line: a failing command's status line may come first.
  read -r wall user sys peak < <(tail -n 1 "$work/time.txt")
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') $peak $status"
}

printf 'large drawing: %s bytes\n' "$(stat -c %s "$work/large.txt")"
read -r bw bc bm bs < <(measure "$base_exe" "$work/large.txt" "$work/base.dae")
base_summary=$(cat "$work/stdout.txt")
read -r nw nc nm ns < <(measure "$new_exe" "$work/large.txt" "$work/new.dae")
new_summary=$(cat "$work/stdout.txt")
[[ $bs == 0 && $ns == 0 ]] || { echo "a converter failed (base $bs, new $ns)"; cat "$work/stderr.txt"; exit 1; }
[[ $base_summary == "$new_summary" ]] || { echo "summaries differ: $base_summary / $new_summary"; exit 1; }
same="identical"
cmp -s <(grep -v -E '<(created|modified)>' "$work/base.dae") \
       <(grep -v -E '<(created|modified)>' "$work/new.dae") || same="DIFFERENT"
printf '%s; document %s bytes, %s (time lines aside)\n' "$new_summary" \
  "$(stat -c %s "$work/new.dae")" "$same"
rm -f "$work/base.dae" "$work/new.dae"
awk -v bw="$bw" -v bc="$bc" -v bm="$bm" -v nw="$nw" -v nc="$nc" -v nm="$nm" -v base="$base_rev" 'BEGIN {
  printf "%-28s %10s %10s %12s\n", "", "wall s", "cpu s", "peak MiB"
  printf "%-28s %10.2f %10.2f %12.1f\n", "before (" base ")", bw, bc, bm / 1024
  printf "%-28s %10.2f %10.2f %12.1f\n", "after (this tree)", nw, nc, nm / 1024
  printf "after / before: peak memory %.3f (target at most 0.35), wall %.3f, cpu %.3f (target at most 0.7)\n",
         nm / bm, nw / bw, nc / bc
}'

printf '\ncareless drawing: %s bytes\n' "$(stat -c %s "$work/careless.txt")"
read -r cw cc cm cs < <(measure "$new_exe" "$work/careless.txt" "$work/careless.dae")
printf 'after: %.2f s wall, %.2f s cpu, peak %.1f MiB (target under 1536), exit status %s (budget: 4)\n' \
  "$cw" "$cc" "$(awk -v m="$cm" 'BEGIN { print m / 1024 }')" "$cs"
printf 'stderr: %s\n' "$(cat "$work/stderr.txt")"
[[ ! -e $work/careless.dae ]] && echo "nothing written" || echo "A DOCUMENT WAS WRITTEN"
if [[ ${CARELESS_BEFORE:-0} == 1 ]]; then
  read -r cw cc cm cs < <(measure "$base_exe" "$work/careless.txt" "$work/careless.dae")
  printf 'before: %.2f s wall, %.2f s cpu, peak %.1f MiB, exit status %s, document %s bytes\n' \
    "$cw" "$cc" "$(awk -v m="$cm" 'BEGIN { print m / 1024 }')" "$cs" \
    "$(stat -c %s "$work/careless.dae" 2>/dev/null || echo 0)"
fi
