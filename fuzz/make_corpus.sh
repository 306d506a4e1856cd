#!/usr/bin/env bash
# Seed corpora for the fuzz targets: make_corpus.sh <out-folder>
#   <out>/exchange  every test fixture and example exchange file (reader and pipeline)
#   <out>/settings  the same files plus typical settings files (settings reader)
# Each file is named by its content hash, so repeated runs add nothing twice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_corpus.sh <out-folder>}
mkdir -p "$out/exchange" "$out/settings"

add() {  # add <folder> <file>
  local sum
  sum=$(sha1sum "$2" | cut -c1-40)
  cp "$2" "$1/$sum"
}

while IFS= read -r -d '' f; do
  add "$out/exchange" "$f"
  add "$out/settings" "$f"
done < <(find "$root/tests" -path '*/fixtures/*' -type f -print0; \
         find "$root/examples" -name JWC_TEMP.TXT -type f -print0; \
         find "$root/tests/regressions" -path '*/exchange/*' -type f -print0 2>/dev/null)

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
printf '50\r\n50\r\n711\r\n340\r\nTrue\r\nFalse\r\n/home/user/house.dae\r\n8\r\n' >"$tmp"
add "$out/settings" "$tmp"
printf '\xef\xbb\xbf-20\r\n9999\r\n10\r\n10\r\nFalse\r\nTrue\r\nC:\\\xe5\x9b\xb3\xe9\x9d\xa2\\a.dae\r\nabc\r\n' >"$tmp"
add "$out/settings" "$tmp"
find "$root/tests/regressions" -path '*/settings/*' -type f -print0 2>/dev/null |
  while IFS= read -r -d '' f; do add "$out/settings" "$f"; done
echo "seed corpus: $(ls "$out/exchange" | wc -l) exchange, $(ls "$out/settings" | wc -l) settings files"
