#!/usr/bin/env node
'use strict';
// The browser tier: the web page in headless chromium, driven as a visitor
// drives it (pointer, keys, dialogs, a drop), its canvas compared with the
// desktop's pictures and its caption with the desktop's game code.
//
//   node page_test.js SCENARIO --page DIR --artifacts DIR
//        [--reference DIR] [--replay PROGRAM] [--data DIR] [--desktop PROGRAM]
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync, spawnSync} = require('child_process');
const {GAME_SIZE, START_CAPTION, Scenario, isTitle, isWorld, isSky, residentOf} = require('./harness');

// The page and the desktop draw with two software rasterisers (WebGL on
// SwiftShader, GL on Mesa's llvmpipe) and rasterise the title's outlines
// each their own way: edges fall on a pixel either side and a few lit
// colours round apart. Measured on the shipped world: 99.4 % of the pixels
// of the first view are equal, 99.8 % within 8 levels in every channel
// (99.8 to 99.98 % after each of B, L and F); the rest lie along the edges
// of walls, floor tiles and letters. The bound is 99.5 %: the same picture
// one pixel to the side has only 97.3 % within 8 levels of it, and with
// blending on 93.7 %.
const LEVELS = 8;
const SAME_PICTURE = 0.995;

// The key sequence of desktop_reference.py: [key, label].
const SEQUENCE = [['b', 'blend-on'], ['b', 'blend-off'], ['l', 'light-on'], ['l', 'light-off'],
  ['f', 'filter-1'], ['f', 'filter-2'], ['f', 'filter-0']];

function compare(s, picture, label, what) {
  const reference = s.reference(label);
  const near = picture.within(reference, LEVELS);
  const histogram = picture.differences(reference);
  const worst = histogram.reduce((m, n, d) => (n ? d : m), 0);
  s.check(near >= SAME_PICTURE, `${what}: ${(100 * near).toFixed(2)} % of pixels within ${LEVELS} ` +
    `levels of the desktop's (at least ${100 * SAME_PICTURE} %; largest difference ${worst})`);
  return near;
}

// ---- scenarios -------------------------------------------------------------------

const scenarios = {};

// The first view beside the desktop's first view of the same world.
scenarios.first_view = async s => {
  await s.startWindowed();
  const first = await s.settledShot('first-view');
  s.check(first.fraction(isTitle) > 0.01 && first.fraction(isWorld) > 0.2 && first.fraction(isSky) > 0.05,
    'the first view shows the title, the walls and floor, and the white sky');
  compare(s, first, 'first-view', 'the first view');
  const page = await s.page.evaluate(() => ({line: document.getElementById('caption').textContent,
    cursor: getComputedStyle(document.getElementById('canvas')).cursor}));
  s.check(page.line === START_CAPTION, `the line above the canvas repeats the caption (${page.line})`);
  s.check(/^url\("data:image\/png;base64,[^"]+"\) 1[0-9] 1[0-9], auto$/.test(page.cursor),
    `the canvas shows the crosshair, a picture with its hot spot near its middle (${page.cursor.slice(0, 40)}…${page.cursor.slice(-12)})`);
  await s.pageShot('first-view');

  // The page's Close button is the window's close command: the program
  // ends with status 0 and the page says so.
  await s.page.click('#close');
  await s.until('the page says the program ended', () => !document.getElementById('ended').hidden, null);
  const ended = await s.page.evaluate(() => document.getElementById('ended-text').textContent);
  s.check(ended === 'Quorvale has ended.', `after Close the page says ${JSON.stringify(ended)}`);
};

// B, L and F change the picture as on the desktop, and come back round.
scenarios.toggles = async s => {
  await s.startWindowed();
  const plain = await s.settledShot('plain');
  compare(s, plain, 'first-view', 'the first view');
  let previous = plain;
  for (const [key, label] of SEQUENCE) {
    await s.tap(key);
    const now = await s.settledShot(label);
    compare(s, now, label, `after ${key.toUpperCase()} (${label})`);
    const back = label.endsWith('-off') || label === 'filter-0';
    if (back) s.check(now.changedFrom(plain) < 0.001, `${label}: the first picture is back`);
    else s.check(now.changedFrom(previous) > 0.001, `${key.toUpperCase()} changes the picture (${label})`);
    previous = now;
  }
};

