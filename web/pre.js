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
var ecFlags = {'profile': true, 'help': true};

function ecArgumentsFromQuery(query) {
  var args = [];
  var params = new URLSearchParams(query);
  params.forEach(function (value, name) {
    if (ecWebOnlyNot[name]) throw new Error('?' + name + ' is not available in the browser: ' + ecWebOnlyNot[name]);
    if (name === 'trace') {
      if (value !== '1') throw new Error('?trace=1 writes the trace to the console; no other value is known');
      args.push('--trace', '/dev/trace');
    } else if (ecFlags[name]) {
      if (value !== '' && value !== '1') throw new Error('?' + name + ' takes no value (or 1)');
      args.push('--' + name);
    } else {
      args.push('--' + name, value);
    }
  });
  return args;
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
  box.hidden = false;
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
    var why = ecStderr.filter(function (l) { return l.length > 0; });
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
var ecDataDir = '/data';
var ecPersisting = false;
var ecPersistAgain = false;

// Copies what changed in /data to IndexedDB; called after each committed save.
Module.persistDataFolder = function () {
  if (ecPersisting) {
    ecPersistAgain = true;
    return;
  }
  ecPersisting = true;
  FS.syncfs(false, function (err) {
    ecPersisting = false;
    if (err) console.error('ear-clinic: the progress could not be kept in the browser: ' + err);
    if (ecPersistAgain) {
      ecPersistAgain = false;
      Module.persistDataFolder();
    }
  });
};

// True once every committed save has reached IndexedDB.
Module.dataFolderSaved = function () { return !ecPersisting && !ecPersistAgain; };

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
  FS.mount(IDBFS, {}, ecDataDir);
  FS.createDevice('/dev', 'trace', null, ecTraceDevice());
  addRunDependency('data-folder');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window may refuse it) the game still runs;
    // its progress then lasts as long as the page.
    if (err) console.warn('ear-clinic: the saved progress could not be read from the browser: ' + err);
    removeRunDependency('data-folder');
  });
});
