// The page's light, tools, keys and phone size in headless Chromium, the
// pages opened from file:// with the network off.
//   node page_tools.mjs SITE.html SITE.glb HOUSE.html
// SITE.html: tests/fixtures/page/pole.txt converted with --site 43.06,141.35
// (a 20 m square slab drawn (150,60,40) at height 0 from (0,0), a pole of
// 10 m with a radius of 0.1 m standing on the ground at (25,5), a wall 3 m
// high from (0,21) to (10,21)); SITE.glb its .glb; HOUSE.html the example house (Tokyo by
// default). Exit 1 on a failure.
import { readFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [siteFile, siteGlb, houseFile] = process.argv.slice(2);
let failures = 0;
const fail = (text) => { failures += 1; console.log(`FAIL: ${text}`); };

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader',
    '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=<-loopback>', '--no-first-run'],
});

async function open(file, { width = 800, height = 600, phone = false, language = 'en-US', antialias = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: phone, hasTouch: phone });
  await page.setOfflineMode(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith('file:') || r.url().startsWith('data:') || r.url().startsWith('blob:')) return r.continue();
    fail(`the page asked the network for ${r.url()}`);
    return r.abort();
  });
  page.on('console', (m) => { if (m.type() === 'error') fail(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => fail(`page error: ${e.message}`));
  await page.evaluateOnNewDocument((lang, antialias) => {
    Object.defineProperty(navigator, 'language', { get: () => lang });
    // The antialiased still frames of a hardware renderer, here in software.
    if (antialias) window.vilkAntialiasAnyway = true;
  }, language, antialias);
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  return page;
}
// Only the tab in front gets animation frames.
const frame = async (page) => { await page.bringToFront(); return page.evaluate(() => window.vilkView.frame()); };
const canvasOnly = (page) => page.addStyleTag({ content: '.box { visibility: hidden !important; }' });
const screen = (page, p) => page.evaluate((p) => window.vilkView.toScreen(p), p);
// The colour of a pixel of the picture on screen.
async function pixel(page, { x, y }) {
  await frame(page);
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 }, encoding: 'base64' });
  return page.evaluate(async (png) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const c = new OffscreenCanvas(1, 1).getContext('2d');
    c.drawImage(img, 0, 0);
    return [...c.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}
async function shot(page) {
  await frame(page);
  return page.screenshot({ encoding: 'base64' });
}
// The share of pixels in which two pictures differ.
async function differ(page, a, b) {
  return page.evaluate(async (a, b) => {
    const pixels = async (png) => {
      const img = new Image();
      img.src = `data:image/png;base64,${png}`;
      await img.decode();
      const g = new OffscreenCanvas(img.width, img.height).getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let n = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) n += 1;
    return n / (p.length / 4);
  }, a, b);
}
const click = (page, selector) => page.$eval(selector, (e) => e.click());
const setInput = (page, selector, value) => page.$eval(selector, (e, v) => {
  e.value = v;
  e.dispatchEvent(new Event('input'));
}, value);

// The sun by another published algorithm than the page's: the low-accuracy
// solar coordinates of Meeus' Astronomical Algorithms (ch. 25, as NOAA's
// calculator uses them), good to 0.01°: the declination at the moment of
// true solar time `minutes` at longitude `lon` (the equation of time found
// by iteration), then altitude and azimuth (clockwise from north).
function meeusSun(lat, lon, date, minutes) {
  const rad = Math.PI / 180;
  const [y, m, d] = date.split('-').map(Number);
  const at = (ut) => {
    const jd = Date.UTC(y, m - 1, d) / 864e5 + 2440587.5 + ut / 24;
    const T = (jd - 2451545) / 36525;
    const L0 = 280.46646 + T * (36000.76983 + 0.0003032 * T);
    const M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    const e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
    const C = (1.914602 - T * (0.004817 + 0.000014 * T)) * Math.sin(M * rad) +
      (0.019993 - 0.000101 * T) * Math.sin(2 * M * rad) + 0.000289 * Math.sin(3 * M * rad);
    const omega = 125.04 - 1934.136 * T;
    const lambda = L0 + C - 0.00569 - 0.00478 * Math.sin(omega * rad);
    const eps = 23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60) / 60 +
      0.00256 * Math.cos(omega * rad);
    const decl = Math.asin(Math.sin(eps * rad) * Math.sin(lambda * rad));
    const yv = Math.tan(eps * rad / 2) ** 2;
    const eot = 4 / rad * (yv * Math.sin(2 * L0 * rad) - 2 * e * Math.sin(M * rad) +
      4 * e * yv * Math.sin(M * rad) * Math.cos(2 * L0 * rad) - 0.5 * yv * yv * Math.sin(4 * L0 * rad) -
      1.25 * e * e * Math.sin(2 * M * rad));
    return { decl, eot };
  };
  // Universal time of that solar time: solar = UT + lon/15 h + eot.
  let ut = minutes / 60 - lon / 15;
  for (let k = 0; k < 3; ++k) ut = minutes / 60 - lon / 15 - at(ut).eot / 60;
  const { decl } = at(ut);
  const H = (minutes / 60 - 12) * 15 * rad, phi = lat * rad;
  const up = Math.sin(phi) * Math.sin(decl) + Math.cos(phi) * Math.cos(decl) * Math.cos(H);
  const east = -Math.cos(decl) * Math.sin(H);
  const north = Math.cos(phi) * Math.sin(decl) - Math.sin(phi) * Math.cos(decl) * Math.cos(H);
  return { altitude: Math.asin(up) / rad, azimuth: (Math.atan2(east, north) / rad + 360) % 360 };
}