// A pointer offset and an arrow held: the page's caption, pass by pass, is
// what the desktop's game code reads out for the same passes.
scenarios.walk = async s => {
  await s.startWindowed('?trace');
  const [zx, zy] = await s.restPointer();
  await s.morePasses(5);
  // Right of the dead zone turns right; below it pitches down.
  for (let i = 0; i < 20; i++) {
    await s.page.mouse.move(zx + 11 + (i % 2), zy + 12);
    await s.morePasses(2);
  }
  await s.restPointer();
  await s.morePasses(5);
  await s.page.keyboard.down('ArrowUp');
  await s.morePasses(40);
  await s.page.keyboard.up('ArrowUp');
  await s.morePasses(5);
  const trace = await s.page.evaluate(() => window.quorvale.quorvaleTrace);
  const record = trace.map(([caption, events]) => `${caption}\t${events}`).join('\n') + '\n';
  fs.writeFileSync(path.join(s.shots, 'passes.txt'), record);
  const heard = trace.map(p => p[1]).join(' ');
  s.check(/d38/.test(heard) && /u38/.test(heard) && /m\d+,\d+/.test(heard),
    'the record holds the arrow pressed and released and the pointer moved');

  const replay = spawnSync(s.options.replay, [s.options.data], {input: record, encoding: 'utf8',
    env: {...process.env, SDL_VIDEODRIVER: 'offscreen', LIBGL_ALWAYS_SOFTWARE: '1'}, timeout: 120000});
  s.check(replay.status === 0, `the desktop's game code replays the record (${replay.status}: ${replay.stderr})`);
  const desktop = replay.stdout.split('\n').slice(0, trace.length);
  fs.writeFileSync(path.join(s.shots, 'desktop-captions.txt'), desktop.join('\n') + '\n');
  let firstDiffer = -1;
  for (let i = 0; i < trace.length && firstDiffer < 0; i++) if (trace[i][0] !== desktop[i]) firstDiffer = i;
  s.check(desktop.length === trace.length && firstDiffer < 0,
    `the captions of all ${trace.length} passes are the desktop's` + (firstDiffer < 0 ? '' :
      ` (pass ${firstDiffer}: page ${JSON.stringify(trace[firstDiffer][0])}, desktop ${JSON.stringify(desktop[firstDiffer])})`));
  const captions = new Set(trace.map(p => p[0]));
  const last = trace[trace.length - 1][0];
  s.check(captions.size > 10 && last !== START_CAPTION,
    `the read-out changed as the view turned and pitched (${captions.size} captions, last ${JSON.stringify(last)})`);

  // Esc ends the program; the page says so and starts it again.
  await s.tap('Escape');
  await s.until('the page says the program ended', () => !document.getElementById('ended').hidden, null);
  const ended = await s.page.evaluate(() => document.getElementById('ended-text').textContent);
  s.check(ended === 'Quorvale has ended.', `after Esc the page says ${JSON.stringify(ended)}`);
  await s.pageShot('ended');
  s.answers.push(false);
  const asked = s.dialogs.length;
  await s.markRun();
  await s.page.keyboard.press('Enter');  // the page puts the focus on "Start again"
  await s.untilNewRun('the program starts again');
  s.check(s.dialogs.length === asked + 1 && s.dialogs[asked].type === 'confirm',
    'started again, the program asks its question again');
};

// F1 to fullscreen and back: the page goes fullscreen on the canvas, and
// place, view and filter are kept.
scenarios.fullscreen = async s => {
  await s.startWindowed();
  const [zx, zy] = await s.restPointer();
  await s.page.mouse.move(zx + 14, zy);
  await s.morePasses(20);
  await s.restPointer();
  await s.tap('f');
  await s.page.keyboard.down('ArrowUp');
  await s.morePasses(20);
  await s.page.keyboard.up('ArrowUp');
  const before = await s.settledShot('before-f1');
  const captionBefore = await s.caption();

  await s.tap('F1');
  await s.until('the canvas is the fullscreen element', () =>
    document.fullscreenElement && document.fullscreenElement.id === 'canvas', null, 20000);
  const screen = await s.page.evaluate(() => [screen.width, screen.height]);
  await s.until('the canvas covers the screen', ([w, h]) => {
    const c = document.getElementById('canvas');
    return c && c.width === w && c.height === h;
  }, screen, 20000);
  await s.morePasses(10);
  const full = await s.shot('fullscreen');
  s.check(full.fraction(isWorld) > 0.2 && full.fraction(isTitle) > 0.01,
    `the fullscreen picture (${screen[0]} x ${screen[1]} pixels) shows the world and the title`);
  await s.pageShot('fullscreen');

  await s.tap('F1');
  await s.until('the page leaves fullscreen', () => !document.fullscreenElement, null, 20000);
  await s.until('the canvas is back at 484 x 448', () => {
    const c = document.getElementById('canvas');
    return c && c.width === 484 && c.height === 448;
  }, null, 20000);
  await s.restPointer();
  await s.captionBecomes(captionBefore);
  const after = await s.settledShot('after-f1');
  s.check(after.changedFrom(before) < 0.001,
    `back from fullscreen the picture is the one before (${(100 * after.changedFrom(before)).toFixed(3)} % changed)`);
};

// Yes at the question: the canvas goes fullscreen, at once where the
// browser takes the answer for the visitor's gesture, else after a click
// on it that the page asks for; the same click brings it back after the
// browser left fullscreen by itself; F1 gives the window.
scenarios.fullscreen_start = async s => {
  s.answers.push(true);
  await s.open();
  const screen = await s.page.evaluate(() => [screen.width, screen.height]);
  await s.until('the fullscreen window is made at the screen\'s size', ([w, h]) => {
    const c = document.getElementById('canvas');
    return c && c.width === w && c.height === h && window.quorvale.quorvaleStats &&
      window.quorvale.quorvaleStats.passes > 2;
  }, screen);
  const status = () => s.page.evaluate(() => document.getElementById('status').textContent);
  // Whether answering the dialog counts as the visitor's gesture is the
  // browser's to say; when it does not, the page asks for a click.
  await s.until('the canvas is fullscreen or the page asks for a click', () =>
    (document.fullscreenElement && document.fullscreenElement.id === 'canvas') ||
    /Click the picture/.test(document.getElementById('status').textContent), null);
  if (/Click the picture/.test(await status())) {
    console.log('     (the browser wanted a click)');
    s.check(!(await s.page.evaluate(() => !!document.fullscreenElement)),
      'without a key or click the browser keeps the canvas on the page');
    await s.pageShot('asks-for-a-click');
    const box = await s.canvasBox();
    await s.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await s.until('the click makes the canvas fullscreen', () =>
      document.fullscreenElement && document.fullscreenElement.id === 'canvas', null, 20000);
  } else {
    console.log('     (the answer to the question was gesture enough)');
  }
  s.check((await status()) === '', 'fullscreen, the page asks for nothing');
  await s.pageShot('fullscreen');

  // The browser leaves fullscreen by itself (its Esc): the page asks for a
  // click, which brings fullscreen back.
  await s.page.evaluate(() => document.exitFullscreen());
  await s.until('the page asks for a click again', () => !document.fullscreenElement &&
    /fullscreen again/.test(document.getElementById('status').textContent), null);
  const again = await s.canvasBox();
  await s.page.mouse.click(again.x + again.width / 2, again.y + again.height / 2);
  await s.until('the click makes the canvas fullscreen again', () =>
    document.fullscreenElement && document.fullscreenElement.id === 'canvas', null, 20000);
  s.check((await status()) === '', 'fullscreen again, the page asks for nothing');
  await s.tap('F1');
  await s.until('F1 gives the 484 x 448 window on the page', () => {
    const c = document.getElementById('canvas');
    return !document.fullscreenElement && c && c.width === 484 && c.height === 448;
  }, null, 20000);
  await s.morePasses(5);
  const windowed = await s.shot('windowed');
  s.check(windowed.fraction(isWorld) > 0.2, 'the window shows the world');
};

