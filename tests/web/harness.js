'use strict';
// What the browser tier's scenarios share: the page served on 127.0.0.1,
// Debian's chromium headless on SwiftShader through puppeteer-core, the
// page's dialogs answered and kept, and pictures of the canvas.
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const GAME_SIZE = [484, 448];
const START_CAPTION = 'Quorvale - 25, -5.5';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.txt': 'text/plain', '.png': 'image/png',
};

// A static file server for `root` on 127.0.0.1 at a free port, which keeps
// in `sent` each file it sent: {path, bytes}. `tweaks` make it a poorer
// one: `missing` paths are not found, `slow` ones come in pieces of 64 KiB,
// `slow` ms apart.
function serve(root, tweaks = {}) {
  const sent = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    fs.readFile(target, (err, body) => {
      if (err || (tweaks.missing || []).includes(url.pathname)) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(target)] || 'application/octet-stream',
        'Content-Length': body.length});
      sent.push({path: url.pathname, bytes: body});
      const pause = (tweaks.slow || {})[url.pathname];
      if (!pause) {
        res.end(body);
        return;
      }
      let at = 0;
      const more = () => {
        res.write(body.subarray(at, at + 65536));
        at += 65536;
        if (at < body.length) setTimeout(more, pause);
        else res.end();
      };
      more();
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () =>
    resolve({server, sent, url: `http://127.0.0.1:${server.address().port}/`})));
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  throw new Error('chromium is not on PATH (scripts/deps web-test installs it)');
}

async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--window-size=1024,768'];
  // chromium's sandbox needs user namespaces that root in a container lacks.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumOnPath(), headless: true, args,
    defaultViewport: {width: 1024, height: 768}});
}

// ---- pictures ----------------------------------------------------------------

// An RGB picture: width, height and 3 bytes a pixel, top row first.
class Picture {
  constructor(width, height, rgb) { Object.assign(this, {width, height, rgb}); }

  static fromPpm(bytes) {
    const header = bytes.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error('not a binary PPM');
    const [w, h] = [Number(header[1]), Number(header[2])];
    return new Picture(w, h, bytes.subarray(header[0].length, header[0].length + 3 * w * h));
  }

  // chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
  static fromPng(bytes) {
    let pos = 8, w = 0, h = 0, type = 0;
    const idat = [];
    while (pos < bytes.length) {
      const len = bytes.readUInt32BE(pos);
      const kind = bytes.toString('latin1', pos + 4, pos + 8);
      const data = bytes.subarray(pos + 8, pos + 8 + len);
      if (kind === 'IHDR') {
        [w, h, type] = [data.readUInt32BE(0), data.readUInt32BE(4), data[9]];
        if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0)
          throw new Error('a PNG kind this reader does not know');
      } else if (kind === 'IDAT') {
        idat.push(data);
      }
      pos += 12 + len;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const bpp = type === 6 ? 4 : 3, stride = w * bpp;
    const out = Buffer.alloc(w * h * 3);
    let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
    for (let y = 0; y < h; y++) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let i = 0; i < stride; i++) {
        const a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
        let v = line[i];
        if (filter === 1) v += a;
        else if (filter === 2) v += b;
        else if (filter === 3) v += (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        row[i] = v & 255;
      }
      for (let x = 0; x < w; x++) row.copy(out, (y * w + x) * 3, x * bpp, x * bpp + 3);
      [prev, row] = [row, prev];
    }
    return new Picture(w, h, out);
  }

  // The share of pixels whose channels all lie within `levels` of the
  // other picture's; pictures of different sizes share none.
  within(other, levels) {
    if (this.width !== other.width || this.height !== other.height) return 0;
    let near = 0;
    for (let i = 0; i < this.rgb.length; i += 3) {
      if (Math.abs(this.rgb[i] - other.rgb[i]) <= levels &&
          Math.abs(this.rgb[i + 1] - other.rgb[i + 1]) <= levels &&
          Math.abs(this.rgb[i + 2] - other.rgb[i + 2]) <= levels) near++;
    }
    return near / (this.width * this.height);
  }

  changedFrom(other, levels = 8) { return 1 - this.within(other, levels); }

  fraction(test) {
    let n = 0;
    for (let i = 0; i < this.rgb.length; i += 3) if (test(this.rgb[i], this.rgb[i + 1], this.rgb[i + 2])) n++;
    return n / (this.width * this.height);
  }

  // Each pixel's largest channel difference, counted: histogram[d].
  differences(other) {
    const histogram = new Array(256).fill(0);
    for (let i = 0; i < this.rgb.length; i += 3) {
      histogram[Math.max(Math.abs(this.rgb[i] - other.rgb[i]), Math.abs(this.rgb[i + 1] - other.rgb[i + 1]),
                         Math.abs(this.rgb[i + 2] - other.rgb[i + 2]))]++;
    }
    return histogram;
  }
}

