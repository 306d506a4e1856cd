#!/usr/bin/env bash
# The HTML page of a town of N buildings (tests/support/drawing.awk with its layers, in
# CP932 as the host writes it) in headless Chromium: the page's size and the
# time from opening it (file://, no network) to its first picture.
#   bench/page_first_picture.sh CONVERTER [N]   (N: 1000 by default)
# Needs chromium and the npm packages of tests/consumers/ (npm ci).
set -euo pipefail

exe=$1
n=${2:-1000}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$n" -v layers=1 -f "$root/tests/support/drawing.awk" | iconv -f UTF-8 -t CP932 >"$work/town.txt"
"$exe" --quiet --unit mm "$work/town.txt" "$work/town.html" >/dev/null
echo "town of $n buildings: $(wc -c <"$work/town.html") bytes"
for run in 1 2 3; do
  HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work \
    node "$root/tests/consumers/page.mjs" time "$work/town.html"
done
