#!/usr/bin/env bash
# The .ifc and the .obj as real consumers see them, layer by layer, against
# the .glb of the same drawing (itself held to glTF-Validator and three.js
# by check_layered_consumers.sh):
# - web-ifc (node): each layer's triangles and face colours, where its faces
#   stand (the site's centre and storey levels applied), every face set
#   styled, the storeys' names, each element in its layer group's storey;
# - @ifc-lite/geometry (node): the same triangles for every element;
# - check_step.py: every #n resolves, each entity has IFC 4's attribute
#   count, GlobalIds unique; each layer's triangles and line segments;
# - three.js's OBJLoader with MTLLoader and assimp: each layer's triangles,
#   line segments and colours.
#   check_bim_consumers.sh CONVERTER SOURCE_DIR
# Exit 0 when all agree, 1 on a mismatch or when a consumer is not installed.
set -euo pipefail

exe=$1
src=$2
consumers=$src/tests/consumers
here=$(dirname "$0")
source "$here/consumer_tools.sh"
command -v node >/dev/null || missing+=(nodejs)
[[ -d $consumers/node_modules/web-ifc && -d $consumers/node_modules/@ifc-lite/geometry ]] ||
  missing+=("npm packages (npm ci --prefix tests/consumers)")
require_all

# The example, the fixture of many layers, hostile layer names, a town on
# named layers in CP932 as the host writes, and the house without surfaces.
awk -v n=60 -v layers=1 -f "$drawing" | iconv -f UTF-8 -t CP932 >"$work/town.txt"
cases=("house=$src/examples/house/JWC_TEMP.TXT"
  "layers=$src/tests/fixtures/export/layers.txt"
  "hostile=$src/tests/regressions/exchange/hostile_layer_names.txt"
  "town=$work/town.txt")
run() {  # run NAME INPUT ARGS...
  local name=$1 input=$2
  shift 2
  for ext in glb ifc obj; do
    "$exe" --quiet --unit mm "$@" "$input" "$work/$name.$ext" >/dev/null 2>"$work/err.txt" ||
      { fail "$name to .$ext: $(cat "$work/err.txt")"; return; }
  done
  [[ -f $work/$name.mtl ]] || { fail "$name: no .mtl beside the .obj"; return; }
  node "$consumers/layers.mjs" "$work/$name" >"$work/$name.json" 2>"$work/err.txt" ||
    { fail "$name: a reader failed: $(tail -n 3 "$work/err.txt")"; return; }
  "$python" "$here/check_step.py" "$work/$name.ifc" >"$work/$name.step.json" ||
    { fail "$name.ifc: $(cat "$work/$name.step.json")"; return; }
  (cd "$work" && assimp dump "$name.obj" "$name.dump.xml" -xml >/dev/null 2>&1) ||
    { fail "assimp cannot load $name.obj"; return; }
  "$python" - "$work/$name" <<'PYEOF' || { fail "$name: the readers disagree (above)"; return; }
import html, json, re, sys
import xml.etree.ElementTree as ET

base = sys.argv[1]
got = {o['file']: o for o in map(json.loads, open(base + '.json'))}
glb = got['glb']['layers']
key = lambda n: re.sub(r'\s', '_', n)
bad = []
def same(what, a, b):
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            if a.get(k) != b.get(k):
                bad.append(f'{what}, layer {k!r}: {a.get(k)} against the .glb\'s {b.get(k)}')
    elif a != b:
        bad.append(f'{what}: {a} against the .glb\'s {b}')

same('OBJLoader', got['obj']['layers'], glb)
faced = {n: {'triangles': e['triangles'], 'faces': e['faces']} for n, e in glb.items() if e['triangles']}
ifc = {n: {'triangles': e['triangles'], 'faces': e['faces']} for n, e in got['web-ifc']['layers'].items()}
same('web-ifc triangles and colours', ifc, faced)
same('web-ifc storeys', got['web-ifc']['storeys'], got['glb']['storeys'])
same('web-ifc: elements outside their storey', got['web-ifc']['misplaced'], [])
same('web-ifc: face sets without a style', got['web-ifc']['unstyled'], 0)
same('ifc-lite triangles', got['ifc-lite']['triangles'], sum(e['triangles'] for e in glb.values()))
same('ifc-lite: elements whose triangles differ from web-ifc', got['ifc-lite']['elementsDiffering'], 0)
# The faces stand where the .glb has them (a millimetre): the site's centre
# and the storeys' levels in web-ifc, the .obj turned from its Z up.
def near(what, box, want):
    if not all(abs(a - b) <= 1e-3 for a, b in zip(box[0] + box[1], want[0] + want[1])):
        bad.append(f'{what}: faces within {box}, the .glb\'s within {want}')
if any(e['triangles'] for e in glb.values()):
    gbox = got['glb']['box']
    near('web-ifc', got['web-ifc']['box'], gbox)
    (x0, y0, z0), (x1, y1, z1) = got['obj']['box']
    near('OBJLoader (Z up)', [[x0, z0, -y1], [x1, z1, -y0]], gbox)
step = json.load(open(base + '.step.json'))
same('STEP layers', {key(n): e for n, e in step['layers'].items()},
     {n: {'triangles': e['triangles'], 'segments': e['segments']} for n, e in glb.items()})
same('STEP storeys', step['storeys'], got['glb']['storeys'])

# assimp: a node per group, its meshes' faces of 3 or 4 corners and lines.
# Its dump writes names unescaped, so it is read line by line, not as XML.
lines = open(base + '.dump.xml', encoding='utf-8', errors='replace').read().split('\n')
meshes, node, refs, assimp = [], None, False, {}
for line in lines:
    t = line.strip()
    if t.startswith('<Node name="'):
        node = html.unescape(t[len('<Node name="'):t.rindex('">')])
    elif t.startswith('<MeshRefs'):
        refs = True
    elif refs and t == '</MeshRefs>':
        refs = False
    elif refs and t:
        assimp.setdefault(node, []).extend(int(i) for i in t.split())
    elif t.startswith('<Mesh types='):
        meshes.append([])
    elif t.startswith('<Face num="'):
        meshes[-1].append(int(t[len('<Face num="'):t.index('"', 11)]))
for name, ids in list(assimp.items()):
    faces = [n for i in ids for n in meshes[i]]
    assimp[name] = {'triangles': sum(n - 2 for n in faces if n > 2),
                    'segments': sum(1 for n in faces if n == 2)}
same('assimp', assimp, {n: {'triangles': e['triangles'], 'segments': e['segments']} for n, e in glb.items()})
for b in bad:
    print('  ' + b[:600])
sys.exit(1 if bad else 0)
PYEOF
  echo "$name: web-ifc, ifc-lite, the STEP check, OBJLoader and assimp agree with the .glb on $("$python" -c 'import json,sys; print(len(json.loads(open(sys.argv[1]).readline())["layers"]))' "$work/$name.json") layers"
}
for entry in "${cases[@]}"; do run "${entry%%=*}" "${entry#*=}"; done
run house-lines "$src/examples/house/JWC_TEMP.TXT" --no-surfaces

((failures == 0)) || exit 1
echo "all consumers agree"