// The same colour tests as the desktop's end-to-end tier (tools/xdrive/pictures.py).
const isTitle = (r, g, b) => b > g + 40 && r > g + 20;
const isWorld = (r, g, b) => r > g + 50 && r > b + 50;
const isSky = (r, g, b) => r > 245 && g > 245 && b > 245;

// ---- the browser's memory ----------------------------------------------------

// The memory the browser's processes hold resident, in bytes: each
// process's anonymous and shared-memory pages (RssAnon and RssShmem), where
// the WebAssembly memory and WebGL's buffers live (not in the page's
// JavaScript heap). Pages of files (the browser's libraries) are left out:
// they do not grow with worlds, and how the kernel shares them out among
// processes would make the figure follow every other browser on the
// machine.
function residentOf(rootPid) {
  const parent = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const ours = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent)
      if (!ours.has(pid) && ours.has(ppid)) { ours.add(pid); grew = true; }
  }
  let bytes = 0;
  for (const pid of ours) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      for (const field of ['RssAnon', 'RssShmem']) {
        const m = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status);
        if (m) bytes += 1024 * Number(m[1]);
      }
    } catch (e) { /* gone meanwhile */ }
  }
  return bytes;
}

// ---- a scenario ---------------------------------------------------------------

class Scenario {
  constructor(name, options) {
    this.name = name;
    this.options = options;
    this.shots = path.join(options.artifacts, name);
    fs.rmSync(this.shots, {recursive: true, force: true});
    fs.mkdirSync(this.shots, {recursive: true});
    this.failures = [];
    this.dialogs = [];    // every dialog the page showed: {type, message}
    this.answers = [];    // what the next confirm() gets: true OK (Yes), false Cancel (No)
    this.console = [];
  }

