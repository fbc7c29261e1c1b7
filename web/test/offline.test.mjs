// The page is installable and, once opened, starts without a network; a new build replaces the
// kept one whole, and no start ever mixes the files of two builds.
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, renameSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { buildIn, sha256, writeServiceWorker } from '../tools/offline.mjs';
import { openBrowser, openGame, pageDir } from './support.mjs';

const template = fileURLToPath(new URL('../sw.js', import.meta.url));
const built = buildIn(readFileSync(join(pageDir, 'sw.js'), 'utf8'));

// The server serves `live`, a link that each test points at one folder or another: a deployment
// switched in one step.
let scratch;
let session;
before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'cupidora-offline-test-'));
  symlinkSync(pageDir, join(scratch, 'live'));
  session = await openBrowser({ root: join(scratch, 'live') });
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

function serve(folder) {
  const next = join(scratch, 'live.next');
  symlinkSync(folder, next);
  renameSync(next, join(scratch, 'live'));
}

// A copy of the built page as another build: `change` edits its files, then its worker is written
// for what they hold now (unless `worker` is false: a server with some files of a new build).
function deploy(name, change, { worker = true } = {}) {
  const folder = join(scratch, name);
  cpSync(pageDir, folder, { recursive: true });
  change(folder);
  return worker ? writeServiceWorker({ template, pageDir: folder, files: Object.keys(built.files) }) : null;
}

// Every response the page gets, grouped by the document it loaded for.
function recordLoads(page) {
  const loads = [];
  page.on('response', (response) => {
    if (!response.url().startsWith('http')) return;  // the program's blob: script
    if (response.request().isNavigationRequest() && response.frame() === page.mainFrame()) loads.push([]);
    loads.at(-1)?.push({
      file: new URL(response.url()).pathname.slice(1) || 'index.html',
      build: response.headers()['cupidora-build'],
      fromWorker: response.fromServiceWorker(),
    });
  });
  return loads;
}

async function firstFrame(page, timeout = 300000) {
  await page.waitForFunction(() => document.body?.dataset.firstFrame !== undefined, { timeout, polling: 20 });
}

// Waits until the page's worker has its build kept and controls the page; returns the caches.
async function workerReady(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return caches.keys();
  });
}

// Asks the browser to look for a new worker, as it does after a navigation, and waits for what
// became of it: 'installed' (waiting), 'redundant' (its install failed) or 'none' (no new one).
async function checkForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing;
    if (!worker) return registration.waiting ? 'installed' : 'none';
    return new Promise((resolve) => {
      const settled = () => {
        if (worker.state === 'installed' || worker.state === 'redundant') resolve(worker.state);
      };
      worker.addEventListener('statechange', settled);
      settled();
    });
  });
}

const GAME_FILES = ['index.html', 'page.css', 'page.js', 'cupidora.js', 'cupidora.wasm', 'cupidora.data'];
const fromOneBuild = (load) => [...new Set(load.filter((r) => r.fromWorker).map((r) => r.build))];

test('the manifest makes the page installable: the name, portrait, full screen, its colours and its icons', async () => {
  // The browser's own context: one of its own would be an incognito one, where nothing installs.
  serve(pageDir);
  const run = await openGame(session, '?scene=Logo');
  try {
    await firstFrame(run.page);
    await workerReady(run.page);
    const cdp = await run.page.createCDPSession();
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Cupidora');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // The window bar's colour the page asks for is the manifest's, and both are the icon's ground.
    const themeColour = await run.page.$eval('meta[name="theme-color"]', (meta) => meta.content);
    assert.equal(themeColour, manifest.theme_color);
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
    assert.deepEqual([...new Set(manifest.icons.map((icon) => icon.purpose))].sort(), ['any', 'maskable']);
    for (const icon of manifest.icons) {
      const seen = await run.page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const draw = canvas.getContext('2d');
        draw.drawImage(bitmap, 0, 0);
        const [r, g, b, a] = draw.getImageData(0, 0, 1, 1).data;
        const hex = '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
        return { size: `${bitmap.width}x${bitmap.height}`, corner: hex, alpha: a };
      }, icon.src);
      assert.deepEqual(seen, { size: icon.sizes, corner: manifest.background_color, alpha: 255 }, icon.src);
    }
    assert.deepEqual(run.errors, [], run.messages.join('\n'));
  } finally {
    await run.page.close();
  }
});