// ---- dropped worlds ----------------------------------------------------------------

function bmp24(width, height, [r, g, b]) {
  const row = Buffer.alloc(Math.ceil(width * 3 / 4) * 4);
  for (let x = 0; x < width; x++) row.set([b, g, r], 3 * x);
  const pixels = Buffer.concat(Array(height).fill(row));
  const header = Buffer.alloc(54);
  header.write('BM', 0, 'latin1');
  header.writeUInt32LE(54 + pixels.length, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(pixels.length, 34);
  return Buffer.concat([header, pixels]);
}

const isGreen = (r, g, b) => g > r + 80 && g > b + 80;
const isBlue = (r, g, b) => b > r + 80 && b > g + 80;

// A world folder's files dropped, names in other cases, then a folder
// picked: the walk starts again on each.
scenarios.drop = async s => {
  await s.startWindowed();
  const shipped = await s.settledShot('shipped');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-drop-'));
  fs.copyFileSync(path.join(s.options.data, 'world.txt'), path.join(folder, 'WORLD.TXT'));
  fs.copyFileSync(path.join(s.options.data, 'LIGHTS.BMP'), path.join(folder, 'Lights.bmp'));
  fs.writeFileSync(path.join(folder, 'odd.bmp'), bmp24(64, 64, [0x20, 0xC0, 0x20]));
  s.answers.push(false);
  const asked = s.dialogs.length;
  await s.markRun();
  await s.drop(['WORLD.TXT', 'odd.bmp', 'Lights.bmp'].map(n => path.join(folder, n)));
  await s.untilNewRun('a new run draws');
  s.check(s.dialogs.length === asked + 1 && s.dialogs[asked].type === 'confirm',
    'the dropped world starts with the question');
  const status = await s.page.evaluate(() => document.getElementById('status').textContent);
  s.check(/WORLD\.TXT/.test(status) && /odd\.bmp/.test(status), `the page names the dropped files (${status})`);
  await s.restPointer();
  await s.captionBecomes(START_CAPTION);
  const green = await s.settledShot('dropped');
  s.check(green.fraction(isGreen) > 0.2 && shipped.fraction(isGreen) < 0.01,
    `the dropped world's green picture covers its walls (${(100 * green.fraction(isGreen)).toFixed(1)} %)`);
  s.check(green.fraction(isTitle) > 0.01, 'the title is still there');
  await s.pageShot('dropped');

  // A folder picked with the page's folder button: its own files, not
  // those of the folder inside it.
  const picked = path.join(folder, 'blue');
  fs.mkdirSync(path.join(picked, 'inner'), {recursive: true});
  fs.copyFileSync(path.join(s.options.data, 'world.txt'), path.join(picked, 'World.Txt'));
  fs.writeFileSync(path.join(picked, 'Odd.Bmp'), bmp24(64, 64, [0x20, 0x20, 0xC0]));
  fs.writeFileSync(path.join(picked, 'inner', 'ODD.BMP'), bmp24(64, 64, [0x20, 0xC0, 0x20]));
  s.answers.push(false);
  await s.markRun();
  await (await s.page.$('#pick-folder')).uploadFile(picked);
  await s.untilNewRun('the picked folder draws');
  await s.restPointer();
  await s.captionBecomes(START_CAPTION);
  const blue = await s.settledShot('picked-folder');
  s.check(blue.fraction(isBlue) > 0.2 && blue.fraction(isGreen) < 0.01,
    `the picked folder's blue picture covers the walls, the inner folder's green none ` +
    `(${(100 * blue.fraction(isBlue)).toFixed(1)} %, ${(100 * blue.fraction(isGreen)).toFixed(1)} %)`);
  fs.rmSync(folder, {recursive: true, force: true});
};

// World folders: one that holds data/ (its name in another case) dropped,
// the same picked with the folder button, and a data/ folder itself
// dropped; each plays its own pictures, and files beside data/ are not
// taken for the world's.
scenarios.folders = async s => {
  await s.startWindowed();
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-folders-'));
  const world = (dir, colour) => {
    fs.mkdirSync(dir, {recursive: true});
    fs.copyFileSync(path.join(s.options.data, 'world.txt'), path.join(dir, 'world.txt'));
    fs.writeFileSync(path.join(dir, 'ODD.BMP'), bmp24(64, 64, colour));
    return dir;
  };
  const holder = path.join(root, 'green-world');
  world(path.join(holder, 'Data'), [0x20, 0xC0, 0x20]);
  // A picture beside data/, which is not the world's.
  fs.writeFileSync(path.join(holder, 'odd.bmp'), bmp24(64, 64, [0x20, 0x20, 0xC0]));
  const blueData = world(path.join(root, 'blue-world', 'data'), [0x20, 0x20, 0xC0]);
  const cases = [
    {what: 'a folder holding Data/ dropped', colour: isGreen, name: 'green',
      give: () => s.drop([holder])},
    {what: 'a data/ folder dropped', colour: isBlue, name: 'blue', give: () => s.drop([blueData])},
    {what: 'a folder holding Data/ picked', colour: isGreen, name: 'green',
      give: async () => (await s.page.$('#pick-folder')).uploadFile(holder)},
  ];
  for (const [i, c] of cases.entries()) {
    s.answers.push(false);
    await s.markRun();
    await c.give();
    if (!(await s.untilNewRun(`${c.what}: the world starts`))) continue;
    await s.restPointer();
    await s.captionBecomes(START_CAPTION);
    const shot = await s.settledShot(`folder-${i}`);
    s.check(shot.fraction(c.colour) > 0.2, `${c.what}: its ${c.name} picture covers the walls ` +
      `(${(100 * shot.fraction(c.colour)).toFixed(1)} %)`);
  }
  fs.rmSync(root, {recursive: true, force: true});
};

// The shipped world with every number written out to 25 significant
// digits, which the loader reads through from_chars (the browser's own,
// web/compat), picked with the page's file button: the first view is the
// desktop's of the shipped world.
scenarios.long_numbers = async s => {
  await s.startWindowed();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-long-'));
  const text = fs.readFileSync(path.join(s.options.data, 'world.txt'), 'latin1').split('\r\n')
    .map(line => line.startsWith('//') ? line : line.replace(/(-?\d+\.\d+)/g, '$1000000000000000000001'))
    .join('\r\n');
  fs.writeFileSync(path.join(folder, 'world.txt'), text, 'latin1');
  s.answers.push(false);
  await s.markRun();
  // Picked this time, with the page's file button.
  const picker = await s.page.$('#pick-files');
  await picker.uploadFile(path.join(folder, 'world.txt'));
  await s.untilNewRun('a new run draws');
  await s.restPointer();
  await s.captionBecomes(START_CAPTION);
  compare(s, await s.settledShot('long-numbers'), 'first-view', 'the world of long numbers');
  fs.rmSync(folder, {recursive: true, force: true});
};

// Broken worlds dropped, one after the other: for each, the desktop's
// error text in one alert() and on the console, and the page says the
// program ended; then the shipped world plays again.
const BROKEN = [
  {what: 'a world cut short', file: 'world.txt', bytes: world => world.subarray(0, Math.floor(world.length / 3))},
  // Read through from_chars: out of range, then too large for the game.
  {what: 'a number of 400 digits', file: 'world.txt',
    bytes: world => Buffer.from(world.toString('latin1').replace(/\r\n-3\.00 /, `\r\n-3${'0'.repeat(400)}.00 `), 'latin1')},
  {what: 'a picture that is no picture', file: 'ODD.BMP', bytes: () => Buffer.from('no picture at all\n')},
];

scenarios.broken = async s => {
  await s.startWindowed();
  const world = fs.readFileSync(path.join(s.options.data, 'world.txt'));
  for (const [i, broken] of BROKEN.entries()) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-broken-'));
    fs.mkdirSync(path.join(folder, 'data'));
    for (const name of ['world.txt', 'ODD.BMP', 'LIGHTS.BMP'])
      fs.copyFileSync(path.join(s.options.data, name), path.join(folder, 'data', name));
    fs.writeFileSync(path.join(folder, 'data', broken.file), broken.bytes(world));
    const check = spawnSync(s.options.desktop, ['--check', folder], {encoding: 'utf8', timeout: 60000});
    const desktopLine = check.stderr.trim().split('\n').pop();
    s.check(check.status === 1 && desktopLine, `${broken.what}: the desktop's --check rejects it (${desktopLine})`);

    const asked = s.dialogs.length;
    const consoleFrom = s.console.length;
    await s.markRun();
    await s.drop([path.join(folder, 'data', broken.file)]);
    await s.until(`${broken.what}: the page says the program ended`, () =>
      window.quorvale !== window.quorvaleBefore && !document.getElementById('ended').hidden, null);
    const boxes = s.dialogs.slice(asked).filter(d => d.type === 'alert');
    s.check(boxes.length === 1, `${broken.what}: one alert() box (${JSON.stringify(s.dialogs.slice(asked))})`);
    const echoed = s.console.slice(consoleFrom).filter(l => l.startsWith('error: Quorvale: '));
    s.check(echoed.length === 1 && echoed[0] === `error: ${desktopLine}`,
      `${broken.what}: the console echoes the desktop's error line (${JSON.stringify(echoed)})`);
    // The box's title and paragraphs, on one line, are the desktop's line.
    const [title, ...text] = (boxes[0] || {message: ''}).message.split('\n\n');
    s.check(`${title}: ${text.join(' ').replace(/\n/g, ' ')}` === desktopLine,
      `${broken.what}: the box is titled Quorvale and holds the desktop's text (${JSON.stringify(boxes[0] && boxes[0].message)})`);
    const ended = await s.page.evaluate(() => document.getElementById('ended-text').textContent);
    s.check(/ended after an error \(status 1\)/.test(ended) && ended.includes(desktopLine),
      `${broken.what}: the page says so with the error: ${JSON.stringify(ended)}`);
    const inPlace = await s.page.evaluate(() => !document.getElementById('canvas') &&
      document.getElementById('ended').parentElement.id === 'stage');
    s.check(inPlace, `${broken.what}: the message stands in place of the picture`);
    await s.pageShot(`ended-${i}`);
    fs.rmSync(folder, {recursive: true, force: true});
  }

  s.answers.push(false);
  await s.markRun();
  // By the keyboard, the pointer off the canvas: a pointer crossing the
  // new window would turn the view, on the desktop as here.
  await s.page.mouse.move(2, 2);
  await s.page.focus('#shipped');
  await s.page.keyboard.press('Enter');
  await s.untilNewRun('the shipped world plays again');
  await s.restPointer();
  await s.captionBecomes(START_CAPTION);
  compare(s, await s.settledShot('shipped-again'), 'first-view', 'the shipped world started again');
};