  check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) this.failures.push(what);
    return ok;
  }

  // Opens the page; `how.viewport` is the window's (puppeteer's viewport,
  // a phone's with touch), `how.serving` the server's tweaks, and
  // `how.beforeLoad` a function run in the page before its own scripts.
  async open(query = '', how = {}) {
    this.served = await serve(this.options.page, how.serving);
    this.browser = await launch();
    this.page = await this.browser.newPage();
    if (how.viewport) await this.page.setViewport(how.viewport);
    if (how.beforeLoad) await this.page.evaluateOnNewDocument(how.beforeLoad);
    // The page as the window in front, as a visitor's is: headless, the
    // browser would otherwise hand the pointer back as soon as it is taken.
    const cdp = await this.page.createCDPSession();
    await cdp.send('Emulation.setFocusEmulationEnabled', {enabled: true});
    this.page.on('console', m => this.console.push(`${m.type()}: ${m.text()}`));
    this.page.on('pageerror', e => this.console.push(`pageerror: ${e.message}`));
    this.page.on('dialog', async dialog => {
      this.dialogs.push({type: dialog.type(), message: dialog.message()});
      if (dialog.type() === 'confirm') {
        const yes = this.answers.length ? this.answers.shift() : false;
        await (yes ? dialog.accept() : dialog.dismiss());
      } else {
        await dialog.accept();
      }
    });
    await this.page.goto(this.served.url + query);
    return this.page;
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.served) this.served.server.close();
    this.browser = this.served = null;
    fs.writeFileSync(path.join(this.shots, 'console.txt'), this.console.join('\n') + '\n');
  }

  // Waits until `probe` (run in the page) is true; fails with `what` after
  // `timeout` ms.
  async until(what, probe, arg, timeout = 30000) {
    try {
      await this.page.waitForFunction(probe, {timeout, polling: 20}, arg);
      return true;
    } catch (e) {
      this.check(false, `${what} (waited ${timeout} ms)`);
      return false;
    }
  }

  passes() { return this.page.evaluate(() => (window.quorvale.quorvaleStats || {passes: 0}).passes); }

  // Waits for `n` more passes of the program.
  async morePasses(n) {
    const from = await this.passes();
    return this.until(`${n} more passes`, (want) =>
      window.quorvale && window.quorvale.quorvaleStats && window.quorvale.quorvaleStats.passes >= want, from + n);
  }

  // Presses `key` as a person does, for as long as the program takes to
  // see it: the program reads which keys are down once a pass, so a press
  // shorter than a pass (a slow machine's) would not reach it, and a press
  // that follows a release within one pass would be taken for the same one.
  // Held for two of its passes, then let go for two, or until it ends.
  async tap(key) {
    await this.passesWith(`the program sees ${key} held`, () => this.page.keyboard.down(key));
    await this.passesWith(`the program sees ${key} let go`, () => this.page.keyboard.up(key));
  }

  // Does `act`, then waits for two more passes of the program, or its end.
  async passesWith(what, act) {
    const from = await this.passes();
    await act();
    await this.until(what, (want) => {
      const run = window.quorvale;
      return !run || run.quorvaleState !== 'running' || (run.quorvaleStats || {passes: 0}).passes >= want;
    }, from + 2);
  }

  // Notes the program's run now going, for untilNewRun.
  markRun() { return this.page.evaluate(() => { window.quorvaleBefore = window.quorvale; }); }

  // Waits until a run other than the one markRun noted has made more than
  // `passes` passes.
  untilNewRun(what, passes = 2, timeout = 30000) {
    return this.until(what, n => window.quorvale !== window.quorvaleBefore &&
      window.quorvale.quorvaleStats && window.quorvale.quorvaleStats.passes > n, passes, timeout);
  }

  // Files dropped onto the picture (or the message in its place) as a
  // visitor's file manager drops them.
  async drop(files) {
    const box = await (await this.page.$('#stage')).boundingBox();
    const at = {x: box.x + 20, y: box.y + 20};
    const data = {items: [], files, dragOperationsMask: 1};
    const cdp = await this.page.createCDPSession();
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await cdp.send('Input.dispatchDragEvent', {type, ...at, data});
  }

  async canvasBox() {
    const canvas = await this.page.$('#canvas');
    return canvas.boundingBox();
  }

  // The pointer on the program's zero point (the canvas's middle: the page's
  // window has no frame), one pixel along and back so the program sees it.
  async restPointer() {
    const box = await this.canvasBox();
    const [zx, zy] = [box.x + box.width / 2, box.y + box.height / 2];
    await this.page.mouse.move(zx + 1, zy);
    await this.page.mouse.move(zx, zy);
    return [zx, zy];
  }

  caption() { return this.page.evaluate(() => document.title); }

  async captionBecomes(wanted, timeout = 20000) {
    return this.until(`the caption reads ${JSON.stringify(wanted)}`, w => document.title === w, wanted, timeout);
  }

  async shot(label) {
    const canvas = await this.page.$('#canvas');
    const file = path.join(this.shots, `${label}.png`);
    await canvas.screenshot({path: file});
    return Picture.fromPng(fs.readFileSync(file));
  }

  // A shot of the canvas once two in a row, some passes apart, agree.
  async settledShot(label, timeout = 20000) {
    let last = await this.shot(label);
    const deadline = Date.now() + timeout;
    while (Date.now() < deadline) {
      await this.morePasses(3);
      const now = await this.shot(label);
      if (now.changedFrom(last) <= 0.0001) return now;
      last = now;
    }
    this.check(false, `the picture ${label} comes to rest`);
    return last;
  }

  async pageShot(label) {
    await this.page.screenshot({path: path.join(this.shots, `${label}-page.png`)});
  }

  // Starts on the shipped world windowed: No at the question, the canvas at
  // the window's design size, the pointer at rest, the start caption.
  async startWindowed(query = '') {
    this.answers.push(false);
    await this.open(query);
    await this.until('the question is asked', () =>
      window.quorvale && window.quorvale.quorvaleStats && window.quorvale.quorvaleStats.passes > 2, null);
    const question = this.dialogs.find(d => d.type === 'confirm');
    this.check(question && question.message === 'Start FullScreen?\n\nWould You Like To Run In Fullscreen Mode?',
      `the question is a confirm() (${JSON.stringify(question)})`);
    const box = await this.canvasBox();
    this.check(box && box.width === GAME_SIZE[0] && box.height === GAME_SIZE[1],
      `the canvas is 484 x 448 (${box && box.width} x ${box && box.height})`);
    await this.restPointer();
    await this.captionBecomes(START_CAPTION);
  }

  reference(label) {
    return Picture.fromPpm(fs.readFileSync(path.join(this.options.reference, `${label}.ppm`)));
  }

  async run(body) {
    try {
      await body(this);
    } catch (e) {
      this.check(false, `the scenario runs to its end: ${e.stack || e}`);
    } finally {
      await this.close().catch(e => this.check(false, `the browser closes: ${e}`));
    }
    console.log(`${this.name}: ${this.failures.length ? `${this.failures.length} check(s) failed` : 'all checks held'}` +
      ` (shots in ${this.shots})`);
    process.exitCode = this.failures.length ? 1 : 0;
  }
}

module.exports = {GAME_SIZE, START_CAPTION, Picture, Scenario, isTitle, isWorld, isSky, serve, residentOf};
