// Keeps the page, its code and its assets, so that the app starts with no network and plays
// the videos it stored (those are in the page's private storage, not here). The build writes
// the version and the list of files below (web/make_service_worker.py); a new build is a new
// worker, which waits until the page tells it to take over: at the page's next start, before
// the app runs, never in the middle of a video.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'rhymebox-page-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
      cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('rhymebox-page-') &&
                                                       key !== CACHE)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-new-version') self.skipWaiting();
});

// The page's own files come from the cache (the page's address whatever its query); anything
// else, and a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(navigation ? 'index.html' : request, { ignoreSearch: navigation })
          .then((kept) => kept || fetch(request))));
});
