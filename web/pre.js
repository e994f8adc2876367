// The page's side of the game, run before the game's own code (emcc --pre-js):
// the command line from the URL, the saved progress in IndexedDB, the trace
// in the console, and what the page shows when the game cannot start.
'use strict';

// ---- the command line from the URL: ?seed=7&bot=win&levels=3&start-level=10 ----
// The options that make sense in a page, with the same meaning and checks as on
// the command line (the game parses them); the others say why they are not here.
var ecWebOnlyNot = {
  'headless': 'a page always draws',
  'data-dir': 'the progress is kept in the browser',
  'script': 'a page has no files to read',
  'screen': 'the page sets the size',
  'screenshot': 'a page has no files to write',
  'at': 'a page has no files to write',
  'assets': 'the assets are packed with the page',
  'audio-out': 'a page has no files to write',
  'check-levels': 'it plays every level headless',
};
var ecFlags = {'profile': true};
var ecValued = {'seed': 1, 'bot': 1, 'levels': 1, 'start-level': 1, 'frames': 1, 'seconds': 1, 'monkey': 1, 'debug-option': 1, 'analytics': 1};

// Throws an Error whose message is the page's own wording.
function ecArgumentsFromQuery(query) {
  var args = [];
  var params = new URLSearchParams(query);
  params.forEach(function (value, name) {
    if (ecWebOnlyNot[name]) throw new Error('?' + name + ' is not available in the browser: ' + ecWebOnlyNot[name] + '.');
    if (name === 'trace') {
      if (value !== '1') throw new Error('?trace=1 writes the trace to the console; no other value is known.');
      args.push('--trace', '/dev/trace');
    } else if (name === 'debug') {
      if (value !== '1') throw new Error('?debug=1 lets F1 and a three-finger tap open the debug console; no other value is known.');
      Module.ecDebugConsole = true;
    } else if (ecFlags[name]) {
      if (value !== '' && value !== '1') throw new Error('?' + name + ' takes no value (or 1).');
      args.push('--' + name);
    } else if (ecValued[name]) {
      if (value === '') throw new Error('?' + name + ' needs a value, as in ?' + name + '=1.');
      args.push('--' + name, value);
    } else {
      throw new Error('?' + name + ' is not a setting of this page. It knows ?' +
        Object.keys(ecValued).concat(Object.keys(ecFlags), ['trace', 'debug']).join(', ?') + '.');
    }
  });
  return args;
}

// The game's command-line wording, as the page's: "--bot" is "?bot", and the
// page has no --help.
function ecPageWording(line) {
  return line.replace(/^ear-clinic: /, '').replace(/ \(see --help\)$/, '')
    .replace(/--([a-z][a-z-]*)/g, '?$1');
}

// ---- what the page shows ----
var ecStderr = [];

function ecShowMessage(title, lines) {
  if (typeof document === 'undefined') return;
  var box = document.getElementById('message');
  if (!box) return;
  box.textContent = '';
  var h = document.createElement('h1');
  h.textContent = title;
  box.appendChild(h);
  lines.forEach(function (line) {
    var p = document.createElement('p');
    p.textContent = line;
    box.appendChild(p);
  });
  if (location.search) {
    var a = document.createElement('a');
    a.href = location.pathname;
    a.textContent = 'Play normally';
    box.appendChild(a);
  }
  box.hidden = false;
  if (Module.onMessageShown) Module.onMessageShown();
}

Module.print = function (text) { console.log(text); };
Module.printErr = function (text) {
  ecStderr.push(text);
  if (ecStderr.length > 20) ecStderr.shift();
  if (text.indexOf('[error]') === 0) console.error(text);
  else console.warn(text);
};

// The game calls this when its run is over: 0 after a normal end (the bot's
// levels, --frames), else the exit code of the command line.
Module.onGameEnded = function (code) {
  if (code === 0) {
    console.log('the run has ended');
    ecShowMessage('The run has ended', ['Reload the page to play again.']);
  } else {
    var why = ecStderr.filter(function (l) { return l.length > 0; }).map(ecPageWording);
    ecShowMessage('Ear Clinic could not start', why.length ? why : ['exit code ' + code]);
  }
};

Module.onAbort = function (what) {
  var why = ecStderr.filter(function (l) { return l.length > 0; }).slice(-5);
  why.push(String(what));
  ecShowMessage('Ear Clinic stopped', why);
};

Module.setStatus = function (text) {
  var s = typeof document !== 'undefined' && document.getElementById('status');
  if (s) s.textContent = text;
};

