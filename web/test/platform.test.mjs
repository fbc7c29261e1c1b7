// The browser as the game's phone platform: saves kept in IndexedDB across reloads and restarts,
// a pause while the page is hidden or without focus, sound after the first touch, vibration, the
// browser's language, and analytics reports sent to a collector.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { PHONE, exitStatus, gameInAnotherSitesFrame, openBrowser, openGame, waitForEvent, waitForFrame } from './support.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A finger on the canvas at (x, y) in game pixels (the phone's canvas: a game pixel is half a
// point), held for a few frames so the GUI sees the press and then the release.
async function tap(run, x, y) {
  const client = await run.page.createCDPSession();
  const point = { x: x / 2, y: y / 2, id: 0, radiusX: 4, radiusY: 4, force: 1 };
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  const frame = await run.page.evaluate(() => window.testFrames);
  await waitForFrame(run, frame + 4);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitForFrame(run, frame + 8);
  await client.detach();
}

// Hides the page as a phone does when another app comes to the front: another tab takes it.
async function hide(session, run) {
  const other = await session.browser.newPage();
  await other.bringToFront();
  await run.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 30000 });
  return other;
}

async function show(run, other) {
  await run.page.bringToFront();
  await run.page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 30000 });
  await other.close();
}

const syncs = (run) => run.page.evaluate(() => ({ ...Module.cupidoraPage.syncs }));

async function waitForSyncs(run, count) {
  await run.page.waitForFunction((n) => Module.cupidoraPage.syncs.count >= n, { timeout: 60000, polling: 50 }, count);
  return syncs(run);
}

const logs = (run, prefix) =>
  run.trace.map((l) => JSON.parse(l)).filter((e) => e.type === 'log' && e.text.startsWith(prefix));

// The save file as IndexedDB holds it, read from a page of the same address.
const SAVE_KEY = '/persistent/cupidora/where.bytes';
function storedFile(page, change) {
  return page.evaluate((key, cut) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get(key);
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return resolve(null);
        const length = entry.contents.length;
        if (cut === null) {
          db.close();
          return resolve(length);
        }
        // A file cut short just after its IV text, as a tab killed mid-write elsewhere could leave it.
        entry.contents = entry.contents.slice(0, cut);
        entry.timestamp = new Date();
        const put = store.put(entry, key);
        put.onsuccess = () => { db.close(); resolve(length); };
        put.onerror = () => reject(put.error);
      };
      get.onerror = () => reject(get.error);
    };
  }), SAVE_KEY, change ?? null);
}

const SAMPLE = '?scene=SampleLocalSaveData&trace=console&log-level=message';
const SAVE_BUTTON = [150, 50];
const LOAD_BUTTON = [150, 150];

test('a save reaches IndexedDB and comes back after a reload and a restarted browser; a damaged one is replaced', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'cupidora-profile-'));
  let session = await openBrowser({ userDataDir: profile });
  try {
    const run = await openGame(session, SAMPLE, { viewport: PHONE });
    await waitForFrame(run, 10);
    // The first start writes the file with the version entry alone, and IndexedDB gets it.
    const first = await waitForSyncs(run, 1);
    assert.equal(first.failed, 0);
    assert.equal(await storedFile(run.page), 48);

    await tap(run, ...SAVE_BUTTON);
    const [saved] = logs(run, '{"playData"');
    assert.ok(saved, 'the sample logged the record it stored:\n' + run.messages.join('\n'));
    // Hidden, the game saves, and the save counts once IndexedDB has it.
    const other = await hide(session, run);
    const after = await waitForSyncs(run, first.count + 1);
    assert.equal(after.failed, 0);
    assert.ok((await storedFile(run.page)) > 48, 'the stored file holds the record');
    await show(run, other);

    run.trace.length = 0;
    await run.page.reload();
    await waitForFrame(run, 10);
    await tap(run, ...LOAD_BUTTON);
    assert.deepEqual(logs(run, 'SampleLocalSaveData: loaded ').map((e) => e.text),
                     ['SampleLocalSaveData: loaded ' + saved.text]);
    // The one error line is the sample's own: it logs the record it stores as an error.
    assert.deepEqual(run.errors.filter((e) => !e.startsWith('[error] {"playData"')), []);
  } finally {
    await session.close();
  }

  // The same profile in a new browser, at the same address (the storage is the address's).
  session = await openBrowser({ userDataDir: profile, port: session.port });
  try {
    const run = await openGame(session, SAMPLE, { viewport: PHONE });
    await waitForFrame(run, 10);
    await tap(run, ...LOAD_BUTTON);
    assert.equal(logs(run, 'SampleLocalSaveData: loaded ').length, 1, run.messages.join('\n'));

    // Damaged while no game runs: the next start logs why and starts with the version entry alone,
    // and its first save replaces the file whole.
    await run.page.goto(session.base + 'config.json');
    assert.ok((await storedFile(run.page, 20)) > 48);
    run.trace.length = 0;
    run.errors.length = 0;
    await run.page.goto(session.base + SAMPLE);
    await waitForFrame(run, 10);
    assert.equal(logs(run, 'LocalSaveData.loadData : ').length, 1, run.messages.join('\n'));
    const before = await syncs(run);
    const other = await hide(session, run);
    await waitForSyncs(run, before.count + 1);
    assert.equal(await storedFile(run.page), 48);
    await show(run, other);
  } finally {
    await session.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// A fresh sample page whose first start has reached IndexedDB, with "save" pressed: the record is
// in the store and marked, not yet saved.
async function storeTheRecord(session) {
  const run = await openGame(session, SAMPLE, { viewport: PHONE });
  await waitForFrame(run, 10);
  const first = await waitForSyncs(run, 1);
  await tap(run, ...SAVE_BUTTON);
  return { run, first };
}

test('a sync that IndexedDB refuses keeps the save marked, and the next one stores it', async () => {
  const session = await openBrowser();
  try {
    const { run, first } = await storeTheRecord(session);
    // A full disk, as far as the page can tell.
    await run.page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new DOMException('the disk is full', 'QuotaExceededError'); };
    });
    let other = await hide(session, run);
    const refused = await waitForSyncs(run, first.count + 1);
    assert.equal(refused.failed, 1);
    assert.equal(await storedFile(run.page), 48, 'the old file stays');
    await show(run, other);
    assert.equal(logs(run, 'LocalSaveData.Save : IndexedDB did not take the save').length, 1, run.messages.join('\n'));

    await run.page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
    other = await hide(session, run);
    const stored = await waitForSyncs(run, refused.count + 1);
    assert.equal(stored.failed, 1);
    assert.ok((await storedFile(run.page)) > 48, 'the marked save went out at the next focus loss');
    await show(run, other);
  } finally {
    await session.close();
  }
});

