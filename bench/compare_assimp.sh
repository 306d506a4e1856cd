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

# A large exchange file: the town of tests/support/drawing.awk on one layer.
awk -v n="$walls" -f tests/support/drawing.awk >"$work/big.txt"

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
