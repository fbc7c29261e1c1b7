// The web build's measurements against its budgets: the page's size (raw and gzip), the time to
// the first drawn frame in headless Chromium next to a bare SDL2 + WebGL 2 page and, for a start
// from the service worker's offline copy, next to a first visit, and frames per
// second with main-thread and whole-browser CPU time per frame, next to the native off-screen run
// and to a canvas that is only cleared every frame (the browser's ceiling on this machine).
//
//   node bench/web/web-bench.mjs [--runs N] [--seconds S] [--warmup S] [--no-native]
//
// --runs: page loads of each kind for the first-frame times (default 7); --seconds: how long the
// frame rate is counted (default 10); --warmup: seconds a scene runs before that (default 3);
// --no-native: skip the native runs. It builds the bare page into build/web-bench/bare/ when that
// is missing or older than its source, prints a table and writes build/web-bench/results.json.
// CUPIDORA_WEB_PAGE, CUPIDORA_EXE and CUPIDORA_CHROMIUM name another page folder, native program
// or browser. Headless Chromium draws WebGL with SwiftShader, on the CPU, as the native off-screen
// run draws with Mesa's llvmpipe: both frame rates are the CPU's, not a phone GPU's.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { startServer } from '../../web/tools/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const pageDir = process.env.CUPIDORA_WEB_PAGE || join(root, 'build/web/page');
const nativeExe = process.env.CUPIDORA_EXE || join(root, 'build/default/cupidora');
const chromium = process.env.CUPIDORA_CHROMIUM || '/usr/bin/chromium';
const outDir = join(root, 'build/web-bench');
const bareDir = join(outDir, 'bare');
const sdlDir = join(root, 'build/web-deps/libsdl2-2.26.5+dfsg-1');

const PAGE_FILES = ['index.html', 'page.css', 'page.js', 'cupidora.js', 'cupidora.wasm', 'cupidora.data',
                    'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const MB = 1e6;
const BUDGET = { compressedBytes: 5 * MB, compressedAimBytes: 3 * MB, firstFrameRatio: 2, gameFps: 60 };
// The phone the browser tests pretend to be: 360 x 640 points at a pixel ratio of 2, a canvas of
// 720 x 1280 pixels, the game's own screen (the bare page's canvas is as large).
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SCENES = [
  { name: 'Game', query: '?scene=Game&autoplay=random&plays=50&seed=7',
    native: ['--scene', 'Game', '--autoplay', 'random', '--plays', '50', '--seed', '7'], frames: [60, 600] },
  { name: 'Catalogue', query: '?scene=Catalogue', native: ['--scene', 'Catalogue'], frames: [30, 300] },
];

function fail(text) {
  console.error(`web-bench: ${text}`);
  process.exit(1);
}

function parseArguments(argv) {
  const options = { runs: 7, seconds: 10, warmup: 3, native: true };
  const number = (name, value, min) => {
    const n = Number(value);
    if (value === undefined || !Number.isFinite(n) || n < min) fail(`${name} takes a number of at least ${min}`);
    return n;
  };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--runs') options.runs = Math.floor(number(arg, argv[++i], 1));
    else if (arg === '--seconds') options.seconds = number(arg, argv[++i], 1);
    else if (arg === '--warmup') options.warmup = number(arg, argv[++i], 0);
    else if (arg === '--no-native') options.native = false;
    else if (arg === '-h' || arg === '--help') {
      console.log('usage: node bench/web/web-bench.mjs [--runs N] [--seconds S] [--warmup S] [--no-native]');
      process.exit(0);
    } else fail(`unknown argument '${arg}' (try --help)`);
  }
  return options;
}

// --- what the bench needs, each missing piece with the way to get it -------------------------

