// The page's viewer: reads the .glb embedded in the page (as the converter
// writes it: one node per layer under a root, a primitive per colour and
// mode, no normals), shows it lit as the program's own view lights it, and
// offers turn / zoom / pan (mouse and touch), the standard views, and the
// layers. Everything it needs is in the page: it must work from file://
// with no network.
(function () {
  'use strict';

  const ja = /^ja\b/i.test(navigator.language || '');
  const T = ja ? {
    views: { persp: '透視', plan: '平面', south: '南立面', east: '東立面', north: '北立面', west: '西立面' },
    frame: '全体表示', lines: '線を表示', layers: 'レイヤ', size: '大きさ (m)',
    lines_n: '線', tri_n: '三角形', quad_n: '四角形',
    nogl: 'このブラウザでは 3D 表示 (WebGL) が使えません。',
    bad: 'ページの中のモデルを読めません。',
  } : {
    views: { persp: 'Perspective', plan: 'Plan', south: 'South', east: 'East', north: 'North', west: 'West' },
    frame: 'Frame all', lines: 'Show lines', layers: 'Layers', size: 'Size (m)',
    lines_n: 'lines', tri_n: 'triangles', quad_n: 'quadrilaterals',
    nogl: 'This browser cannot show 3D (WebGL).',
    bad: 'The model in this page cannot be read.',
  };
  if (ja) document.documentElement.lang = 'ja';

  const $ = (id) => document.getElementById(id);
  const facts = JSON.parse($('facts').textContent);
  document.title = facts.title;
  $('title').textContent = facts.title;

  function fail(text) {
    $('message').textContent = text;
    $('message').style.display = 'block';
  }

  // The .glb: 12-byte header, a JSON chunk, a BIN chunk.
  function readGlb(base64) {
    const text = atob(base64.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    const view = new DataView(bytes.buffer);
    if (bytes.length < 20 || view.getUint32(0, true) !== 0x46546C67) throw new Error('not a .glb');
    const jsonLength = view.getUint32(12, true);
    const json = JSON.parse(new TextDecoder().decode(bytes.subarray(20, 20 + jsonLength)));
    const binStart = 20 + jsonLength + 8;
    const binLength = view.getUint32(20 + jsonLength, true);
    return { json, bin: bytes.buffer.slice(binStart, binStart + binLength) };
  }

  function accessorArray(gltf, index) {
    const a = gltf.json.accessors[index];
    const v = gltf.json.bufferViews[a.bufferView];
    const offset = (v.byteOffset || 0) + (a.byteOffset || 0);
    const per = a.type === 'VEC3' ? 3 : 1;
    const Kind = { 5126: Float32Array, 5125: Uint32Array, 5123: Uint16Array, 5121: Uint8Array }[a.componentType];
    // A copy: the typed array must start at a multiple of its element size.
    return new Kind(gltf.bin.slice(offset, offset + a.count * per * Kind.BYTES_PER_ELEMENT));
  }

  let gltf;
  try {
    gltf = readGlb($('model').textContent);
  } catch (e) {
    fail(T.bad);
    throw e;
  }

  let renderer;
  try {
    renderer = new THREE.WebGLRenderer({ canvas: $('view'), antialias: true });
  } catch (e) {
    fail(T.nogl);
    throw e;
  }
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0x808080);

  const scene = new THREE.Scene();
  const model = new THREE.Group();
  scene.add(model);

  // Colours: the .glb holds linear factors, three.js works in linear.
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
  // (the centre) stays out of the GPU's floats and only places the ground.
  const centre = root.translation || [0, 0, 0];
  const layers = [];  // {group, layer, object}
  const lineObjects = [];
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
        object.add(new THREE.Mesh(geometry, faceMaterials[p.material]));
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

  const box = new THREE.Box3().setFromObject(model);
  const size = box.getSize(new THREE.Vector3());
  const sphere = box.getBoundingSphere(new THREE.Sphere());
  const radius = Math.max(sphere.radius, 1e-3);

  // Lights as the program's view: a little ambient and two lights at the
  // eye (one a little over the shoulder), moving with the camera.
  scene.add(new THREE.AmbientLight(0xffffff, 0.3));
  const lamps = new THREE.Group();
  for (const [intensity, from, to] of [[0.7, [1, 1, 0], [0, 0, -3]], [0.5, [0, 0, 0], [0, 0, -1]]]) {
    const light = new THREE.DirectionalLight(0xffffff, intensity);
    light.position.set(...from);
    light.target.position.set(...to);
    lamps.add(light, light.target);
  }

  // The neutral ground: half-transparent white at the drawing's height 0,
  // three times the model's plan.
  const groundSize = 3 * Math.max(size.x, size.z, radius);
  const ground = new THREE.Mesh(new THREE.PlaneGeometry(groundSize, groundSize),
    new THREE.MeshLambertMaterial({
      color: 0xffffff, transparent: true, opacity: 0.5, side: THREE.DoubleSide, depthWrite: false,
      polygonOffset: true, polygonOffsetFactor: 2, polygonOffsetUnits: 2,
    }));
  ground.rotation.x = -Math.PI / 2;
  ground.position.set(sphere.center.x, -centre[1], sphere.center.z);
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
    // The model's centre goes to the middle of what the panel leaves free.
    const shift = panelStrip();
    for (const c of [persp, ortho]) {
      if (shift > 0) c.setViewOffset(width, height, -shift / 2, 0, width, height);
      else c.clearViewOffset();
    }
  }

  // The strip the panel covers on the left of a wide window; 0 on a narrow
  // one, where the panel floats over the model and is folded on small screens.
  function panelStrip() {
    const right = $('panel').getBoundingClientRect().right;
    return width > 2 * right ? right : 0;
  }

  let pending = false;
  let firstPicture = true;
  function draw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      place();
      camera().add(lamps);
      renderer.render(scene, camera());
      if (firstPicture) {
        firstPicture = false;
        // For whoever measures the page: the first picture is on screen.
        window.vilkFirstPicture = performance.now();
        document.body.dataset.ready = '1';
      }
    });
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
    c.updateMatrixWorld();
    const right = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 0);
    const up = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 1);
    const back = new THREE.Vector3().setFromMatrixColumn(c.matrixWorld, 2);
    const aspect = (width - panelStrip()) / height;
    let distance = 1e-3;
    for (let i = 0; i < 8; ++i) {
      const corner = new THREE.Vector3(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
        i & 4 ? box.max.z : box.min.z).sub(state.target);
      const x = Math.abs(corner.dot(right)), y = Math.abs(corner.dot(up));
      // Perspective: the corner's depth counts; orthographic: only its reach.
      const z = state.flat ? 0 : corner.dot(back);
      distance = Math.max(distance, z + x / (halfTan * aspect), z + y / halfTan);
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
  const frameButton = document.createElement('button');
  frameButton.id = 'frame';
  frameButton.textContent = T.frame;
  frameButton.onclick = frameAll;
  viewBox.append(frameButton, document.createElement('br'));
  for (const name of Object.keys(views)) {
    const b = document.createElement('button');
    b.id = 'view-' + name;
    b.textContent = T.views[name];
    b.onclick = () => setView(name);
    viewButtons[name] = b;
    viewBox.append(b);
  }

  // Turning, zooming and panning: mouse (left turns, right or shift pans,
  // wheel zooms) and touch (one finger turns, two pinch and pan).
  const canvas = renderer.domElement;
  const pointers = new Map();
  let last = null;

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
  });
  canvas.addEventListener('pointermove', (e) => {
    const p = pointers.get(e.pointerId);
    if (!p) return;
    p.x = e.clientX;
    p.y = e.clientY;
    const c = centroid();
    const dx = c.x - last.x, dy = c.y - last.y;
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
    draw();
  });
  const release = (e) => {
    pointers.delete(e.pointerId);
    if (pointers.size > 0) last = { ...centroid(), spread: pointers.size === 2 ? spread() : 0 };
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoom(Math.exp(e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.0015)));
    draw();
  }, { passive: false });

  // The layers, under their layer groups as the drawing names them.
  $('lines-label').textContent = T.lines;
  $('lines').onchange = (e) => {
    for (const l of lineObjects) l.visible = e.target.checked;
    draw();
  };
  $('layers-label').textContent = T.layers;
  // On a phone the list would hide the model: folded until asked for.
  if (Math.min(window.innerWidth, window.innerHeight) < 500) $('layers').open = false;
  const groups = new Map();
  for (const l of layers) {
    if (!groups.has(l.group)) groups.set(l.group, []);
    groups.get(l.group).push(l);
  }
  for (const [group, list] of groups) {
    const h = document.createElement('h2');
    h.textContent = group;
    const ul = document.createElement('ul');
    for (const l of list) {
      const li = document.createElement('li');
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = true;
      box.dataset.layer = l.object.name;
      box.onchange = () => { l.object.visible = box.checked; draw(); };
      label.title = l.exact;
      label.append(box, ' ' + l.layer);
      li.append(label);
      ul.append(li);
    }
    $('layer-list').append(h, ul);
  }

  // The corner: size in metres (width × depth × height) and the counts.
  const n = (v) => v.toLocaleString(ja ? 'ja-JP' : 'en-US');
  const m = (v) => v.toFixed(2);
  $('info').textContent = '';
  const sizeLine = document.createElement('div');
  sizeLine.textContent = `${T.size}: ${m(size.x)} × ${m(size.z)} × ${m(size.y)}`;
  const countLine = document.createElement('div');
  countLine.textContent = ja
    ? `${T.lines_n} ${n(facts.lines)}、${T.tri_n} ${n(facts.triangles)}、${T.quad_n} ${n(facts.quadrilaterals)}`
    : `${n(facts.lines)} ${T.lines_n}, ${n(facts.triangles)} ${T.tri_n}, ${n(facts.quadrilaterals)} ${T.quad_n}`;
  $('info').append(sizeLine, countLine);

  window.addEventListener('resize', resize);
  width = Math.max(window.innerWidth, 1);
  height = Math.max(window.innerHeight, 1);
  renderer.setSize(width, height, false);
  setView('persp');
})();
