#!/usr/bin/env bash
# The HTML page of a town of N buildings (tests/support/drawing.awk's kind
# buildings, in CP932 as the host writes it) against the page a BASELINE
# converter writes of it with --surfaces (the page before it carried faces
# by default and a compressed model), measured side by side in one run in
# headless Chromium (file://, no network, software rendering): the page's
# size, the time to its first picture on screen and of a turning frame,
# each the best of three, and the ratios.
#   bench/page_first_picture.sh CONVERTER BASELINE_CONVERTER [N]   (N: 1000 by default)
# Needs chromium and the npm packages of tests/consumers/ (npm ci).
set -euo pipefail

exe=$1
base=$2
n=${3:-1000}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v kind=buildings -v n="$n" -f "$root/tests/support/drawing.awk" | iconv -f UTF-8 -t CP932 >"$work/town.txt"
"$exe" --quiet --unit mm "$work/town.txt" "$work/new.html" >/dev/null 2>&1
"$base" --quiet --surfaces --unit mm "$work/town.txt" "$work/old.html" >/dev/null 2>&1
declare -A first turning
for which in old new; do first[$which]=; turning[$which]=; done
for run in 1 2 3; do
  for which in old new; do
    line=$(HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work \
      node "$root/tests/consumers/page.mjs" time "$work/$which.html")
    [[ $line =~ first\ picture\ ([0-9]+)\ ms.*turning\ frame\ ([0-9]+)\ ms ]] || { echo "$line"; exit 1; }
    echo "run $run, $which page: $line"
    f=${BASH_REMATCH[1]} t=${BASH_REMATCH[2]}
    [[ -z ${first[$which]} || $f -lt ${first[$which]} ]] && first[$which]=$f
    [[ -z ${turning[$which]} || $t -lt ${turning[$which]} ]] && turning[$which]=$t
  done
done
old_size=$(wc -c <"$work/old.html") new_size=$(wc -c <"$work/new.html")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f %%", 100 * a / b }'; }
echo "town of $n buildings:"
echo "  page size      $new_size bytes against $old_size: $(ratio "$new_size" "$old_size") (target at most 40 %)"
echo "  first picture  ${first[new]} ms against ${first[old]} ms: $(ratio "${first[new]}" "${first[old]}") (target at most 60 %)"
echo "  turning frame  ${turning[new]} ms against ${turning[old]} ms: $(ratio "${turning[new]}" "${turning[old]}") (target at most 40 %)"
