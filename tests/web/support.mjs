// What the page tests share: the site served by web/serve.py, Debian's
// chromium driven headless by puppeteer-core (WebGL 2 through SwiftShader),
// each test with a browser and profile of its own, the trace read from the
// console, real touches, and a PNG reader for "is it drawn".
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.EC_WEB_BUILD || path.join(root, 'build/web/site');

// Starts web/serve.py on a free port; resolves to {url, stop}.
export async function serve() {
  if (!fs.existsSync(path.join(buildDir, 'ear-clinic.wasm'))) throw new Error(`no web build in ${buildDir}: run ./scripts/web.sh`);
  const child = spawn('python3', [path.join(root, 'web/serve.py'), buildDir], {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`web/serve.py exited with ${code}`)));
  });
  return {url, stop: () => child.kill()};
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("Debian's chromium is not installed: run ./scripts/web.sh");
}

// A headless Chromium with a new empty profile (its own saved progress and
// offline cache); the profile is removed on close.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ear-clinic-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, userDataDir: profile, args});
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Runs `fn(browser)` in a browser of its own, closed whatever happens, so a
// failed test leaves nothing behind for the next.
export async function withBrowser(fn) {
  const chromium = await launch();
  try {
    return await fn(chromium.browser);
  } finally {
    await chromium.close();
  }
}

// A phone-sized portrait page with touch; records the console, the trace
// lines and the errors it shows.
export async function openPage(browser, viewport = {width: 405, height: 720, deviceScaleFactor: 2}) {
  const page = await browser.newPage();
  await page.setViewport({...viewport, hasTouch: true, isMobile: true});
  const record = {trace: [], errors: [], lines: []};
  page.on('console', (m) => {
    const text = m.text();
    record.lines.push(text);
    if (m.type() === 'error') record.errors.push(text);
    if (text.startsWith('trace ')) record.trace.push(JSON.parse(text.slice(6)));
  });
  page.on('pageerror', (e) => record.errors.push(String(e.message || e)));
  page.on('requestfailed', (r) => record.errors.push(`request failed: ${r.url()} ${r.failure() ? r.failure().errorText : ''}`));
  return {page, record};
}

// Resolves with the first trace line that `match` accepts, already seen or to come.
export async function waitForTrace(record, match, what, timeoutMs = 120000) {
  const start = Date.now();
  for (;;) {
    const found = record.trace.find(match);
    if (found) return found;
    if (record.errors.length) throw new Error(`waiting for ${what}: the page reported ${record.errors.join(' | ')}`);
    if (Date.now() - start > timeoutMs) throw new Error(`no trace line for ${what} within ${timeoutMs / 1000} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

export async function waitForLine(record, text, timeoutMs = 120000) {
  const start = Date.now();
  while (!record.lines.includes(text)) {
    if (Date.now() - start > timeoutMs) throw new Error(`no console line "${text}" within ${timeoutMs / 1000} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Where a UI element anchored to the bottom centre sits on the page, from its
// layout in the assets (the UI's reference height is 1920).
export function bottomCentreOf(screenFile, name, viewport) {
  const screen = JSON.parse(fs.readFileSync(path.join(root, 'assets/UI', screenFile), 'utf8'));
  const node = screen.children.find((c) => c.name === name);
  const rect = node.components.find((c) => c.type === 'RectTransform');
  const scale = viewport.height / 1920;
  return {x: viewport.width / 2 + rect.anchoredPosition[0] * scale, y: viewport.height - rect.anchoredPosition[1] * scale};
}

const nextFrames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// A real tap through the DevTools protocol's touch events (not a mouse click),
// held for two of the page's frames.
export async function touchTap(page, x, y) {
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  await nextFrames(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await nextFrames(page);
  await cdp.detach();
}

// A finger that goes down at `from`, moves by each of `steps` ([dx, dy] in
// CSS pixels), one step per frame of the page, rests a few frames, and lifts.
export async function touchDrag(page, from, steps) {
  const cdp = await page.createCDPSession();
  let {x, y} = from;
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  await nextFrames(page);
  for (const [dx, dy] of steps) {
    x += dx;
    y += dy;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x, y, id: 1}]});
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  }
  await nextFrames(page);
  await nextFrames(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await nextFrames(page);
  await cdp.detach();
}

// Taps like a player on a button that may still be coming in: again every
// half second until the trace shows the click.
export async function tapButton(page, record, x, y, name, timeoutMs = 30000) {
  const start = Date.now();
  const clicked = () => record.trace.find((l) => l.kind === 'click' && l.object === name);
  while (!clicked()) {
    if (Date.now() - start > timeoutMs) throw new Error(`tapping ${name} made no click within ${timeoutMs / 1000} s`);
    await touchTap(page, x, y);
    await new Promise((r) => setTimeout(r, 500));
  }
  return clicked();
}

// The distinct colours of an 8-bit RGB(A) PNG (what Chromium's screenshots are).
export function pngColours(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit non-interlaced PNGs are read');
      channels = {2: 3, 6: 4}[data[9]];
      if (!channels) throw new Error(`PNG colour type ${data[9]} is not read`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const prev = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p;
      if (filter === 0) p = 0;
      else if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else {
        const q = a + b - c;
        const pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (src[i] + p) & 0xff;
    }
    for (let x = 0; x < width; x += 4) colours.add(row.readUIntBE(x * channels, 3));
    row.copy(prev);
  }
  return colours;
}
