// The converter's HTML page in a real browser: headless Chromium (Debian's,
// driven by puppeteer-core), the page opened from a file:// URL with the
// network off.
//   node page.mjs check PAGE.html   the checks below; exit 1 on a failure
//   node page.mjs time PAGE.html    prints the time to the first picture on
//                                   screen and of a turning frame
//   node page.mjs walls PAGE.html faces|none
//                                   with the lines hidden, the walls' layers
//                                   (shown name 壁) cover part of the picture
//                                   (faces) or none of it (none)
// Pictures are compared with each other, so no picture is stored: the
// model's pixels are those that change when every layer is unticked.
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [mode, file] = process.argv.slice(2);
const url = pathToFileURL(file).href;
let failures = 0;
const fail = (text) => { failures += 1; console.log(`FAIL: ${text}`); };

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader',
    // No network at all: every connection goes to a proxy that is not there.
    '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=<-loopback>',
    '--no-first-run', '--no-default-browser-check',
  ],
});

// A page of `file` in `language`; every console error, page error and
// request that leaves the file is a failure.
async function open(language) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.setOfflineMode(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith('file:') || r.url().startsWith('data:')) return r.continue();
    fail(`the page asked the network for ${r.url()}`);
    return r.abort();
  });
  page.on('console', (m) => { if (m.type() === 'error') fail(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => fail(`page error: ${e.message}`));
  await page.evaluateOnNewDocument((lang) => {
    Object.defineProperty(navigator, 'language', { get: () => lang });
  }, language);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  return page;
}

if (mode === 'time') {
  // Measured alike on any page of ours, old or new: the first picture is on
  // screen once two animation frames have begun after the page says it is
  // ready; a turning frame is a drag step until two frames have begun.
  const page = await open('en-US');
  const frames = () => page.evaluate(() => new Promise((r) =>
    requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now())))));
  const first = await frames();
  const own = await page.evaluate(() => window.vilkFirstPicture);
  const { width, height } = page.viewport();
  await page.mouse.move(width * 0.6, height / 2);
  await page.mouse.down();
  await frames();
  const steps = 12;
  const start = await page.evaluate(() => performance.now());
  for (let k = 1; k <= steps; ++k) {
    await page.mouse.move(width * 0.6 + 6 * k, height / 2 + 2 * k);
    await frames();
  }
  const turning = (await page.evaluate(() => performance.now()) - start) / steps;
  await page.mouse.up();
  console.log(`first picture ${Math.round(first)} ms (the page's own mark ${Math.round(own)} ms), turning frame ${Math.round(turning)} ms`);
  await browser.close();
  process.exit(0);
}

const page = await open('en-US');
// The canvas alone: the panels out of the picture (they keep working).
await page.addStyleTag({ content: '.box { visibility: hidden !important; }' });

// A picture, once the page has drawn what the last change asked for.
async function shot() {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return page.screenshot({ encoding: 'base64' });
}
// The share of pixels in which two pictures differ.
async function differ(a, b) {
  return page.evaluate(async (a, b) => {
    const pixels = async (png) => {
      const img = new Image();
      img.src = `data:image/png;base64,${png}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let n = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) n += 1;
    return n / (p.length / 4);
  }, a, b);
}
const click = (selector) => page.$eval(selector, (e) => e.click());
const boxes = await page.$$eval('input[data-layer]', (list) => list.map((e) => e.dataset.layer));

if (mode === 'walls') {
  await click('#lines');
  const shown = await shot();
  const walls = await page.$$eval('input[data-layer]', (list) => list
    .filter((e) => e.closest('label').textContent.trim() === '壁').map((e) => e.dataset.layer));
  for (const layer of walls) await click(`input[data-layer="${layer}"]`);
  const share = await differ(shown, await shot());
  console.log(`without lines, the walls (${walls.length} layers) cover ${(100 * share).toFixed(2)} % of the picture`);
  if (walls.length === 0) fail('no layer is shown as 壁');
  if (process.argv[4] === 'faces' && !(share > 0.02)) fail('the walls do not show as faces');
  if (process.argv[4] === 'none' && share > 0.001) fail('walls show without surfaces');
  await browser.close();
  process.exit(failures > 0 ? 1 : 0);
}

const full = await shot();
for (const layer of boxes) await click(`input[data-layer="${layer}"]`);
const bare = await shot();
for (const layer of boxes) await click(`input[data-layer="${layer}"]`);
const model = await differ(full, bare);
console.log(`the model covers ${(100 * model).toFixed(1)} % of the picture; ${boxes.length} layers`);
if (!(model > 0.05 && model < 0.9)) fail(`the model covers ${(100 * model).toFixed(1)} % of the picture, not 5 to 90 %`);
if (await differ(full, await shot()) > 0) fail('ticking every layer again does not give the first picture');

// Each layer: unticked, some of the model goes; ticked, it comes back.
let seen = 0;
for (const layer of boxes) {
  await click(`input[data-layer="${layer}"]`);
  const without = await differ(full, await shot());
  await click(`input[data-layer="${layer}"]`);
  const back = await differ(full, await shot());
  if (without > 0) seen += 1;
  if (back > 0) fail(`layer ${layer} ticked again: ${(100 * back).toFixed(2)} % of the picture differs`);
}
if (seen < Math.ceil(boxes.length / 2)) fail(`only ${seen} of ${boxes.length} layers change the picture when unticked`);
console.log(`${seen} of ${boxes.length} layers leave the picture when unticked and come back`);

// The lines box, and every view against the one before and the first.
await click('#lines');
if (!(await differ(full, await shot()) > 0.001)) fail('hiding the lines does not change the picture');
await click('#lines');
let before = full;
for (const view of ['plan', 'south', 'east', 'north', 'west', 'persp']) {
  await click(`#view-${view}`);
  const now = await shot();
  const change = await differ(before, now);
  if (!(change > 0.01)) fail(`the ${view} view changes only ${(100 * change).toFixed(2)} % of the picture`);
  const covered = await differ(now, view === 'persp' ? bare : now);
  if (view === 'persp' && covered < model * 0.9) fail('the perspective view again does not show the model as at first');
  before = now;
}
console.log('the view buttons change the picture');

// Touch: one finger turns, two pinch.
const cdp = await page.createCDPSession();
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
});
for (const [name, from, to] of [
  ['one finger', [[400, 300]], [[480, 320]]],
  ['a pinch', [[300, 300], [500, 300]], [[370, 300], [430, 300]]]]) {
  const start = await shot();
  await touch('touchStart', from);
  for (let k = 1; k <= 4; ++k)
    await touch('touchMove', from.map(([x, y], i) => [x + (to[i][0] - x) * k / 4, y + (to[i][1] - y) * k / 4]));
  await touch('touchEnd', []);
  const change = await differ(start, await shot());
  if (!(change > 0.01)) fail(`${name} on the picture changes only ${(100 * change).toFixed(2)} % of it`);
}
console.log('touch turns and pinches the picture');

// The title and the corner, in English and in Japanese.
const title = await page.title();
const info = await page.$eval('#info', (e) => [...e.children].map((c) => c.textContent).join('; '));
if (!/Size \(m\): \d+\.\d\d × \d+\.\d\d × \d+\.\d\d/.test(info) || !/\d lines, /.test(info))
  fail(`the corner reads "${info}"`);
const ja = await open('ja-JP');
const frame = await ja.$eval('#frame', (e) => e.textContent);
if (frame !== '全体表示') fail(`in Japanese the frame button reads "${frame}"`);
console.log(`title "${title}", corner "${info}"`);

await browser.close();
process.exit(failures > 0 ? 1 : 0);
