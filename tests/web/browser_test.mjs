// The game's page in a real browser: headless Chromium from Debian, driven
// over the DevTools protocol, with software WebGL, as a player on a phone
// would meet it:
//   1. load the page and wait for level 1's start screen;
//   2. tap the start control, hold a finger down for a few seconds while
//      dragging it (a second finger lands and lifts meanwhile, a third is
//      taken away by the system);
//   3. screenshots at the start screen and during the run;
//   4. the console: " LEVEL 1" shown, the level-started notification sent;
//   5. with ?autoplay=good the run plays itself to the verdict;
//   6. reload: the save survived, the coins unchanged.
// Also: a save given to the page is taken in (and a file that is not one
// refused), and the settings' privacy button opens the privacy page in a new
// tab. It prints the page size, the time to the start screen and the frame
// rate during the run.
//
//   node tests/web/browser_test.mjs --dir build/web --native build/release/lumi [--shots DIR]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { Browser, sleep } from './cdp.mjs';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const dir = option('--dir', 'build/web');
const native = option('--native', 'build/release/lumi');
const shots = option('--shots', path.join(os.tmpdir(), 'web-test-shots'));
const autoplay = option('--autoplay', 'auto');  // auto: when the page's game offers it
fs.mkdirSync(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok   ${what}`);
  } else {
    failed++;
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ''}`);
  }
}

const LEVEL_SHOWN = 'Level number shown: " LEVEL 1"';
const LEVEL_STARTED_CALL = '"call":"LevelStarted","level":1';
const LEVEL_STARTED_ANSWER = '"answer":"LevelStarted","level":1';

async function centreOf(page, button, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const r = await page.eval(`window.lumi && lumi.locate(${JSON.stringify(button)})`);
    if (r) return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    if (Date.now() > until) return null;
    await sleep(50);
  }
}

async function tap(page, at, id = 0) {
  await page.touch('touchStart', [{ ...at, id }]);
  await sleep(60);
  await page.touch('touchEnd', []);
}

// Every touch list the game saw, frame by frame, from now on.
const RECORD_TOUCHES = `(() => { window.__touchFrames = [];
  (function record() { __touchFrames.push(lumi.touches()); requestAnimationFrame(record); })(); })()`;

// The intervals between animation frames over `ms`, in milliseconds.
const FRAME_INTERVALS = (ms) => `new Promise((resolve) => {
  const out = []; let last = null; const end = performance.now() + ${ms};
  function frame(t) { if (last !== null) out.push(t - last); last = t; if (t < end) requestAnimationFrame(frame); else resolve(out); }
  requestAnimationFrame(frame); })`;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function pageSizeGzipped() {
  let total = 0;
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    if (name === 'privacy.html') continue;  // opened only on request
    const bytes = fs.readFileSync(path.join(dir, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    files[name] = { bytes: bytes.length, gzipped: gz };
    total += gz;
  }
  return { total, files };
}

// A native save with 4321 coins, made through the game's own testers' panel.
function nativeSaveWithCoins() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'web-native-save-'));
  const script = path.join(data, 'coins.json');
  fs.writeFileSync(script, JSON.stringify({ steps: [
    { wait_log: 'AttachLevelInstanceManager' },
    { call: 'level/main_canvas/debug_panel', operation: 'SetUp' },
    { call: 'level/main_canvas/debug_panel/panel/money_input', operation: 'EnterText', argument: '4321' },
    { call: 'level/main_canvas/debug_panel', operation: 'CloseSystem' },
    { wait_frames: 5 },
  ] }));
  execFileSync(native, ['sim', '--data-dir', data, '--script', script, '--seconds', '5'], { stdio: 'ignore' });
  const bytes = fs.readFileSync(path.join(data, 'game_data.dat'));
  fs.rmSync(data, { recursive: true, force: true });
  return bytes;
}

async function openGame(browser, url, { width = 450, height = 800, ratio = 1 } = {}) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.open(url);
  return page;
}

