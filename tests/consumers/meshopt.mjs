// The page's compressed model against the .glb of the same drawing, decoded
// by the meshoptimizer package's own decoder (not the page's, which is
// three.js's copy): the same nodes, meshes, materials and accessors, every
// index equal, every position within half the rounding step of the .glb's.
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

// Everything but the buffers' layout and the positions' bounds is the same.
const sorted = (v) => (Array.isArray(v) ? v.map(sorted) : v && typeof v === 'object'
  ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])])) : v);
const strip = ({ buffers, bufferViews, extensionsUsed, extensionsRequired, accessors, ...rest }) =>
  JSON.stringify(sorted([rest, accessors.map(({ min, max, ...a }) => a)]));
if (strip(small.json) !== strip(plain.json)) fail('nodes, meshes, materials or accessors differ from the .glb');

await MeshoptDecoder.ready;
let worst = 0, indices = 0, positions = 0, triangles = 0;
small.json.bufferViews.forEach((v, i) => {
  const m = v.extensions?.[ext];
  const p = plain.json.bufferViews[i];
  if (!m) return fail(`buffer view ${i} is not compressed`);
  if (v.byteLength !== p.byteLength || m.count * m.byteStride !== v.byteLength || v.buffer !== 1)
    return fail(`buffer view ${i}: lengths ${v.byteLength}, ${m.count} × ${m.byteStride}, .glb ${p.byteLength}`);
  if (v.byteOffset + v.byteLength > fallback.byteLength) fail(`buffer view ${i} lies past the fallback buffer`);
  const out = new Uint8Array(m.count * m.byteStride);
  MeshoptDecoder.decodeGltfBuffer(out, m.count, m.byteStride,
    small.bin.subarray(m.byteOffset, m.byteOffset + m.byteLength), m.mode, m.filter || 'NONE');
  const original = plain.bin.subarray(p.byteOffset || 0, (p.byteOffset || 0) + p.byteLength);
  if (m.mode === 'ATTRIBUTES') {
    const a = new Float32Array(out.buffer), b = new Float32Array(original.slice().buffer);
    for (let k = 0; k < a.length; ++k) worst = Math.max(worst, Math.abs(a[k] - b[k]));
    positions += a.length / 3;
  } else {
    const Kind = m.byteStride === 2 ? Uint16Array : Uint32Array;
    const a = new Kind(out.buffer), b = new Kind(original.slice().buffer);
    // The triangle codec may rotate a triangle's corners (same winding).
    const canonical = (t, k) => {
      const c = [t[k], t[k + 1], t[k + 2]];
      const r = c.indexOf(Math.min(...c));
      return [c[r], c[(r + 1) % 3], c[(r + 2) % 3]].join();
    };
    let same = a.length === b.length;
    for (let k = 0; same && k < a.length; k += m.mode === 'TRIANGLES' ? 3 : 1)
      same = m.mode === 'TRIANGLES' ? canonical(a, k) === canonical(b, k) : a[k] === b[k];
    if (!same) fail(`buffer view ${i}: ${m.mode} indices differ`);
    indices += m.count;
    if (m.mode === 'TRIANGLES') triangles += m.count / 3;
  }
});
// The bounds are those of the decoded positions.
small.json.accessors.forEach((a, i) => {
  if (!a.min) return;
  const b = plain.json.accessors[i];
  for (let k = 0; k < 3; ++k)
    if (Math.abs(a.min[k] - b.min[k]) > maxError || Math.abs(a.max[k] - b.max[k]) > maxError)
      fail(`accessor ${i}: bounds ${a.min}/${a.max} against ${b.min}/${b.max}`);
});
if (!(worst <= Number(maxError))) fail(`a position moves by ${worst} m, more than ${maxError}`);
console.log(`${glbFile.split('/').pop()}: ${plain.bin.length} bytes of buffers made ${small.bin.length} ` +
  `(${(100 * small.bin.length / plain.bin.length).toFixed(1)} %), ${positions} positions within ` +
  `${(worst * 1000).toFixed(3)} mm, ${indices} indices exact (${triangles} triangles)`);
process.exit(failures > 0 ? 1 : 0);