function checkPrerequisites(options) {
  const missing = PAGE_FILES.filter((file) => !existsSync(join(pageDir, file)));
  if (missing.length > 0) {
    fail(`no built page in ${pageDir} (missing ${missing.join(', ')}): ` +
         'build the page first: ./run --web or scripts/setup.sh web');
  }
  if (!existsSync(chromium)) fail(`no Chromium at ${chromium}: apt-get install chromium (or set CUPIDORA_CHROMIUM)`);
  if (options.native && !existsSync(nativeExe)) {
    fail(`no native program at ${nativeExe}: build it with scripts/setup.sh default cupidora (or pass --no-native)`);
  }
}

function loadPuppeteer() {
  const require = createRequire(join(root, 'web/test/package.json'));
  try {
    return require('puppeteer-core');
  } catch {
    return fail('puppeteer-core is not installed: run npm ci in web/test');
  }
}

// --- the bare page ---------------------------------------------------------------------------

function newerThan(output, inputs) {
  if (!existsSync(output)) return false;
  const built = statSync(output).mtimeMs;
  return inputs.every((input) => statSync(input).mtimeMs <= built);
}

function buildBarePage() {
  const source = join(here, 'BareWebFrame.cpp');
  const html = join(here, 'bare.html');
  const sdlLib = join(sdlDir, 'lib/libSDL2.a');
  if (!existsSync(sdlLib)) fail(`no SDL2 for the web at ${sdlLib}: build the web libraries with scripts/web-deps.sh`);
  mkdirSync(bareDir, { recursive: true });
  copyFileSync(html, join(bareDir, 'index.html'));
  copyFileSync(join(here, 'clear.html'), join(bareDir, 'clear.html'));
  const outputs = ['bare.js', 'bare.wasm'].map((file) => join(bareDir, file));
  if (outputs.every((output) => newerThan(output, [source, join(here, '../bare/BareContext.h'), sdlLib]))) return;
  console.log('Building the bare page (emcc -O3) ...');
  // The same SDL2 and the same kind of link as the game's page.
  const args = ['-O3', `-I${join(sdlDir, 'include/SDL2')}`, source, sdlLib,
                '-sUSE_WEBGL2=1', '-sMIN_WEBGL_VERSION=2', '-sMAX_WEBGL_VERSION=2',
                '-sALLOW_MEMORY_GROWTH=1', '-sENVIRONMENT=web', '-o', join(bareDir, 'bare.js')];
  const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };
  const result = spawnSync('emcc', args, { env, encoding: 'utf8' });
  if (result.error) fail(`emcc cannot run (${result.error.message}): apt-get install emscripten, or scripts/setup.sh web`);
  if (result.status !== 0) fail(`emcc failed building the bare page:\n${result.stderr}`);
}

// --- figures ---------------------------------------------------------------------------------

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function summary(values) {
  return { median: median(values), min: Math.min(...values), max: Math.max(...values), runs: values };
}

// Each page file's size and time of change, to notice a build that rewrites the page meanwhile.
function pageStamp() {
  return PAGE_FILES.map((name) => {
    const stat = statSync(join(pageDir, name));
    return `${name}:${stat.size}:${stat.mtimeMs}`;
  }).join(' ');
}

function measureSize() {
  const files = PAGE_FILES.map((name) => {
    const bytes = readFileSync(join(pageDir, name));
    return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  const total = { raw: 0, gzip: 0 };
  for (const file of files) {
    total.raw += file.raw;
    total.gzip += file.gzip;
  }
  return { files, total };
}

// CPU seconds (user + system) of the browser and every process below it, by process id, with
// each one's kind (gpu-process, renderer, ...) from its command line.
const CLOCK_TICKS = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;

function processTreeCpu(rootPid) {
  const parents = new Map();
  const seconds = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // ended while the list was read
    }
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    seconds.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS);
  }
  const tree = new Map();
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === rootPid) return true;
    return false;
  };
  for (const [pid, cpu] of seconds) {
    if (!inTree(pid)) continue;
    let kind = 'browser';
    try {
      // Chromium rewrites its command line as one line with spaces, so both separate arguments.
      const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).find((a) => a.startsWith('--type='));
      if (type) kind = type.slice('--type='.length);
    } catch {
      continue;
    }
    tree.set(pid, { kind, cpu });
  }
  return tree;
}

