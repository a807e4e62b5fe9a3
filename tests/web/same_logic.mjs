// The web build plays the same game as the desktop build: its `lumi sim`
// (WebAssembly under node) runs the same levels with the same seed, clock
// and touches as the native one, and gives the same log lines, SDK record
// and sound record, numbers compared to 4 significant digits (the two
// builds' maths libraries round the last bits of sines and square roots
// differently). The scene dump must have the same objects, states, texts
// and parts; its numbers (bone poses worked out from sines frame after
// frame drift furthest) within a thousandth, and the largest gap is shown.
//
//   node tests/web/same_logic.mjs --native build/release/lumi --web build/emscripten/lumi.js
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const nativeTool = option('--native', 'build/release/lumi');
const webTool = option('--web', 'build/emscripten/lumi.js');
const keep = args.includes('--keep');

// The first level played by the autoplay driver both ways; through its good
// side by a script (its tutorial included); and the second, with the
// rival's lane, opened through the testers' panel: the steering of the
// track-run table, by the seconds.
const intoTheLevel = [
  { wait_log: 'AttachLevelInstanceManager' },
  { wait_real_seconds: 0.6 },
  { wait_frames: 1 },
  { press: 'start_button' },
  { wait_frames: 20 },
];
const steer = (moves, rest) => [
  { touch: 'down', finger: 0, at: [0.5, 0.3] },
  ...moves.flatMap(([wait, x]) => [{ wait_seconds: wait }, { touch: 'move', finger: 0, at: [x, 0.3] }]),
  { wait_seconds: rest },
];
const SCENARIOS = [
  { name: 'the first level played by --autoplay good', args: ['--autoplay', 'good'] },
  { name: 'the first level played by --autoplay bad', args: ['--autoplay', 'bad'] },
  {
    name: 'meadow_run through the good side',
    steps: [
      ...intoTheLevel,
      { press: 'tutorial_close_button' },
      { wait_frames: 2 },
      ...steer([[7.8, 0.98], [4.4, 0.02], [8.8, 0.98], [4.4, 0.02]], 14.6),
    ],
  },
  {
    name: 'frost_bend through the good side',
    steps: [
      { wait_log: 'AttachLevelInstanceManager' },
      { call: 'level/main_canvas/debug_panel', operation: 'SetUp' },
      { call: 'level/main_canvas/debug_panel/panel/level_input', operation: 'EnterText', argument: '2' },
      { call: 'level/main_canvas/debug_panel', operation: 'CloseSystem' },
      { wait_frames: 10 },
      ...intoTheLevel.slice(1),
      ...steer([[6.4, 0.02], [3.2, 0.98], [9.6, 0.02], [12.8, 0.98], [3.2, 0.02]], 8.8),
    ],
  },
];

const NUMBER = /-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?/g;

// Two texts alike but for numbers that agree to 4 significant digits (or
// differ by less than a ten-thousandth of their size, for values that sit
// on a rounding edge, or by under 1e-5 near zero).
function sameText(a, b) {
  const shapeA = a.replace(NUMBER, '#');
  const shapeB = b.replace(NUMBER, '#');
  if (shapeA !== shapeB) return false;
  const na = a.match(NUMBER) || [];
  const nb = b.match(NUMBER) || [];
  return na.every((x, i) => sameNumber(Number(x), Number(nb[i])));
}

function sameNumber(x, y) {
  if (x === y) return true;
  if (Number(x.toPrecision(4)) === Number(y.toPrecision(4))) return true;
  const size = Math.max(Math.abs(x), Math.abs(y));
  return Math.abs(x - y) <= 1e-4 * size || Math.abs(x - y) < 1e-5;
}

// Numbers of the scene dump: within a thousandth, absolute or relative.
function closeNumber(x, y) {
  return Math.abs(x - y) <= 1e-3 * Math.max(1, Math.abs(x), Math.abs(y));
}

function compareDump(a, b) {
  const problems = [];
  let largest = 0;
  let numbers = 0;
  if (a.length !== b.length) problems.push(`dump: ${a.length} lines natively, ${b.length} on the web`);
  for (let i = 0; i < Math.min(a.length, b.length) && problems.length < 6; i++) {
    if (a[i] === b[i]) continue;
    const na = a[i].match(NUMBER) || [];
    const nb = b[i].match(NUMBER) || [];
    if (a[i].replace(NUMBER, '#') !== b[i].replace(NUMBER, '#') ||
        !na.every((x, k) => closeNumber(Number(x), Number(nb[k])))) {
      problems.push(`dump line ${i + 1}:\n  native: ${a[i].trim()}\n  web:    ${b[i].trim()}`);
      continue;
    }
    na.forEach((x, k) => {
      if (!sameNumber(Number(x), Number(nb[k]))) numbers++;
      largest = Math.max(largest, Math.abs(Number(x) - Number(nb[k])));
    });
  }
  return { problems, largest, numbers, lines: a.length };
}

