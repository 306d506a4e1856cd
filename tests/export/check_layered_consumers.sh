#!/usr/bin/env bash
# The layered outputs (.glb and the --compact COLLADA document) as real
# consumers see them:
# - Khronos glTF-Validator: no error and no warning for any example or fixture;
# - three.js's GLTFLoader and ColladaLoader (node): the example's triangles,
#   line segments and bounding box in metres, and its layer names as nodes;
# - assimp: loads both, finds the counts and the layer names;
# - xmllint: every compact document is valid against the COLLADA 1.4.1 schema,
#   and assimp loads every one;
# - python3-collada: loads the compact document of a generated drawing whose
#   positions pass 10 MB of text (libxml2 refuses the default document).
#   check_layered_consumers.sh CONVERTER SOURCE_DIR
# Exit 0 when all agree, 1 on a mismatch or when a consumer is not installed.
set -euo pipefail

exe=$1
src=$2
fixtures=$src/tests/fixtures/export
consumers=$src/tests/consumers
source "$(dirname "$0")/consumer_tools.sh"
command -v node >/dev/null || missing+=(nodejs)
[[ -d $consumers/node_modules/three && -d $consumers/node_modules/gltf-validator ]] ||
  missing+=("npm packages (npm ci --prefix tests/consumers)")
require_all

