// Keeps the page, the core and the programs for use without a network. Each file comes
// from the network while there is one (so an edit shows at once) and is kept; without a
// network the kept copy answers. The cache is named by the version: a new version's
// worker replaces the old one on the next visit and drops the old cache.
'use strict';

const CACHE = 'ks700-@VERSION@';
const FILES = [
  './', 'index.html', 'style.css', 'page.js', 'keyboard.js', 'gif-record.js', 'debug-tools.js',
  'gifenc.esm.js',
  'ks700.js', 'ks700.wasm', 'demo.bas', 'manifest.webmanifest', 'icon.svg', 'editor.js',
  /* @EXAMPLES@ */
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('ks700-') && name !== CACHE)
    .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy)).catch(() => {});
    }
    return response;
  }, () => caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || Response.error())));
});
