// The web build in headless Chromium: it loads behind one progress bar and
// draws, a finger plays it, the bot wins, and the progress outlives a reload
// and a closed tab. Each test has a browser profile of its own.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, withBrowser, openPage, waitForTrace, waitForLine, bottomCentreOf, tapButton, pngColours} from './support.mjs';

let server;

before(async () => {
  server = await serve();
});

after(() => {
  if (server) server.stop();
});

const viewport = {width: 405, height: 720};
const isLevelEnd = (won) => (l) => l.kind === 'analytics' && l.name === 'level_finish' && l.params.result === (won ? 'win' : 'fail');
const roomReady = (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent';

async function openRoom(browser, query = '?trace=1') {
  const {page, record} = await openPage(browser);
  await page.goto(server.url + query);
  await waitForTrace(record, (l) => l.kind === 'state' && l.name === 'Menu', 'the Room (Menu state)');
  return {page, record};
}

test('the page shows its progress, then draws the Room with no console error', () => withBrowser(async (browser) => {
  const {page, record} = await openPage(browser);
  // What the loading screen showed, from the page's first moment on.
  await page.evaluateOnNewDocument(() => {
    window.shown = [];
    new MutationObserver(() => {
      const loader = document.getElementById('loader');
      if (loader) window.shown.push([loader.getAttribute('aria-valuenow'), loader.classList.contains('done')]);
    }).observe(document, {attributes: true, subtree: true});
  });
  await page.goto(server.url + '?trace=1');
  await waitForTrace(record, (l) => l.kind === 'fade' && l.op === 'complete', 'the fade-in to the Room');
  const shown = await page.evaluate(() => window.shown);
  const beforeDone = shown.slice(0, shown.findIndex(([, done]) => done));
  assert.ok(beforeDone.some(([p]) => Number(p) > 0 && Number(p) < 100), `a partial progress before the Room: ${JSON.stringify(shown)}`);
  assert.ok(shown.some(([, done]) => done), 'the loading screen goes away');
  // Sharp, within the backing-store cap: 1 to 2 canvas pixels per CSS pixel, the screen's shape.
  const [w, h, cw, ch] = await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual([cw, ch], [viewport.width, viewport.height]);
  assert.ok(w >= cw && w <= 2 * cw, `canvas ${w}x${h} for ${cw}x${ch} CSS pixels`);
  assert.ok(Math.abs(w / h - cw / ch) < 0.01);
  const colours = pngColours(await (await page.$('#canvas')).screenshot({type: 'png'}));
  assert.ok(colours.size > 50, `the Room should be drawn, found ${colours.size} colours`);
  assert.deepEqual(record.errors, []);
}));

test('a touch tap on Play starts the walk-in, with sound and a vibration', () => withBrowser(async (browser) => {
  const {page, record} = await openPage(browser);
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  await page.goto(server.url + '?trace=1');
  await waitForTrace(record, roomReady, 'the Room ready');
  const play = bottomCentreOf('Room Screen.json', 'Play Button', viewport);
  await tapButton(page, record, play.x, play.y, 'Play Button');
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'SpawnCharacterEvent', 'the walk-in', 20000);
  // A browser starts audio only after a gesture: the tap was one.
  const audio = await page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'));
  assert.equal(audio, 'running');
  assert.equal(record.trace.filter((l) => l.kind === 'click').length, 1, 'one tap is one click (no mouse copy of it)');
  // The Play click's haptic reaches the browser's vibration.
  assert.ok(record.trace.some((l) => l.kind === 'haptic'));
  assert.ok((await page.evaluate(() => window.vibrations)).length >= 1, 'navigator.vibrate was called');
  assert.deepEqual(record.errors, []);
}));

test('the bot wins two levels, and after a reload the Room goes on from there', () => withBrowser(async (browser) => {
  let {page, record} = await openPage(browser);
  await page.goto(server.url + '?bot=win&levels=2&trace=1');
  await waitForLine(record, 'the run has ended', 300000);
  assert.equal(record.trace.filter(isLevelEnd(true)).length, 2);
  assert.equal(record.trace.filter(isLevelEnd(false)).length, 0);
  await page.waitForFunction(() => Module.dataFolderSaved(), {timeout: 10000});
  assert.deepEqual(record.errors, []);
  await page.close();

  ({page, record} = await openRoom(browser));
  const play = bottomCentreOf('Room Screen.json', 'Play Button', viewport);
  await waitForTrace(record, roomReady, 'the Room ready');
  await tapButton(page, record, play.x, play.y, 'Play Button');
  // Two levels were won before: this is the third.
  const start = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 20000);
  assert.equal(start.params.level, 3);

  // A reload in the middle of the walk-in keeps it too (nothing was won since).
  await page.reload();
  record.trace.length = 0;
  await waitForTrace(record, roomReady, 'the Room after the reload');
  await tapButton(page, record, play.x, play.y, 'Play Button');
  const again = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 20000);
  assert.equal(again.params.level, 3);
  assert.deepEqual(record.errors, []);
}));

test('a tab closed right after a won level keeps the win', () => withBrowser(async (browser) => {
  let {page, record} = await openPage(browser);
  await page.goto(server.url + '?bot=win&levels=1&trace=1');
  // The unlocked level is saved in the frame the level is won; close at once.
  await waitForTrace(record, (l) => l.kind === 'save' && l.key === 'ULI' && l.value === 2, 'the save of the win', 300000);
  await page.close();

  ({page, record} = await openPage(browser));
  await page.goto(server.url + '?bot=win&levels=1&trace=1');
  const start = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 60000);
  assert.equal(start.params.level, 2);
  assert.deepEqual(record.errors, []);
  await page.close();
}));

test('bad URL parameters are told in the page\'s words, with a link to play normally', () => withBrowser(async (browser) => {
  for (const [query, says] of [['?bot=lose', /\?bot/], ['?foo=1', /\?foo is not a setting of this page/], ['?seed=', /\?seed needs a value/]]) {
    const {page} = await openPage(browser);
    await page.goto(server.url + query);
    await page.waitForSelector('#message:not([hidden])', {timeout: 60000});
    const text = await page.$eval('#message', (m) => m.textContent);
    assert.match(text, /could not start/, query);
    assert.match(text, says, query);
    assert.doesNotMatch(text, /--help|--[a-z]/, query);
    const link = await page.$eval('#message a', (a) => [a.textContent, a.getAttribute('href')]);
    assert.deepEqual(link, ['Play normally', '/']);
    await page.close();
  }
}));
