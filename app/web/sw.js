// The game's service worker: it keeps one version's files in a cache of that version, so the
// game starts and plays with no network once a page has been served, and it brings a new
// version in while the old one plays. The build writes the version and the files below
// (cmake/WebOffline.cmake): each file's SHA-256, and the version a hash of them all, so any
// changed file makes this script differ and the browser installs the new worker beside the
// old. The new one waits; the page activates it at its next start (offline.js), before it
// loads any of the game. Only this worker's caches are ever touched: the saved game lives in
// IndexedDB and no version change reaches it.
const VERSION = '@WORDHOOK_WEB_VERSION@';
const FILES = @WORDHOOK_WEB_FILES@;
const PREFIX = 'wordhook-';
const CACHE = PREFIX + VERSION;
// The header a cached copy carries its SHA-256 in, so a later version reuses what did not change.
const SUM = 'x-wordhook-sha256';
// The scope's folder: file names are relative to it.
const BASE = new URL('./', self.location).pathname;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A copy of `name` whose bytes are the version's: from an older version's cache when one has
// it unchanged, else from the server (revalidated, never a stale HTTP-cached copy) and checked.
async function fetchVerified(name, sum, older) {
  for (const cache of older) {
    const kept = await cache.match(name);
    if (kept && kept.headers.get(SUM) === sum) return kept;
  }
  const response = await fetch(name, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.arrayBuffer();
  const got = await sha256(body);
  // The server is between two versions: fail this install; the next start tries again.
  if (got !== sum) throw new Error(`${name}: SHA-256 ${got}, the version has ${sum}`);
  const headers = new Headers(response.headers);
  // The body is the file itself, however the server sent it.
  headers.delete('content-encoding');
  headers.delete('content-length');
  headers.set(SUM, sum);
  return new Response(body, { status: 200, headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const older = [];
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) older.push(await caches.open(name));
    const cache = await caches.open(CACHE);
    for (const [name, sum] of Object.entries(FILES)) {
      const have = await cache.match(name);
      if (!have || have.headers.get(SUM) !== sum) await cache.put(name, await fetchVerified(name, sum, older));
    }
  })());
});

// The page asks at its start, before it loads the game, when this version is waiting.
self.addEventListener('message', (event) => {
  if (event.data === 'wordhook-activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The page of a first visit is served already; from now on its requests come here.
    await self.clients.claim();
  })());
});

// The version's files from its cache; anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(BASE)) return;
  let name = url.pathname.slice(BASE.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(request);
  })());
});
