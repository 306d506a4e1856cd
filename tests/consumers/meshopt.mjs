// The page's compressed model against the .glb of the same drawing, decoded
// by the meshoptimizer package's own decoder (not the page's, which is
// three.js's copy): the same nodes, meshes, primitives and materials, and
// each primitive drawing the same corners in the same order (a triangle's
// may be rotated), every position within MAX_ERROR of the .glb's.
//   node meshopt.mjs PAGE.html MODEL.glb [MAX_ERROR_M]
// Prints the sizes and the largest position error; exit 1 on a failure.
import { readFileSync } from 'node:fs';
import { MeshoptDecoder } from 'meshoptimizer';

const [pageFile, glbFile, maxError = '0.0005'] = process.argv.slice(2);
let failures = 0;
const fail = (text) => { failures += 1; console.log(`FAIL: ${text}`); };

function readGlb(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint32(0, true) !== 0x46546C67) throw new Error('not a .glb');
  const jsonLength = view.getUint32(12, true);
  const json = JSON.parse(Buffer.from(bytes.subarray(20, 20 + jsonLength)).toString('utf8'));
  const binLength = view.getUint32(20 + jsonLength, true);
  return { json, bin: bytes.subarray(28 + jsonLength, 28 + jsonLength + binLength) };
}

const page = readFileSync(pageFile, 'utf8');
const start = page.indexOf('<script id="model" type="application/octet-stream">');
const base64 = page.slice(page.indexOf('>', start) + 1, page.indexOf('</script>', start));
const small = readGlb(new Uint8Array(Buffer.from(base64, 'base64')));
const plain = readGlb(new Uint8Array(readFileSync(glbFile)));

const ext = 'EXT_meshopt_compression';
if (!(small.json.extensionsRequired || []).includes(ext)) fail(`${ext} is not required`);
const fallback = small.json.buffers[1];
if (!(fallback && fallback.uri === undefined && fallback.extensions?.[ext]?.fallback === true))
  fail('buffer 1 is not a fallback buffer without data');

// Everything but the buffers' layout and the accessors is the same.
const sorted = (v) => (Array.isArray(v) ? v.map(sorted) : v && typeof v === 'object'
  ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])])) : v);
const strip = ({ buffers, bufferViews, extensionsUsed, extensionsRequired, accessors, meshes, ...rest }) =>
  JSON.stringify(sorted([rest, meshes.map((m) => ({ ...m, primitives: m.primitives.map(({ attributes, indices, ...p }) => p) }))]));
if (strip(small.json) !== strip(plain.json)) fail('nodes, meshes, primitives or materials differ from the .glb');

await MeshoptDecoder.ready;
// Every view's bytes: decoded, each checked against its fallback's room.
const decodedViews = small.json.bufferViews.map((v, i) => {
  const m = v.extensions?.[ext];
  if (!m) { fail(`buffer view ${i} is not compressed`); return new Uint8Array(v.byteLength); }
  if (m.count * m.byteStride !== v.byteLength || v.buffer !== 1 || v.byteOffset + v.byteLength > fallback.byteLength)
    fail(`buffer view ${i}: ${m.count} × ${m.byteStride} against ${v.byteLength} at ${v.byteOffset}`);
  const out = new Uint8Array(m.count * m.byteStride);
  MeshoptDecoder.decodeGltfBuffer(out, m.count, m.byteStride,
    small.bin.subarray(m.byteOffset, m.byteOffset + m.byteLength), m.mode, m.filter || 'NONE');
  return out;
});
const plainViews = plain.json.bufferViews.map((v) => plain.bin.slice(v.byteOffset || 0, (v.byteOffset || 0) + v.byteLength));
function read(gltf, views, index) {
  const a = gltf.json.accessors[index];
  const bytes = views[a.bufferView];
  const Kind = { 5126: Float32Array, 5125: Uint32Array, 5123: Uint16Array }[a.componentType];
  return { a, values: new Kind(bytes.buffer, bytes.byteOffset, a.count * (a.type === 'VEC3' ? 3 : 1)) };
}
// Each primitive's corners in drawing order, from either file.
let worst = 0, positions = 0, indices = 0, triangles = 0;
plain.json.meshes.forEach((mesh, m) => mesh.primitives.forEach((p, k) => {
  const q = small.json.meshes[m].primitives[k];
  const [pp, pi] = [read(plain, plainViews, p.attributes.POSITION).values, read(plain, plainViews, p.indices).values];
  const [qp, qi] = [read(small, decodedViews, q.attributes.POSITION), read(small, decodedViews, q.indices).values];
  if (k === 0) positions += qp.a.count;
  if (pi.length !== qi.length) return fail(`mesh ${m} primitive ${k}: ${qi.length} indices, not ${pi.length}`);
  const gap = (i, j) => Math.max(...[0, 1, 2].map((c) => Math.abs(pp[3 * i + c] - qp.values[3 * j + c])));
  const step = p.mode === 1 ? 1 : 3;
  for (let t = 0; t < pi.length; t += step) {
    let best = Infinity;
    for (let r = 0; r < step; ++r) {
      let g = 0;
      for (let c = 0; c < step; ++c) g = Math.max(g, gap(pi[t + c], qi[t + (c + r) % step]));
      best = Math.min(best, g);
    }
    worst = Math.max(worst, best);
  }
  // The bounds are those of the positions as decoded.
  for (let c = 0; c < 3; ++c) {
    let lo = Infinity, hi = -Infinity;
    for (let i = c; i < qp.values.length; i += 3) { lo = Math.min(lo, qp.values[i]); hi = Math.max(hi, qp.values[i]); }
    if (qp.a.min[c] !== Math.fround(lo) || qp.a.max[c] !== Math.fround(hi)) fail(`mesh ${m}: bounds ${qp.a.min}/${qp.a.max}`);
  }
  indices += pi.length;
  if (p.mode !== 1) triangles += pi.length / 3;
}));
if (!(worst <= Number(maxError))) fail(`a position moves by ${worst} m, more than ${maxError}`);
console.log(`${glbFile.split('/').pop()}: ${plain.bin.length} bytes of buffers made ${small.bin.length} ` +
  `(${(100 * small.bin.length / plain.bin.length).toFixed(1)} %), ${indices} corners (${triangles} triangles) ` +
  `on ${positions} shared positions, within ${(worst * 1000).toFixed(3)} mm`);
process.exit(failures > 0 ? 1 : 0);
