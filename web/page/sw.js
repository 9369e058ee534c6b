// The offline copy of the game: every file of one build, kept under the build's version. A new
// build (a new version in this file) fetches its files at the next visit, takes over and drops
// the old copy. Files are answered from the copy first; a page asked for by any address of the
// site gets the kept page; a fetch that asks past every cache (a package that arrived damaged)
// goes to the network and replaces the kept file.
'use strict';

const SITE = /*SITE*/ { version: '', precache: [] };
const CACHE = 'velmora-' + SITE.version;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(SITE.precache))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith('velmora-') && k !== CACHE)
            .map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
        return;
    const page = request.mode === 'navigate';
    if (request.cache === 'reload' && !page) {
        event.respondWith(fetch(request).then(async (response) => {
            if (response.ok)
                await (await caches.open(CACHE)).put(request, response.clone());
            return response;
        }));
        return;
    }
    event.respondWith(caches.open(CACHE).then(async (cache) => {
        const kept = await cache.match(page ? new URL('./', location.href).href : request,
                                       { ignoreSearch: page, ignoreVary: true });
        return kept || fetch(request);
    }));
});