// ---- the pointer, the keyboard ------------------------------------------------------------

// The facing and pitch the caption reads out ("Quorvale - 25, -5.5").
function readOut(caption) {
  const m = /^Quorvale - (-?[\d.]+), (-?[\d.]+)$/.exec(caption);
  return m ? {facing: Number(m[1]), pitch: Number(m[2])} : null;
}

// Whether the picture holds still over `passes` passes: the view is not
// turning and nobody walks.
async function holdsStill(s, label, passes = 20) {
  const before = await s.shot(`${label}-a`);
  await s.morePasses(passes);
  const after = await s.shot(`${label}-b`);
  return after.changedFrom(before) < 0.001;
}

const lockedOnCanvas = () => !!document.pointerLockElement && document.pointerLockElement.id === 'canvas';

// A click on the canvas takes the pointer and the mouse looks around; Esc
// gives the pointer back and the walk goes on, the view at rest; the
// pointer over the page's own controls turns nothing; Esc again ends it.
scenarios.pointer = async s => {
  await s.startWindowed();
  const [zx, zy] = await s.restPointer();
  await s.page.mouse.click(zx, zy);
  await s.until('a click on the canvas takes the pointer', lockedOnCanvas, null);
  await s.until('the page says how to give the pointer back', () =>
    /Esc gives it back/.test(document.getElementById('status').textContent), null, 5000);
  // With the pointer taken the mouse moves the program's pointer by as much
  // as it moves: 40 pixels right of the middle turns right.
  await s.page.mouse.move(zx + 20, zy);
  await s.page.mouse.move(zx + 40, zy);
  await s.morePasses(20);
  await s.page.mouse.move(zx + 41, zy);
  const turned = readOut(await s.caption());
  s.check(turned && turned.facing < 24, `moving the mouse turned the view right (${await s.caption()})`);
  // The browser hides the pointer it has taken; the page shows the
  // program's crosshair where the program has it: 41 pixels right.
  const mark = () => s.page.evaluate(() => {
    const m = document.getElementById('pointer-mark'), c = document.getElementById('canvas');
    if (!m || m.hidden) return null;
    const [mb, cb] = [m.getBoundingClientRect(), c.getBoundingClientRect()];
    return {x: mb.left - cb.left, y: mb.top - cb.top, w: mb.width, h: mb.height};
  });
  const shown = await mark();
  await s.pageShot('pointer-taken');
  const cursor = await s.page.evaluate(() => document.getElementById('canvas').style.cursor);
  const hot = /\) (\d+) (\d+)/.exec(cursor).slice(1).map(Number);
  s.check(shown && shown.w > 0 && Math.abs(shown.x + hot[0] - (242 + 41)) <= 0.5 && Math.abs(shown.y + hot[1] - 224) <= 0.5,
    `the crosshair shows where the pointer is, 41 pixels right of the middle (${JSON.stringify(shown)}, hot spot ${hot})`);

  await s.tap('Escape');
  await s.until('Esc gives the pointer back', () => !document.pointerLockElement, null);
  await s.morePasses(5);
  s.check(await s.page.evaluate(() => document.getElementById('ended').hidden && !!document.getElementById('canvas')),
    'that Esc did not end the walk-through');
  s.check(await holdsStill(s, 'released'), 'with the pointer given back the view rests');
  s.check((await mark()) === null, 'and the page\'s crosshair is gone, the browser\'s pointer back');
  await s.until('the page says what Esc does now', () =>
    /Esc now ends/.test(document.getElementById('status').textContent), null, 5000);

  // The pointer over the page's own controls, off the canvas.
  const [, ] = await s.restPointer();
  const resting = await s.caption();
  await s.page.hover('#folder-button');
  await s.page.mouse.move(5, 5);
  await s.page.mouse.move(zx + 300, zy);
  await s.morePasses(5);
  s.check(await holdsStill(s, 'off-canvas'), 'the pointer off the canvas turns nothing');
  s.check((await s.caption()) === resting || readOut(await s.caption()).facing === readOut(resting).facing,
    `and the facing stays (${resting}, then ${await s.caption()})`);

  // Esc with the pointer free ends the walk-through, as on the desktop.
  await s.page.focus('#canvas');
  await s.tap('Escape');
  await s.until('the second Esc ends the walk-through', () => !document.getElementById('ended').hidden, null);
};

