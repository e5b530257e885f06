#!/usr/bin/env node
'use strict';
// The page's figures (scripts/web --bench runs this): in headless chromium
// on SwiftShader, as the browser tier starts it,
//   - page load to first frame: from the page's start (navigation) to the
//     first animation frame after the first swap, the question answered No
//     at once; the time the question was up is shown beside it;
//   - passes a second and the program's own time a pass (main thread, from
//     the frame's start to the next wait) on the shipped world and on the
//     32767-triangle grid world of `quorvale-datagen grid-world`, dropped
//     onto the page, the pointer at rest, over a few seconds;
//   - the browser's resident memory (its processes' anonymous and shared
//     memory pages) after the grid
//     world is picked once, and the most over eight picks more;
//   - the transfer: every file the page loads, raw and gzip-compressed.
//
//   node bench.js --page DIR --datagen PROGRAM [--runs N] [--seconds S]
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {Scenario, residentOf} = require('./harness');

function options() {
  const o = {runs: 5, seconds: 4, artifacts: path.join(os.tmpdir(), 'quorvale-web-bench')};
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) o[args[i].replace(/^--/, '')] = args[i + 1];
  if (!o.page || !o.datagen) {
    console.error('usage: bench.js --page DIR --datagen PROGRAM [--runs N] [--seconds S]');
    process.exit(2);
  }
  o.page = path.resolve(o.page);
  o.runs = Number(o.runs);
  o.seconds = Number(o.seconds);
  return o;
}

const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const range = (xs, digits) => `${Math.min(...xs).toFixed(digits)}–${Math.max(...xs).toFixed(digits)}`;

// One page load: the time to its first frame and the question's time.
async function firstFrame(o, run) {
  const s = new Scenario(`bench-load-${run}`, o);
  let result = null;
  await s.run(async s => {
    await s.startWindowed();
    result = await s.page.evaluate(() => ({first: window.quorvale.quorvaleStats.firstFrame,
      box: window.quorvale.quorvaleStats.boxMs}));
  });
  return result;
}

// Passes a second and the program's time a pass over `seconds`, on the
// shipped world or on `world` dropped onto the page.
async function framePace(o, world) {
  const s = new Scenario(`bench-pace-${world ? 'grid' : 'shipped'}`, o);
  let result = null;
  await s.run(async s => {
    await s.startWindowed();
    if (world) {
      s.answers.push(false);
      await s.markRun();
      await s.drop([world]);
      await s.untilNewRun('the grid world draws', 10, 60000);
      await s.restPointer();
    }
    await s.morePasses(30);
    const sample = () => s.page.evaluate(() => ({t: performance.now(), ...window.quorvale.quorvaleStats}));
    const a = await sample();
    await new Promise(r => setTimeout(r, o.seconds * 1000));
    const b = await sample();
    await s.shot('measured');
    const passes = b.passes - a.passes;
    result = {rate: 1000 * passes / (b.t - a.t), work: (b.workMs - a.workMs) / passes};
  });
  return result;
}

// The browser's resident memory after one pick of `world` and the most
// over `picks` more.
async function memoryOverPicks(o, world, picks) {
  const s = new Scenario('bench-memory', o);
  let result = null;
  await s.run(async s => {
    await s.startWindowed();
    const pid = s.browser.process().pid;
    const pick = async () => {
      s.answers.push(false);
      await s.markRun();
      await (await s.page.$('#pick-files')).uploadFile(world);
      await s.untilNewRun('the grid world draws', 5, 60000);
    };
    await pick();
    const first = residentOf(pid);
    let most = first;
    for (let i = 0; i < picks; i++) {
      await pick();
      most = Math.max(most, residentOf(pid));
    }
    result = {first, most};
  });
  return result;
}

function transfer(page) {
  const files = [];
  const walk = dir => {
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else files.push(p);
    }
  };
  walk(page);
  // The licence is a link away, not part of a visit.
  const loaded = files.filter(f => !f.endsWith(path.join('fonts', 'LICENSE')));
  let raw = 0, gzip = 0;
  const rows = [];
  for (const f of loaded) {
    const bytes = fs.readFileSync(f);
    const z = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzip += z;
    rows.push([path.relative(page, f), bytes.length, z]);
  }
  return {raw, gzip, rows: rows.sort((a, b) => b[2] - a[2])};
}

async function main() {
  const o = options();
  const mib = n => `${(n / 1048576).toFixed(2)} MiB`;
  const grid = path.join(os.tmpdir(), `quorvale-bench-grid-${process.pid}`, 'world.txt');
  fs.mkdirSync(path.dirname(grid), {recursive: true});
  execFileSync(o.datagen, ['grid-world', grid, '32767']);

  const loads = [];
  for (let i = 0; i < o.runs; i++) loads.push(await firstFrame(o, i));
  const shipped = [], grids = [];
  for (let i = 0; i < Math.max(1, Math.floor(o.runs / 2)); i++) {
    shipped.push(await framePace(o, null));
    grids.push(await framePace(o, grid));
  }
  const memory = await memoryOverPicks(o, grid, 8);
  const t = transfer(o.page);
  fs.rmSync(path.dirname(grid), {recursive: true, force: true});

  const firsts = loads.map(l => l.first), boxes = loads.map(l => l.box);
  const line = (name, xs, unit, digits) => `| ${name} | ${median(xs).toFixed(digits)} ${unit} | ${range(xs, digits)} ${unit} |`;
  console.log(`chromium headless (--use-angle=swiftshader), ${os.cpus().length} cores, load average ${os.loadavg()[0].toFixed(1)}`);
  console.log('');
  console.log('| figure | median | range |');
  console.log('| --- | ---: | ---: |');
  console.log(line(`page load to first frame (${o.runs} loads)`, firsts, 'ms', 0));
  console.log(line('of which the question was up', boxes, 'ms', 1));
  console.log(line('shipped world: passes a second', shipped.map(r => r.rate), '', 1));
  console.log(line('shipped world: program time a pass', shipped.map(r => r.work), 'ms', 2));
  console.log(line('grid world (32767 triangles): passes a second', grids.map(r => r.rate), '', 1));
  console.log(line('grid world: program time a pass', grids.map(r => r.work), 'ms', 2));
  console.log(`| resident memory after one pick of the grid world | ${mib(memory.first)} | |`);
  console.log(`| the most over eight picks more | ${mib(memory.most)} (+${mib(memory.most - memory.first)}) | |`);
  console.log(`| transfer, gzip -9 (raw) | ${(t.gzip / 1000).toFixed(0)} kB (${mib(t.raw)}) | |`);
  console.log('');
  for (const [name, raw, z] of t.rows) console.log(`    ${name}: ${raw} bytes, ${z} gzip`);
}

main().catch(e => {
  console.error(e.stack || e);
  process.exit(1);
});
