// What the browser's platform services cost: the IndexedDB sync of a save (its bytes and
// milliseconds, from the save-store sample, saved on each focus loss) and the time from the first
// touch to a running sound device (in a frame of another site, where the browser holds sound
// until a real touch).
//
//   node bench/web/services-bench.mjs [--runs N]
//
// --runs: saves and page loads to measure (default 7). It prints the figures as ranges and writes
// build/web-bench/services.json. CUPIDORA_WEB_PAGE and CUPIDORA_CHROMIUM name another page folder
// or browser.
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/tools/serve.mjs';
import { gameInAnotherSitesFrame } from '../../web/test/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const pageDir = process.env.CUPIDORA_WEB_PAGE || join(root, 'build/web/page');
const chromium = process.env.CUPIDORA_CHROMIUM || '/usr/bin/chromium';
const outDir = join(root, 'build/web-bench');
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function runsOption(argv) {
  const at = argv.indexOf('--runs');
  if (at < 0) return 7;
  const n = Number(argv[at + 1]);
  if (!Number.isInteger(n) || n < 1) {
    console.error('services-bench: --runs takes a whole number of at least 1');
    process.exit(1);
  }
  return n;
}

function range(values, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${sorted[0].toFixed(digits)}-${sorted[sorted.length - 1].toFixed(digits)} (median ${median.toFixed(digits)})`;
}

async function launch(puppeteer, extra = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...extra];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: 'new', args });
}

async function touch(page, x, y) {
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
  await sleep(120);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

// Each round stores the record again (a new IV, so a changed file) and hides the page, which saves.
async function measureSaves(puppeteer, base, runs) {
  const browser = await launch(puppeteer);
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(base + '?scene=SampleLocalSaveData');
  await page.waitForFunction(() => window.Module?.cupidoraPage?.syncs.count >= 1, { timeout: 120000 });
  const saves = [];
  for (let i = 0; i < runs; ++i) {
    await touch(page, 75, 25);
    const before = await page.evaluate(() => Module.cupidoraPage.syncs.count);
    const other = await browser.newPage();
    await other.bringToFront();
    // Polled by time: a hidden page gets no animation frames.
    await page.waitForFunction((n) => Module.cupidoraPage.syncs.count > n, { timeout: 60000, polling: 50 }, before);
    saves.push(await page.evaluate(() => ({ ...Module.cupidoraPage.syncs })));
    await page.bringToFront();
    await other.close();
    await sleep(300);
  }
  await browser.close();
  return saves;
}

async function measureUnlocks(puppeteer, base, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await launch(puppeteer, ['--autoplay-policy=user-gesture-required']);
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    const game = await gameInAnotherSitesFrame(page, base, '?scene=Game&seed=7');
    await sleep(500);
    const suspended = await game.evaluate(() => Module.SDL2.audioContext.state === 'suspended');
    await touch(page, 180, 450);
    await game.waitForFunction(() => Module.cupidoraPage.audio.runningAt !== null, { timeout: 30000 });
    const audio = await game.evaluate(() => ({ ...Module.cupidoraPage.audio }));
    if (suspended) times.push(audio.runningAt - audio.firstInputAt);
    await browser.close();
  }
  return times;
}

async function main() {
  const runs = runsOption(process.argv.slice(2));
  const puppeteer = createRequire(join(root, 'web/test/package.json'))('puppeteer-core');
  const server = await startServer({ root: pageDir, port: 0 });
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const saves = await measureSaves(puppeteer, base, runs);
    const unlocks = await measureUnlocks(puppeteer, base, runs);
    console.log(`save sync: ${saves.length} saves, ${range(saves.map((s) => s.lastBytes), 0)} bytes in the folder, ` +
                `${range(saves.map((s) => s.lastMs))} ms, ${saves[saves.length - 1].failed} failed`);
    console.log(unlocks.length
      ? `first touch to running sound: ${range(unlocks)} ms over ${unlocks.length} loads`
      : 'first touch to running sound: the browser never held the sound (nothing to measure)');
    mkdirSync(outDir, { recursive: true });
    writeFileSync(join(outDir, 'services.json'), JSON.stringify({ saves, unlocks }, null, 2) + '\n');
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(`services-bench: ${error.stack || error}`);
  process.exit(1);
});