// Tab takes the keyboard out of the canvas and back, with the focus shown;
// a key held as the focus leaves is let go; the page's buttons answer
// Enter and Space.
scenarios.keyboard = async s => {
  await s.startWindowed();
  const focused = () => s.page.evaluate(() => document.activeElement && (document.activeElement.id ||
    document.activeElement.getAttribute('aria-label') || document.activeElement.tagName));
  s.check((await focused()) === 'canvas', `the walk-through starts with the keyboard (${await focused()})`);
  await s.page.keyboard.press('Tab');
  const out = await focused();
  s.check(out !== 'canvas' && out !== 'BODY', `Tab moves the focus out of the canvas (to ${out})`);
  const buttonRing = await s.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  s.check(buttonRing !== 'none', `the button there shows it has the focus (${buttonRing})`);
  await s.page.keyboard.down('Shift');
  await s.page.keyboard.press('Tab');
  await s.page.keyboard.up('Shift');
  s.check((await focused()) === 'canvas', `Shift+Tab brings it back (${await focused()})`);
  const ring = await s.page.evaluate(() => {
    const st = getComputedStyle(document.getElementById('canvas'));
    return {style: st.outlineStyle, width: parseFloat(st.outlineWidth)};
  });
  s.check(ring.style !== 'none' && ring.width >= 2, `the canvas shows it has the focus (${ring.style} ${ring.width}px)`);
  s.check(await holdsStill(s, 'still', 5), 'the keys went nowhere: the picture holds still');

  // Walking, then Tab: the arrow is let go in the canvas.
  await s.page.keyboard.down('ArrowUp');
  await s.morePasses(10);
  await s.page.keyboard.press('Tab');
  // Friction takes 30 % of the speed a pass: after 40 the walker stands.
  await s.morePasses(40);
  s.check(await holdsStill(s, 'walk-left'), 'an arrow held as the focus leaves the canvas stops there');
  await s.page.keyboard.up('ArrowUp');

  // The page's buttons: Enter on Close ends, Space on Start again starts.
  await s.page.focus('#close');
  await s.page.keyboard.press('Enter');
  await s.until('Enter on Close ends the walk-through', () => !document.getElementById('ended').hidden, null);
  s.check((await focused()) === 'again', `then the focus is on Start again (${await focused()})`);
  s.answers.push(false);
  await s.markRun();
  await s.page.keyboard.press('Space');
  await s.untilNewRun('Space on Start again starts it');
  // Files… by the keyboard opens the file chooser.
  await s.page.focus('#files-button');
  // The chooser is intercepted once puppeteer has told the browser to, a
  // round trip after asking.
  const choosing = s.page.waitForFileChooser({timeout: 10000});
  await new Promise(r => setTimeout(r, 500));
  await s.page.keyboard.press('Enter');
  const chooser = await choosing;
  s.check(!!chooser && chooser.isMultiple(), 'Enter on Files… opens the file chooser');
  if (chooser) await chooser.cancel();
};

