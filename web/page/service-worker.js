// Keeps the game's files for play without a network. The build writes its version below (a hash
// of the files), so a new build installs a new cache and the old one is dropped once it takes over.
const VERSION = 'keepblade-@VERSION@';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
  'keepblade.js', 'keepblade.wasm', 'keepblade.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('keepblade-') && k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's files from the cache (they change only with a new version), anything else from the
// network. The page's own query (?set=...) does not make another copy.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
