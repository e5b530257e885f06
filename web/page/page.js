'use strict';
// The page around the program: it fetches the shipped world and the title's
// face, starts the program on a world, mirrors its caption, says when it has
// ended and offers to start it again, and takes worlds dropped or picked.
(() => {
  const WORLD_NAMES = ['world.txt', 'odd.bmp', 'lights.bmp'];
  const SHIPPED = ['data/world.txt', 'data/ODD.BMP', 'data/LIGHTS.BMP'];
  const FACE = 'fonts/title.ttf';
  // The page holds a world in memory to hand it to the program; larger
  // files than this are refused rather than exhausting the tab.
  const LARGEST_FILE = 256 * 1024 * 1024;
  const tracing = new URLSearchParams(location.search).has('trace');

  const $ = id => document.getElementById(id);
  const stage = $('stage'), status = $('status'), caption = $('caption');
  const ended = $('ended'), endedText = $('ended-text'), close = $('close');

  let shipped = null;  // lower-case name -> {name, bytes}
  let face = null;
  let current = null;  // the world last started
  let running = null;  // the program instance now running (its Module)

  const say = text => { status.textContent = text; };
  const baseName = path => path.split('/').pop();

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The caption is the page's title; the line above the canvas repeats it.
  new MutationObserver(() => { caption.textContent = document.title; })
    .observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});

  function stop() {
    if (running) running.quorvaleStopping = true;  // its next frame never comes
    running = null;
    close.hidden = true;
  }

  function showEnded(code, lastError) {
    close.hidden = true;
    endedText.textContent = code === 0 ? 'Quorvale has ended.'
      : `Quorvale has ended after an error (status ${code}).` + (lastError ? ` ${lastError}` : '');
    ended.hidden = false;
    say('');
    $('again').focus();
  }

  // Starts the program on `world`; `note` is the status line once it runs.
  function start(world, note = '') {
    stop();
    ended.hidden = true;
    current = world;
    document.title = 'Quorvale';
    // A fresh canvas for each run: the old instance keeps nothing on the page.
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.tabIndex = 0;
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    stage.replaceChildren(canvas);
    let lastError = '';
    const module = {
      canvas,
      print: text => console.log(text),
      printErr: text => { console.error(text); lastError = text; },
      quorvaleEnded: code => {
        if (running !== module) return;
        running = null;
        showEnded(code, lastError);
      },
      onAbort: what => {
        if (running !== module) return;
        running = null;
        showEnded(1, `The program stopped: ${what}`);
      },
      quorvaleNotice: text => { if (running === module) say(text); },
      quorvaleTrace: tracing ? [] : undefined,
    };
    running = module;
    window.quorvale = module;  // for the browser tier and the curious
    say('Starting…');
    Quorvale(module).then(program => {
      if (running !== module) return;
      program.FS.mkdir('/fonts');
      program.FS.writeFile('/' + FACE, face);
      // The program reads its world from data/ in its working folder.
      program.FS.mkdir('/world');
      program.FS.mkdir('/world/data');
      for (const file of world.values()) program.FS.writeFile('/world/data/' + file.name, file.bytes);
      program.FS.chdir('/world');
      say(note);
      canvas.focus();
      close.hidden = false;
      program.callMain([]);
    }, error => say(`The program could not be loaded: ${error}`));
  }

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

  // A dropped folder's own files, or the files dropped.
  async function droppedFiles(transfer) {
    const entries = [...transfer.items].map(item => item.webkitGetAsEntry && item.webkitGetAsEntry())
      .filter(Boolean);
    if (entries.length === 0) return [...transfer.files];
    const files = [];
    const fileOf = entry => new Promise((resolve, reject) => entry.file(resolve, reject));
    for (const entry of entries) {
      if (entry.isFile) {
        files.push(await fileOf(entry));
        continue;
      }
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const e of batch) if (e.isFile) files.push(await fileOf(e));
      }
    }
    return files;
  }

  document.addEventListener('dragover', e => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', e => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    droppedFiles(e.dataTransfer).then(takeWorld, error => say(`The drop could not be read: ${error}`));
  });
  $('pick-files').addEventListener('change', e => takeWorld([...e.target.files]));
  // A picked folder's own files, not those of folders inside it.
  $('pick-folder').addEventListener('change', e =>
    takeWorld([...e.target.files].filter(f => f.webkitRelativePath.split('/').length === 2)));
  // The window's close command, as its close button gives it on the desktop.
  close.addEventListener('click', () => { if (running && running._quorvale_close) running._quorvale_close(); });
  $('again').addEventListener('click', () => start(current));
  $('shipped').addEventListener('click', () => start(shipped));

  Promise.all([Promise.all(SHIPPED.map(fetchBytes)), fetchBytes(FACE)]).then(([data, faceBytes]) => {
    shipped = new Map(SHIPPED.map((path, i) => [baseName(path).toLowerCase(),
                                                {name: baseName(path), bytes: data[i]}]));
    face = faceBytes;
    start(shipped);
  }, error => say(`The page could not load: ${error.message}`));
})();
