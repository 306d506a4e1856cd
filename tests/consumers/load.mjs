// A .glb or .dae as three.js loads it (GLTFLoader, ColladaLoader), printed as
// one JSON line: triangles, line segments, the world bounding box (metres,
// Y up, as three.js places the scene) and the names of the nodes that hold
// geometry's parents, in scene order, and the names of the materials drawn
// on both sides.
//   node load.mjs FILE
import { readFile } from 'node:fs/promises';
import { DOMParser } from '@xmldom/xmldom';
import { Box3, DoubleSide } from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { ColladaLoader } from 'three/addons/loaders/ColladaLoader.js';

// ColladaLoader parses with the browser's DOMParser.
globalThis.DOMParser = DOMParser;

const file = process.argv[2];
const bytes = await readFile(file);
let scene;
if (file.toLowerCase().endsWith('.glb')) {
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  scene = await new Promise((resolve, reject) =>
    new GLTFLoader().parse(buffer, '', (gltf) => resolve(gltf.scene), reject));
} else {
  scene = new ColladaLoader().parse(bytes.toString('utf8'), '').scene;
}
scene.updateMatrixWorld(true);

let triangles = 0, segments = 0;
const names = [], doubleSided = new Set();
scene.traverse((o) => {
  const g = o.geometry;
  if (!g) return;
  const count = g.index ? g.index.count : g.attributes.position.count;
  if (o.isLineSegments) segments += count / 2;
  else if (o.isMesh) triangles += count / 3;
  // A mesh's layer is its own name (glTF: the node) or its parent's.
  const layer = o.parent && o.parent !== scene && o.parent.name ? o.parent.name : o.name;
  if (!names.includes(layer)) names.push(layer);
  for (const m of [o.material].flat()) if (m && m.side === DoubleSide) doubleSided.add(m.name);
});
const box = new Box3().setFromObject(scene);
console.log(JSON.stringify({
  triangles, segments, min: box.min.toArray(), max: box.max.toArray(), names,
  doubleSided: [...doubleSided].sort(),
}));
