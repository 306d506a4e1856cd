#!/usr/bin/env bash
# The HTML page in a real browser: the example house's page opened from a
# file:// URL in headless Chromium with the network off (tests/consumers/
# page.mjs: no console error, the model fills a sensible part of the
# picture, each layer's box takes its pixels away and back, the lines box
# and the view buttons change the picture, the corner and the Japanese UI),
# and the house shows its walls as faces (with --no-surfaces, it does not);
# the compressed model decodes to the .glb's (tests/consumers/meshopt.mjs);
# the light, the tools, the keys and the phone size (page_tools.mjs).
#   check_page_consumers.sh CONVERTER SOURCE_DIR
# Exit 0 when all holds, 1 on a failure or when Chromium or the npm
# packages are not installed.
set -euo pipefail

exe=$1
src=$2
consumers=$src/tests/consumers
missing=()
command -v node >/dev/null || missing+=(nodejs)
[[ -x ${CHROMIUM:-/usr/bin/chromium} ]] || missing+=(chromium)
[[ -d $consumers/node_modules/puppeteer-core ]] ||
  missing+=("npm packages (npm ci --prefix tests/consumers)")
if ((${#missing[@]})); then
  echo "FAIL: not installed: ${missing[*]} (./build.sh test installs them)"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$exe" --quiet --unit mm "$src/examples/house/JWC_TEMP.TXT" "$work/house.html" >/dev/null
echo "house.html: $(wc -c <"$work/house.html") bytes"
# The compressed model against the .glb, decoded by meshoptimizer's own
# decoder: the house (every kind of item), and 20 000 walls of one colour
# (primitives of 32-bit indices, many attribute blocks, a site 42 km
# across whose floats themselves are off by up to 1 mm; the rounding step
# there is 3.9 mm).
"$exe" --quiet --unit mm "$src/examples/house/JWC_TEMP.TXT" "$work/house.glb" >/dev/null
node "$consumers/meshopt.mjs" "$work/house.html" "$work/house.glb" 0.0005
awk -v kind=walls -v n=20000 -f "$src/tests/support/drawing.awk" >"$work/walls.txt"
"$exe" --quiet --unit mm "$work/walls.txt" "$work/walls.glb" >/dev/null 2>&1
"$exe" --quiet --unit mm "$work/walls.txt" "$work/walls.html" >/dev/null 2>&1
node "$consumers/meshopt.mjs" "$work/walls.html" "$work/walls.glb" 0.00196
# Chromium's own folders in the scratch folder, not in the home.
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work node "$consumers/page.mjs" check "$work/house.html"
# What a renderer's user sees of the walls: faces with surfaces, nothing
# but their outlines without.
"$exe" --quiet --no-surfaces --unit mm "$src/examples/house/JWC_TEMP.TXT" "$work/house-lines.html" >/dev/null
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work node "$consumers/page.mjs" walls "$work/house.html" faces
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work node "$consumers/page.mjs" walls "$work/house-lines.html" none

# The light, the tools, the keys and the phone size, on a fixture of known
# corners and colour with a site, and on the house (Tokyo by default).
"$exe" --quiet --site 43.06,141.35 "$src/tests/fixtures/page/pole.txt" "$work/pole.html" >/dev/null
"$exe" --quiet "$src/tests/fixtures/page/pole.txt" "$work/pole.glb" >/dev/null
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work node "$consumers/page_tools.mjs" "$work/pole.html" "$work/pole.glb" "$work/house.html"
