// The page as a phone game: the same drag steers the same at every device
// pixel ratio, a three-finger tap opens no debug console for a player, and
// after one visit the game is installable and plays with the network off.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, withBrowser, openPage, waitForTrace, touchTap, touchDrag} from './support.mjs';

let server;

before(async () => {
  server = await serve();
});

after(() => {
  if (server) server.stop();
});

const phone = {width: 390, height: 844};
const poses = (record) => record.trace.filter((l) => l.kind === 'instrument');

// The brush's depth and turn after the same drags: 100 CSS px up, then 30 right.
async function steer(browser, deviceScaleFactor) {
  const {page, record} = await openPage(browser, {...phone, deviceScaleFactor});
  await page.goto(server.url + '?start-level=1&trace=1');
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'ActivateNextInstrumentEvent', 'the brush', 120000);
  const at = {x: phone.width / 2, y: phone.height * 0.7};
  // Taps until the brush takes the finger: a tap writes its pose, unmoved.
  for (let tries = 0; !poses(record).length; ++tries) {
    assert.ok(tries < 60, 'the brush never took the finger');
    await touchTap(page, at.x, at.y);
    await new Promise((r) => setTimeout(r, 250));
  }
  const start = poses(record).at(-1);
  const startIndex = record.trace.indexOf(start);
  await touchDrag(page, at, [...Array(40).fill([0, -2.5]), ...Array(30).fill([1, 0])]);
  const end = await waitForTrace(record, (l) => l.kind === 'instrument' && record.trace.indexOf(l) > startIndex, 'the pose after the drag', 20000);
  assert.deepEqual(record.errors, []);
  await page.close();
  return {depth: end.depth - start.depth, turn: end.turn - start.turn};
}

test('the same drag moves the instrument the same at device pixel ratios 1, 2 and 3', () => withBrowser(async (browser) => {
  const moves = [];
  for (const ratio of [1, 2, 3]) moves.push({ratio, ...(await steer(browser, ratio))});
  const [one] = moves;
  assert.ok(one.depth > 0.3 && one.turn > 10, `the drag steers: ${JSON.stringify(one)}`);
  // Frames fall into physics steps a little differently at each frame rate.
  for (const m of moves) {
    assert.ok(Math.abs(m.depth / one.depth - 1) < 0.2 && Math.abs(m.turn / one.turn - 1) < 0.2, JSON.stringify(moves));
  }
}));

test('a three-finger tap opens the debug console only with ?debug=1', () => withBrowser(async (browser) => {
  for (const [query, opens] of [['?trace=1', false], ['?trace=1&debug=1', true]]) {
    const {page, record} = await openPage(browser, {...phone, deviceScaleFactor: 1});
    await page.goto(server.url + query);
    await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent', 'the Room ready');
    // A quick tap however slow the frames (a long frame between the two
    // events would make it a hold): all three down, then up at once.
    const cdp = await page.createCDPSession();
    const fingers = [100, 200, 300].map((x, i) => ({x, y: 300, id: i + 1}));
    await Promise.all([
      cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers}),
      cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}),
    ]);
    await cdp.detach();
    await new Promise((r) => setTimeout(r, 2000));
    assert.equal(record.trace.some((l) => l.kind === 'console' && l.visible), opens, query);
    assert.deepEqual(record.errors, []);
    await page.close();
  }
}));

test('after one visit the page is installable and the second one plays offline', () => withBrowser(async (browser) => {
  let {page, record} = await openPage(browser, {...phone, deviceScaleFactor: 2});
  await page.goto(server.url + '?trace=1');
  await waitForTrace(record, (l) => l.kind === 'state' && l.name === 'Menu', 'the Room');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'Ear Clinic');
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
  // Every file of the site is kept, under this build's version.
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const keys = await caches.keys();
    if (keys.length !== 1) return false;
    return (await (await caches.open(keys[0])).keys()).length === 9;
  }, {timeout: 60000, polling: 500});
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();
  await page.close();

  // The network off (the DevTools protocol's offline mode): the page, the
  // game and its data come from the worker's cache.
  ({page, record} = await openPage(browser, {...phone, deviceScaleFactor: 2}));
  await page.setOfflineMode(true);
  await page.goto(server.url + '?trace=1');
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent', 'the Room offline');
  assert.deepEqual(record.errors, []);
  await page.close();
}));