// A browser that stops answering fails the test rather than hanging it.
const WHOLE_TEST_MS = 8 * 60 * 1000;

async function main() {
  setTimeout(() => {
    console.log(`FAIL the browser test did not finish within ${WHOLE_TEST_MS / 60000} minutes`);
    console.log(`${passed} passed, ${failed + 1} failed`);
    process.exit(1);
  }, WHOLE_TEST_MS).unref();
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`browser test: no page in ${dir}; run make web first`);
    process.exit(2);
  }
  const size = pageSizeGzipped();
  const { server, url } = await serve(dir);
  const browser = await Browser.launch({ width: 450, height: 800 });
  const figures = { page_gzipped_bytes: size.total };
  try {
    // ---- 1. to level 1's start screen.
    const page = await openGame(browser, url + 'index.html');
    const shown = await page.waitConsole(LEVEL_SHOWN, { timeoutMs: 30000 });
    const origin = await page.eval('performance.timeOrigin');
    figures.start_screen_ms = shown.timestamp - origin;
    check(true, `level 1's start screen after ${figures.start_screen_ms.toFixed(0)} ms`);
    const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    check(!/emscripten/i.test(html.replace(/<script[\s\S]*?<\/script>/g, '')) && /<canvas id="canvas"/.test(html),
      'index.html: a full-window canvas, no toolchain branding');
    const canvas = await page.eval(`(() => { const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight }; })()`);
    check(canvas.cssW === 450 && canvas.cssH === 800 && canvas.w === 450 && canvas.h === 800,
      'the canvas fills the window at the device pixel ratio', JSON.stringify(canvas));

    // ---- 3 (first half). The start screen.
    await sleep(400);
    await page.screenshot(path.join(shots, 'start.png'));

    // ---- 2. tap to play, then hold and steer.
    const start = await centreOf(page, 'start_button');
    check(start !== null, 'the start control is on the screen');
    const silentBefore = !page.console.some((c) => c.text.startsWith('Sound:'));
    const tapped = page.console.length;
    if (start) await tap(page, start);
    const sound = await page.waitConsole('Sound: ', { timeoutMs: 5000, since: tapped }).catch(() => null);
    check(silentBefore && sound !== null && sound.text.includes('OpenAL'),
      'sound starts with the first touch, through the browser\'s OpenAL', sound ? sound.text : 'no sound line');
    const startedCall = await page.waitConsole(LEVEL_STARTED_CALL, { timeoutMs: 5000 }).catch(() => null);
    const startedAnswer = await page.waitConsole(LEVEL_STARTED_ANSWER, { timeoutMs: 5000 }).catch(() => null);
    const tutorial = await centreOf(page, 'tutorial_close_button', 1500);
    if (tutorial) await tap(page, tutorial);
    await sleep(200);

    await page.eval(RECORD_TOUCHES);
    const positionBefore = await page.eval('lumi.lumiPosition()');
    const hold = { x: 225, y: 600, id: 11 };
    await page.touch('touchStart', [hold]);
    const holdStart = Date.now();
    let second = false;
    let shot = false;
    // The frame rate is taken over the last four seconds of the hold, after
    // the second finger and the screenshot (which holds a frame back).
    const MEASURE_FROM = 2.6;
    const HOLD = MEASURE_FROM + 4.2;
    let intervals = null;
    while (Date.now() - holdStart < HOLD * 1000) {
      const t = (Date.now() - holdStart) / 1000;
      const finger = { ...hold, x: 225 + 110 * Math.sin(t * 2.2) };
      const points = [finger];
      if (t > 1.0 && t < 1.6) points.push({ x: 330, y: 300, id: 12 });  // a second finger, briefly
      if (points.length === 2 && !second) {
        second = true;
        await page.touch('touchStart', points);
      } else {
        await page.touch('touchMove', points);
      }
      if (t > 2.0 && !shot) {
        shot = true;
        await page.screenshot(path.join(shots, 'run.png'));
      }
      if (t > MEASURE_FROM && !intervals) {
        await page.eval('lumi.frameFigures()');
        intervals = page.eval(FRAME_INTERVALS(4000));
      }
      await sleep(30);
    }
    const frameTimes = (await intervals).sort((a, b) => a - b);
    const own = await page.eval('lumi.frameFigures()');
    await page.touch('touchEnd', []);
    // A finger the system takes away (a call coming in): cancelled, not lifted.
    await sleep(100);
    await page.touch('touchStart', [{ x: 200, y: 500, id: 13 }]);
    await sleep(100);
    await page.touch('touchCancel', []);
    await sleep(150);
    // The mouse, as on a desktop: finger 0, pressed, dragged, released.
    await page.mouse('mousePressed', 150, 450);
    for (let x = 150; x <= 300; x += 30) {
      await page.mouse('mouseMoved', x, 450);
      await sleep(40);
    }
    await page.mouse('mouseReleased', 300, 450);
    await sleep(150);
    const seen = (await page.eval('__touchFrames')).flat();
    const phases = (finger) => new Set(seen.filter((t) => t.finger === finger).map((t) => t.phase));
    const f0 = phases(0);
    const f1 = phases(1);
    check(f0.has('began') && f0.has('moved') && f0.has('ended'), 'the held finger is engine finger 0: began, moved, ended',
      [...f0].join(' '));
    check(f1.has('began') && f1.has('ended'), 'a second finger is engine finger 1 while the first is down', [...f1].join(' '));
    check(f0.has('cancelled'), 'a touch the system cancels reaches the game cancelled');
    const mouseFrames = seen.filter((t) => t.finger === 0 && t.x >= 140 && t.x <= 310 && Math.abs(t.y - 350) < 2);
    const mousePhases = new Set(mouseFrames.map((t) => t.phase));
    check(mousePhases.has('began') && mousePhases.has('moved') && mousePhases.has('ended'),
      'the mouse is finger 0: pressed, dragged and released', [...mousePhases].join(' '));
    const xs = seen.filter((t) => t.finger === 0 && t.phase === 'moved').map((t) => t.x);
    check(xs.length > 10 && Math.max(...xs) - Math.min(...xs) > 150, 'dragging moves the finger across the picture',
      `${xs.length} moves, ${xs.length ? (Math.max(...xs) - Math.min(...xs)).toFixed(0) : 0} px`);
    const from = positionBefore;
    const to = await page.eval('lumi.lumiPosition()');
    const ran = from && to ? Math.hypot(to.x - from.x, to.z - from.z) : 0;
    check(ran > 5, 'the Lumi runs along the track while the finger is down', `${ran.toFixed(1)} units`);
    figures.run_fps_median = 1000 / percentile(frameTimes, 50);
    figures.run_fps_p99 = 1000 / percentile(frameTimes, 99);
    figures.run_frames = frameTimes.length;
    const sorted = (list) => [...list].sort((a, b) => a - b);
    figures.logic_ms_median = percentile(sorted(own.logic), 50);
    figures.logic_ms_p99 = percentile(sorted(own.logic), 99);
    figures.draw_ms_median = percentile(sorted(own.draw), 50);
    figures.draw_ms_p99 = percentile(sorted(own.draw), 99);

    // ---- 4. the console.
    check(page.console.some((c) => c.text.includes(LEVEL_SHOWN)), 'console: " LEVEL 1" shown');
    check(startedCall !== null && startedAnswer !== null, 'console: the level-started notification sent and answered');
    const errors = page.console.filter((c) => c.type === 'exception' || c.type === 'error');
    check(errors.length === 0, 'console: no errors or exceptions', errors.map((e) => e.text).join(' | ').slice(0, 400));

    // ---- 6. reload: the save survived.
    await page.eval('lumi.written()');
    const saved = JSON.parse(await page.eval('lumi.save()'));
    const since = page.console.length;
    await page.send('Page.reload');
    await page.waitConsole(LEVEL_SHOWN, { timeoutMs: 30000, since });
    await page.waitConsole('Save data loaded from /data/game_data.dat', { since, timeoutMs: 1000 }).catch(() => null);
    const reloaded = JSON.parse(await page.eval('lumi.save()'));
    check(reloaded.install_dateTime_ticks === saved.install_dateTime_ticks, 'after a reload the save is the same player\'s',
      `${saved.install_dateTime_ticks} then ${reloaded.install_dateTime_ticks}`);
    check(reloaded.coin_count === saved.coin_count, `after a reload the coins are unchanged (${saved.coin_count})`,
      `${reloaded.coin_count}`);

    // ---- the privacy page in a new tab, from the start screen's settings.
    const tabs = [];
    const tabIds = new Set();
    browser.on((m) => {
      const info = m.params && m.params.targetInfo;
      if (info && info.type === 'page' && info.targetId !== page.targetId &&
          (m.method === 'Target.targetCreated' || m.method === 'Target.targetInfoChanged')) {
        tabs.push(info.url);
        tabIds.add(info.targetId);
      }
    });
    // The loading screen fades out over the start screen first; the menu then slides in.
    let privacy = null;
    for (let attempt = 0; attempt < 3 && !privacy; attempt++) {
      await sleep(800);
      const settings = await centreOf(page, 'settings_button');
      if (settings) await tap(page, settings);
      privacy = await centreOf(page, 'privacy_button', 2000);
    }
    const privacySince = page.console.length;
    if (privacy) await tap(page, privacy);
    const opened = await page.waitConsole('Privacy page opened in a new tab', { timeoutMs: 5000, since: privacySince })
      .catch(() => null);
    for (let waited = 0; waited < 5000 && !tabs.some((u) => u.endsWith('/privacy.html')); waited += 100) await sleep(100);
    check(opened !== null && tabs.some((u) => u.endsWith('/privacy.html')),
      'the privacy button opens privacy.html in a new tab', `${privacy ? 'tapped' : 'no privacy button'}; tabs ${tabs.join(' ')}`);
    // The player reads it, closes the tab and is back in the game.
    for (const id of tabIds) await browser.send('Target.closeTarget', { targetId: id }).catch(() => null);
    await page.send('Page.bringToFront');
    const close = await centreOf(page, 'settings_close_button', 1000);
    if (close) await tap(page, close);

    // ---- an advert as the window shows it: over the game, closed early by its button.
    const advertSince = page.console.length;
    const asked = await page.eval("lumi.hook('show_rewarded_video', 'Revive_RV')");
    const shownAd = await page.waitConsole('"event":"AdShown"', { timeoutMs: 5000, since: advertSince }).catch(() => null);
    await sleep(300);
    await page.screenshot(path.join(shots, 'advert.png'));
    const closeAd = await centreOf(page, 'close_advert', 2000);
    if (closeAd) await tap(page, closeAd);
    const closedAd = await page.waitConsole('"event":"AdClosed"', { timeoutMs: 5000, since: advertSince }).catch(() => null);
    check(asked === '' && shownAd !== null && closeAd !== null && closedAd !== null && closedAd.text.includes('"watched":false'),
      'an advert shows over the game and its close button ends it early, unrewarded',
      `${asked} ${shownAd ? 'shown' : 'not shown'} ${closeAd ? 'close tapped' : 'no close button'} ${closedAd ? closedAd.text : ''}`);

    // ---- a save file given to the page (as if dropped onto it).
    const refused = await page.eval('lumi.importSave(new Uint8Array(48))');
    check(typeof refused === 'string' && refused.includes('does not decipher'), 'a file that is not a save is refused', refused);
    const bytes = nativeSaveWithCoins();
    const sinceImport = page.console.length;
    await page.eval(`lumi.importSave(Uint8Array.from(atob(${JSON.stringify(bytes.toString('base64'))}), (c) => c.charCodeAt(0)))`)
      .catch(() => null);  // the page reloads under the call
    await page.waitConsole(LEVEL_SHOWN, { timeoutMs: 30000, since: sinceImport });
    const imported = JSON.parse(await page.eval('lumi.save()'));
    check(imported.coin_count === 4321, 'a save made on the desktop, given to the page, is the page\'s save after it starts again',
      `${imported.coin_count}`);
    await page.screenshot(path.join(shots, 'imported.png'));

    // ---- a landscape screen at twice the pixel density: the canvas's
    // buffer has the device's pixels, the picture keeps its portrait shape.
    const wide = await openGame(browser, url + 'index.html', { width: 800, height: 450, ratio: 2 });
    await wide.waitConsole(LEVEL_SHOWN, { timeoutMs: 30000 });
    await sleep(400);
    const wideCanvas = await wide.eval(`(() => { const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight }; })()`);
    const wideStart = await wide.eval("lumi.locate('start_button')");
    await wide.screenshot(path.join(shots, 'landscape.png'));
    // The buffer is 1600 × 900; the picture 900 high and 900 × 9/16 = 506
    // wide, from (1600 − 506) / 2 = 547 to 1053 device pixels: 273.5 to
    // 526.5 CSS pixels. The start control lies inside it.
    check(wideCanvas.w === 1600 && wideCanvas.h === 900 && wideStart &&
      wideStart.x >= 273 && wideStart.x + wideStart.width <= 527,
      'at twice the pixel density on a wide screen the buffer has every pixel and the picture stays portrait',
      JSON.stringify({ wideCanvas, wideStart }));
    await browser.send('Target.closeTarget', { targetId: wide.targetId });
    await page.send('Page.bringToFront');

    // ---- 5. the run to the verdict, played by the autoplay driver.
    const hasAutoplay = await page.eval('!!(window.lumi && lumi.autoplay)');
    if (autoplay === 'off' || (autoplay === 'auto' && !hasAutoplay)) {
      console.log('skip the autoplay run: this build of the game has no autoplay driver');
    } else {
      // The save taken in above is at the first level: the driver plays it.
      const auto = await openGame(browser, url + 'index.html?autoplay=good');
      await auto.waitConsole(LEVEL_SHOWN, { timeoutMs: 30000 });
      const over = await auto.waitConsole('Autoplay: the run is over', { timeoutMs: 180000 }).catch(() => null);
      const lines = auto.console.map((c) => c.text);
      const gates = lines.filter((l) => l.includes('Gate Collected Player')).length;
      const verdict = lines.find((l) => / verdict: /.test(l));
      check(over !== null && gates > 0 && verdict !== undefined && !lines.some((l) => l.startsWith('Autoplay stopped')),
        `with ?autoplay=good the level plays itself to the verdict (${gates} gates; ${verdict})`,
        over ? '' : lines.slice(-5).join(' | '));
      await auto.screenshot(path.join(shots, 'verdict.png'));
    }
  } finally {
    await browser.close();
    server.close();
  }

  console.log(`page size gzipped: ${(figures.page_gzipped_bytes / 1e6).toFixed(2)} MB ` +
    Object.entries(size.files).map(([n, f]) => `${n} ${(f.gzipped / 1e6).toFixed(2)}`).join(', '));
  if (figures.run_frames) {
    console.log(`frames during the run: ${figures.run_frames}, median ${figures.run_fps_median.toFixed(1)} fps, ` +
      `99th percentile ${figures.run_fps_p99.toFixed(1)} fps; the game's logic ${figures.logic_ms_median.toFixed(2)} ms ` +
      `(p99 ${figures.logic_ms_p99.toFixed(2)}), drawing handed over in ${figures.draw_ms_median.toFixed(2)} ms ` +
      `(p99 ${figures.draw_ms_p99.toFixed(2)})`);
  }
  fs.writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(figures, null, 2));
  console.log(`screenshots in ${shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e.stack || String(e));
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