try {
  Module.arguments = ecArgumentsFromQuery(typeof location !== 'undefined' ? location.search : '');
} catch (e) {
  console.error('ear-clinic: ' + e.message);
  ecShowMessage('Ear Clinic could not start', [e.message]);
  Module.noInitialRun = true;
}

// ---- the data folder: /data in memory, mirrored to IndexedDB ----
// Each file of /data is one record of the "files" store (key: its path). The
// game calls persistDataFolder after each committed save; the changed files
// go into one IndexedDB transaction issued at once, in that same call, so a
// tab closed right after a save still hands the save to the browser.
var ecDataDir = '/data';
var ecDb = null;          // open for the page's life
var ecStoreName = 'files';
var ecStored = {};        // path -> mtime (ms) of what IndexedDB holds
var ecLastPersist = 0;    // when the last copy started (ms)
var ecWriting = 0;        // transactions not yet complete

function ecWalk(dir, out) {
  FS.readdir(dir).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var p = dir + '/' + name;
    var st = FS.stat(p);
    if (FS.isDir(st.mode)) ecWalk(p, out);
    else out[p] = st.mtime.getTime();
  });
}

function ecMakeFolders(path) {
  var parts = path.split('/').slice(1, -1);
  var dir = '';
  parts.forEach(function (part) {
    dir += '/' + part;
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
  });
}

Module.persistDataFolder = function () {
  if (!ecDb) return;
  var now = {};
  ecWalk(ecDataDir, now);
  // A write in the same millisecond as the last copy has the same mtime: files
  // touched since that copy started go again.
  var since = ecLastPersist;
  ecLastPersist = Date.now();
  var tx;
  try {
    tx = ecDb.transaction(ecStoreName, 'readwrite', {durability: 'strict'});
  } catch (e) {
    console.error('ear-clinic: the progress could not be kept in the browser: ' + e);
    return;
  }
  var store = tx.objectStore(ecStoreName);
  Object.keys(now).forEach(function (p) {
    if (ecStored[p] !== now[p] || now[p] >= since) store.put(FS.readFile(p), p);
  });
  Object.keys(ecStored).forEach(function (p) {
    if (!(p in now)) store.delete(p);
  });
  ecStored = now;
  ++ecWriting;
  tx.oncomplete = function () { --ecWriting; };
  tx.onabort = function () {
    --ecWriting;
    ecStored = {};  // write everything again next time
    console.error('ear-clinic: the progress could not be kept in the browser: ' + tx.error);
  };
  if (tx.commit) tx.commit();
};

// True once every committed save has reached IndexedDB.
Module.dataFolderSaved = function () { return ecWriting === 0; };

// Reads the files kept in IndexedDB back into /data; `done` runs either way.
function ecLoadDataFolder(done) {
  var failed = function (why) {
    // Without IndexedDB (a private window may refuse it) the game still runs;
    // its progress then lasts as long as the page.
    console.warn('ear-clinic: the saved progress could not be read from the browser: ' + why);
    ecDb = null;
    done();
  };
  if (typeof indexedDB === 'undefined') return failed('no IndexedDB');
  var open = indexedDB.open('ear-clinic', 1);
  open.onupgradeneeded = function () { open.result.createObjectStore(ecStoreName); };
  open.onerror = function () { failed(open.error); };
  open.onsuccess = function () {
    ecDb = open.result;
    var tx = ecDb.transaction(ecStoreName, 'readonly');
    var cursor = tx.objectStore(ecStoreName).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      ecMakeFolders(c.key);
      FS.writeFile(c.key, c.value);
      c.continue();
    };
    tx.oncomplete = function () {
      ecWalk(ecDataDir, ecStored);
      ecLastPersist = Date.now();
      done();
    };
    tx.onabort = function () { failed(tx.error); };
  };
}

// ---- the trace in the console: --trace /dev/trace, one "trace {...}" per line ----
function ecTraceDevice() {
  var bytes = [];
  var decoder = new TextDecoder();
  return function (c) {
    if (c === null || c === undefined) return;
    if (c === 10) {
      console.log('trace ' + decoder.decode(new Uint8Array(bytes)));
      bytes = [];
    } else {
      bytes.push(c < 0 ? c + 256 : c);
    }
  };
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.EAR_CLINIC_DATA_DIR = ecDataDir;
  FS.mkdir(ecDataDir);
  FS.createDevice('/dev', 'trace', null, ecTraceDevice());
  addRunDependency('data-folder');
  ecLoadDataFolder(function () { removeRunDependency('data-folder'); });
});