// ---- phones and small windows ---------------------------------------------------------------

// A phone held upright (393 x 852 CSS pixels, 2.75 device pixels to one,
// touch), then turned: the canvas fits the window at whole device pixels
// in the picture's proportions; the touch controls, named for what they
// do, walk, turn and toggle; a drag on the picture looks around.
const PHONE = {width: 393, height: 852, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true};

async function fits(s, viewport, label) {
  await s.page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
  const m = await s.page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return {x: c.left + scrollX, y: c.top + scrollY, left: c.left, w: c.width, h: c.height,
      cw: document.getElementById('canvas').width, ch: document.getElementById('canvas').height,
      vw: document.documentElement.clientWidth, vh: innerHeight, ratio: devicePixelRatio};
  });
  // The browser lays out in 64ths of a CSS pixel and draws on whole device
  // pixels: a place or size within a 64th of a pixel of a whole device
  // pixel is on it (where a device pixel is no whole number of 64ths).
  const whole = v => Math.abs(v * m.ratio - Math.round(v * m.ratio)) <= m.ratio / 64 + 0.005;
  s.check(m.left >= 0 && m.left + m.w <= m.vw + 0.01 && m.h <= m.vh + 0.01,
    `${label}: the canvas (${m.w.toFixed(2)} x ${m.h.toFixed(2)}) fits the window (${m.vw} x ${m.vh})`);
  s.check(whole(m.x) && whole(m.y) && whole(m.w) && whole(m.h),
    `${label}: at whole device pixels (${(m.x * m.ratio).toFixed(2)}, ${(m.y * m.ratio).toFixed(2)}, ` +
    `${(m.w * m.ratio).toFixed(2)} x ${(m.h * m.ratio).toFixed(2)})`);
  s.check(Math.abs(m.h * m.ratio - m.w * m.ratio * m.ch / m.cw) <= 1,
    `${label}: in the picture's proportions, ${m.cw} x ${m.ch}, within a device pixel`);
  return m;
}

