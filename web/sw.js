// The page's service worker: it keeps one build of the page's files, so a phone that has opened
// the game once starts it again without a network.
//
// web/tools/offline.mjs writes the build in at build time: its version and each file's SHA-256.
// Installing fetches every file past the HTTP cache and keeps it only if its hash is the build's,
// so a server halfway through a deployment fails the install and the build before stays. The
// files go into a cache of this version's own, and the worker answers only from that one, so a
// start never mixes two builds. A new build's worker waits until a page asks it to take over
// (page.js does before it downloads the game, then reloads); taking over removes the other
// builds' caches.
//
// It keeps only what a start needs; the manifest and the icons, which only the browser reads
// when the game is installed, come from the server.
'use strict';

const BUILD = /* BUILD */ null;

const PREFIX = 'cupidora-';
const CACHE = PREFIX + BUILD.version;
const PAGE = 'index.html';
const scope = new URL(self.registration.scope);

function urlOf(name) {
  return new URL(name, scope).href;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One file from the server, as this build has it, or an error that says what came instead.
async function fetchChecked(name, hash) {
  const response = await fetch(urlOf(name), { cache: 'no-store' });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = await response.arrayBuffer();
  const got = await sha256(bytes);
  if (got !== hash) throw new Error(`${name} is not this build's file (SHA-256 ${got}, expected ${hash})`);
  // The bytes as they are (a server's compression undone), so the length is theirs.
  const headers = {
    'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
    'Content-Length': String(bytes.byteLength),
    'Cupidora-Build': BUILD.version,
  };
  return new Response(bytes, { status: 200, statusText: 'OK', headers });
}

async function install() {
  // Every file checked before any is kept: a failed install leaves no cache behind.
  const names = Object.keys(BUILD.files);
  const responses = await Promise.all(names.map((name) => fetchChecked(name, BUILD.files[name])));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(names.map((name, i) => cache.put(urlOf(name), responses[i])));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

async function activate() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
    .map((name) => caches.delete(name)));
  await self.clients.claim();
}

// The file of this build a request asks for, or null: the page itself for a navigation to the
// page (with any query), a listed file by its path (a query ignored), nothing else.
function fileOf(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate') return path === '' || path === PAGE ? PAGE : null;
  return Object.hasOwn(BUILD.files, path) ? path : null;
}

async function answer(name, request) {
  const kept = await caches.match(urlOf(name), { cacheName: CACHE });
  // A cache the browser has cleared leaves the network, all of whose files are then one build.
  return kept || fetch(request);
}

self.addEventListener('install', (event) => {
  event.waitUntil(install());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(activate());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const name = fileOf(event.request);
  if (name !== null) event.respondWith(answer(name, event.request));
});