test('the page going away is a quit: the quit notifications run, the store saves, the run ends', async () => {
  const session = await openBrowser();
  try {
    const { run, first } = await storeTheRecord(session);
    // What the browser sends as the page unloads; here the page stays to be looked at.
    await run.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
    assert.equal(await exitStatus(run), 0);
    const events = run.trace.map((l) => JSON.parse(l));
    assert.equal(events[events.length - 1].type, 'exit');
    const saved = await waitForSyncs(run, first.count + 1);
    assert.equal(saved.failed, 0);
    assert.ok((await storedFile(run.page)) > 48, 'the record went out with the quit');
  } finally {
    await session.close();
  }
});

// The seconds the clock showed last, as the trace has it ("00:39").
async function clock(run) {
  const labels = run.trace.map((l) => JSON.parse(l)).filter((e) => e.type === 'label' && e.object === 'TimeText');
  if (!labels.length) return NaN;
  const [minutes, seconds] = labels[labels.length - 1].text.split(':').map(Number);
  return minutes * 60 + seconds;
}

test('the clock stands still while the page is hidden or without focus, and goes on after', async () => {
  const session = await openBrowser();
  try {
    // Real time, as a player's page runs; the bot taps the ready window and then stands idle.
    const run = await openGame(session, '?scene=Game&seed=7&autoplay=idle&trace=console', { viewport: PHONE });
    await waitForEvent(run, (e) => e.type === 'sequence' && e.name === 'Game');
    await sleep(1500);

    const hiddenAt = await clock(run);
    const other = await hide(session, run);
    await sleep(4000);
    await show(run, other);
    await sleep(500);
    assert.ok(await clock(run) >= hiddenAt - 1, `${await clock(run)} after 4 s hidden at ${hiddenAt}`);

    // Shown but without focus (another window over it): frames go on, the game's time does not.
    const blurredAt = await clock(run);
    const frames = await run.page.evaluate(() => { window.dispatchEvent(new Event('blur')); return window.testFrames; });
    await sleep(3000);
    assert.ok(await run.page.evaluate(() => window.testFrames) > frames + 10, 'frames went on');
    assert.ok(await clock(run) >= blurredAt - 1, `${await clock(run)} after 3 s without focus at ${blurredAt}`);
    await run.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    const focusedAt = await clock(run);
    await sleep(3500);
    assert.ok(await clock(run) <= focusedAt - 2, `the clock went on: ${await clock(run)} after ${focusedAt}`);
    assert.deepEqual(run.errors, []);
  } finally {
    await session.close();
  }
});

test('sound waits for the first touch: suspended before, running after, and the play goes on', async () => {
  const session = await openBrowser({ extraArgs: ['--autoplay-policy=user-gesture-required'] });
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE);
    const game = await gameInAnotherSitesFrame(page, session.base, '?scene=Game&seed=7&trace=console');
    await sleep(1000);
    assert.equal(await game.evaluate(() => Module.SDL2.audioContext.state), 'suspended');

    // The ready window's tap is the first touch.
    const client = await page.createCDPSession();
    const point = { x: 180, y: 450, id: 0, radiusX: 4, radiusY: 4, force: 1 };
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(150);
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await game.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 30000 });
    const audio = await game.evaluate(() => ({ ...Module.cupidoraPage.audio }));
    assert.ok(audio.firstInputAt !== null && audio.runningAt >= audio.firstInputAt, JSON.stringify(audio));
    console.log(`first touch to running sound: ${(audio.runningAt - audio.firstInputAt).toFixed(1)} ms`);
    // Nothing failed on the way: the page shows the game, not a message, and the game runs on.
    await sleep(1000);
    assert.deepEqual(await game.evaluate(() => [document.getElementById('message').hidden, document.body.dataset.exitStatus ?? null]),
                     [true, null]);
  } finally {
    await session.close();
  }
});

