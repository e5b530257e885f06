'use strict';
// The page around the program: it loads the program, the shipped world and
// the title's face with a progress bar, starts the program on a world once
// the page has drawn, mirrors its caption, says when it has ended (in place
// of the picture) and offers to start it again, and takes worlds dropped
// or picked. It also gives the program what a browser's visitor expects:
// the canvas at whole device pixels within the window, the mouse pointer
// taken for looking, the keyboard free to leave the canvas, and touch
// controls.
(() => {
  const WORLD_NAMES = ['world.txt', 'odd.bmp', 'lights.bmp'];
  const SHIPPED = ['data/world.txt', 'data/ODD.BMP', 'data/LIGHTS.BMP'];
  const FACE = 'fonts/title.ttf';
  const PROGRAM = 'quorvale.wasm';
  // The page holds a world in memory to hand it to the program; larger
  // files than this are refused rather than exhausting the tab.
  const LARGEST_FILE = 256 * 1024 * 1024;
  // How far from the zero point the touch buttons put the pointer to turn
  // (the program turns by offset / 150 degrees a pass beyond a dead zone
  // of 10 pixels), and how a drag's distance maps onto the pointer's.
  const TOUCH_TURN = 90;
  const DRAG_GAIN = 1.5;
  const tracing = new URLSearchParams(location.search).has('trace');

  const $ = id => document.getElementById(id);
  const stage = $('stage'), status = $('status'), caption = $('caption');
  const ended = $('ended'), endedText = $('ended-text'), close = $('close');
  const touch = $('touch');

  let shipped = null;  // lower-case name -> {name, bytes}
  let face = null;
  let compiled = null;  // the program's WebAssembly.Module, compiled once
  let memory = null;    // its memory, handed from one run to the next
  let current = null;   // the world last started
  let running = null;   // the program instance now running (its Module)
  let canvas = null;    // that instance's canvas
  let starts = Promise.resolve();  // one start at a time, in order
  let wanted = 0;       // the latest start asked for

  const say = text => { status.textContent = text; };
  const baseName = path => path.split('/').pop();
  const nextFrame = () => new Promise(resolve => requestAnimationFrame(resolve));

  // ---- loading ---------------------------------------------------------------

  // Fetches `urls` with one progress bar for all of them; sizes come from
  // Content-Length where the server sends the file as it is.
  async function fetchAll(urls) {
    const bar = $('progress');
    // Each file's size: 0 until its answer comes, -1 where it is not known.
    const sizes = new Array(urls.length).fill(0), got = new Array(urls.length).fill(0);
    const show = () => {
      const total = sizes.reduce((a, b) => a + b, 0);
      if (total > 0 && sizes.every(n => n > 0)) {
        bar.max = total;
        bar.value = Math.min(total, got.reduce((a, b) => a + b, 0));
      }
    };
    return Promise.all(urls.map(async (url, i) => {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
      const length = Number(response.headers.get('Content-Length'));
      // A compressed response's length is not what arrives: the bar then
      // only says that the page is loading.
      sizes[i] = !response.headers.get('Content-Encoding') && length > 0 ? length : -1;
      if (!response.body) return new Uint8Array(await response.arrayBuffer());
      const parts = [];
      const reader = response.body.getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        parts.push(value);
        got[i] += value.length;
        show();
      }
      const bytes = new Uint8Array(got[i]);
      let at = 0;
      for (const part of parts) { bytes.set(part, at); at += part.length; }
      return bytes;
    }));
  }

  // A readable message in place of the picture; `detail` on a line of its own.
  function showProblem(text, detail = '') {
    const box = document.createElement('div');
    box.className = 'panel';
    box.setAttribute('role', 'alert');
    const p = document.createElement('p');
    p.textContent = text;
    box.append(p);
    if (detail) {
      const d = document.createElement('p');
      d.textContent = detail;
      box.append(d);
    }
    ended.hidden = true;
    stage.replaceChildren(box, ended);
    canvas = null;
    close.hidden = true;
    touch.hidden = true;
    say('');
  }

  function webgl2Missing() {
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl2');
    if (!gl) return true;
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return false;
  }

  // ---- the canvas's size --------------------------------------------------------

  // The canvas at most at its own size, smaller where the window is, at the
  // proportions of its picture, its size and place on whole device pixels.
  function fit() {
    if (!canvas || !canvas.isConnected || document.fullscreenElement === canvas) return;
    const ratio = window.devicePixelRatio || 1;
    const [w, h] = [canvas.width, canvas.height];
    if (!w || !h) return;
    canvas.style.marginLeft = canvas.style.marginTop = '0px';
    const room = stage.parentElement.getBoundingClientRect();
    const roomWidth = Math.max(1, room.width), roomHeight = Math.max(1, window.innerHeight - 16);
    const scale = Math.min(1, roomWidth / w, roomHeight / h);
    let dw = Math.floor(w * scale * ratio);
    let dh = Math.round(dw * h / w);
    if (dh > Math.floor(roomHeight * ratio)) {
      dh = Math.floor(roomHeight * ratio);
      dw = Math.round(dh * w / h);
    }
    // The browser takes a length in single precision and lays it out in
    // 64ths of a pixel, rounding down: a 200th of a device pixel over the
    // mark keeps it from falling just short.
    const css = n => `${(n + 0.005) / ratio}px`;
    canvas.style.width = css(dw);
    canvas.style.height = css(dh);
    const at = canvas.getBoundingClientRect();
    const shift = v => css(Math.ceil(v * ratio - 0.01) - v * ratio);
    canvas.style.marginLeft = shift(at.left + window.scrollX);
    canvas.style.marginTop = shift(at.top + window.scrollY);
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', () => requestAnimationFrame(fit));
  new ResizeObserver(() => fit()).observe(document.querySelector('main'));

  // ---- the pointer -----------------------------------------------------------------

  // The pointer as the program hears it, at `dx`, `dy` CSS pixels from the
  // canvas's middle (its zero point: the page's window has no frame).
  function pointAt(dx = 0, dy = 0) {
    if (!canvas) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.min(box.width - 1, Math.max(0, box.width / 2 + dx));
    const y = Math.min(box.height - 1, Math.max(0, box.height / 2 + dy));
    canvas.dispatchEvent(new MouseEvent('mousemove', {clientX: box.left + x, clientY: box.top + y,
      bubbles: true}));
  }
  const rest = () => pointAt(0, 0);
  // What the status line says while the walk-through runs and has no pointer.
  const hint = () => touch.hidden ? 'Click the picture to look with the mouse; Esc ends the walk-through.'
    : 'Drag on the picture to look around; the buttons walk, turn and switch B, L and F.';
  const locked = () => canvas !== null && document.pointerLockElement === canvas;
  let unlockedAt = -Infinity;

  // With the pointer taken the browser hides it, but where it stands is
  // what turns the view: the page shows the program's own pointer picture
  // (the canvas's cursor) where the program has the pointer, moving it by
  // as much as the mouse moves, held inside the canvas as the program
  // holds its pointer.
  const mark = document.createElement('img');
  mark.id = 'pointer-mark';
  mark.alt = '';
  mark.hidden = true;
  let markAt = null;  // {x, y, hotX, hotY}: CSS pixels within the canvas
  function placeMark() {
    if (!markAt || !canvas) return;
    const [c, st] = [canvas.getBoundingClientRect(), stage.getBoundingClientRect()];
    mark.style.left = `${c.left - st.left + markAt.x - markAt.hotX}px`;
    mark.style.top = `${c.top - st.top + markAt.y - markAt.hotY}px`;
  }
  document.addEventListener('mousemove', e => {
    if (!markAt || !locked()) return;
    const box = canvas.getBoundingClientRect();
    markAt.x = Math.min(box.width - 1, Math.max(0, markAt.x + e.movementX));
    markAt.y = Math.min(box.height - 1, Math.max(0, markAt.y + e.movementY));
    placeMark();
  });

  document.addEventListener('pointerlockchange', () => {
    if (locked()) {
      say('The walk-through has the mouse pointer: move it to look. Esc gives it back.');
      const cursor = /url\("?([^")]+)"?\)\s*(\d+)?\s*(\d+)?/.exec(canvas.style.cursor || '');
      const box = canvas.getBoundingClientRect();
      markAt = {x: box.width / 2, y: box.height / 2, hotX: cursor ? Number(cursor[2] || 0) : 0,
        hotY: cursor ? Number(cursor[3] || 0) : 0};
      if (cursor) {
        mark.src = cursor[1];
        stage.append(mark);
        mark.hidden = false;
        placeMark();
      }
    } else {
      markAt = null;
      mark.hidden = true;
      unlockedAt = performance.now();
      // The view rests until the pointer is taken again or moves over the picture.
      setTimeout(rest, 0);
      if (running) say(touch.hidden ? 'Click the picture to look with the mouse; Esc now ends the walk-through.' : hint());
    }
  });

  // Off the canvas the pointer turns nothing: the program hears it come to
  // rest where it leaves, not the place it left by.
  stage.addEventListener('mouseleave', e => {
    if (e.target !== canvas || locked()) return;
    e.stopPropagation();
    rest();
  }, true);

  // ---- the keyboard ------------------------------------------------------------------

  const held = new Map();  // code -> the key held on the canvas
  let swallowEscUp = false;

  function key(type, k, code, keyCode) {
    if (!canvas) return;
    canvas.dispatchEvent(new KeyboardEvent(type, {key: k, code, keyCode, which: keyCode, bubbles: true}));
  }
  const KEYS = {
    ArrowUp: ['ArrowUp', 38], ArrowDown: ['ArrowDown', 40],
    b: ['KeyB', 66], l: ['KeyL', 76], f: ['KeyF', 70],
  };
  const press = k => key('keydown', k, ...KEYS[k]);
  const release = k => key('keyup', k, ...KEYS[k]);

  // Seen on the way to the canvas, before the program hears them.
  stage.addEventListener('keydown', e => {
    if (e.target !== canvas) return;
    if (e.key === 'Tab') {
      // The browser moves the focus; the program never hears Tab.
      e.stopPropagation();
      return;
    }
    // Esc with the pointer taken gives the pointer back and no more. A
    // browser that releases the pointer itself may still pass the key on
    // just after; that one released the pointer too.
    if (e.key === 'Escape' && (locked() || performance.now() - unlockedAt < 250)) {
      e.stopPropagation();
      e.preventDefault();
      swallowEscUp = true;
      if (locked()) document.exitPointerLock();
      return;
    }
    held.set(e.code, e);
  }, true);
  stage.addEventListener('keyup', e => {
    if (e.target !== canvas) return;
    if (e.key === 'Tab' || (e.key === 'Escape' && swallowEscUp)) {
      if (e.key === 'Escape') swallowEscUp = false;
      e.stopPropagation();
      return;
    }
    held.delete(e.code);
  }, true);

  // A key held as the focus leaves the canvas is let go there: its release
  // would reach another element, and the walk would go on.
  function letGo() {
    for (const e of held.values())
      key('keyup', e.key, e.code, e.keyCode);
    held.clear();
  }

  // ---- touch -----------------------------------------------------------------------------

  let drag = null;  // {id, x, y} of the finger that looks around
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    stage.addEventListener(type, e => {
      if (e.target !== canvas) return;
      // The page's own: the program would take a finger for a pointer that
      // stays where it was lifted, turning on and on.
      e.stopPropagation();
      e.preventDefault();
      touch.hidden = false;
      if (type === 'touchstart' && !drag) {
        const t = e.changedTouches[0];
        drag = {id: t.identifier, x: t.clientX, y: t.clientY};
        rest();
        return;
      }
      const t = drag && [...e.changedTouches].find(c => c.identifier === drag.id);
      if (!t) return;
      if (type === 'touchmove') {
        pointAt((t.clientX - drag.x) * DRAG_GAIN, (t.clientY - drag.y) * DRAG_GAIN);
      } else {
        drag = null;
        rest();
      }
    }, {capture: true, passive: false});
  }

  // The touch buttons: held ones walk or turn while down, the others toggle
  // as the keys do (down, then up a little later: the program reads its
  // keys once a pass).
  for (const button of touch.querySelectorAll('button')) {
    const down = e => {
      e.preventDefault();
      if (!running) return;
      if (button.classList.contains('tap')) {
        press(button.dataset.key);
        setTimeout(() => release(button.dataset.key), 120);
        return;
      }
      if (button.classList.contains('held')) return;
      button.classList.add('held');
      if (button.setPointerCapture && e.pointerId !== undefined) button.setPointerCapture(e.pointerId);
      if (button.dataset.key) press(button.dataset.key);
      else pointAt(Number(button.dataset.turn) * TOUCH_TURN, 0);
    };
    const up = () => {
      if (!button.classList.contains('held')) return;
      button.classList.remove('held');
      if (button.dataset.key) release(button.dataset.key);
      else rest();
    };
    button.addEventListener('pointerdown', down);
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    button.addEventListener('lostpointercapture', up);
    button.addEventListener('contextmenu', e => e.preventDefault());
    // By the keyboard: Enter or Space walks a step's worth, or toggles.
    button.addEventListener('click', e => {
      if (e.detail !== 0 || !running) return;  // a pointer's click was handled above
      if (button.classList.contains('tap') || button.dataset.key) {
        press(button.dataset.key || 'ArrowUp');
        setTimeout(() => release(button.dataset.key || 'ArrowUp'), 120);
      } else {
        pointAt(Number(button.dataset.turn) * TOUCH_TURN, 0);
        setTimeout(rest, 250);
      }
    });
  }
  // Shown where there is a touch screen, and once the picture is touched.
  if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) touch.hidden = false;

  // ---- runs of the program --------------------------------------------------------------

  // The caption is the page's title; the line above the canvas repeats it.
  new MutationObserver(() => { caption.textContent = document.title; })
    .observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});

  // Stops the instance now running and waits until it has: its next frame
  // never comes. Its WebGL context goes at once, and its memory, cleared,
  // is the next instance's. One that does not halt in good time (its tab
  // hidden, or stuck) keeps its memory, and the next has a memory of its own.
  async function stop() {
    const module = running;
    running = null;
    close.hidden = true;
    if (!module) return;
    module.quorvaleStopping = true;
    if (module.quorvaleState === 'running') {
      const halted = await Promise.race([
        new Promise(resolve => { module.quorvaleHalted = () => resolve(true); }),
        new Promise(resolve => setTimeout(() => resolve(false), 3000)),
      ]);
      if (!halted) memory = null;
    }
    release_(module);
  }

  function release_(module) {
    module.quorvaleState = 'done';
    if (document.pointerLockElement === module.canvas) document.exitPointerLock();
    if (document.fullscreenElement === module.canvas) document.exitFullscreen().catch(() => {});
    if (module.quorvaleFullscreenLeft)
      document.removeEventListener('fullscreenchange', module.quorvaleFullscreenLeft);
    const gl = module.ctx;
    const lose = gl && !gl.isContextLost() && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    module.ctx = null;
    if (module.quorvaleProgram) {
      const fs = module.quorvaleProgram.FS;
      for (const name of module.quorvaleFiles || []) {
        try { fs.unlink(name); } catch (e) { /* gone already */ }
      }
    }
    module.quorvaleProgram = null;
  }

  function showEnded(code, lastError) {
    close.hidden = true;
    touch.hidden = true;
    endedText.textContent = code === 0 ? 'Quorvale has ended.'
      : `Quorvale has ended after an error (status ${code}).` + (lastError ? ` ${lastError}` : '');
    ended.hidden = false;
    stage.replaceChildren(ended);
    canvas = null;
    held.clear();
    say('');
    $('again').focus();
  }

  // Starts the program on `world`; `note` is the status line once it runs.
  function start(world, note = '') {
    const mine = ++wanted;
    current = world;
    starts = starts.then(() => mine === wanted ? launch(world, note, mine) : null)
      .catch(error => showProblem('The walk-through could not start.', String(error)));
    return starts;
  }

  async function launch(world, note, mine) {
    await stop();
    if (mine !== wanted) return;
    if (memory) new Uint8Array(memory.buffer).fill(0);
    ended.hidden = true;
    document.title = 'Quorvale';
    // A fresh canvas for each run: the old instance keeps nothing on the page.
    canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.tabIndex = 0;
    canvas.setAttribute('aria-label', 'The walk-through; click to look with the mouse');
    canvas.width = 484;
    canvas.height = 448;
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    canvas.addEventListener('blur', letGo);
    canvas.addEventListener('mousedown', e => {
      if (e.button !== 0 || locked() || !running || !canvas.requestPointerLock) return;
      // The view starts from rest when the pointer is taken.
      rest();
      const asked = canvas.requestPointerLock();
      if (asked && asked.catch) asked.catch(() => {});
    });
    // The program sizes its canvas as it opens each window.
    new MutationObserver(fit).observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    ended.hidden = true;
    stage.replaceChildren(canvas, ended);
    fit();

    let lastError = '';
    const module = {
      canvas,
      wasmMemory: memory || undefined,
      quorvaleState: 'loading',
      print: text => console.log(text),
      printErr: text => { console.error(text); lastError = text; },
      instantiateWasm: (imports, receive) => {
        if (!memory) {
          for (const space of Object.values(imports))
            for (const value of Object.values(space))
              if (value instanceof WebAssembly.Memory) memory = value;
        }
        WebAssembly.instantiate(compiled, imports).then(instance => receive(instance, compiled), error => {
          module.quorvaleState = 'done';
          if (running === module) {
            running = null;
            showProblem('The walk-through could not be started.', String(error));
          }
        });
        return {};
      },
      quorvaleHalted: null,
      quorvaleEnded: code => {
        const halted = module.quorvaleHalted;
        module.quorvaleState = 'done';
        if (halted) halted();
        if (running !== module) return;
        running = null;
        release_(module);
        showEnded(code, lastError);
      },
      onAbort: what => {
        const halted = module.quorvaleHalted;
        module.quorvaleState = 'done';
        if (halted) halted();
        if (running !== module) return;
        running = null;
        release_(module);
        showProblem('The walk-through stopped after an error.', `${what}${lastError ? ` (${lastError})` : ''}`);
      },
      quorvaleNotice: text => { if (running === module) say(text); },
      quorvaleTrace: tracing ? [] : undefined,
    };
    running = module;
    window.quorvale = module;  // for the browser tier and the curious
    say('Starting…');
    const program = await Quorvale(module);
    if (running !== module) return;
    module.quorvaleProgram = program;
    program.FS.mkdir('/fonts');
    // The files are handed over, not copied: the page keeps them only to
    // start the same world again, and the program only reads them.
    program.FS.writeFile('/' + FACE, face, {canOwn: true});
    // The program reads its world from data/ in its working folder.
    program.FS.mkdir('/world');
    program.FS.mkdir('/world/data');
    module.quorvaleFiles = ['/' + FACE];
    for (const file of world.values()) {
      program.FS.writeFile('/world/data/' + file.name, file.bytes, {canOwn: true});
      module.quorvaleFiles.push('/world/data/' + file.name);
    }
    program.FS.chdir('/world');
    // The question comes once the page has shown itself and the canvas.
    await nextFrame();
    await nextFrame();
    if (running !== module) return;
    say(note || hint());
    canvas.focus();
    close.hidden = false;
    module.quorvaleState = 'running';
    try {
      program.callMain([]);
    } catch (error) {
      // What the program could not take for an end of its own.
      module.quorvaleState = 'done';
      if (running === module) {
        running = null;
        release_(module);
        showProblem('The walk-through stopped after an error.', String(error));
      }
    }
  }

  // ---- worlds dropped and picked ---------------------------------------------------------

  // The files of a world among `files` (File objects), by name in any case;
  // what is left out comes from the shipped world.
  async function takeWorld(files) {
    const picked = new Map();
    for (const file of files) {
      const lower = baseName(file.name).toLowerCase();
      if (!WORLD_NAMES.includes(lower)) continue;
      if (file.size > LARGEST_FILE) {
        say(`${file.name} is too large for the page (${file.size} bytes; at most ${LARGEST_FILE}).`);
        return;
      }
      picked.set(lower, {name: baseName(file.name), bytes: new Uint8Array(await file.arrayBuffer())});
    }
    if (picked.size === 0) {
      say('None of those is world.txt, ODD.BMP or LIGHTS.BMP; the walk goes on.');
      return;
    }
    const world = new Map(shipped);
    for (const [lower, file] of picked) world.set(lower, file);
    start(world, `Playing ${[...picked.values()].map(f => f.name).join(', ')}` +
                 (picked.size < WORLD_NAMES.length ? ' with the rest of the shipped world.' : '.'));
  }

  // A world folder's files: those of its data/ folder where it holds one
  // (in any case), else its own. Folders further in are not looked at.
  const isData = name => name.toLowerCase() === 'data';

  const readAll = reader => new Promise((resolve, reject) => {
    const all = [];
    const more = () => reader.readEntries(batch => {
      if (batch.length === 0) resolve(all);
      else { all.push(...batch); more(); }
    }, reject);
    more();
  });
  const fileOf = entry => new Promise((resolve, reject) => entry.file(resolve, reject));

  async function folderFiles(entry) {
    const entries = await readAll(entry.createReader());
    const data = entries.find(e => e.isDirectory && isData(e.name));
    const from = data ? await readAll(data.createReader()) : entries;
    return Promise.all(from.filter(e => e.isFile).map(fileOf));
  }

  // A dropped folder's world files, or the files dropped.
  async function droppedFiles(transfer) {
    const entries = [...transfer.items].map(item => item.webkitGetAsEntry && item.webkitGetAsEntry())
      .filter(Boolean);
    if (entries.length === 0) return [...transfer.files];
    const files = [];
    for (const entry of entries) {
      if (entry.isFile) files.push(await fileOf(entry));
      else files.push(...await folderFiles(entry));
    }
    return files;
  }

  // A picked folder's world files, by the same rule: its data/ folder's
  // where it holds one, else its own.
  function pickedFolderFiles(files) {
    const parts = files.map(f => ({file: f, path: f.webkitRelativePath.split('/')}));
    const inData = parts.filter(p => p.path.length === 3 && isData(p.path[1]));
    const chosen = inData.length ? inData : parts.filter(p => p.path.length === 2);
    return chosen.map(p => p.file);
  }

  document.addEventListener('dragover', e => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', e => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (!shipped) return;
    droppedFiles(e.dataTransfer).then(takeWorld, error => say(`The drop could not be read: ${error}`));
  });
  $('files-button').addEventListener('click', () => $('pick-files').click());
  $('folder-button').addEventListener('click', () => $('pick-folder').click());
  $('pick-files').addEventListener('change', e => {
    if (shipped) takeWorld([...e.target.files]);
    e.target.value = '';
  });
  $('pick-folder').addEventListener('change', e => {
    if (shipped) takeWorld(pickedFolderFiles([...e.target.files]));
    e.target.value = '';
  });
  // The window's close command, as its close button gives it on the desktop.
  close.addEventListener('click', () => {
    const program = running && running.quorvaleProgram;
    if (program && program._quorvale_close) program._quorvale_close();
  });
  $('again').addEventListener('click', () => start(current));
  $('shipped').addEventListener('click', () => start(shipped));

  // ---- the start -----------------------------------------------------------------------

  if (typeof WebAssembly !== 'object' || typeof Quorvale !== 'function') {
    showProblem('This browser cannot run the walk-through: it lacks WebAssembly, or quorvale.js did not load.');
    return;
  }
  if (webgl2Missing()) {
    showProblem('This browser cannot draw the walk-through: it offers no WebGL 2.',
      'Quorvale needs WebGL 2, which current browsers have where the graphics driver allows it.');
    return;
  }
  fetchAll([PROGRAM, FACE, ...SHIPPED]).then(async ([wasm, faceBytes, ...data]) => {
    compiled = await WebAssembly.compile(wasm);
    shipped = new Map(SHIPPED.map((path, i) => [baseName(path).toLowerCase(),
                                                {name: baseName(path), bytes: data[i]}]));
    face = faceBytes;
    start(shipped);
  }).catch(error => showProblem('The page could not load the walk-through.', error.message || String(error)));
})();