// --- The drawn colour, on the face turned to the light; other faces darker.
const site = await open(siteFile);
await canvasOnly(site);
{
  const [, ky, kz] = await site.evaluate(() => window.vilkView.keyLight);
  // Looking down at the slab from the angle at which its top faces the key.
  await site.evaluate((phi) => window.vilkView.look(0.3, phi), Math.atan2(ky, kz));
  const lit = await pixel(site, await screen(site, [6, 8, 0]));
  const drawn = [150, 60, 40];
  if (lit.some((c, k) => Math.abs(c - drawn[k]) > 3)) fail(`the slab facing the light shows ${lit}, drawn ${drawn}`);
  // The wall's south face, turned 90° from the slab's top, much darker
  // than its drawn (192,192,192).
  const turned = await pixel(site, await screen(site, [5, 21, 1.5]));
  if (!(turned[0] < 0.75 * 192)) fail(`the wall turned away from the light shows ${turned}, not clearly darker than drawn`);
  console.log(`the slab drawn ${drawn} shows ${lit} turned to the light; the wall drawn 192 shows ${turned} turned 90° from it`);
}

// --- Measure between two corners: the slab's (0,0,0) and the wall's top end (10,21,3).
{
  await site.evaluate(() => window.vilkView.look(0.6, 0.9));
  await click(site, '#measure');
  for (const corner of [[0, 0, 0], [10, 21, 3]]) {
    const p = await screen(site, corner);
    // A few pixels off: the corner snaps.
    await site.mouse.click(p.x + 4, p.y - 3);
  }
  const text = await site.$eval('#measure-out', (e) => e.textContent);
  if (text !== 'Distance 23.452 m (x 10.000, y 21.000, z 3.000)') fail(`the measure reads "${text}"`);
  console.log(`measure: "${text}"`);
  await click(site, '#measure');
}

