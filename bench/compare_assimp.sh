#!/usr/bin/env bash
# Time of our converter writing a large COLLADA document, side by side with
# assimp reading that document and writing its own COLLADA of the same model.
#   bench/compare_assimp.sh [CONVERTER] [WALLS]
# CONVERTER defaults to build/vilk25d-convert, WALLS to 5000.
# assimp's time grows faster than linearly with the number of <lines>
# elements (20 000 walls: about ten minutes), hence the modest default.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:-build/vilk25d-convert}
walls=${2:-5000}
command -v assimp >/dev/null || { echo "assimp not installed (apt-get install assimp-utils)"; exit 1; }
[[ -x $exe ]] || { echo "no converter at $exe (build it first)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A large exchange file: walls with a height text at each end, boxes
# (quadrilateral solids with a base and a top), triangular slabs and
# cylinders, in eight colours.
awk -v n="$walls" 'BEGIN {
  printf "hs"; for (i = 0; i < 16; i++) printf " 100"; printf "\r\n"
  printf "hrgb 255 65280 16711680 65535 16776960 16711935 8421504 33023\r\n"
  printf "lg0\r\nly0\r\nlt1\r\n"
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    x = (i % side) * 3000; y = int(i / side) * 3000
    printf "lc%d\r\n", 1 + i % 8
    k = i % 8
    if (k < 5) {
      printf "%d %d %d %d\r\n", x, y, x + 2000, y + 500
      printf "cz %d %d 1 0 2400\r\ncz %d %d 1 0 2700\r\n", x, y, x + 2000, y + 500
    } else if (k < 7) {
      printf "sl %d %d %d %d %d %d %d %d\r\n", x, y, x + 900, y, x + 900, y + 700, x, y + 700
      printf "cz %d %d 1 0 300,1200\r\n", x, y
    } else {
      printf "sl %d %d %d %d %d %d\r\n", x, y, x + 800, y, x, y + 800
      printf "cz %d %d 1 0 150\r\n", x, y
    }
  }
}' >"$work/big.txt"

# Wall-clock and CPU (user + system) seconds of one command, on stderr of
# the time keyword; the machine may be shared, so both are shown.
TIMEFORMAT='%R %U %S'
timed() {  # timed OUTFILE COMMAND...: the command's stdout goes to OUTFILE
  local out=$1; shift
  { time "$@" >"$out" 2>/dev/null; } 2>&1
}
read -r ours_wall ours_user ours_sys < <(timed "$work/summary.txt" "$exe" --decimals 6 "$work/big.txt" "$work/big.dae")
read -r theirs_wall theirs_user theirs_sys < <(timed /dev/null assimp export "$work/big.dae" "$work/again.dae" -fcollada)
[[ -s $work/again.dae ]] || { echo "assimp wrote nothing"; exit 1; }

printf 'input: %s walls/solids, %s\n' "$walls" "$(cat "$work/summary.txt")"
printf 'document: %s bytes; assimp'"'"'s: %s bytes\n' "$(stat -c %s "$work/big.dae")" "$(stat -c %s "$work/again.dae")"
awk -v ow="$ours_wall" -v ou="$ours_user" -v os="$ours_sys" \
    -v tw="$theirs_wall" -v tu="$theirs_user" -v ts="$theirs_sys" 'BEGIN {
  printf "%-40s %10s %10s\n", "", "wall s", "cpu s"
  printf "%-40s %10.2f %10.2f\n", "vilk25d-convert big.txt big.dae", ow, ou + os
  printf "%-40s %10.2f %10.2f\n", "assimp export big.dae again.dae", tw, tu + ts
  printf "ours / assimp: %.3f wall, %.3f cpu (target: at most 0.333)\n", ow / tw, (ou + os) / (tu + ts)
}'
