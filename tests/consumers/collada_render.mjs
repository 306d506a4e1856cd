// A COLLADA document as three.js's ColladaLoader draws it in headless
// Chromium (Debian's, driven by puppeteer-core), lines left out, seen from
// outside the model's box on the south-west; prints one JSON line: the
// share of the picture that the added faces (materials "Surface-...")
// cover (the pixels that change when they are hidden), and the share that
// changes when every added face is drawn on both sides (0 when none is
// culled as seen from outside).
//   node collada_render.mjs FILE.dae [PICTURE.png]
import { readFile, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const file = process.argv[2];
const three = fileURLToPath(new URL('./node_modules/three/', import.meta.url));
const work = await mkdtemp(join(tmpdir(), 'collada-render-'));
const page = `<!DOCTYPE html><html><body style="margin:0">
<script type="importmap">{"imports": {
  "three": "${pathToFileURL(join(three, 'build/three.module.js')).href}",
  "three/addons/": "${pathToFileURL(join(three, 'examples/jsm/')).href}/"}}</script>
<script type="module">
import * as THREE from 'three';
import { ColladaLoader } from 'three/addons/loaders/ColladaLoader.js';
const scene = new ColladaLoader().parse(${JSON.stringify(await readFile(file, 'utf8'))}, '').scene;
const lines = [], added = [];
scene.traverse((o) => {
  if (o.isLineSegments) lines.push(o);
  else if (o.isMesh) for (const m of [o.material].flat()) if (m.name.startsWith('Surface-')) added.push(m);
});
for (const l of lines) l.visible = false;
const world = new THREE.Scene();
world.background = new THREE.Color(0xffffff);
world.add(scene, new THREE.AmbientLight(0xffffff, 1), new THREE.DirectionalLight(0xffffff, 2));
scene.updateMatrixWorld(true);
const box = new THREE.Box3().setFromObject(scene);
const size = box.getSize(new THREE.Vector3()).length();
const centre = box.getCenter(new THREE.Vector3());
const camera = new THREE.PerspectiveCamera(40, 1, size / 100, size * 10);
camera.position.copy(centre).add(new THREE.Vector3(-0.8, 0.5, 1).multiplyScalar(size * 1.2));
camera.lookAt(centre);
const renderer = new THREE.WebGLRenderer({ preserveDrawingBuffer: true });
renderer.setSize(400, 400);
document.body.appendChild(renderer.domElement);
const pixels = () => {
  renderer.render(world, camera);
  const g = renderer.getContext();
  const p = new Uint8Array(400 * 400 * 4);
  g.readPixels(0, 0, 400, 400, g.RGBA, g.UNSIGNED_BYTE, p);
  return p;
};
const differ = (a, b) => {
  let n = 0;
  for (let i = 0; i < a.length; i += 4)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 24) n += 1;
  return n / (400 * 400);
};
const loaded = pixels();
const sides = added.map((m) => m.side);
for (const m of added) m.side = THREE.DoubleSide;
const both = pixels();
for (const m of added) m.visible = false;
const hidden = pixels();
added.forEach((m, i) => { m.visible = true; m.side = sides[i]; });
renderer.render(world, camera);
window.result = { materials: added.length, covered: differ(both, hidden), culled: differ(loaded, both) };
</script></body></html>`;
const html = join(work, 'render.html');
await writeFile(html, page);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--allow-file-access-from-files',
    '--proxy-server=127.0.0.1:9', '--no-first-run', '--no-default-browser-check'],
});
try {
  const tab = await browser.newPage();
  tab.on('pageerror', (e) => console.log(`FAIL: page error: ${e.message}`));
  await tab.setViewport({ width: 400, height: 400 });
  await tab.goto(pathToFileURL(html).href, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.result !== undefined, { timeout: 60000 });
  console.log(JSON.stringify(await tab.evaluate(() => window.result)));
  if (process.argv[3]) await tab.screenshot({ path: process.argv[3] });
} finally {
  await browser.close();
  await rm(work, { recursive: true, force: true });
}