// --- The sun: the page's position against Meeus' at the site, then the
// pole's shadow on the slab in the plan at solar noon.
{
  const cases = [['2025-06-21', 720], ['2025-12-21', 570], ['2025-03-20', 900], ['2026-09-23', 420], ['2025-11-15', 720]];
  await click(site, '#sun');
  const note = await site.$eval('#sun-out', (e) => e.parentElement.textContent);
  if (!/Latitude 43\.06°, longitude 141\.35°/.test(note) || !/true solar time/.test(note)) fail(`the sun's panel reads "${note}"`);
  let worst = 0;
  for (const [date, minutes] of cases) {
    await setInput(site, '#sun-date', date);
    await setInput(site, '#sun-time', String(minutes));
    const got = await site.evaluate(() => window.vilkView.sun());
    const want = meeusSun(43.06, 141.35, date, minutes);
    const off = Math.max(Math.abs(got.altitude - want.altitude), Math.abs(got.azimuth - want.azimuth));
    if (off > worst) console.log(`  ${date} ${minutes}: page ${got.altitude.toFixed(3)}/${got.azimuth.toFixed(3)}, Meeus ${want.altitude.toFixed(3)}/${want.azimuth.toFixed(3)}`);
    worst = Math.max(worst, off);
  }
  if (!(worst < 0.05)) fail(`the sun's position differs from Meeus' by ${worst.toFixed(3)}°`);
  console.log(`sun: ${cases.length} dates and times within ${worst.toFixed(3)}° of Meeus' solar coordinates`);
  // Tabulated: the 2025 March equinox (20 March 09:01 UT, declination 0)
  // and June solstice (21 June 02:42 UT, 23.436°, the obliquity), at the
  // solar times those moments are at the site's longitude.
  for (const [date, ut, want] of [['2025-03-20', 9 + 1 / 60, 0], ['2025-06-21', 2.7, 23.436]]) {
    await setInput(site, '#sun-date', date);
    await setInput(site, '#sun-time', String(5 * Math.round((ut + 141.35 / 15) * 12)));
    const got = await site.evaluate(() => window.vilkView.sun().declination);
    if (!(Math.abs(got - want) < 0.02)) fail(`the declination on ${date} at ${ut} UT is ${got.toFixed(3)}°, not ${want}°`);
  }

  const date = '2025-09-01';
  await setInput(site, '#sun-date', date);
  await setInput(site, '#sun-time', '720');
  const { altitude } = meeusSun(43.06, 141.35, date, 720);
  await click(site, '#view-plan');
  // North from the pole's foot on the ground, in the plan (north up): the
  // shadow, then the lit ground.
  const want = 10 / Math.tan(altitude * Math.PI / 180) + 0.1;
  const foot = await screen(site, [25, 5, 0]), far = await screen(site, [25, 5 + 1.5 * want, 0]);
  const lit = await pixel(site, await screen(site, [22, 12, 0]));
  const dark = await pixel(site, await screen(site, [25, 5 + want / 2, 0]));
  if (!(dark[0] < 0.9 * lit[0])) fail(`no shadow north of the pole: ${dark} against ${lit}`);
  const rows = Math.round(foot.y - far.y);
  const column = await site.screenshot({ clip: { x: Math.round(foot.x), y: Math.round(far.y), width: 1, height: rows }, encoding: 'base64' });
  const reds = await site.evaluate(async (png) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const g = new OffscreenCanvas(1, img.height).getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, 1, img.height).data;
    return Array.from({ length: img.height }, (_, i) => d[4 * i]);
  }, column);
  // From a little north of the foot, the first pixel nearer the lit colour.
  const cut = (lit[0] + dark[0]) / 2;
  const perMetre = (foot.y - far.y) / (1.5 * want);
  let k = rows - 1 - Math.round(0.5 * perMetre);
  while (k > 0 && reds[k] < cut) k -= 1;
  const length = (rows - 1 - k) / perMetre;
  // The top's far edge is 0.1 m beyond the pole's axis.
  if (!(Math.abs(length - want) <= 0.02 * want)) fail(`the pole's shadow is ${length.toFixed(2)} m, not ${want.toFixed(2)} m`);
  console.log(`the 10 m pole's shadow at ${altitude.toFixed(2)}° on ${date} at solar noon: ${length.toFixed(2)} m, ` +
    `h/tan(altitude) + its radius ${want.toFixed(2)} m (${(perMetre).toFixed(1)} px/m)`);
  await click(site, '#sun');
}

// --- Save as PNG: a PNG of the canvas's size, named after the drawing.
{
  await site.evaluate(() => {
    window.saved = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.saved.push(blob); return create(blob); };
    HTMLAnchorElement.prototype.click = function () { window.savedName = this.download; };
  });
  await click(site, '#png');
  await site.waitForFunction(() => window.savedName !== undefined, { timeout: 10000 });
  const png = await site.evaluate(async () => {
    const b = new Uint8Array(await window.saved[0].arrayBuffer());
    const v = new DataView(b.buffer);
    return { type: window.saved[0].type, name: window.savedName, signature: [...b.slice(1, 4)],
      width: v.getUint32(16), height: v.getUint32(20), canvas: [document.getElementById('view').width, document.getElementById('view').height] };
  });
  if (png.type !== 'image/png' || String.fromCharCode(...png.signature) !== 'PNG' || png.name !== 'pole.png' ||
    png.width !== png.canvas[0] || png.height !== png.canvas[1]) fail(`the saved image: ${JSON.stringify(png)}`);
  console.log(`save image: ${png.name}, ${png.width} × ${png.height}`);
}