# Every example and fixture drawing, in both units, as .glb and compact .dae.
inputs=("$src"/examples/*/JWC_TEMP.TXT "$fixtures"/*.txt "$src"/tests/fixtures/exchange/*.txt)
glbs=()
daes=()
n=0
for input in "${inputs[@]}"; do
  [[ -f $input ]] || continue
  for unit in m mm; do
    n=$((n + 1))
    base=$work/$n-$(basename "$input" .txt | tr -c 'A-Za-z0-9_\n' _)-$unit
    status=0
    "$exe" --quiet --unit "$unit" "$input" "$base.glb" >/dev/null 2>"$work/err.txt" || status=$?
    # 3: nothing to convert in this drawing.
    if ((status == 3)); then continue; fi
    ((status == 0)) || { fail "$input ($unit) to .glb: $(cat "$work/err.txt")"; continue; }
    "$exe" --quiet --unit "$unit" --compact "$input" "$base.dae" >/dev/null 2>"$work/err.txt" ||
      { fail "$input ($unit) to compact .dae: $(cat "$work/err.txt")"; continue; }
    glbs+=("$base.glb")
    daes+=("$base.dae")
  done
done
# The examples without surfaces (lines and the drawing's own faces) pass the
# same validator, schema and loaders.
for input in "$src"/examples/*/JWC_TEMP.TXT; do
  base=$work/lines-$(basename "$(dirname "$input")")
  { "$exe" --quiet --unit mm --no-surfaces "$input" "$base.glb" &&
    "$exe" --quiet --unit mm --no-surfaces --compact "$input" "$base.dae"; } >/dev/null 2>"$work/err.txt" ||
    { fail "$input with --no-surfaces: $(cat "$work/err.txt")"; continue; }
  glbs+=("$base.glb")
  daes+=("$base.dae")
done
((${#glbs[@]} > 0)) || fail "no drawing converted"

# The added faces' materials are drawn on both sides by every COLLADA
# reader that knows the mark, and no drawn colour's material is.
house_surfaces=$work/surfaces-house.dae
"$exe" --quiet --unit mm --compact "$src/examples/house/JWC_TEMP.TXT" "$house_surfaces" >/dev/null ||
  fail "the house to a compact document"
want=$(grep -o 'id="Surface-[0-9A-F]*-fx"' "$house_surfaces" | sed 's/id="//; s/-fx"//' | sort -u)
[[ -n $want ]] || fail "no Surface- material in $(basename "$house_surfaces")"
if node "$consumers/load.mjs" "$house_surfaces" >"$work/three.txt" 2>"$work/three-err.txt"; then
  got=$("$python" -c 'import json, sys; print("\n".join(json.loads(sys.argv[1])["doubleSided"]))' \
    "$(grep '^{' "$work/three.txt")")
  [[ $got == "$want" ]] || fail "three.js double-sided materials: $(echo $got), not $(echo $want)"
else
  fail "three.js cannot load $house_surfaces:"; tail -n 3 "$work/three-err.txt"
fi
got=$("$python" -c '
import collada, sys
print("\n".join(sorted(e.id[:-3] for e in collada.Collada(sys.argv[1]).effects if e.double_sided)))' \
  "$house_surfaces")
[[ $got == "$want" ]] || fail "pycollada double-sided effects: $(echo $got), not $(echo $want)"
(cd "$work" && assimp dump "$house_surfaces" "$work/dump.xml" -xml >/dev/null 2>&1) ||
  fail "assimp cannot dump $house_surfaces"
sided=$(grep -A3 '"\$mat.twosided"' "$work/dump.xml" | grep -cE '^\s+1\s*$' || true)
[[ $sided == $(echo "$want" | wc -l) ]] || fail "assimp: $sided two-sided materials, not $(echo "$want" | wc -l)"
echo "three.js, pycollada and assimp draw the $(echo "$want" | wc -l) added-face materials on both sides"
# Drawn by three.js's ColladaLoader in headless Chromium from outside, the
# house's added faces cover a good part of the picture and none is culled.
if render=$(node "$consumers/collada_render.mjs" "$house_surfaces" 2>"$work/render-err.txt" | grep '^{'); then
  "$python" - "$render" <<'PYEOF' || failures=$((failures + 1))
import json, sys
got = json.loads(sys.argv[1])
ok = got['covered'] > 0.05 and got['culled'] <= 0.0005
print(("" if ok else "FAIL: ") + f"three.js draws the house's compact document: added faces cover "
      f"{got['covered']:.1%} of the picture, {got['culled']:.2%} culled")
sys.exit(0 if ok else 1)
PYEOF
else
  fail "three.js cannot draw $house_surfaces:"; tail -n 3 "$work/render-err.txt"
fi

node "$consumers/validate.mjs" "${glbs[@]}" >"$work/validator.txt" ||
  { fail "glTF-Validator:"; grep -v ': 0 errors, 0 warnings$' "$work/validator.txt" | head -n 20; }
for dae in "${daes[@]}"; do
  check_schema "$dae"
done
# assimp refuses a document whose ids repeat ("aiNode::mMeshes[1] is
# already referenced"), which the schema's check of ids also finds.
for dae in "${daes[@]}"; do
  assimp info "$dae" >"$work/assimp.txt" 2>&1 ||
    { fail "assimp cannot load $(basename "$dae"):"; tail -n 3 "$work/assimp.txt"; }
done
echo "validated ${#glbs[@]} .glb and ${#daes[@]} compact .dae files, assimp loads every one"

# The example in millimetres, through three.js and assimp: the layered
# outputs carry the surfaces by default, as the default document with
# --surfaces counts them.
example=$src/examples/house/JWC_TEMP.TXT
summary=$("$exe" --quiet --unit mm --surfaces "$example" "$work/house.dae")
"$exe" --quiet --unit mm "$example" "$work/house.glb" >/dev/null
"$exe" --quiet --unit mm --compact "$example" "$work/house-compact.dae" >/dev/null
[[ $summary =~ ^lines\ ([0-9]+),\ triangles\ ([0-9]+),\ quadrilaterals\ ([0-9]+), ]] ||
  { fail "unexpected summary: $summary"; exit 1; }
lines=${BASH_REMATCH[1]}
triangles=$((BASH_REMATCH[2] + 2 * BASH_REMATCH[3]))

# The layer names of the example as shown (the height directives "#lv2700,"
# and "#lh2400," left out), and as XML names.
names='["1階-壁","1階-床","1階-柱","1階-梁","1階-階段","1階-南立面 窓","1階-屋根","1階-外構","1階-植栽","1階-塀","2階-壁","2階-2階床","2階-屋根"]'
xml_names='["_1階-壁","_1階-床","_1階-柱","_1階-梁","_1階-階段","_1階-南立面_窓","_1階-屋根","_1階-外構","_1階-植栽","_1階-塀","_2階-壁","_2階-2階床","_2階-屋根"]'

# Bounding box of the default document's positions, turned Y up as three.js
# and assimp turn a Z-up document: (x, z, -y).
box=$("$python" - "$work/house.dae" <<'PYEOF'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
values = []
for m in re.finditer(r'<float_array id="[^"]*-Pos-array"[^>]*>(.*?)</float_array>', text, re.S):
    values += [float(v) for v in m.group(1).split()]
xs, ys, zs = values[0::3], values[1::3], values[2::3]
print(min(xs), min(zs), -max(ys), max(xs), max(zs), -min(ys))
PYEOF
)

for file in house.glb house-compact.dae; do
  want_names=$names
  [[ $file == *.dae ]] && want_names=$xml_names
  if ! node "$consumers/load.mjs" "$work/$file" >"$work/three.txt" 2>"$work/three-err.txt"; then
    fail "three.js cannot load $file:"; tail -n 3 "$work/three-err.txt"; continue
  fi
  "$python" - "$(grep '^{' "$work/three.txt")" "$triangles" "$lines" "$box" "$want_names" "$file" <<'PYEOF' || failures=$((failures + 1))
import json, sys
got = json.loads(sys.argv[1])
triangles, lines = int(sys.argv[2]), int(sys.argv[3])
box = [float(v) for v in sys.argv[4].split()]
# three.js makes a node name safe for animation paths: white space to "_".
names = [n.replace(' ', '_') for n in json.loads(sys.argv[5])]
name = sys.argv[6]
bad = []
if got['triangles'] != triangles: bad.append(f"triangles {got['triangles']}, not {triangles}")
if got['segments'] != lines: bad.append(f"line segments {got['segments']}, not {lines}")
# 32-bit floats of metres: a tenth of a millimetre is plenty.
if any(abs(a - b) > 1e-4 for a, b in zip(got['min'] + got['max'], box)):
    bad.append(f"bounding box {got['min']} {got['max']}, not {box}")
if got['names'] != names: bad.append(f"node names {got['names']}, not {names}")
for b in bad: print(f"FAIL: three.js, {name}: {b}")
print(f"three.js loads {name}: {got['triangles']} triangles, {got['segments']} segments")
sys.exit(1 if bad else 0)
PYEOF

  if ! assimp info "$work/$file" >"$work/assimp.txt" 2>&1; then
    fail "assimp cannot load $file:"; tail -n 3 "$work/assimp.txt"; continue
  fi
  faces=$(awk '/^Faces:/ {print $2}' "$work/assimp.txt")
  [[ $faces == $((lines + triangles)) ]] || fail "assimp, $file: $faces faces, not $((lines + triangles))"
  while IFS= read -r layer; do
    grep -qF -- "╴$layer (mesh" "$work/assimp.txt" || fail "assimp, $file: no node \"$layer\""
  done < <("$python" -c 'import json, sys; print("\n".join(json.loads(sys.argv[1])))' "$want_names")
  echo "assimp loads $file: $faces faces, the layers as nodes"
done

# A drawing whose compact document needs more than one geometry for a colour
# of a layer: 50 000 walls of one colour, 12 decimals, coordinates with
# digits to the last decimal (the compact document drops trailing zeros).
awk -v kind=walls -v n=50000 -f "$drawing" >"$work/big.txt"
"$exe" --quiet --unit mm --decimals 12 "$work/big.txt" "$work/big.dae" >/dev/null
"$exe" --quiet --unit mm --decimals 12 --compact --no-surfaces "$work/big.txt" "$work/big-compact.dae" >/dev/null
check_schema "$work/big-compact.dae"
if ! result=$("$python" - "$work/big.dae" "$work/big-compact.dae" 2>&1 <<'PYEOF'
import re, sys
import collada
# The default document holds one float_array above 10 MB ...
text = open(sys.argv[1], encoding='utf-8').read()
largest = max(len(m.group(1)) for m in re.finditer(r'<float_array[^>]*>(.*?)</float_array>', text, re.S))
assert largest > 10_000_000, f"the default document's largest float_array is only {largest} bytes"
# ... which the compact one splits, so libxml2 takes it as it is.
doc = collada.Collada(sys.argv[2])
lines = sum(len(p) for g in doc.geometries for p in g.primitives)
print(largest, len(doc.geometries), lines)
PYEOF
); then
  fail "python3-collada on the generated drawing:"; echo "$result" | tail -n 3
else
  read -r largest geometries segments <<<"$result"
  ((segments == 200000)) || fail "python3-collada finds $segments lines, not 200000"
  ((geometries > 1)) || fail "the compact document of the generated drawing is not split"
  echo "python3-collada loads the compact document of a drawing whose default float_array has $largest bytes: $geometries geometries, $segments lines"
fi

((failures == 0)) || exit 1
echo "all consumers agree"