scenarios.phone = async s => {
  s.answers.push(false);
  await s.open('', {viewport: PHONE});
  await s.until('the program runs', () =>
    window.quorvale && window.quorvale.quorvaleStats && window.quorvale.quorvaleStats.passes > 2, null);
  const upright = await fits(s, PHONE, 'upright');
  s.check(upright.w < 484, `upright the canvas is narrower than its 484 pixels (${upright.w.toFixed(1)})`);
  for (const name of ['Forward', 'Back', 'Turn left', 'Turn right', 'Blending (B)', 'Lighting (L)', 'Texture filter (F)']) {
    const button = await s.page.$(`aria/${name}[role="button"]`);
    s.check(button && (await button.boundingBox()) !== null, `a touch control is named ${JSON.stringify(name)}`);
  }
  const tapHold = async (name, passes) => {
    const button = await s.page.$(`aria/${name}[role="button"]`);
    await button.scrollIntoView();
    const b = await button.boundingBox();
    await s.page.touchscreen.touchStart(b.x + b.width / 2, b.y + b.height / 2);
    await s.morePasses(passes);
    await s.page.touchscreen.touchEnd();
    await s.morePasses(3);
  };
  await s.page.evaluate(() => document.getElementById('canvas').scrollIntoView());
  const start = await s.settledShot('phone-start');
  await tapHold('Forward', 20);
  const walked = await s.settledShot('phone-walked');
  s.check(walked.changedFrom(start) > 0.05, 'holding Forward walks');
  await tapHold('Back', 20);
  const back = await s.settledShot('phone-back');
  s.check(back.changedFrom(walked) > 0.05, 'holding Back walks back');
  // The caption has its read-out from the first pointer move on; until then
  // the facing is the start's.
  const before = readOut(await s.caption()) || readOut(START_CAPTION);
  await tapHold('Turn left', 20);
  const left = readOut(await s.caption());
  s.check(before && left && left.facing > before.facing + 5,
    `holding Turn left turns left (facing ${before && before.facing} to ${left && left.facing})`);
  await tapHold('Turn right', 20);
  const right = readOut(await s.caption());
  s.check(right && right.facing < left.facing - 5, `holding Turn right turns right (to ${right && right.facing})`);
  s.check(await holdsStill(s, 'phone-rest'), 'let go, the view rests');
  const plain = await s.shot('phone-plain');
  await tapHold('Blending (B)', 1);
  const blended = await s.settledShot('phone-blended');
  s.check(blended.changedFrom(plain) > 0.01, 'B toggles blending');

  // A drag on the picture looks around, and rests when the finger lifts.
  await s.page.evaluate(() => document.getElementById('canvas').scrollIntoView());
  const box = await s.canvasBox();
  const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
  const dragFrom = readOut(await s.caption());
  await s.page.touchscreen.touchStart(cx, cy);
  await s.page.touchscreen.touchMove(cx + 30, cy);
  await s.page.touchscreen.touchMove(cx + 60, cy);
  await s.morePasses(20);
  await s.page.touchscreen.touchEnd();
  await s.morePasses(3);
  const dragged = readOut(await s.caption());
  s.check(dragged && dragged.facing < dragFrom.facing - 3,
    `a drag to the right turns the view right (facing ${dragFrom.facing} to ${dragged && dragged.facing})`);
  s.check(await holdsStill(s, 'phone-drag-rest'), 'the finger lifted, the view rests');
  await s.pageShot('upright');

  // Turned on its side: the canvas follows.
  const side = {...PHONE, width: PHONE.height, height: PHONE.width};
  await s.page.setViewport(side);
  const turned = await fits(s, side, 'on its side');
  s.check(turned.h <= side.height && turned.w !== upright.w, `the canvas followed the turn (${turned.w.toFixed(1)} wide)`);
  await s.pageShot('on-its-side');
  // And a small window, then a large one (still a touch screen: puppeteer
  // would load the page again for another kind of screen).
  const small = {...PHONE, width: 300, height: 600, deviceScaleFactor: 1};
  await s.page.setViewport(small);
  await fits(s, small, 'a small window');
  const wide = {...PHONE, width: 1024, height: 768, deviceScaleFactor: 1};
  await s.page.setViewport(wide);
  const large = await fits(s, wide, 'a large window');
  s.check(large.w === 484 && large.h === 448, `in a large window the canvas is 484 x 448 again (${large.w} x ${large.h})`);
};

// ---- loading and errors ---------------------------------------------------------------------

// The program comes slowly: a progress bar fills; the question comes only
// once the page has drawn the canvas. Then a page whose program is
// missing, and a browser without WebGL 2: a readable message where the
// picture would be, and no question.
const TRANSFER_BOUND = 600 * 1000;

