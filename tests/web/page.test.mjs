// The web build in headless Chromium: it draws, a finger plays it, the bot
// wins, and the progress outlives a reload. One browser profile for the file,
// so the later tests see what the earlier ones saved.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForTrace, waitForLine, bottomCentreOf, tapButton, pngColours} from './support.mjs';

let server;
let chromium;

before(async () => {
  server = await serve();
  chromium = await launch();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) server.stop();
});

const viewport = {width: 405, height: 720};
const isLevelEnd = (won) => (l) => l.kind === 'analytics' && l.name === 'level_finish' && l.params.result === (won ? 'win' : 'fail');

async function openRoom(query = '?trace=1') {
  const {page, record} = await openPage(chromium.browser);
  await page.goto(server.url + query);
  await waitForTrace(record, (l) => l.kind === 'state' && l.name === 'Menu', 'the Room (Menu state)');
  return {page, record};
}

test('the page loads with no console error and draws the Room', async () => {
  const {page, record} = await openRoom();
  await waitForTrace(record, (l) => l.kind === 'fade' && l.op === 'complete', 'the fade-in to the Room');
  const canvas = await page.$('#canvas');
  // Sharp at the device pixel ratio: the canvas has 2 pixels per CSS pixel.
  const size = await page.evaluate((c) => [c.width, c.height, c.clientWidth, c.clientHeight], canvas);
  assert.deepEqual(size, [viewport.width * 2, viewport.height * 2, viewport.width, viewport.height]);
  const colours = pngColours(await canvas.screenshot({type: 'png'}));
  assert.ok(colours.size > 50, `the Room should be drawn, found ${colours.size} colours`);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('a touch tap on Play starts the walk-in, and sound with it', async () => {
  const {page, record} = await openRoom();
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent', 'the Room ready');
  const play = bottomCentreOf('Room Screen.json', 'Play Button', viewport);
  await tapButton(page, record, play.x, play.y, 'Play Button');
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'SpawnCharacterEvent', 'the walk-in', 20000);
  // A browser starts audio only after a gesture: the tap was one.
  const audio = await page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'));
  assert.equal(audio, 'running');
  assert.equal(record.trace.filter((l) => l.kind === 'click').length, 1, 'one tap is one click (no mouse copy of it)');
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('the bot wins two levels (?bot=win&levels=2&trace=1)', async () => {
  const {page, record} = await openPage(chromium.browser);
  await page.goto(server.url + '?bot=win&levels=2&trace=1');
  await waitForLine(record, 'the run has ended', 300000);
  const wins = record.trace.filter(isLevelEnd(true));
  assert.equal(wins.length, 2);
  assert.equal(record.trace.filter(isLevelEnd(false)).length, 0);
  await page.waitForFunction(() => Module.dataFolderSaved(), {timeout: 10000});
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('after a reload the Room shows the progress from before', async () => {
  const {page, record} = await openRoom();
  const play = bottomCentreOf('Room Screen.json', 'Play Button', viewport);
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent', 'the Room ready');
  await tapButton(page, record, play.x, play.y, 'Play Button');
  // Two levels were won before: this is the third.
  const start = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 20000);
  assert.equal(start.params.level, 3);

  // A reload in the middle of the walk-in keeps it too (nothing was won since).
  await page.reload();
  record.trace.length = 0;
  await waitForTrace(record, (l) => l.kind === 'event' && l.name === 'CameraStartAnimationDoneEvent', 'the Room after the reload');
  await tapButton(page, record, play.x, play.y, 'Play Button');
  const again = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 20000);
  assert.equal(again.params.level, 3);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('a tab closed right after a won level keeps the win', async () => {
  let {page, record} = await openPage(chromium.browser);
  await page.goto(server.url + '?bot=win&levels=1&trace=1');
  // The unlocked level is saved in the frame the level is won; close at once.
  await waitForTrace(record, (l) => l.kind === 'save' && l.key === 'ULI' && l.value === 4, 'the save of the win', 300000);
  await page.close();

  // The bot plays on (past the pop-up of the instrument that level unlocked).
  ({page, record} = await openPage(chromium.browser));
  await page.goto(server.url + '?bot=win&levels=1&trace=1');
  const start = await waitForTrace(record, (l) => l.kind === 'analytics' && l.name === 'level_start', 'a level start', 60000);
  assert.equal(start.params.level, 4);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('a bad URL parameter is shown on the page with the command line\'s message', async () => {
  const {page, record} = await openPage(chromium.browser);
  await page.goto(server.url + '?bot=lose');
  await page.waitForSelector('#message:not([hidden])', {timeout: 60000});
  const text = await page.$eval('#message', (m) => m.textContent);
  assert.match(text, /could not start/);
  assert.match(text, /--bot/);
  assert.ok(record.errors.length <= 1);
  await page.close();
});