function compareLines(what, a, b) {
  const problems = [];
  if (a.length !== b.length) problems.push(`${what}: ${a.length} lines natively, ${b.length} on the web`);
  const n = Math.min(a.length, b.length);
  let exact = 0;
  for (let i = 0; i < n; i++) {
    if (a[i] === b[i]) {
      exact++;
      continue;
    }
    if (!sameText(a[i], b[i])) {
      problems.push(`${what} line ${i + 1}:\n  native: ${a[i]}\n  web:    ${b[i]}`);
      if (problems.length > 5) break;
    }
  }
  return { problems, exact, lines: n };
}

function run(tool, viaNode, data, how, dump) {
  const common = ['sim', '--data-dir', data, ...how, '--seed', '7', '--now', '2026-12-23T10:00:00', '--dump', dump];
  const r = viaNode
    ? spawnSync(process.execPath, ['--no-experimental-fetch', tool, ...common], { encoding: 'utf8', maxBuffer: 1 << 28 })
    : spawnSync(tool, common, { encoding: 'utf8', maxBuffer: 1 << 28 });
  if (r.status !== 0) throw new Error(`${tool} failed (${r.status}): ${r.stderr.slice(-2000)}`);
  const withoutFolder = (text) => text.split(data).join('DATA');
  const read = (name) => {
    const file = path.join(data, name);
    return fs.existsSync(file) ? withoutFolder(fs.readFileSync(file, 'utf8')).split('\n') : [];
  };
  return {
    log: withoutFolder(r.stdout).split('\n'),
    sdk: read('sdk_events.jsonl'),
    sounds: read('sounds.jsonl'),
    dump: withoutFolder(fs.readFileSync(dump, 'utf8')).split('\n'),
  };
}

let passed = 0;
let failed = 0;
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'web-same-logic-'));
try {
  for (const scenario of SCENARIOS) {
    const dir = path.join(root, scenario.name.replace(/\W+/g, '_'));
    fs.mkdirSync(dir, { recursive: true });
    let how = scenario.args;
    if (scenario.steps) {
      const script = path.join(dir, 'script.json');
      fs.writeFileSync(script, JSON.stringify({ steps: scenario.steps }));
      how = ['--script', script];
    }
    const native = run(nativeTool, false, path.join(dir, 'native'), how, path.join(dir, 'native.dump.json'));
    const web = run(webTool, true, path.join(dir, 'web'), how, path.join(dir, 'web.dump.json'));
    // The saves themselves: the same record enciphered the same way.
    const save = (side) => fs.readFileSync(path.join(dir, side, 'game_data.dat'));
    const sameSave = Buffer.compare(save('native'), save('web')) === 0;
    const problems = [];
    const counts = [];
    for (const part of ['log', 'sdk', 'sounds']) {
      const r = compareLines(part, native[part], web[part]);
      problems.push(...r.problems);
      counts.push(`${part} ${r.lines} lines (${r.lines - r.exact} differ only past 4 digits)`);
    }
    const d = compareDump(native.dump, web.dump);
    problems.push(...d.problems);
    counts.push(`dump ${d.lines} lines (${d.numbers} numbers apart past 4 digits, the largest gap ${d.largest.toPrecision(2)})`);
    if (!sameSave) problems.push('the two builds wrote different save files');
    const gates = native.log.filter((l) => l.includes('Gate Collected Player')).length;
    if (gates === 0) problems.push('the run passed no gate: the script did not play the level');
    if (problems.length === 0) {
      passed++;
      console.log(`ok   ${scenario.name}: ${gates} gates; ${counts.join(', ')}; the save byte for byte`);
    } else {
      failed++;
      console.log(`FAIL ${scenario.name}:\n${problems.join('\n')}`);
    }
  }
} catch (e) {
  failed++;
  console.log(`FAIL ${e.message}`);
} finally {
  if (!keep) fs.rmSync(root, { recursive: true, force: true });
  else console.log(`runs kept in ${root}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
