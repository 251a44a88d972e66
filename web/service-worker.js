// Keeps the page, its code and its assets, so that the app starts with no network and plays
// the videos it stored (those are in the page's private storage, not here). The build writes
// the version and the list of files below (web/make_service_worker.py). A new build is a new
// worker: it keeps its own copy of every file and takes over at once, but a page that runs
// keeps the program it started with (it is never reloaded), so the new version runs from the
// page's next start and never changes anything under a playing video.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'rhymebox-page-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('rhymebox-page-') &&
                                                       key !== CACHE)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the page itself whatever its query, at its name
// or at the folder's address); anything else, and a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const isPage = request.mode === 'navigate' &&
      (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  // (Matched without opening the cache: a worker that was replaced must not make its cache
  // again.)
  event.respondWith(caches.match(isPage ? 'index.html' : request,
                                 { cacheName: CACHE, ignoreSearch: isPage })
      .then((kept) => kept || fetch(request)));
});