scenarios.loading = async s => {
  // Seen as the question is asked: whether the canvas is on the page, the
  // progress bar gone, and how many frames the page drew since the canvas came.
  const watch = () => {
    window.quorvaleSeen = {frames: 0, canvasAt: -1};
    const count = () => { window.quorvaleSeen.frames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    new MutationObserver(() => {
      if (window.quorvaleSeen.canvasAt < 0 && document.getElementById('canvas'))
        window.quorvaleSeen.canvasAt = window.quorvaleSeen.frames;
    }).observe(document, {childList: true, subtree: true});
    const ask = window.confirm;
    window.confirm = text => {
      const seen = window.quorvaleSeen;
      seen.asked = {canvas: !!document.getElementById('canvas'), loading: !!document.getElementById('loading'),
        framesSince: seen.frames - seen.canvasAt};
      return ask.call(window, text);
    };
  };
  s.answers.push(false);
  await s.open('', {serving: {slow: {'/quorvale.wasm': 80}}, beforeLoad: watch});
  const samples = [];
  for (let i = 0; i < 30; i++) {
    const p = await s.page.evaluate(() => {
      const bar = document.getElementById('progress');
      return bar ? {value: bar.value, max: bar.max, shown: bar.getBoundingClientRect().width > 0} : null;
    });
    if (!p) break;
    samples.push(p);
    await new Promise(r => setTimeout(r, 100));
  }
  const wasm = fs.statSync(path.join(s.options.page, 'quorvale.wasm')).size;
  const moving = samples.filter(p => p.shown && p.value > 0 && p.value < p.max);
  s.check(moving.length >= 3 && new Set(moving.map(p => p.value)).size >= 3 && moving.every(p => p.max >= wasm),
    `a progress bar fills while the program loads (${moving.length} samples between empty and full, of ${samples.length})`);
  await s.until('the program runs', () =>
    window.quorvale && window.quorvale.quorvaleStats && window.quorvale.quorvaleStats.passes > 2, null);
  const asked = await s.page.evaluate(() => window.quorvaleSeen.asked);
  s.check(asked && asked.canvas && !asked.loading && asked.framesSince >= 1,
    `the question came once the page had drawn the canvas (${JSON.stringify(asked)})`);
  // Everything the visit fetched, as a server that compresses would send it.
  const files = [...new Map(s.served.sent.map(f => [f.path, f.bytes])).entries()];
  const gzip = files.reduce((n, [, bytes]) => n + zlib.gzipSync(bytes, {level: 9}).length, 0);
  s.check(gzip <= TRANSFER_BOUND && files.some(([p]) => p === '/quorvale.wasm'),
    `the visit fetched ${files.length} files, ${(gzip / 1000).toFixed(0)} kB gzip-compressed ` +
    `(at most ${TRANSFER_BOUND / 1000} kB): ${files.map(([p]) => p).join(' ')}`);
  await s.close();

  const cases = [
    {what: 'a page whose program is missing', how: {serving: {missing: ['/quorvale.wasm']}},
      says: /could not load/, detail: /quorvale\.wasm: 404/},
    {what: 'a browser without WebGL 2', how: {beforeLoad: () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }}, says: /no WebGL 2/, detail: /WebGL 2/},
  ];
  for (const c of cases) {
    const asked = s.dialogs.length;
    await s.open('', c.how);
    await s.until(`${c.what}: a message in place of the picture`, () =>
      !!document.querySelector('#stage [role="alert"]'), null);
    const shown = await s.page.evaluate(() => {
      const box = document.querySelector('#stage [role="alert"]');
      return {text: box ? box.textContent : '', canvas: !!document.getElementById('canvas'),
        width: box ? box.getBoundingClientRect().width : 0};
    });
    s.check(c.says.test(shown.text) && c.detail.test(shown.text) && !shown.canvas && shown.width > 200,
      `${c.what}: the page says so where the picture would be (${JSON.stringify(shown.text)})`);
    s.check(s.dialogs.length === asked, `${c.what}: no question is asked`);
    await s.pageShot(c.what.replace(/\W+/g, '-'));
    await s.close();
  }
};

// ---- one world's memory at a time -------------------------------------------------------

// Eight picks of a 32767-triangle world after the first, with no forced
// collection: the browser holds one world's program at a time, not one
// more for every pick until its collector runs.
const PICKS = 8;
const MEMORY_BOUND = 100 * 1000 * 1000;

scenarios.memory = async s => {
  await s.startWindowed();
  const shipped = await s.settledShot('shipped');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-memory-'));
  const grid = path.join(folder, 'world.txt');
  execFileSync(s.options.datagen, ['grid-world', grid, '32767']);
  const pick = async what => {
    s.answers.push(false);
    await s.markRun();
    await (await s.page.$('#pick-files')).uploadFile(grid);
    return s.untilNewRun(what, 5, 60000);
  };
  const mib = n => `${(n / 1048576).toFixed(1)} MiB`;
  const pid = s.browser.process().pid;
  await pick('the grid world draws');
  const start = residentOf(pid);
  const after = [];
  for (let i = 1; i <= PICKS; i++) {
    if (!(await pick(`pick ${i} of the grid world draws`))) break;
    after.push(residentOf(pid));
  }
  const most = Math.max(...after);
  console.log(`     resident: ${mib(start)} after the first pick, then ${after.map(mib).join(', ')}`);
  s.check(after.length === PICKS && most - start <= MEMORY_BOUND,
    `over ${PICKS} more picks the browser stays within 100 MB of ${mib(start)} ` +
    `(at most ${mib(most)}, ${mib(most - start)} more)`);
  await s.restPointer();
  await s.captionBecomes(START_CAPTION);
  const shot = await s.settledShot('grid-world');
  s.check(shot.fraction(isTitle) > 0.01 && shot.changedFrom(shipped) > 0.1,
    'the last pick draws the grid world, not the shipped one, with the title');
  fs.rmSync(folder, {recursive: true, force: true});
};

// ---- the command line ------------------------------------------------------------------

function main() {
  const [name, ...rest] = process.argv.slice(2);
  const options = {artifacts: path.join(process.cwd(), 'web-artifacts')};
  for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = path.resolve(rest[i + 1]);
  if (!scenarios[name] || !options.page) {
    console.error(`usage: page_test.js {${Object.keys(scenarios).join('|')}} --page DIR ...`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(options.page, 'quorvale.wasm'))) {
    // Skipped where nobody built the page; on CI the test command builds
    // it, so there a missing page is a failure, not a skip.
    const ci = process.env.CI;
    const onCi = !!ci && ci !== 'false' && ci !== '0';
    console.error(`no page in ${options.page}: build it with scripts/web${onCi ? ' (on CI the test command builds it)' : ''}`);
    process.exit(onCi ? 1 : 77);
  }
  new Scenario(name, options).run(scenarios[name]);
}

main();
