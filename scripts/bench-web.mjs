// The web build's figures in headless Chromium (called by scripts/bench-web.sh):
// time to the first drawn frame, and frame costs in the busiest level at
// 1080x1920 pixels (540x960 at a device pixel ratio of 2).
import {serve, launch, openPage, waitForLine} from '../tests/web/support.mjs';

const level = process.argv[2] || '25';
const seconds = process.argv[3] || '20';
const server = await serve();
const chromium = await launch();
try {
  const {page, record} = await openPage(chromium.browser, {width: 540, height: 960, deviceScaleFactor: 2});
  await page.evaluateOnNewDocument(() => {
    window.ecFrameGaps = [];
    let last = 0;
    const tick = (t) => {
      if (last) window.ecFrameGaps.push(t - last);
      last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    addEventListener('DOMContentLoaded', () => {
      const m = window.Module;
      const init = m.onRuntimeInitialized;
      m.onRuntimeInitialized = () => {
        window.ecMainAt = performance.now();
        if (init) init();
      };
    });
  });
  await page.goto(`${server.url}?start-level=${level}&bot=win&levels=1&seconds=${seconds}&profile=1`);
  await waitForLine(record, 'the run has ended', 600000);
  const {mainAt, gaps} = await page.evaluate(() => ({mainAt: window.ecMainAt, gaps: window.ecFrameGaps}));
  const cold = record.lines.map((l) => l.match(/cold start to first frame\s+([\d.]+) ms/)).find((m) => m);
  const first = mainAt + (cold ? Number(cold[1]) : NaN);
  console.log(`page loaded and started (wasm compiled, assets unpacked): ${mainAt.toFixed(0)} ms after navigation`);
  console.log(`first drawn frame: ${first.toFixed(0)} ms after navigation`);
  for (const l of record.lines) if (/^(update|draw submission|present|whole frame|cold start)/.test(l)) console.log(`browser  ${l}`);
  gaps.sort((a, b) => a - b);
  const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
  console.log(`browser  frame interval (rAF)        mean ${mean.toFixed(1)} ms  p99 ${gaps[Math.floor(gaps.length * 0.99)].toFixed(1)} ms  (${gaps.length} frames)`);
  if (record.errors.length) console.log(`console errors: ${record.errors.join(' | ')}`);
} finally {
  await chromium.close();
  server.stop();
}