test('after one visit the game starts with the network gone, at any address of the page', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const folder = join(scratch, 'visited');
    cpSync(pageDir, folder, { recursive: true });
    serve(folder);
    const run = await openGame(session, '?scene=Game', { context });
    const loads = recordLoads(run.page);
    await firstFrame(run.page);
    assert.deepEqual(await workerReady(run.page), [`cupidora-${built.version}`]);
    // A file of the build is the kept one whatever its query; a file beside the page is the
    // server's, never kept.
    writeFileSync(join(folder, 'config.json'), '{"from": "server"}');
    const fetched = await run.page.evaluate(async () => {
      const kept = await fetch('cupidora.js?v=2');
      const beside = await fetch('config.json');
      return { kept: kept.headers.get('Cupidora-Build'), beside: await beside.json() };
    });
    assert.deepEqual(fetched, { kept: built.version, beside: { from: 'server' } });

    // Offline, the page's look for a config.json fails, as it should, and the browser says so.
    const errors = [];
    run.page.on('console', (message) => {
      if (message.type() === 'error' && !message.location()?.url?.endsWith('/config.json')) errors.push(message.text());
    });
    run.page.on('pageerror', (error) => errors.push(error.message));
    await run.page.setOfflineMode(true);
    for (const query of ['?scene=Game', '?scene=Logo&seed=3', '']) {
      await run.page.goto(session.base + query);
      await firstFrame(run.page, 120000);
      assert.equal(await run.page.evaluate(() => document.getElementById('message').hidden), true, query);
      const load = loads.at(-1);
      const files = new Set(load.map((r) => r.file));
      for (const file of GAME_FILES) assert.ok(files.has(file), `${query}: ${file}: ${JSON.stringify(load)}`);
      assert.ok(load.every((r) => r.fromWorker && r.build === built.version), JSON.stringify(load));
    }
    assert.deepEqual(errors, [], run.messages.join('\n'));
    const offlineBeside = await run.page.evaluate(() => fetch('config.json').then(() => 'answered', () => 'failed'));
    assert.equal(offlineBeside, 'failed');
  } finally {
    await context.close();
  }
});

test('a new build replaces the kept one whole at the next start, a half-deployed one is refused, no start mixes two', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const before = join(scratch, 'before');
    cpSync(pageDir, before, { recursive: true });
    const next = deploy('next', (folder) => appendFileSync(join(folder, 'page.css'), '\n/* the next build */\n'));
    assert.notEqual(next.version, built.version);
    // The next build's worker already on a server that still has the page.css before it.
    deploy('half', (folder) => cpSync(join(scratch, 'next', 'sw.js'), join(folder, 'sw.js')), { worker: false });

    serve(before);
    const run = await openGame(session, '?scene=Logo', { context });
    const loads = recordLoads(run.page);
    await firstFrame(run.page);
    await workerReady(run.page);
    const kept = () => run.page.evaluate(() => caches.keys());
    assert.deepEqual(await kept(), [`cupidora-${built.version}`]);

    serve(join(scratch, 'half'));
    assert.equal(await checkForUpdate(run.page), 'redundant');
    assert.deepEqual(await kept(), [`cupidora-${built.version}`]);
    await run.page.reload();
    await firstFrame(run.page);

    // Another tab of the game, running while the next build takes over, runs on untouched.
    const other = await openGame(session, '?scene=Logo', { context });
    await firstFrame(other.page);
    await other.page.evaluate(() => { window.stillTheSamePage = true; });
    await run.page.bringToFront();  // a tab behind draws no frames

    // The next build on the server: the page starts as it was while the next one is fetched.
    serve(join(scratch, 'next'));
    await run.page.reload();
    await firstFrame(run.page);
    assert.equal(await checkForUpdate(run.page), 'installed');

    // The next start lets the waiting build take over and starts again under it.
    await run.page.reload();
    await firstFrame(run.page);
    assert.deepEqual(await kept(), [`cupidora-${next.version}`], JSON.stringify(loads) + run.messages.join('\n'));
    const css = await run.page.evaluate(async () => (await fetch('page.css')).text());
    assert.equal(sha256(css), next.files['page.css']);
    assert.equal(fromOneBuild(loads.at(-1))[0], next.version);
    assert.ok(GAME_FILES.every((file) => loads.at(-1).some((r) => r.file === file && r.fromWorker)), JSON.stringify(loads.at(-1)));
    // Every start is of one build; the one that handed over downloaded no game before it reloaded.
    const starts = loads.filter((load) => load.some((r) => r.file === 'cupidora.wasm'));
    assert.equal(starts.length, loads.length - 1, JSON.stringify(loads));
    for (const load of starts) assert.equal(fromOneBuild(load).length, 1, JSON.stringify(load));
    assert.deepEqual(fromOneBuild(starts.at(-2)), [built.version]);
    assert.equal(await other.page.evaluate(() => window.stillTheSamePage), true);
    assert.deepEqual(run.errors, [], run.messages.join('\n'));
    assert.deepEqual(other.errors, [], other.messages.join('\n'));
  } finally {
    await context.close();
  }
});
