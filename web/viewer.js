// The page's viewer: reads the .glb embedded in the page (as the converter
// writes it: one node per layer under a root, a primitive per colour and
// mode, no normals, its buffers meshopt-compressed), shows it lit so that
// a face turned to the light has its drawn colour, and offers turn / zoom /
// pan (mouse, touch and keys), the standard views, the layers, and the
// tools: measure, section, sunlight and shadows, save as PNG. Everything it
// needs is in the page: it must work from file:// with no network.
(async function () {
  'use strict';

  const ja = /^ja\b/i.test(navigator.language || '');
  const T = ja ? {
    views: { persp: '透視', plan: '平面', south: '南立面', east: '東立面', north: '北立面', west: '西立面' },
    frame: '全体表示', lines: '線を表示', layers: 'レイヤ', size: '大きさ (m)',
    lines_n: '線', tri_n: '三角形', quad_n: '四角形',
    nogl: 'このブラウザでは 3D 表示 (WebGL) が使えません。',
    bad: 'ページの中のモデルを読めません。',
    fold: 'パネルを畳む', unfold: 'パネルを開く',
    hint: 'ドラッグで回転・右ドラッグか2本指で移動・ホイールかピンチで拡大縮小 (キー: 矢印, + −, F, 1〜6)',
    touchHint: '1本指で回転・2本指で移動・ピンチで拡大縮小',
    measure: '計測', measureHint: '2点をクリック (角に吸着)',
    distance: (d, x, y, z) => `距離 ${d} m (x ${x}, y ${y}, z ${z})`,
    section: '断面', cutAt: (h) => `切断の高さ ${h} m`, off: '解除',
    sun: '日照', site: (lat, lon) => `緯度 ${lat}°, 経度 ${lon}°`,
    solarNote: '時刻は真太陽時 (その地で太陽が真南に来る時を 12:00 とする時刻) です。',
    sunAt: (alt, az) => `太陽高度 ${alt}°, 方位 ${az}° (北から時計回り)`, night: '太陽は地平線の下です',
    png: '画像保存',
  } : {
    views: { persp: 'Perspective', plan: 'Plan', south: 'South', east: 'East', north: 'North', west: 'West' },
    frame: 'Frame all', lines: 'Show lines', layers: 'Layers', size: 'Size (m)',
    lines_n: 'lines', tri_n: 'triangles', quad_n: 'quadrilaterals',
    nogl: 'This browser cannot show 3D (WebGL).',
    bad: 'The model in this page cannot be read.',
    fold: 'Fold the panel', unfold: 'Open the panel',
    hint: 'Drag to turn, right-drag or two fingers to pan, wheel or pinch to zoom (keys: arrows, + −, F, 1–6)',
    touchHint: 'One finger turns, two fingers pan, pinch to zoom',
    measure: 'Measure', measureHint: 'Click two points (corners snap)',
    distance: (d, x, y, z) => `Distance ${d} m (x ${x}, y ${y}, z ${z})`,
    section: 'Section', cutAt: (h) => `Cut at ${h} m`, off: 'Off',
    sun: 'Sunlight', site: (lat, lon) => `Latitude ${lat}°, longitude ${lon}°`,
    solarNote: 'Times are true solar time: 12:00 is when the sun stands due south (north) there.',
    sunAt: (alt, az) => `Sun at ${alt}° altitude, ${az}° azimuth (clockwise from north)`,
    night: 'The sun is below the horizon',
    png: 'Save image',
  };
  if (ja) document.documentElement.lang = 'ja';

  const $ = (id) => document.getElementById(id);
  const make = (tag, props = {}, ...children) => {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  };
  const facts = JSON.parse($('facts').textContent);
  document.title = facts.title;
  $('title').textContent = facts.title;

  function fail(text) {
    $('loading').hidden = true;
    $('message').textContent = text;
    $('message').style.display = 'block';
  }

  // The .glb: 12-byte header, a JSON chunk, a BIN chunk; buffer views
  // compressed by EXT_meshopt_compression are decoded, the others sliced.
  async function readGlb(base64) {
    const text = atob(base64.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    const view = new DataView(bytes.buffer);
    if (bytes.length < 20 || view.getUint32(0, true) !== 0x46546C67) throw new Error('not a .glb');
    const jsonLength = view.getUint32(12, true);
    const json = JSON.parse(new TextDecoder().decode(bytes.subarray(20, 20 + jsonLength)));
    const binStart = 20 + jsonLength + 8;
    const bin = bytes.subarray(binStart, binStart + view.getUint32(20 + jsonLength, true));
    if ((json.extensionsUsed || []).includes('EXT_meshopt_compression')) await MeshoptDecoder.ready;
    const views = json.bufferViews.map((v) => {
      const m = (v.extensions || {}).EXT_meshopt_compression;
      if (!m) return bin.slice(v.byteOffset || 0, (v.byteOffset || 0) + v.byteLength);
      const out = new Uint8Array(m.count * m.byteStride);
      const source = bin.subarray(m.byteOffset || 0, (m.byteOffset || 0) + m.byteLength);
      MeshoptDecoder.decodeGltfBuffer(out, m.count, m.byteStride, source, m.mode, m.filter || 'NONE');
      return out;
    });
    return { json, views };
  }

  function accessorArray(gltf, index) {
    const a = gltf.json.accessors[index];
    const bytes = gltf.views[a.bufferView];
    const per = a.type === 'VEC3' ? 3 : 1;
    const Kind = { 5126: Float32Array, 5125: Uint32Array, 5123: Uint16Array, 5121: Uint8Array }[a.componentType];
    const offset = bytes.byteOffset + (a.byteOffset || 0);
    // Each view is a copy of its own, so its start is aligned.
    return new Kind(bytes.buffer, offset, a.count * per);
  }

  // Let the loading box show before the long work.
  await new Promise((r) => setTimeout(r, 0));
  let gltf;
  try {
    gltf = await readGlb($('model').textContent);
  } catch (e) {
    fail(T.bad);
    throw e;
  }
  $('model').textContent = '';

  // A software renderer draws every pixel itself: no antialiasing there,
  // where it costs several times a frame (a test may ask for it anyway).
  // Antialiasing is fixed when a context is made, so a first context only
  // asks who renders.
  const software = !window.vilkAntialiasAnyway && (() => {
    const probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) return false;
    const info = probe.getExtension('WEBGL_debug_renderer_info');
    const name = info ? String(probe.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    const lose = probe.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return /swiftshader|llvmpipe|software|softpipe/i.test(name);
  })();
  let renderer;
  try {
    renderer = new THREE.WebGLRenderer({ canvas: $('view'), antialias: !software });
  } catch (e) {
    fail(T.nogl);
    throw e;
  }
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0x808080);
  renderer.outputColorSpace = THREE.SRGBColorSpace;
  renderer.localClippingEnabled = true;
  const gl = renderer.getContext();

  const scene = new THREE.Scene();
  const model = new THREE.Group();
  scene.add(model);

  // Colours: the .glb holds linear factors, three.js works in linear and
  // writes sRGB, so a face lit at full strength shows the drawn colour.
  const faceMaterials = [], lineMaterials = [];
  for (const m of gltf.json.materials || []) {
    const f = m.pbrMetallicRoughness.baseColorFactor;
    const colour = new THREE.Color(f[0], f[1], f[2]);
    faceMaterials.push(new THREE.MeshLambertMaterial({
      color: colour, side: THREE.DoubleSide, flatShading: true,
      polygonOffset: true, polygonOffsetFactor: 1, polygonOffsetUnits: 1,
    }));
    lineMaterials.push(new THREE.LineBasicMaterial({ color: colour }));
  }

  const nodes = gltf.json.nodes;
  const root = nodes[gltf.json.scenes[gltf.json.scene || 0].nodes[0]];
  // Positions are relative to the model's centre; the root's translation
  // (the centre) stays out of the GPU's floats and only places the ground
  // and the figures shown.
  const centre = root.translation || [0, 0, 0];
  const layers = [];  // {group, layer, exact, object}
  const lineObjects = [], meshObjects = [];
  for (const child of root.children || []) {
    const node = nodes[child];
    const object = new THREE.Group();
    object.name = node.name;
    for (const p of gltf.json.meshes[node.mesh].primitives) {
      const geometry = new THREE.BufferGeometry();
      geometry.setAttribute('position', new THREE.BufferAttribute(accessorArray(gltf, p.attributes.POSITION), 3));
      geometry.setIndex(new THREE.BufferAttribute(accessorArray(gltf, p.indices), 1));
      if (p.mode === 1) {
        const lines = new THREE.LineSegments(geometry, lineMaterials[p.material]);
        lineObjects.push(lines);
        object.add(lines);
      } else {
        const mesh = new THREE.Mesh(geometry, faceMaterials[p.material]);
        mesh.castShadow = mesh.receiveShadow = true;
        meshObjects.push(mesh);
        object.add(mesh);
      }
    }
    const extras = node.extras || {};
    const dash = node.name.indexOf('-');
    layers.push({
      group: extras.group !== undefined ? extras.group : node.name.slice(0, dash),
      layer: extras.layer !== undefined ? extras.layer : node.name.slice(dash + 1),
      exact: extras.layer_name || node.name,
      object,
    });
    model.add(object);
  }
  gltf = null;

  const box = new THREE.Box3().setFromObject(model);
  const size = box.getSize(new THREE.Vector3());
  const sphere = box.getBoundingSphere(new THREE.Sphere());
  const radius = Math.max(sphere.radius, 1e-3);

  // The drawing's coordinates (metres, x east, y north, z up) of a point of
  // the scene, and back.
  const toDrawing = (p) => [p.x + centre[0], -(p.z + centre[2]), p.y + centre[1]];
  const fromDrawing = ([x, y, z]) => new THREE.Vector3(x - centre[0], z - centre[1], -y - centre[2]);

  // Lights that go with the camera, so every view is lit alike: a key light
  // from above the eye, which alone with the ambient gives a face turned to
  // it its drawn colour (three.js's lights since r155 are physical: a
  // Lambert face takes intensity / π), and a fill from the right that lights
  // no face the key light fully lights (it stands more than 90° from it), so
  // that faces turned different ways differ clearly. Directions are in the
  // camera's frame (x right, y up, z towards the eye).
  const AMBIENT = 0.25, KEY = 0.75, FILL = 0.2;
  const keyFrom = new THREE.Vector3(0, 0.6, 0.8);
  const fillFrom = new THREE.Vector3(0.9, -0.3, 0.2).normalize();
  const ambient = new THREE.AmbientLight(0xffffff, AMBIENT * Math.PI);
  scene.add(ambient);
  const lamps = new THREE.Group();
  for (const [intensity, from] of [[KEY, keyFrom], [FILL, fillFrom]]) {
    const light = new THREE.DirectionalLight(0xffffff, intensity * Math.PI);
    light.position.copy(from);
    light.target.position.set(0, 0, 0);
    lamps.add(light, light.target);
  }

  // The neutral ground: half-transparent white at the drawing's height 0,
  // around the model's plan; it takes the shadows in sunlight.
  const groundSize = 6 * Math.max(size.x, size.z, radius);
  const groundLevel = -centre[1];
  const ground = new THREE.Mesh(new THREE.PlaneGeometry(groundSize, groundSize),
    new THREE.MeshLambertMaterial({
      color: 0xffffff, transparent: true, opacity: 0.5, side: THREE.DoubleSide, depthWrite: false,
      // Well behind faces that lie on it (a floor at height 0).
      polygonOffset: true, polygonOffsetFactor: 4, polygonOffsetUnits: 8,
    }));
  ground.rotation.x = -Math.PI / 2;
  // A hair below height 0, so that a floor lying there always hides it.
  ground.position.set(sphere.center.x, groundLevel - radius * 2e-4, sphere.center.z);
  ground.receiveShadow = true;
  scene.add(ground);

  // One camera state (target, distance, turn, tilt) seen through a
  // perspective camera, or an orthographic one in the plan and elevations.
  const fov = 60;
  const persp = new THREE.PerspectiveCamera(fov, 1, radius / 1000, radius * 1000);
  const ortho = new THREE.OrthographicCamera(-1, 1, 1, -1, -radius * 1000, radius * 1000);
  scene.add(persp, ortho);
  const state = { target: sphere.center.clone(), distance: 1, theta: Math.PI / 6, phi: Math.PI / 3, flat: false };
  const halfTan = Math.tan(THREE.MathUtils.degToRad(fov / 2));
  let width = 1, height = 1;

  function camera() { return state.flat ? ortho : persp; }

  // What the panel leaves free: on a wide window the strip right of it, on
  // a phone the part above it (the panel is a sheet along the bottom), else
  // all of it (the panel floats over the model).
  function freeArea() {
    const r = $('panel').getBoundingClientRect();
    if (r.width === 0) return { left: 0, top: 0, width, height };
    if (r.bottom >= height - 1 && r.left <= 1 && r.top > height * 0.3)
      return { left: 0, top: 0, width, height: r.top };
    if (width > 2 * r.right) return { left: r.right, top: 0, width: width - r.right, height };
    return { left: 0, top: 0, width, height };
  }

  function place() {
    const s = Math.sin(state.phi);
    const offset = new THREE.Vector3(s * Math.sin(state.theta), Math.cos(state.phi), s * Math.cos(state.theta))
      .multiplyScalar(state.distance);
    const aspect = width / height;
    for (const c of [persp, ortho]) {
      c.position.copy(state.target).add(offset);
      // Looking straight down, "up" on the screen is north.
      c.up.set(0, 1, 0);
      if (state.phi < 1e-3) c.up.set(-Math.sin(state.theta), 0, -Math.cos(state.theta));
      c.lookAt(state.target);
    }
    persp.aspect = aspect;
    const h = state.distance * halfTan;
    ortho.left = -h * aspect; ortho.right = h * aspect; ortho.top = h; ortho.bottom = -h;
    // Depth only over the model and its ground, for the depth buffer's precision.
    ortho.near = state.distance - radius - groundSize;
    ortho.far = state.distance + radius + groundSize;
    // The model's centre goes to the middle of what the panel leaves free.
    const free = freeArea();
    const dx = free.left + free.width / 2 - width / 2, dy = free.top + free.height / 2 - height / 2;
    for (const c of [persp, ortho]) {
      if (dx !== 0 || dy !== 0) c.setViewOffset(width, height, -dx, -dy, width, height);
      else c.clearViewOffset();
      c.updateMatrixWorld();
    }
  }

  let pending = false, moving = false, settle = 0;
  const frameWaiters = [];
  let firstPicture = true;
  function render() {
    place();
    camera().add(lamps);
    // A software renderer draws a turning frame with the faces alone (when
    // there are any): the lines cost it about as much again.
    const bare = moving && software && meshObjects.length > 0;
    for (const l of lineObjects) l.visible = showLines && !bare;
    renderer.render(scene, camera());
  }
  function draw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      render();
      if (firstPicture || (frameWaiters.length > 0 && !moving)) {
        // The frame is done once a pixel of it can be read; the next
        // animation frame comes after it is on screen.
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
        const waiters = frameWaiters.splice(0);
        const first = firstPicture;
        firstPicture = false;
        requestAnimationFrame(() => {
          if (first) {
            // For whoever measures the page: the first picture is on screen.
            window.vilkFirstPicture = performance.now();
            $('loading').hidden = true;
            document.body.dataset.ready = '1';
          }
          for (const w of waiters) w(performance.now());
        });
      }
    });
  }
  // A move: drawn quickly (in software, without lines), then once more in
  // full when the picture stands still: when the drag
  // ends, or a moment after a wheel step or a key. (A slow renderer gets a
  // drag's moves one a frame; a pause in them is not the end of the drag.)
  function moved() {
    $('hint').hidden = true;
    moving = true;
    clearTimeout(settle);
    if (pointers.size === 0) settle = setTimeout(stand, 250);
    draw();
  }
  function stand() {
    if (!moving) return;
    moving = false;
    draw();
  }

  function resize() {
    width = Math.max(window.innerWidth, 1);
    height = Math.max(window.innerHeight, 1);
    renderer.setSize(width, height, false);
    draw();
  }

  // The nearest distance at which every corner of the model's box is on
  // screen from the current direction, with a small margin.
  function frameAll() {
    state.target.copy(box.getCenter(new THREE.Vector3()));
    place();
    const c = camera();
    const right = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 0);
    const up = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 1);
    const back = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 2);
    const free = freeArea();
    const aspect = free.width / free.height;
    // The free part's share of the height the camera sees.
    const share = free.height / height;
    let distance = 1e-3;
    for (let i = 0; i < 8; ++i) {
      const corner = new THREE.Vector3(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
        i & 4 ? box.max.z : box.min.z).sub(state.target);
      const x = Math.abs(corner.dot(right)), y = Math.abs(corner.dot(up));
      // Perspective: the corner's depth counts; orthographic: only its reach.
      const z = state.flat ? 0 : corner.dot(back);
      distance = Math.max(distance, z + x / (halfTan * share * aspect), z + y / (halfTan * share));
    }
    state.distance = distance * 1.08;
    draw();
  }

  const views = {
    persp: { theta: Math.PI / 6, phi: Math.PI / 3, flat: false },
    plan: { theta: 0, phi: 0, flat: true },
    // glTF's -Z is the drawing's north: the south elevation looks north.
    south: { theta: 0, phi: Math.PI / 2, flat: true },
    east: { theta: Math.PI / 2, phi: Math.PI / 2, flat: true },
    north: { theta: Math.PI, phi: Math.PI / 2, flat: true },
    west: { theta: -Math.PI / 2, phi: Math.PI / 2, flat: true },
  };
  const viewButtons = {};
  function setView(name) {
    Object.assign(state, views[name]);
    for (const [k, b] of Object.entries(viewButtons)) b.classList.toggle('on', k === name);
    frameAll();
  }
  function unmarkViews() {
    for (const b of Object.values(viewButtons)) b.classList.remove('on');
  }

  const viewBox = $('views');
  const frameButton = make('button', { id: 'frame', type: 'button', textContent: T.frame });
  frameButton.onclick = frameAll;
  viewBox.append(frameButton, make('br'));
  for (const name of Object.keys(views)) {
    const b = make('button', { id: 'view-' + name, type: 'button', textContent: T.views[name] });
    b.onclick = () => setView(name);
    viewButtons[name] = b;
    viewBox.append(b);
  }

  // Turning, zooming and panning: mouse (left turns, right or shift pans,
  // wheel zooms), touch (one finger turns, two pinch and pan) and keys.
  const canvas = renderer.domElement;
  const pointers = new Map();
  let last = null, travel = 0;

  function turn(dx, dy) {
    state.flat = false;
    unmarkViews();
    state.theta -= dx * 2 * Math.PI / height;
    state.phi = THREE.MathUtils.clamp(state.phi - dy * Math.PI / height, 1e-4, Math.PI - 1e-4);
  }
  function pan(dx, dy) {
    const c = camera();
    const perPixel = 2 * state.distance * halfTan / height;
    const right = new THREE.Vector3().setFromMatrixColumn(c.matrix, 0);
    const up = new THREE.Vector3().setFromMatrixColumn(c.matrix, 1);
    state.target.addScaledVector(right, -dx * perPixel).addScaledVector(up, dy * perPixel);
  }
  function zoom(factor) {
    state.distance = THREE.MathUtils.clamp(state.distance * factor, radius / 500, radius * 200);
  }
  function centroid() {
    let x = 0, y = 0;
    for (const p of pointers.values()) { x += p.x; y += p.y; }
    return { x: x / pointers.size, y: y / pointers.size };
  }
  function spread() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointerdown', (e) => {
    canvas.setPointerCapture(e.pointerId);
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY, button: e.button, shift: e.shiftKey });
    last = { ...centroid(), spread: pointers.size === 2 ? spread() : 0 };
    travel = 0;
  });
  canvas.addEventListener('pointermove', (e) => {
    const p = pointers.get(e.pointerId);
    if (!p) return;
    p.x = e.clientX;
    p.y = e.clientY;
    const c = centroid();
    const dx = c.x - last.x, dy = c.y - last.y;
    travel += Math.hypot(dx, dy);
    if (pointers.size >= 2) {
      const s = spread();
      if (last.spread > 0 && s > 0) zoom(last.spread / s);
      pan(dx, dy);
      last = { ...c, spread: s };
    } else {
      if (p.button === 2 || p.button === 1 || p.shift) pan(dx, dy);
      else turn(dx, dy);
      last = { ...c, spread: 0 };
    }
    moved();
  });
  const release = (e) => {
    const p = pointers.get(e.pointerId);
    pointers.delete(e.pointerId);
    if (pointers.size > 0) last = { ...centroid(), spread: pointers.size === 2 ? spread() : 0 };
    // A click that did not move picks a point for the measure.
    else if (e.type === 'pointerup' && p && p.button === 0 && travel < 5 && measuring) pick(e.clientX, e.clientY);
    if (pointers.size === 0) stand();
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoom(Math.exp(e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.0015)));
    moved();
  }, { passive: false });

  const viewKeys = ['persp', 'plan', 'south', 'east', 'north', 'west'];
  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    // The panel's own fields keep their keys (a slider's arrows).
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
    const step = 16;
    const act = {
      ArrowLeft: () => turn(-step * height / 360, 0), ArrowRight: () => turn(step * height / 360, 0),
      ArrowUp: () => turn(0, -step * height / 360), ArrowDown: () => turn(0, step * height / 360),
      '+': () => zoom(0.8), '=': () => zoom(0.8), '-': () => zoom(1.25), '_': () => zoom(1.25),
      f: () => frameAll(), F: () => frameAll(),
    }[e.key];
    const digit = '123456'.indexOf(e.key);
    if (act) act();
    else if (digit >= 0 && e.key.length === 1) setView(viewKeys[digit]);
    else return;
    e.preventDefault();
    moved();
  });

  // The panel folds to its title; a phone starts folded.
  const panel = $('panel');
  function fold(folded) {
    panel.classList.toggle('folded', folded);
    $('fold').textContent = folded ? '☰' : '▾';
    $('fold').title = $('fold').ariaLabel = folded ? T.unfold : T.fold;
    draw();
  }
  $('fold').onclick = () => fold(!panel.classList.contains('folded'));
  // The panel's size moves the free part of the window: drawn again only
  // when it changed (not for the observer's first report).
  let panelSize = '';
  new ResizeObserver(() => {
    const r = panel.getBoundingClientRect();
    const now = `${r.width}x${r.height}`;
    if (panelSize !== '' && now !== panelSize) draw();
    panelSize = now;
  }).observe(panel);

  // The tools.
  const tools = $('tools');
  function tool(id, label) {
    const button = make('button', { id, type: 'button', textContent: label });
    const body = make('div', { className: 'tool', hidden: true });
    button.onclick = () => {
      const on = !button.classList.contains('on');
      button.classList.toggle('on', on);
      body.hidden = !on;
      button.dispatchEvent(new CustomEvent('toggle', { detail: on }));
      draw();
    };
    return { button, body };
  }
  const toolRow = make('div', { className: 'row' });
  const toolBodies = make('div');
  tools.append(toolRow, toolBodies);

  // 計測: two points picked on the model (a corner when one is within
  // reach of the click), the distance and its parts in the drawing's axes.
  const measureTool = tool('measure', T.measure);
  const measureOut = make('div', { className: 'out', id: 'measure-out', textContent: T.measureHint });
  measureTool.body.append(measureOut);
  let measuring = false;
  const picked = [];
  const marks = new THREE.Group();
  scene.add(marks);
  const markMaterial = new THREE.PointsMaterial({ color: 0xff2020, size: 9, sizeAttenuation: false, depthTest: false });
  const markLine = new THREE.LineBasicMaterial({ color: 0xff2020, depthTest: false });
  measureTool.button.addEventListener('toggle', (e) => {
    measuring = e.detail;
    picked.length = 0;
    marks.clear();
    measureOut.textContent = T.measureHint;
  });
  const raycaster = new THREE.Raycaster();
  function screenOf(p) {
    const v = p.clone().project(camera());
    return { x: (v.x + 1) / 2 * width, y: (1 - v.y) / 2 * height };
  }
  function pick(x, y) {
    place();
    raycaster.setFromCamera(new THREE.Vector2(x / width * 2 - 1, 1 - y / height * 2), camera());
    raycaster.params.Line.threshold = 6 * state.distance * halfTan * 2 / height;
    const visible = (o) => { for (; o; o = o.parent) if (!o.visible) return false; return true; };
    const candidates = [...meshObjects, ...(showLines ? lineObjects : [])].filter(visible);
    const below = (p) => !cut.on || p.y <= cut.height - centre[1] + 1e-6;
    const hit = raycaster.intersectObjects(candidates, false).find((h) => below(h.point));
    // The nearest corner within 16 pixels: of what was hit, else of all
    // that is shown (a click just beside an outer corner).
    let point = hit ? hit.point : null, best = 16;
    const consider = (c) => {
      const s = screenOf(c);
      const d = Math.hypot(s.x - x, s.y - y);
      if (d < best && below(c)) { best = d; point = c.clone(); }
    };
    const c = new THREE.Vector3();
    if (hit) {
      const position = hit.object.geometry.attributes.position;
      const index = hit.object.geometry.index;
      const corners = hit.face ? [hit.face.a, hit.face.b, hit.face.c]
        : [index.getX(hit.index), index.getX(hit.index + 1)];
      for (const k of corners) consider(c.fromBufferAttribute(position, k));
    } else {
      for (const o of candidates) {
        const position = o.geometry.attributes.position;
        for (let k = 0; k < position.count; ++k) consider(c.fromBufferAttribute(position, k));
      }
    }
    if (!point) return;
    if (picked.length === 2) { picked.length = 0; marks.clear(); }
    picked.push(point.clone());
    marks.add(new THREE.Points(new THREE.BufferGeometry().setFromPoints(picked), markMaterial));
    if (picked.length === 2) {
      marks.add(new THREE.Line(new THREE.BufferGeometry().setFromPoints(picked), markLine));
      const [a, b] = picked.map(toDrawing);
      const f = (v) => Math.abs(v).toFixed(3);
      measureOut.textContent = T.distance(Math.hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]).toFixed(3),
        f(b[0] - a[0]), f(b[1] - a[1]), f(b[2] - a[2]));
    }
    draw();
  }

  // 断面: everything above a height cut away, the cut marked by a
  // translucent sheet and its outline; a button per "#lv" layer group
  // puts the cut 1.2 m above that floor (its lowest point), where a plan is
  // cut.
  const sectionTool = tool('section', T.section);
  const low = box.min.y + centre[1], high = box.max.y + centre[1];
  const cut = { on: false, height: (low + high) / 2 };
  const plane = new THREE.Plane(new THREE.Vector3(0, -1, 0), 0);
  const cutSlider = make('input', { type: 'range', id: 'cut', min: low, max: high, step: Math.max((high - low) / 1000, 1e-4), value: cut.height });
  const cutOut = make('div', { className: 'out', id: 'cut-out' });
  const levelRow = make('div', { className: 'row', id: 'levels' });
  sectionTool.body.append(make('div', { className: 'row' }, cutSlider), cutOut, levelRow);
  const sheet = new THREE.Group();
  {
    const w = size.x * 1.1 || 1, d = size.z * 1.1 || 1;
    const s = new THREE.Mesh(new THREE.PlaneGeometry(w, d), new THREE.MeshBasicMaterial({
      color: 0xff3030, transparent: true, opacity: 0.25, side: THREE.DoubleSide, depthWrite: false }));
    s.rotation.x = -Math.PI / 2;
    const outline = new THREE.LineSegments(new THREE.EdgesGeometry(new THREE.PlaneGeometry(w, d)),
      new THREE.LineBasicMaterial({ color: 0xc00000 }));
    outline.rotation.x = -Math.PI / 2;
    sheet.add(s, outline);
    sheet.position.set(sphere.center.x, 0, sphere.center.z);
    sheet.visible = false;
    scene.add(sheet);
  }
  function setCut(h) {
    cut.height = THREE.MathUtils.clamp(h, low, high);
    cutSlider.value = cut.height;
    plane.constant = cut.height - centre[1];
    sheet.position.y = plane.constant;
    cutOut.textContent = T.cutAt(cut.height.toFixed(2));
    draw();
  }
  function section(on) {
    cut.on = on;
    sheet.visible = on;
    for (const m of [...faceMaterials, ...lineMaterials]) { m.clippingPlanes = on ? [plane] : null; m.needsUpdate = true; }
    if (sectionTool.button.classList.contains('on') !== on) sectionTool.button.click();
    draw();
  }
  sectionTool.button.addEventListener('toggle', (e) => section(e.detail));
  cutSlider.oninput = () => setCut(Number(cutSlider.value));
  const levelGroups = new Map();
  for (const l of layers) {
    if (!/^#lv/i.test(l.exact)) continue;
    const b = new THREE.Box3().setFromObject(l.object);
    if (b.isEmpty()) continue;
    const floor = Math.min(levelGroups.has(l.group) ? levelGroups.get(l.group) : Infinity, b.min.y + centre[1]);
    levelGroups.set(l.group, floor);
  }
  for (const [group, floor] of levelGroups) {
    const b = make('button', { type: 'button', textContent: group, className: 'level' });
    b.dataset.level = floor;
    b.onclick = () => { setCut(floor + 1.2); section(true); };
    levelRow.append(b);
  }
  setCut(cut.height);

  // 日照: the sun at the site, on a date at a true solar time, casting
  // shadows on the ground and the model. The sun's declination comes from
  // the Astronomical Almanac's low-precision formulas (0.01° from 1950 to
  // 2050) at that moment; in true solar time the hour angle is 15° an hour
  // from noon, so the longitude only tells the moment (universal time).
  const sunTool = tool('sun', T.sun);
  const site = Array.isArray(facts.site) ? facts.site : [35.68, 139.77];
  const today = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  const dateBox = make('input', { type: 'date', id: 'sun-date',
    value: `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}` });
  const timeSlider = make('input', { type: 'range', id: 'sun-time', min: 0, max: 1440, step: 5, value: 600 });
  const timeOut = make('span', { id: 'sun-clock' });
  const sunOut = make('div', { className: 'out', id: 'sun-out' });
  sunTool.body.append(make('div', { className: 'note' }, T.site(site[0], site[1])),
    make('div', { className: 'row' }, dateBox), make('div', { className: 'row' }, timeSlider, timeOut),
    sunOut, make('div', { className: 'note' }, T.solarNote));
  const sunLight = new THREE.DirectionalLight(0xffffff, 0.8 * Math.PI);
  sunLight.castShadow = true;
  sunLight.shadow.mapSize.set(software ? 2048 : 4096, software ? 2048 : 4096);
  sunLight.shadow.bias = -0.0005;
  sunLight.shadow.normalBias = radius * 2 / 2048;
  const sunSky = new THREE.HemisphereLight(0xffffff, 0xb0b0b0, 0.4 * Math.PI);
  const sunGroup = new THREE.Group();
  sunGroup.add(sunLight, sunLight.target, sunSky);
  sunGroup.visible = false;
  scene.add(sunGroup);
  renderer.shadowMap.type = THREE.PCFShadowMap;
  function solarPosition([latitude, longitude], dateText, minutes) {
    const [y, m, d] = dateText.split('-').map(Number);
    const rad = Math.PI / 180;
    const universal = minutes / 60 - longitude / 15;
    const n = Date.UTC(y, m - 1, d) / 864e5 + 2440587.5 + universal / 24 - 2451545;
    const L = 280.46 + 0.9856474 * n, g = (357.528 + 0.9856003 * n) * rad;
    const lambda = (L + 1.915 * Math.sin(g) + 0.02 * Math.sin(2 * g)) * rad;
    const epsilon = (23.439 - 4e-7 * n) * rad;
    const decl = Math.asin(Math.sin(epsilon) * Math.sin(lambda));
    const hour = (minutes / 60 - 12) * 15 * rad;
    const lat = latitude * rad;
    const east = -Math.cos(decl) * Math.sin(hour);
    const north = Math.cos(lat) * Math.sin(decl) - Math.sin(lat) * Math.cos(decl) * Math.cos(hour);
    const up = Math.sin(lat) * Math.sin(decl) + Math.cos(lat) * Math.cos(decl) * Math.cos(hour);
    return { east, north, up, declination: decl / rad, altitude: Math.asin(up) / rad,
      azimuth: (Math.atan2(east, north) / rad + 360) % 360 };
  }
  let sun = null;
  function placeSun() {
    const minutes = Number(timeSlider.value);
    timeOut.textContent = `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
    sun = solarPosition(site, dateBox.value || dateBox.defaultValue, minutes);
    const day = sun.up > 0;
    sunOut.textContent = day ? T.sunAt(sun.altitude.toFixed(1), sun.azimuth.toFixed(1)) : T.night;
    const towards = new THREE.Vector3(sun.east, sun.up, -sun.north).normalize();
    const reach = radius * 1.05;
    sunLight.visible = day;
    sunLight.target.position.copy(sphere.center);
    sunLight.position.copy(sphere.center).addScaledVector(towards, 2 * reach);
    const c = sunLight.shadow.camera;
    c.left = c.bottom = -reach; c.right = c.top = reach;
    c.near = reach * 0.01;
    // Far enough for the ground the model's shadow falls on.
    c.far = 2 * reach + groundSize;
    c.updateProjectionMatrix();
    renderer.shadowMap.needsUpdate = true;
    draw();
  }
  let normals = false;
  sunTool.button.addEventListener('toggle', (e) => {
    const on = e.detail;
    // three.js offsets the shadow's lookup along the vertex normals, which
    // must be there (the faces themselves are lit flat); made when first
    // needed, so that the first picture does not wait for them.
    if (on && !normals) {
      for (const mesh of meshObjects) mesh.geometry.computeVertexNormals();
      normals = true;
    }
    renderer.shadowMap.enabled = on;
    sunGroup.visible = on;
    lamps.visible = !on;
    ambient.intensity = (on ? 0.15 : AMBIENT) * Math.PI;
    for (const m of [...faceMaterials, ground.material]) m.needsUpdate = true;
    placeSun();
  });
  dateBox.oninput = timeSlider.oninput = placeSun;

  // 画像保存: the picture as a PNG named after the drawing.
  const pngButton = make('button', { id: 'png', type: 'button', textContent: T.png });
  pngButton.onclick = () => {
    moving = false;
    render();
    canvas.toBlob((blob) => {
      const a = make('a', { href: URL.createObjectURL(blob), download: `${facts.title.replace(/\.[^.]*$/, '') || 'model'}.png` });
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, 'image/png');
  };
  toolRow.append(measureTool.button, sectionTool.button, sunTool.button, pngButton);
  toolBodies.append(measureTool.body, sectionTool.body, sunTool.body);

  // The layers, under their layer groups as the drawing names them.
  let showLines = true;
  $('lines-label').textContent = T.lines;
  $('lines').onchange = (e) => {
    showLines = e.target.checked;
    for (const l of lineObjects) l.visible = showLines;
    draw();
  };
  $('layers-label').textContent = T.layers;
  const phone = Math.min(window.innerWidth, window.innerHeight) < 500;
  // On a phone the list would hide the model: folded until asked for.
  if (phone) $('layers').open = false;
  const groups = new Map();
  for (const l of layers) {
    if (!groups.has(l.group)) groups.set(l.group, []);
    groups.get(l.group).push(l);
  }
  for (const [group, list] of groups) {
    const ul = make('ul');
    for (const l of list) {
      const input = make('input', { type: 'checkbox', checked: true });
      input.dataset.layer = l.object.name;
      input.onchange = () => { l.object.visible = input.checked; draw(); };
      ul.append(make('li', {}, make('label', { title: l.exact }, input, ' ' + l.layer)));
    }
    $('layer-list').append(make('h2', { textContent: group }), ul);
  }

  // The corner: size in metres (width × depth × height) and the counts.
  const n = (v) => v.toLocaleString(ja ? 'ja-JP' : 'en-US');
  const m = (v) => v.toFixed(2);
  $('info').textContent = '';
  const countLine = ja
    ? `${T.lines_n} ${n(facts.lines)}、${T.tri_n} ${n(facts.triangles)}、${T.quad_n} ${n(facts.quadrilaterals)}`
    : `${n(facts.lines)} ${T.lines_n}, ${n(facts.triangles)} ${T.tri_n}, ${n(facts.quadrilaterals)} ${T.quad_n}`;
  $('info').append(make('div', { textContent: `${T.size}: ${m(size.x)} × ${m(size.z)} × ${m(size.y)}` }),
    make('div', { textContent: countLine }));
  $('hint').textContent = matchMedia('(pointer: coarse)').matches ? T.touchHint : T.hint;
  $('hint').hidden = false;

  // For tests and measurements: where a point of the drawing (metres) is on
  // screen, the camera's state, the sun, and a promise of the next frame on
  // screen.
  window.vilkView = {
    toScreen: (p) => { place(); return screenOf(fromDrawing(p)); },
    bounds: (() => {
      const [a, b] = [toDrawing(box.min), toDrawing(box.max)];
      return [a.map((v, k) => Math.min(v, b[k])), a.map((v, k) => Math.max(v, b[k]))];
    })(),
    keyLight: keyFrom.toArray(),
    look: (theta, phi) => { Object.assign(state, { theta, phi, flat: false }); unmarkViews(); frameAll(); },
    turn: (dx, dy) => { turn(dx, dy); moved(); },
    sun: () => sun && { altitude: sun.altitude, azimuth: sun.azimuth, declination: sun.declination },
    // (the next still frame: a move's quick frames are not waited for)
    frame: () => new Promise((r) => { frameWaiters.push(r); draw(); }),
    software,
  };

  window.addEventListener('resize', resize);
  width = Math.max(window.innerWidth, 1);
  height = Math.max(window.innerHeight, 1);
  renderer.setSize(width, height, false);
  fold(phone && window.innerWidth < 600);
  setView('persp');
})();
