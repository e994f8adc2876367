// The page's service worker: keeps the game's files in a cache named by the
// build's version, so that after one visit the game plays with the network
// off, and a new build (a new version, so a new sw.js) replaces the old cache.
// web/make-site.py writes the version and the file list in.
'use strict';
const SITE = /*@SITE@*/null;
const CACHE = 'ear-clinic-' + SITE.version;

// The page puts what it downloaded into this same cache (web/index.html), so
// a first visit downloads nothing twice; only what is missing is fetched.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of SITE.files) {
      if (!(await cache.match(file))) await cache.add(new Request(file, {cache: 'reload'}));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('ear-clinic-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page with any URL parameters (?trace=1, ?debug=1) is the one page.
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!SITE.files.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(file)) || fetch(request);
  })());
});
