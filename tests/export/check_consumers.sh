#!/usr/bin/env bash
# Our COLLADA documents as real consumers see them: each is validated against
# the COLLADA 1.4.1 schema (xmllint, no network), imported by assimp and by
# python3-collada, and the counts they find are compared with ours.
#   check_consumers.sh CONVERTER SOURCE_DIR
# Exit 0 when all agree, 1 on a mismatch or when a consumer is not installed.
set -euo pipefail

exe=$1
src=$2
fixtures=$src/tests/fixtures/export
source "$(dirname "$0")/consumer_tools.sh"
require_all

# check DAE LINES TRIANGLES QUADRILATERALS COLOURS
check() {
  local dae=$1 lines=$2 tris=$3 quads=$4 colours=$5
  local name faces vertices materials
  name=$(basename "$dae")
  local t=$((tris + 2 * quads))

  check_schema "$dae"

  # Raw import: assimp keeps every <lines> and <triangles> element as it is,
  # and gives each triangle corner a vertex of its own.
  if ! assimp info "$dae" -r >"$work/assimp.txt" 2>&1; then
    fail "$name: assimp cannot import it:"
    grep -i -m 3 error "$work/assimp.txt" || tail -n 3 "$work/assimp.txt"
  else
    faces=$(awk '/^Faces:/ {print $2}' "$work/assimp.txt")
    vertices=$(awk '/^Vertices:/ {print $2}' "$work/assimp.txt")
    materials=$(awk '/^Materials:/ {print $2}' "$work/assimp.txt")
    [[ $faces == $((lines + t)) ]] || fail "$name: assimp finds $faces faces, not $((lines + t))"
    [[ $vertices == $((2 * lines + 3 * t)) ]] ||
      fail "$name: assimp finds $vertices vertices, not $((2 * lines + 3 * t))"
    [[ $materials == "$colours" ]] || fail "$name: assimp finds $materials materials, not $colours"
  fi

  local counts
  if ! counts=$("$python" - "$dae" 2>&1 <<'EOF'
import sys
import collada
from collada.lineset import LineSet
from collada.triangleset import TriangleSet
doc = collada.Collada(sys.argv[1])
tris = lines = normals = 0
for g in doc.geometries:
    for p in g.primitives:
        if isinstance(p, TriangleSet):
            tris += len(p)
            normals += len(p.normal_index)
        elif isinstance(p, LineSet):
            lines += len(p)
scene = list(doc.scene.objects('geometry'))
print(lines, tris, normals, len(doc.effects), len(doc.materials), len(scene))
EOF
  ); then
    fail "$name: python3-collada cannot load it:"
    echo "$counts" | tail -n 3
  else
    local want="$lines $t $t $colours $colours $colours"
    [[ $counts == "$want" ]] ||
      fail "$name: python3-collada finds (lines triangles normals effects materials geometries) $counts, not $want"
  fi
  echo "checked $name: lines $lines, triangles $t, colours $colours"
}

# The example documents, written out by hand.
check "$fixtures/red_triangle.dae" 0 1 0 1
check "$fixtures/quad_and_line.dae" 1 0 1 1
check "$fixtures/lines_only.dae" 2 0 0 1
check "$fixtures/two_far_apart.dae" 1 2 0 2

# Whole drawings through the converter: its summary line gives the counts.
for input in "$src/examples/house/JWC_TEMP.TXT" "$fixtures/mixed.txt"; do
  [[ -f $input ]] || continue
  out=$work/$(basename "$(dirname "$input")")-$(basename "$input" .txt).dae
  if ! summary=$("$exe" "$input" "$out"); then
    fail "cannot convert $input"
    continue
  fi
  if [[ $summary =~ ^lines\ ([0-9]+),\ triangles\ ([0-9]+),\ quadrilaterals\ ([0-9]+),\ colours\ ([0-9]+), ]]; then
    check "$out" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}"
  else
    fail "unexpected summary for $input: $summary"
  fi
done

((failures == 0)) || exit 1
echo "all consumers agree"