// --- The compressed page and the same page with the plain .glb inside
// draw the same picture.
{
  const text = readFileSync(siteFile, 'utf8');
  const open_ = '<script id="model" type="application/octet-stream">';
  const at = text.indexOf(open_) + open_.length;
  const plainFile = siteFile.replace(/\.html$/, '-plain.html');
  writeFileSync(plainFile, text.slice(0, at) + readFileSync(siteGlb).toString('base64') + text.slice(text.indexOf('</script>', at)));
  const plain = await open(plainFile);
  await canvasOnly(plain);
  const fresh = await open(siteFile);
  await canvasOnly(fresh);
  const change = await differ(fresh, await shot(fresh), await shot(plain));
  if (!(change < 0.002)) fail(`the compressed page's picture differs from the plain one in ${(100 * change).toFixed(2)} % of it`);
  console.log(`compressed and plain pages: ${(100 * change).toFixed(3)} % of the pixels differ`);
  // Antialiased (as on a hardware renderer): the same picture but for its edges.
  const smooth = await open(siteFile, { antialias: true });
  await canvasOnly(smooth);
  const edges = await differ(fresh, await shot(fresh), await shot(smooth));
  if (!(edges > 0 && edges < 0.01)) fail(`the antialiased picture differs in ${(100 * edges).toFixed(2)} % of it`);
  const slab = await pixel(smooth, await screen(smooth, [6, 8, 0]));
  const same = await pixel(fresh, await screen(fresh, [6, 8, 0]));
  if (slab.some((c, k) => Math.abs(c - same[k]) > 2)) fail(`the antialiased slab shows ${slab}, ${same} without`);
  console.log(`antialiased: ${(100 * edges).toFixed(3)} % of the pixels differ (edges), the slab ${slab}`);
  await smooth.close();
  await plain.close();
  await fresh.close();
}
await site.close();

// --- The house: a section at the 2F level hides its roof; the keys; the
// hint; the sun at Tokyo when no site is given.
const house = await open(houseFile);
await canvasOnly(house);
{
  const roof = await house.$$eval('#layer-list h2', (hs) => {
    const h = hs.find((e) => e.textContent === '2階');
    return h ? [...h.nextElementSibling.querySelectorAll('label')].filter((l) => l.textContent.trim() === '屋根')
      .map((l) => l.querySelector('input').dataset.layer) : [];
  });
  if (roof.length !== 1) fail(`the 2F group has ${roof.length} roof layers`);
  const roofShare = async () => {
    const before = await shot(house);
    await click(house, `input[data-layer="${roof[0]}"]`);
    const without = await shot(house);
    await click(house, `input[data-layer="${roof[0]}"]`);
    return differ(house, before, without);
  };
  const whole = await roofShare();
  const levels = await house.$$eval('#levels button', (bs) => bs.map((b) => b.textContent));
  if (levels.join() !== '2階') fail(`the level buttons are ${levels}`);
  await click(house, '#levels button');
  const cut = await roofShare();
  if (!(whole > 0.005) || cut > 0) fail(`the roof covers ${(100 * whole).toFixed(2)} % of the picture, ${(100 * cut).toFixed(2)} % with the 2F section`);
  const height = await house.$eval('#cut-out', (e) => e.textContent);
  console.log(`2F section (${height}): the 2F roof's share of the picture ${(100 * whole).toFixed(2)} % -> ${(100 * cut).toFixed(2)} %`);
  await click(house, '#section');

  await click(house, '#sun');
  await setInput(house, '#sun-date', '2025-06-21');
  await setInput(house, '#sun-time', '600');
  const got = await house.evaluate(() => window.vilkView.sun());
  const want = meeusSun(35.68, 139.77, '2025-06-21', 600);
  if (Math.abs(got.altitude - want.altitude) > 0.1) fail(`Tokyo's sun at 10:00: ${got.altitude}°, Meeus ${want.altitude}°`);
  await click(house, '#sun');
}
{
  if (await house.$eval('#hint', (e) => e.hidden)) fail('the hint is not shown before any move');
  if (!(await house.$eval('#loading', (e) => e.hidden))) fail('the loading box still shows');
  await click(house, '#view-persp');
  const start = await shot(house);
  // Each key against the picture before it; 1 to 6 mark their view.
  const steps = [['ArrowLeft'], ['ArrowRight'], ['ArrowUp'], ['ArrowDown'], ['+'], ['-'], ['2', 'plan'], ['3', 'south'],
    ['4', 'east'], ['5', 'north'], ['6', 'west'], ['1', 'persp']];
  let before = start;
  for (const [key, view] of steps) {
    await house.keyboard.press(key === '+' ? 'Equal' : key === '-' ? 'Minus' : key);
    const now = await shot(house);
    if (!(await differ(house, before, now) > 0.005)) fail(`the key ${key} does not change the picture`);
    if (view && !(await house.$eval(`#view-${view}`, (e) => e.classList.contains('on')))) fail(`the key ${key} does not pick ${view}`);
    before = now;
  }
  await house.keyboard.press('Equal');
  await house.keyboard.press('KeyF');
  if (await differ(house, start, await shot(house)) > 0.002) fail('F after a zoom does not frame the model as at first');
  if (!(await house.$eval('#hint', (e) => e.hidden))) fail('the hint still shows after a move');
  console.log('keys: arrows, + and -, 1 to 6, F');
}
await house.close();

