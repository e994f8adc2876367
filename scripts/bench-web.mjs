// The web build's figures in headless Chromium (called by scripts/bench-web.sh):
//   first   the first drawn frame of a first visit over an emulated 1.6 Mbit/s
//           link with 300 ms latency (DevTools network throttling), and what
//           was sent (bytes on the wire and the encoding the server chose);
//   frames  the page's frame interval (requestAnimationFrame) in the Room and
//           in level LEVEL with the bot playing, on a 390x844 phone at device
//           pixel ratios 1 and 3, with the canvas's pixels at the end.
// Each measure runs in a fresh browser profile (no cache, no saved progress).
import {serve, withBrowser, openPage, waitForTrace} from '../tests/web/support.mjs';

const [what = 'all', level = '25', seconds = '15'] = process.argv.slice(2);
const phone = {width: 390, height: 844};
const server = await serve();

const frameGaps = () => {
  window.ecFrameGaps = [];
  let last = 0;
  const tick = (t) => {
    if (last && window.ecCounting) window.ecFrameGaps.push(t - last);
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

function summary(gaps) {
  if (!gaps.length) return 'no frames';
  const sorted = [...gaps].sort((a, b) => a - b);
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return `mean ${mean.toFixed(1)} ms (${(1000 / mean).toFixed(1)} fps)  p50 ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms  ` +
    `p99 ${sorted[Math.floor(sorted.length * 0.99)].toFixed(1)} ms  (${sorted.length} frames)`;
}

async function firstVisit() {
  await withBrowser(async (browser) => {
    const {page, record} = await openPage(browser, {...phone, deviceScaleFactor: 3});
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      {offline: false, latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
    const sent = new Map();
    cdp.on('Network.responseReceived', (e) => e.response.url.startsWith('http') && sent.set(e.requestId, {url: e.response.url, encoding: e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || 'none'}));
    cdp.on('Network.loadingFinished', (e) => { if (sent.has(e.requestId)) sent.get(e.requestId).bytes = e.encodedDataLength; });
    const start = Date.now();
    await page.goto(server.url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => performance.getEntriesByName('ear-clinic-first-frame').length > 0, {timeout: 300000, polling: 100});
    const firstFrame = await page.evaluate(() => performance.getEntriesByName('ear-clinic-first-frame')[0].startTime);
    let total = 0;
    for (const r of sent.values()) {
      total += r.bytes || 0;
      console.log(`  ${new URL(r.url).pathname.padEnd(24)} ${String(r.bytes || 0).padStart(9)} bytes on the wire  (${r.encoding})`);
    }
    console.log(`  ${'total before the first frame'.padEnd(24)} ${String(total).padStart(9)} bytes`);
    console.log(`first drawn frame at 1.6 Mbit/s, 300 ms latency: ${(firstFrame / 1000).toFixed(1)} s after navigation` +
      ` (${((Date.now() - start) / 1000).toFixed(1)} s wall clock)`);
    if (record.errors.length) console.log(`console errors: ${record.errors.join(' | ')}`);
  });
}

async function frames(query, ratio, ready) {
  return withBrowser(async (browser) => {
    const {page, record} = await openPage(browser, {...phone, deviceScaleFactor: ratio});
    await page.evaluateOnNewDocument(frameGaps);
    await page.goto(server.url + query);
    await waitForTrace(record, ready, 'the scene', 300000);
    await page.evaluate(() => { window.ecCounting = true; });
    await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
    const gaps = await page.evaluate(() => window.ecFrameGaps);
    const canvas = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
    if (record.errors.length) console.log(`console errors: ${record.errors.join(' | ')}`);
    return `${summary(gaps)}, canvas ${canvas}`;
  });
}

if (what === 'all' || what === 'first') await firstVisit();
if (what === 'all' || what === 'frames') {
  for (const ratio of [1, 3]) {
    const room = await frames('?trace=1', ratio, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent');
    console.log(`Room, ratio ${ratio}:      ${room}`);
    const ear = await frames(`?trace=1&start-level=${level}&bot=win&levels=1`, ratio,
      (l) => l.kind === 'event' && l.name === 'ActivateNextInstrumentEvent');
    console.log(`level ${level}, ratio ${ratio}: ${ear}`);
  }
}
server.stop();