test('vibration by strength and by system sound id goes to navigator.vibrate for its length', async () => {
  const session = await openBrowser();
  try {
    const cases = [
      { vibrate: true, expected: [20, 40, 100, 400, 25, 40, 100] },
      // A browser without navigator.vibrate (Safari): the device cannot vibrate, nothing fails.
      { vibrate: false, expected: [] },
    ];
    for (const c of cases) {
      const page = await session.browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.evaluateOnNewDocument((offer) => {
        window.vibrations = [];
        if (offer) Navigator.prototype.vibrate = (ms) => { window.vibrations.push(ms); return true; };
        else delete Navigator.prototype.vibrate;
      }, c.vibrate);
      await page.goto(session.base + '?scene=Empty');
      await page.waitForFunction(() => document.body.dataset.firstFrame !== undefined, { timeout: 120000 });
      const calls = await page.evaluate(() => {
        // Small, Small2, Middle, Large, then an unknown strength; the ids 1519 to 1521, then 1000.
        for (const type of [0, 1, 2, 3, 7]) Module._cupidora_vibrate_by_type(type);
        for (const id of [1519, 1520, 1521, 1000]) Module._cupidora_play_system_sound(id);
        return window.vibrations;
      });
      assert.deepEqual(calls, c.expected, `navigator.vibrate offered: ${c.vibrate}`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    await session.close();
  }
});

test('a Japanese browser shows the Japanese texts, and lang= in the address wins', async () => {
  const session = await openBrowser({ extraArgs: ['--lang=ja-JP', '--accept-lang=ja-JP'] });
  try {
    const japanese = /[\u3040-\u30ff\u4e00-\u9fff]/;
    const cases = [
      { query: '?scene=Game&seed=7&frames=120&dt=0.0166667&trace=console', japanese: true },
      { query: '?scene=Game&seed=7&frames=120&dt=0.0166667&trace=console&lang=English', japanese: false },
    ];
    for (const c of cases) {
      const run = await openGame(session, c.query, { viewport: PHONE });
      assert.equal(await run.page.evaluate(() => navigator.language), 'ja-JP');
      assert.equal(await exitStatus(run), 0);
      const texts = run.trace.map((l) => JSON.parse(l)).filter((e) => e.type === 'label').map((e) => e.text);
      assert.ok(texts.length > 0);
      assert.equal(texts.some((t) => japanese.test(t)), c.japanese, `${c.query}: ${texts.join(' | ')}`);
      await run.page.close();
    }
  } finally {
    await session.close();
  }
});

// A collector on its own port, keeping the bodies it was sent.
async function startCollector() {
  const bodies = [];
  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      if (request.method === 'POST' && request.url === '/collect') bodies.push(body);
      response.writeHead(204, { 'Access-Control-Allow-Origin': '*' }).end();
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/collect`, bodies, close: () => server.close() };
}

test('analytics reports reach a collector given by the address or by config.json', async () => {
  const collector = await startCollector();
  try {
    const play = '?scene=Game&seed=7&dt=0.0166667&autoplay=match&plays=1&trace=console';
    const ways = [
      { name: 'address', query: `${play}&analytics=${encodeURIComponent(collector.url)}`, replace: undefined },
      { name: 'config.json', query: play, replace: { '/config.json': JSON.stringify({ analytics: collector.url }) } },
    ];
    for (const way of ways) {
      collector.bodies.length = 0;
      const session = await openBrowser({ replace: way.replace });
      try {
        const run = await openGame(session, way.query, { viewport: PHONE });
        assert.equal(await exitStatus(run), 0, run.messages.slice(-20).join('\n'));
        const traced = run.trace.map((l) => JSON.parse(l)).filter((e) => e.type === 'analytics');
        assert.deepEqual(traced.map((e) => e.event), ['game_started', 'game_finished'], way.name);
        const deadline = Date.now() + 30000;
        while (collector.bodies.length < 2 && Date.now() < deadline) await sleep(50);
        const sent = collector.bodies.map((b) => JSON.parse(b));
        assert.deepEqual(sent.map((r) => r.event), ['game_started', 'game_finished'], way.name);
        assert.equal(sent[0].level, null);
        assert.equal(sent[1].level_complete, true);
        assert.equal(sent[1].score, traced[1].score);
        assert.ok(sent.every((r) => Number.isInteger(r.frame) && typeof r.t === 'number'));
      } finally {
        await session.close();
      }
    }
  } finally {
    collector.close();
  }
});
