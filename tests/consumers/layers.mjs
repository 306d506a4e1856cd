// The same drawing as three readers see it, layer by layer, printed as one
// JSON line per file: {file, layers: {NAME: {triangles, segments, faces,
// lines}}, storeys, box: [min, max] of the faces as the reader places them
// (metres; the .glb and web-ifc Y up, the .obj as written, Z up)}. NAME is the layer's shown name with white space as "_"
// (as the .obj's groups write it); faces and lines are the RRGGBB (sRGB) of
// the materials they are drawn in.
//   node layers.mjs BASE   reads BASE.glb (three.js GLTFLoader), BASE.obj
//   with BASE.mtl (three.js OBJLoader, MTLLoader) and BASE.ifc (web-ifc,
//   and @ifc-lite/geometry for its triangles per element).
import { readFile } from 'node:fs/promises';
import { Box3, Matrix4, Vector3 } from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { OBJLoader } from 'three/addons/loaders/OBJLoader.js';
import { MTLLoader } from 'three/addons/loaders/MTLLoader.js';
import * as WebIFC from 'web-ifc';
import { GeometryProcessor } from '@ifc-lite/geometry';

const base = process.argv[2];
const key = (name) => String(name).replace(/\s/g, '_');
const hex = (rgb) => rgb.map((v) => Math.round(v * 255).toString(16).padStart(2, '0'))
  .join('').toUpperCase();

function tally(layers, name, triangles, segments, colour) {
  const e = (layers[key(name)] ??= { triangles: 0, segments: 0, faces: [], lines: [] });
  e.triangles += triangles;
  e.segments += segments;
  const colours = segments > 0 ? e.lines : e.faces;
  if (colour && !colours.includes(colour)) colours.push(colour);
}

function sorted(layers) {
  for (const e of Object.values(layers)) {
    e.faces.sort();
    e.lines.sort();
  }
  return layers;
}

// three.js scenes: a layer is a glTF node (its meshes' parent) or an OBJ group.
function sceneLayers(scene, layerOf, colourOf) {
  const layers = {};
  scene.traverse((o) => {
    const g = o.geometry;
    if (!g) return;
    const count = g.index ? g.index.count : g.attributes.position.count;
    const groups = g.groups.length ? g.groups : [{ start: 0, count, materialIndex: 0 }];
    for (const part of groups) {
      const m = [o.material].flat()[part.materialIndex ?? 0];
      if (o.isLineSegments) tally(layers, layerOf(o), 0, part.count / 2, colourOf(m));
      else if (o.isMesh) tally(layers, layerOf(o), part.count / 3, 0, colourOf(m));
    }
  });
  return sorted(layers);
}

function faceBox(scene) {
  scene.updateMatrixWorld(true);
  const box = new Box3();
  scene.traverse((o) => { if (o.isMesh) box.expandByObject(o); });
  return [box.min.toArray(), box.max.toArray()];
}

const out = [];
{
  const bytes = await readFile(`${base}.glb`);
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  const gltf = await new Promise((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
  const storeys = [];
  gltf.scene.traverse((o) => {
    const group = o.userData && o.userData.group;
    if (group !== undefined && !storeys.includes(group)) storeys.push(group);
  });
  // The material's name is its colour (Color-RRGGBB or Surface-RRGGBB).
  out.push({ file: 'glb', storeys, box: faceBox(gltf.scene), layers: sceneLayers(gltf.scene,
    // The node's shown name from its extras: three.js strips [ ] . : / from node names.
    (o) => {
      const d = o.parent && o.parent.userData.layer_name !== undefined ? o.parent.userData : o.userData;
      return `${d.group}-${d.layer}`;
    },
    (m) => m.name.replace(/^.*-/, '')) });
}
{
  const materials = new MTLLoader().parse((await readFile(`${base}.mtl`)).toString('utf8'), '');
  materials.preload();
  const loader = new OBJLoader().setMaterials(materials);
  const scene = loader.parse((await readFile(`${base}.obj`)).toString('utf8'));
  out.push({ file: 'obj', box: faceBox(scene), layers: sceneLayers(scene, (o) => o.name,
    (m) => m.color.getHexString().toUpperCase()) });
}
{
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const bytes = new Uint8Array(await readFile(`${base}.ifc`));
  const model = api.OpenModel(bytes);
  if (model < 0) throw new Error('web-ifc cannot open the file');
  const value = (v) => (v && typeof v === 'object' && 'value' in v ? v.value : v);
  const layers = {}, perElement = {};
  let unstyled = 0;
  // The faces where web-ifc places them: every placement applied.
  const box = new Box3(), corner = new Vector3(), place = new Matrix4();
  api.StreamAllMeshes(model, (mesh) => {
    const name = value(api.GetLine(model, mesh.expressID).Name);
    for (let i = 0; i < mesh.geometries.size(); ++i) {
      const placed = mesh.geometries.get(i);
      if (placed.geomType !== 0) continue;
      const geometry = api.GetGeometry(model, placed.geometryExpressID);
      const triangles = geometry.GetIndexDataSize() / 3;
      const vertices = api.GetVertexArray(geometry.GetVertexData(), geometry.GetVertexDataSize());
      place.fromArray(placed.flatTransformation);
      for (let k = 0; k < vertices.length; k += 6) {
        box.expandByPoint(corner.set(vertices[k], vertices[k + 1], vertices[k + 2]).applyMatrix4(place));
      }
      geometry.delete();
      if (!placed.hasColor) ++unstyled;
      const c = placed.color;
      tally(layers, name, triangles, 0, hex([c.x, c.y, c.z]));
      perElement[mesh.expressID] = (perElement[mesh.expressID] ?? 0) + triangles;
    }
  });
  const storeys = [];
  const ids = api.GetLineIDsWithType(model, WebIFC.IFCBUILDINGSTOREY);
  for (let i = 0; i < ids.size(); ++i) storeys.push(value(api.GetLine(model, ids.get(i)).Name));
  // Every element's storey is the one of its layer's group.
  const misplaced = [];
  const rels = api.GetLineIDsWithType(model, WebIFC.IFCRELCONTAINEDINSPATIALSTRUCTURE);
  for (let i = 0; i < rels.size(); ++i) {
    const rel = api.GetLine(model, rels.get(i));
    const storey = value(api.GetLine(model, value(rel.RelatingStructure)).Name);
    for (const e of rel.RelatedElements) {
      const name = value(api.GetLine(model, value(e)).Name);
      if (!name.startsWith(`${storey}-`)) misplaced.push(name);
    }
  }
  api.CloseModel(model);
  out.push({ file: 'web-ifc', storeys, layers: sorted(layers), unstyled, misplaced,
    box: [box.min.toArray(), box.max.toArray()] });

  const processor = new GeometryProcessor();
  await processor.init();
  const result = await processor.process(bytes);
  const lite = {};
  for (const m of result.meshes) lite[m.expressId] = (lite[m.expressId] ?? 0) + m.indices.length / 3;
  const differ = Object.keys({ ...lite, ...perElement })
    .filter((id) => (lite[id] ?? 0) !== (perElement[id] ?? 0));
  out.push({ file: 'ifc-lite', triangles: result.totalTriangles, elementsDiffering: differ.length });
}
for (const o of out) console.log(JSON.stringify(o));