// --- A phone: every target 44 px at least, the panel folds, the opened
// layer list leaves the model free.
{
  const phone = await open(houseFile, { width: 390, height: 844, phone: true, language: 'ja-JP' });
  if (!(await phone.$eval('#panel', (e) => e.classList.contains('folded')))) fail('on a phone the panel does not start folded');
  await phone.tap('#fold');
  await phone.$eval('#layers', (e) => { e.open = true; });
  for (const id of ['#measure', '#section', '#sun']) await click(phone, id);
  await phone.evaluate(() => new Promise((r) => setTimeout(r, 100)));
  const small = await phone.$$eval('#panel button, #panel summary, #panel label, #panel input:not([type=checkbox])',
    (list) => list.filter((e) => e.getClientRects().length > 0).map((e) => {
      const r = e.getBoundingClientRect();
      return { what: e.id || e.textContent.trim().slice(0, 12) || e.type, w: Math.round(r.width), h: Math.round(r.height) };
    }).filter((t) => t.w < 44 || t.h < 44));
  if (small.length > 0) fail(`targets under 44 px: ${JSON.stringify(small.slice(0, 6))}`);
  const count = await phone.$$eval('#panel button, #panel summary, #panel label, #panel input', (l) => l.length);
  for (const id of ['#measure', '#section', '#sun']) await click(phone, id);
  await phone.keyboard.press('KeyF');
  await frame(phone);
  const panel = await phone.$eval('#panel', (e) => { const r = e.getBoundingClientRect(); return { top: r.top, height: r.height }; });
  // The model's box on screen, framed above the opened panel.
  const corners = await phone.evaluate(() => {
    const [lo, hi] = window.vilkView.bounds;
    const out = [];
    for (let i = 0; i < 8; ++i)
      out.push(window.vilkView.toScreen([i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]]));
    return out;
  });
  const lowest = Math.max(...corners.map((c) => c.y));
  if (!(lowest < panel.top) || Math.min(...corners.map((c) => c.y)) < 0)
    fail(`the model's box reaches ${Math.round(lowest)} px, the opened panel starts at ${Math.round(panel.top)} px`);
  if (!(panel.height > 200)) fail(`the opened panel is only ${panel.height} px high`);
  await phone.tap('#fold');
  const folded = await phone.$eval('#panel', (e) => e.getBoundingClientRect().height);
  if (!(folded < 70)) fail(`the folded panel is ${folded} px high`);
  console.log(`phone: ${count} targets of 44 px or more, panel ${Math.round(panel.height)} px open, ${Math.round(folded)} px folded; lowest model corner at ${Math.round(lowest)} px`);
  await phone.close();
}

await browser.close();
process.exit(failures > 0 ? 1 : 0);
