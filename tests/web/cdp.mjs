// A small client of the browser's DevTools protocol over a pipe: Debian's
// Chromium, headless, started with --remote-debugging-pipe (messages are
// JSON texts ended by a NUL byte on file descriptors 3 and 4). No socket, no
// downloaded browser.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = process.env.LUMI_CHROMIUM || '/usr/bin/chromium';

export class Browser {
  // Starts headless Chromium with software WebGL at the given window size.
  static async launch({ width = 450, height = 800, extraArgs = [] } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${width},${height}`,
      '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
      '--autoplay-policy=user-gesture-required', '--mute-audio', ...extraArgs,
    ];
    // Only root needs the sandbox off (Chromium refuses to start otherwise).
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const child = spawn(CHROMIUM, [...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    // However the test ends, the browser it started goes with it.
    process.on('exit', () => { if (child.exitCode === null) child.kill('SIGKILL'); });
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.buffer = Buffer.alloc(0);
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.on('exit', (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`the browser exited (${code})`));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
      this.buffer = this.buffer.subarray(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} ${message.error.data || ''}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  // One protocol command; with a session id, to that page.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new page (tab) attached for commands.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId, targetId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch { /* already gone */ }
    if (this.child.exitCode === null) {
      const exited = new Promise((r) => this.child.once('exit', r));
      this.child.kill('SIGKILL');
      await exited;
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];  // { time, type, text }
    this.consoleWaiters = [];
    browser.on((m) => {
      if (m.sessionId !== this.sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.addConsole(m.params.type, text, m.params.timestamp);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.addConsole('exception', (d.exception && d.exception.description) || d.text, m.params.timestamp);
      }
    });
  }

  // `timestamp`: when the page wrote it, in milliseconds since 1970.
  addConsole(type, text, timestamp = Date.now()) {
    const entry = { time: Date.now(), timestamp, type, text };
    this.console.push(entry);
    for (const w of [...this.consoleWaiters]) {
      if (w.test(entry)) {
        this.consoleWaiters.splice(this.consoleWaiters.indexOf(w), 1);
        w.resolve(entry);
      }
    }
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async open(url) {
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.send('Page.navigate', { url });
  }

  // The first console line (from `since`, an index) that contains `text`.
  waitConsole(text, { timeoutMs = 20000, since = 0 } = {}) {
    const test = (e) => e.text.includes(text);
    const seen = this.console.slice(since).find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { test, resolve };
      this.consoleWaiters.push(waiter);
      setTimeout(() => {
        const i = this.consoleWaiters.indexOf(waiter);
        if (i >= 0) {
          this.consoleWaiters.splice(i, 1);
          reject(new Error(`no console line with "${text}" within ${timeoutMs} ms`));
        }
      }, timeoutMs);
    });
  }

  // Evaluates an expression in the page (promises awaited); its value.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // (A page in a background tab draws no frames, so this would wait for
  // ever: it gives up after 20 s.)
  async screenshot(file) {
    const shot = this.send('Page.captureScreenshot', { format: 'png' });
    const { data } = await Promise.race([shot, sleep(20000).then(() => {
      throw new Error(`no screenshot for ${file} within 20 s (is the page in the background?)`);
    })]);
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // Touches as a phone's: each point {x, y, id} in CSS pixels.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  mouse(type, x, y) {
    return this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