// CPU seconds spent between two samples, by process kind, counting processes present in both.
function cpuBetween(before, after) {
  const byKind = { all: 0 };
  for (const [pid, { kind, cpu }] of after) {
    if (!before.has(pid)) continue;
    const spent = cpu - before.get(pid).cpu;
    byKind[kind] = (byKind[kind] || 0) + spent;
    byKind.all += spent;
  }
  return byKind;
}

// --- the browser -----------------------------------------------------------------------------

async function openBrowser(puppeteer) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--no-first-run', '--disable-component-update', '--disable-sync', '--mute-audio'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: 'new', args });
}

// A page in a browser context of its own (nothing cached, nothing shared with the page before),
// its errors kept; `failed` rejects at the first one.
async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport(PHONE);
  const errors = [];
  let reject;
  const failed = new Promise((_, r) => {
    reject = r;
  });
  failed.catch(() => {});  // only a wait that races it cares
  const error = (text) => {
    errors.push(text);
    reject(new Error(text));
  };
  page.on('console', (message) => {
    // Offline, the page's look for the site's config.json fails, as it may.
    if (message.type() === 'error' && !message.location()?.url?.endsWith('/config.json')) error(message.text());
  });
  page.on('pageerror', (thrown) => error(`page error: ${thrown.message}`));
  return { context, page, errors, failed };
}

async function waitForFirstFrame(run, url) {
  try {
    await Promise.race([
      run.page.waitForFunction(
        () => document.body && (document.body.dataset.firstFrame || document.body.dataset.exitStatus),
        { timeout: 60000, polling: 20 }),
      run.failed,
    ]);
  } catch (error) {
    throw new Error(`${url}: no first frame (${error.message}); page errors: ${run.errors.join(' | ') || 'none'}`);
  }
  const { firstFrame, exitStatus } = await run.page.evaluate(() => ({ ...document.body.dataset }));
  if (firstFrame === undefined) {
    throw new Error(`${url}: ended with status ${exitStatus} before its first frame: ${run.errors.join(' | ')}`);
  }
  return Number(firstFrame);
}

// Waits until the page's service worker (registered after the first frame) has kept its copy:
// a browser context closed while its worker installs can fail the browser's next command
// ("Session with given id not found").
async function settleOfflineCopy(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
}

// The first frame's time and when the last file it needed had arrived (resource timing), both
// from navigation start.
async function timeFirstFrame(browser, url, { worker = false } = {}) {
  const run = await freshPage(browser);
  try {
    await run.page.goto(url);
    const firstFrame = await waitForFirstFrame(run, url);
    const downloaded = await run.page.evaluate((before) => Math.max(0, ...performance.getEntriesByType('resource')
      .map((entry) => entry.responseEnd).filter((end) => end <= before)), firstFrame);
    if (worker) await settleOfflineCopy(run.page);
    return { firstFrame, downloaded };
  } finally {
    await run.context.close();
  }
}

