// The page's analytics upload: a bot run with ?analytics=URL sends its reports
// with fetch (CORS, across origins) to a real ClickHouse on loopback, started
// here through scripts/analytics-sink.sh; each arrives once, unchanged.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import {root, serve, launch, openPage, waitForLine} from './support.mjs';

let server;
let chromium;
let sink;

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Resolves to {endpoint, stop}, or {skip: why} when the package cannot be had.
async function startSink() {
  const port = await freePort();
  const child = spawn(path.join(root, 'scripts/analytics-sink.sh'), ['--port', String(port)], {stdio: ['ignore', 'pipe', 'inherit'], detached: true});
  return new Promise((resolve) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/endpoint: (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({endpoint: m[1], stop: () => process.kill(-child.pid, 'SIGTERM')});
    });
    child.on('exit', (code) => resolve({skip: code === 3 ? "ClickHouse (Debian's clickhouse-server) could not be installed" : `analytics-sink.sh exited with ${code}`}));
  });
}

async function query(sql) {
  const r = await fetch(sink.endpoint, {method: 'POST', body: sql});
  return r.text();
}

before(async () => {
  sink = await startSink();
  if (sink.skip) return;
  server = await serve();
  chromium = await launch();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) server.stop();
  if (sink && sink.stop) sink.stop();
});

// "service name params" as the rows keep them, from the page's trace lines.
function reported(trace) {
  const out = [];
  for (const l of trace) {
    if (l.kind !== 'analytics' || l.op === 'flush') continue;
    if (l.name !== undefined) {
      out.push(`${l.service} ${l.name} ${JSON.stringify(l.params)}`);
    } else {
      const params = {};
      for (const [k, v] of Object.entries(l)) if (!['op', 'service', 'frame', 'time', 'kind'].includes(k)) params[k] = v;
      out.push(`${l.service} ${l.op} ${JSON.stringify(params)}`);
    }
  }
  return out.sort();
}

test('a bot run with ?analytics=URL delivers its reports to ClickHouse once', async (t) => {
  if (sink.skip) return t.skip(sink.skip);
  const {page, record} = await openPage(chromium.browser);
  await page.goto(server.url + '?bot=win&levels=2&trace=1&analytics=' + encodeURIComponent(sink.endpoint));
  await waitForLine(record, 'the run has ended', 300000);
  const expected = reported(record.trace);
  assert.ok(expected.length >= 8, `a two-level run reports starts, finishes and activations, got ${expected.length}`);
  let rows = [];
  for (let i = 0; i < 100 && rows.length < expected.length; ++i) {
    await new Promise((r) => setTimeout(r, 200));
    const text = await query("SELECT service, name, params FROM analytics.events FINAL WHERE service != 'Uploader' FORMAT JSONEachRow");
    rows = text.split('\n').filter(Boolean).map((l) => JSON.parse(l)).map((r) => `${r.service} ${r.name} ${r.params}`);
  }
  assert.deepEqual(rows.sort(), expected);
  assert.equal((await query("SELECT DISTINCT platform FROM analytics.events FORMAT TSV")).trim(), 'web');
  assert.deepEqual(record.errors, []);
  await page.close();
});
