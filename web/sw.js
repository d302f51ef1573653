// The page's service worker: keeps this build's files so that after the first visit the game
// loads and plays with the network off. Each build has a cache of its own, named by its version
// (web/assemble_page.py fills it in): a new build fills its cache, takes over, and deletes the
// caches of older builds.
'use strict';
const kCache = 'thudder-@THUDDER_VERSION@';
const kFiles = @THUDDER_FILES@;

self.addEventListener('install', (event) => {
  // The page puts its large downloads into this cache itself (web/index.html): only what is
  // missing is fetched.
  event.waitUntil(caches.open(kCache)
    .then((cache) => Promise.all(kFiles.map((file) => cache.match(file).then((hit) => hit || cache.add(file)))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('thudder-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// This build's files from its cache (the page's address with any query, such as ?seed=N, is
// the page); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