async function measureFirstFrames(browser, pages, runs) {
  // One load of each first, not counted: the browser's own first page (its GPU process starting,
  // the files coming off the disk) is no page's cost.
  for (const { url, worker } of pages) await timeFirstFrame(browser, url, { worker });
  const times = Object.fromEntries(pages.map(({ name }) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    // The order turns each round, so a slow moment of the machine falls on every kind alike.
    for (let j = 0; j < pages.length; ++j) {
      const { name, url, worker } = pages[(i + j) % pages.length];
      times[name].push(await timeFirstFrame(browser, url, { worker }));
      process.stdout.write('.');
    }
  }
  process.stdout.write('\n');
  return Object.fromEntries(Object.entries(times).map(([name, values]) => [name, {
    firstFrame: summary(values.map((v) => v.firstFrame)),
    downloaded: summary(values.map((v) => v.downloaded)),
    // What the program took once its files were in: compiling, starting, the first frame.
    afterDownloads: summary(values.map((v) => v.firstFrame - v.downloaded)),
  }]));
}

// The first frame of a start from the offline copy next to a first visit: a visit in a fresh
// context lets the service worker keep the build, then the page is opened again, with the network
// on (a repeat visit) or emulated off. Every file of a repeat but the site's config.json must come
// from the worker (resource timing's workerStart), else the figure would not be the worker's.
async function timeRepeatStart(browser, url, offline) {
  const run = await freshPage(browser);
  try {
    await run.page.goto(url);
    await waitForFirstFrame(run, url);
    await run.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    if (offline) await run.page.setOfflineMode(true);
    await run.page.goto(url);
    const firstFrame = await waitForFirstFrame(run, url);
    const files = await run.page.evaluate(() => performance.getEntriesByType('resource')
      .filter((entry) => entry.name.startsWith('http') && !entry.name.endsWith('/config.json'))
      .map((entry) => ({ name: entry.name, fromWorker: entry.workerStart > 0 })));
    const missed = files.filter((file) => !file.fromWorker).map((file) => file.name);
    if (missed.length > 0) throw new Error(`${url}: not from the offline copy: ${missed.join(' ')}`);
    return firstFrame;
  } finally {
    await run.context.close();
  }
}

async function measureOfflineStarts(browser, url, runs) {
  const kinds = [
    { name: 'first visit, online', time: async () => (await timeFirstFrame(browser, url, { worker: true })).firstFrame },
    { name: 'repeat visit, online', time: () => timeRepeatStart(browser, url, false) },
    { name: 'repeat visit, offline', time: () => timeRepeatStart(browser, url, true) },
  ];
  for (const kind of kinds) await kind.time();  // not counted, as above
  const times = Object.fromEntries(kinds.map(({ name }) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    for (let j = 0; j < kinds.length; ++j) {
      const kind = kinds[(i + j) % kinds.length];
      times[kind.name].push(await kind.time());
      process.stdout.write('.');
    }
  }
  process.stdout.write('\n');
  return Object.fromEntries(Object.entries(times).map(([name, values]) => [name, summary(values)]));
}

// Frames the browser draws over `seconds` of a running scene, counted by animation frames, with
// the page's main-thread CPU (CDP Performance metrics) and every browser process's CPU meanwhile.
async function measureFrameRate(browser, url, seconds, warmup) {
  const run = await freshPage(browser);
  try {
    const cdp = await run.page.createCDPSession();
    await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
    await run.page.goto(url);
    await waitForFirstFrame(run, url);
    await new Promise((done) => setTimeout(done, warmup * 1000));
    const metrics = async () => Object.fromEntries(
      (await cdp.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
    const pid = browser.process().pid;
    const cpuBefore = processTreeCpu(pid);
    const before = await metrics();
    const stamps = await run.page.evaluate((ms) => new Promise((done) => {
      const times = [];
      const tick = (now) => {
        times.push(now);
        if (now - times[0] < ms) requestAnimationFrame(tick);
        else done(times);
      };
      requestAnimationFrame(tick);
    }), seconds * 1000);
    const after = await metrics();
    const cpu = cpuBetween(cpuBefore, processTreeCpu(pid));
    const exitStatus = await run.page.evaluate(() => document.body.dataset.exitStatus);
    if (exitStatus !== undefined) throw new Error(`${url}: the game ended (status ${exitStatus}) while it was measured`);
    if (run.errors.length > 0) throw new Error(`${url}: ${run.errors.join(' | ')}`);

    const intervals = stamps.slice(1).map((t, i) => t - stamps[i]);
    const frames = intervals.length;
    const fps = frames / ((stamps[stamps.length - 1] - stamps[0]) / 1000);
    const window = after.Timestamp - before.Timestamp;  // seconds the CPU figures cover
    const perFrameMs = (cpuSeconds) => (cpuSeconds / (fps * window)) * 1000;
    const sortedIntervals = [...intervals].sort((a, b) => a - b);
    return {
      url,
      frames,
      fps,
      frameMs: { median: median(intervals), p95: sortedIntervals[Math.floor(0.95 * (frames - 1))],
                 max: sortedIntervals[frames - 1] },
      // Frames that took longer than one and a half periods of a 60 Hz display.
      longFrames: intervals.filter((ms) => ms > 1.5 * (1000 / 60)).length,
      mainThreadMsPerFrame: {
        task: perFrameMs(after.TaskDuration - before.TaskDuration),
        script: perFrameMs(after.ScriptDuration - before.ScriptDuration),
      },
      browserCpuMsPerFrame: Object.fromEntries(Object.entries(cpu).map(([kind, s]) => [kind, perFrameMs(s)])),
      jsHeapMB: after.JSHeapUsedSize / MB,
    };
  } finally {
    await run.context.close();
  }
}

// --- the native program ----------------------------------------------------------------------

// One off-screen run: the CPU time of the program and everything it started (bash's `times`
// reports the children's user and system time), and the wall time.
function nativeRun(args) {
  const started = process.hrtime.bigint();
  const result = spawnSync('bash', ['-c', '"$@" >/dev/null; status=$?; times; exit $status', 'bash',
                                    nativeExe, '--offscreen', ...args], { encoding: 'utf8' });
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  if (result.status !== 0) {
    throw new Error(`${nativeExe} ${args.join(' ')} ended with status ${result.status}: ${result.stderr.trim()}`);
  }
  const children = result.stdout.trim().split('\n').pop();
  const parts = [...children.matchAll(/(\d+)m([\d.]+)s/g)].map((m) => Number(m[1]) * 60 + Number(m[2]));
  if (parts.length !== 2) throw new Error(`cannot read the CPU time from bash's times: '${children}'`);
  return { cpu: parts[0] + parts[1], user: parts[0], system: parts[1], wall };
}

// The whole run's CPU over its frames (start-up included), and the steady frame from the
// difference between a short and a long run, which leaves start-up out.
function measureNative(scene) {
  const [short, long] = scene.frames;
  const a = nativeRun([...scene.native, '--frames', String(short)]);
  const b = nativeRun([...scene.native, '--frames', String(long)]);
  return {
    command: `${nativeExe} --offscreen ${scene.native.join(' ')} --frames ${long}`,
    frames: long,
    cpuSeconds: b.cpu,
    wallSeconds: b.wall,
    cpuMsPerFrame: (b.cpu / long) * 1000,
    steadyCpuMsPerFrame: ((b.cpu - a.cpu) / (long - short)) * 1000,
    steadyFps: (long - short) / (b.wall - a.wall),  // uncapped: off-screen runs as fast as it can
    shortRun: { frames: short, cpuSeconds: a.cpu, wallSeconds: a.wall },
  };
}

// --- the table -------------------------------------------------------------------------------

const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const ms = (value) => `${value.toFixed(1)} ms`;
const pad = (text, width) => String(text).padStart(width);
const verdict = (ok) => (ok ? 'within budget' : 'OVER BUDGET');

function printSize(size) {
  console.log('\nPage size (build/web/page, gzip level 9)');
  console.log(`  ${'file'.padEnd(22)}${pad('raw', 14)}${pad('gzip', 14)}`);
  for (const file of [...size.files, { name: 'total', ...size.total }]) {
    console.log(`  ${file.name.padEnd(22)}${pad(kb(file.raw), 14)}${pad(kb(file.gzip), 14)}`);
  }
  console.log(`  compressed ${(size.total.gzip / MB).toFixed(2)} MB: budget 5 MB, aim 3 MB: ` +
              `${verdict(size.total.gzip <= BUDGET.compressedBytes)}` +
              `${size.total.gzip <= BUDGET.compressedAimBytes ? ', within the aim' : ', above the aim'}`);
}

function printFirstFrames(firstFrames, ratios, runs) {
  console.log(`\nFirst drawn frame from navigation start (headless Chromium, ${runs} run${runs === 1 ? '' : 's'} each, ` +
              'fresh context, cache off)');
  console.log(`  ${'page'.padEnd(22)}${pad('median', 10)}${pad('min', 10)}${pad('max', 10)}${pad('x bare', 8)}` +
              `${pad('files in', 11)}${pad('then', 10)}`);
  for (const [name, { firstFrame: s, downloaded, afterDownloads }] of Object.entries(firstFrames)) {
    const ratio = ratios[name] === undefined ? '' : `${ratios[name].toFixed(2)}x`;
    console.log(`  ${name.padEnd(22)}${pad(ms(s.median), 10)}${pad(ms(s.min), 10)}${pad(ms(s.max), 10)}${pad(ratio, 8)}` +
                `${pad(ms(downloaded.median), 11)}${pad(ms(afterDownloads.median), 10)}`);
  }
  console.log('  files in: the last file\'s arrival; then: from there to the first frame (medians)');
  const worst = Math.max(...Object.values(ratios));
  console.log(`  ratio of medians at most ${worst.toFixed(2)}x: budget 2x: ${verdict(worst <= BUDGET.firstFrameRatio)}`);
}

function printOfflineStarts(starts, runs) {
  console.log(`\nFirst drawn frame of ?scene=Game from navigation start, by where the files come from (${runs} runs each)`);
  console.log(`  ${'start'.padEnd(24)}${pad('median', 10)}${pad('min', 10)}${pad('max', 10)}`);
  for (const [name, s] of Object.entries(starts)) {
    console.log(`  ${name.padEnd(24)}${pad(ms(s.median), 10)}${pad(ms(s.min), 10)}${pad(ms(s.max), 10)}`);
  }
  console.log('  first visit: from the server with the HTTP cache off; repeat: from the service worker\'s copy,');
  console.log('  kept by one visit before, with the network on or emulated off');
}

function printFrameRates(web, native, seconds) {
  console.log(`\nFrames (headless Chromium, SwiftShader, ${seconds} s after the warm-up) and CPU per frame`);
  console.log(`  ${'scene'.padEnd(11)}${pad('fps', 7)}${pad('frame p95', 11)}${pad('long', 6)}` +
              `${pad('main task', 11)}${pad('script', 9)}${pad('renderer', 10)}${pad('gpu proc', 10)}${pad('browser all', 13)}` +
              `${pad('native', 10)}${pad('steady', 9)}${pad('native fps', 12)}`);
  for (const name of Object.keys(web)) {
    const w = web[name];
    const n = native[name];
    console.log(`  ${name.padEnd(11)}${pad(w.fps.toFixed(1), 7)}${pad(ms(w.frameMs.p95), 11)}${pad(w.longFrames, 6)}` +
                `${pad(ms(w.mainThreadMsPerFrame.task), 11)}${pad(ms(w.mainThreadMsPerFrame.script), 9)}` +
                `${pad(ms(w.browserCpuMsPerFrame.renderer || 0), 10)}${pad(ms(w.browserCpuMsPerFrame['gpu-process'] || 0), 10)}${pad(ms(w.browserCpuMsPerFrame.all), 13)}` +
                `${pad(n ? ms(n.cpuMsPerFrame) : '-', 10)}${pad(n ? ms(n.steadyCpuMsPerFrame) : '-', 9)}` +
                `${pad(n ? n.steadyFps.toFixed(1) : '-', 12)}`);
  }
  console.log('  main task / script: the page\'s main thread (CDP TaskDuration / ScriptDuration) per drawn frame;');
  console.log('  renderer / gpu proc / browser all: CPU of Chromium\'s page processes (all threads) / its GPU');
  console.log('  process (SwiftShader draws there) / all its processes, per drawn frame;');
  console.log('  native: process CPU (all threads, llvmpipe included) over the whole off-screen run / frames;');
  console.log('  steady: the same without start-up (long run minus short run); native fps is uncapped;');
  console.log('  clear only: a WebGL 2 canvas of the same size cleared every frame, this browser\'s ceiling here.');
  if (web.Game) {
    console.log(`  Game at ${web.Game.fps.toFixed(1)} fps: budget 60 fps: ${verdict(web.Game.fps >= BUDGET.gameFps * 0.98)}`);
  }
}

// --- the run ---------------------------------------------------------------------------------

async function main() {
  const options = parseArguments(process.argv.slice(2));
  checkPrerequisites(options);
  const puppeteer = loadPuppeteer();
  mkdirSync(outDir, { recursive: true });
  buildBarePage();

  const stamp = pageStamp();
  const size = measureSize();
  printSize(size);

  const gameServer = await startServer({ root: pageDir, port: 0 });
  const bareServer = await startServer({ root: bareDir, port: 0 });
  const gameBase = `http://127.0.0.1:${gameServer.address().port}/`;
  const bareBase = `http://127.0.0.1:${bareServer.address().port}/`;
  const browser = await openBrowser(puppeteer);
  const results = {
    date: new Date().toISOString(),
    machine: { cpus: cpus().length, cpuModel: cpus()[0]?.model, loadAverageAtStart: loadavg(),
               browser: await browser.version() },
    options,
    budgets: BUDGET,
    size,
  };
  try {
    console.log(`\nTiming first frames (${options.runs} runs of 3 pages, after one load of each) `);
    const firstFrames = await measureFirstFrames(browser, [
      { name: 'bare SDL2 + WebGL 2', url: bareBase },
      { name: 'game ?scene=Logo', url: `${gameBase}?scene=Logo`, worker: true },
      { name: 'game ?scene=Game', url: `${gameBase}?scene=Game`, worker: true },
    ], options.runs);
    const bare = firstFrames['bare SDL2 + WebGL 2'].firstFrame.median;
    const ratios = {};
    for (const [name, s] of Object.entries(firstFrames)) {
      if (!name.startsWith('bare')) ratios[name] = s.firstFrame.median / bare;
    }
    results.firstFrame = { ms: firstFrames, ratioOfMedians: ratios };
    printFirstFrames(firstFrames, ratios, options.runs);

    console.log(`\nTiming offline starts (${options.runs} runs of 3 kinds, after one of each) `);
    results.offlineStart = { ms: await measureOfflineStarts(browser, `${gameBase}?scene=Game`, options.runs) };
    printOfflineStarts(results.offlineStart.ms, options.runs);

    results.frameRate = {};
    const frameRatePages = [...SCENES.map(({ name, query }) => ({ name, url: gameBase + query })),
                            { name: 'clear only', url: `${bareBase}clear.html` }];
    for (const { name, url } of frameRatePages) {
      console.log(`Counting frames of ${name} (${options.warmup} s warm-up, ${options.seconds} s) ...`);
      results.frameRate[name] = await measureFrameRate(browser, url, options.seconds, options.warmup);
    }
  } finally {
    await browser.close();
    gameServer.close();
    bareServer.close();
    if (pageStamp() !== stamp) fail(`${pageDir} changed while it was measured (a build ran meanwhile): run again`);
  }

  results.native = {};
  if (options.native) {
    for (const scene of SCENES) {
      console.log(`Timing the native off-screen ${scene.name} (${scene.frames.join(' and ')} frames) ...`);
      results.native[scene.name] = measureNative(scene);
    }
  }
  printFrameRates(results.frameRate, results.native, options.seconds);
  results.machine.loadAverageAtEnd = loadavg();

  const file = join(outDir, 'results.json');
  writeFileSync(file, `${JSON.stringify(results, null, 2)}\n`);
  console.log(`\nFigures written to ${file}`);
}

main().catch((error) => fail(error.stack || error.message));
