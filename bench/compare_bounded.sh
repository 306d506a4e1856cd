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
awk -v n="$entities" 'BEGIN {
  printf "hs"; for (i = 0; i < 16; i++) printf " 100"; printf "\r\n"
  printf "hrgb 255 65280 16711680 65535 16776960 16711935 8421504 33023\r\n"
  printf "lg0\r\nly0\r\nlt1\r\n"
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    x = (i % side) * 3000; y = int(i / side) * 3000
    printf "lc%d\r\n", 1 + i % 8
    k = i % 6
    if (k == 0 || k == 3) {
      printf "ci %d %d 400\r\ncz %d %d 1 0 0,2400\r\n", x, y, x, y
    } else if (k < 5) {
      printf "%d %d %d %d\r\n", x, y, x + 2000, y + 500
      printf "cz %d %d 1 0 2400\r\ncz %d %d 1 0 2700\r\n", x, y, x + 2000, y + 500
    } else {
      printf "sl %d %d %d %d %d %d %d %d\r\n", x, y, x + 900, y, x + 900, y + 700, x, y + 700
      printf "cz %d %d 1 0 300,1200\r\n", x, y
    }
  }
}' >"$work/large.txt"

# The careless drawing: what a new user might hand over, about 135 KB of
# ordinary-looking codes whose radii, sweeps and one-degree steps ask for
# far more than ten million items: spirals of many turns on circles, arcs
# of large radii, circular solids and walls swept many times round.
awk 'BEGIN {
  srand(20261215)
  printf "hs"; for (i = 0; i < 16; i++) printf " 100"; printf "\r\n"
  printf "lg0\r\nly0\r\nlt1\r\n"
  bytes = 0
  for (i = 0; bytes < 135000; i++) {
    x = int(rand() * 200000); y = int(rand() * 200000); r = 5000 + int(rand() * 95000)
    k = i % 4
    if (k == 0) {
      line = sprintf("lc%d\r\nci %d %d %d\r\ncz %d %d 1 0 0,%d,1,0,0,0,0,%d\r\n", 1 + i % 8, x, y, r,
                     x, y, 1000 + int(rand() * 9000), 36000 + int(rand() * 360000))
    } else if (k == 1) {
      sa = int(rand() * 360)
      line = sprintf("lc%d\r\nci %d %d %d %d %d 1 0\r\ncz %d %d 1 0 0,%d,1\r\n", 1 + i % 8, x, y,
                     r, sa, sa + 1 + int(rand() * 358), x, y, 1000 + int(rand() * 9000))
    } else {
      kind = k == 2 ? "sc" : "se"
      line = sprintf("lc%d\r\n%s %d %d %d 1 0 0 %.3f %d\r\ncz %d %d 1 0 0,%d,1\r\n", 1 + i % 8,
                     kind, x, y, r, 100 + rand() * 5000, i % 3 == 0 ? 100 : 0, x, y,
                     500 + int(rand() * 5000))
    }
    printf "%s", line
    bytes += length(line)
  }
}' >"$work/careless.txt"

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
