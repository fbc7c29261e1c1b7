// What the browser tests share: the built page served on 127.0.0.1, headless Chromium (Debian's,
// or the one CUPIDORA_CHROMIUM names) driven by puppeteer-core, a page's console collected as the
// game's trace and log, and the native program to compare with.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../tools/serve.mjs';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const pageDir = process.env.CUPIDORA_WEB_PAGE || join(root, 'build/web/page');
export const nativeExe = process.env.CUPIDORA_EXE || join(root, 'build/default/cupidora');

// The phone the touch and look tests pretend to be: its 360 x 640 points at a pixel ratio of 2
// make a canvas of 720 x 1280 pixels, the game's own screen.
export const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A browser on the page's server. A browser profile (`userDataDir`) and the `port` keep what the
// page stores between two browsers: the storage belongs to the address, port included.
// `replace` gives the server texts to serve in place of files (see startServer).
// `root` serves another folder in place of the page's.
export async function openBrowser({ extraArgs = [], userDataDir, port = 0, replace, root: served = pageDir } = {}) {
  if (!existsSync(join(pageDir, 'cupidora.wasm'))) {
    throw new Error(`no built page in ${pageDir}: build it with scripts/setup.sh web (or ./run --web)`);
  }
  const server = await startServer({ root: served, port, replace });
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--no-first-run', '--disable-component-update', '--disable-sync', '--mute-audio', ...extraArgs];
  // Chromium refuses to start as root with its sandbox on; nobody else needs it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CUPIDORA_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args,
    ...(userDataDir ? { userDataDir } : {}),
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base,
    browser,
    port: server.address().port,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// A new page. Chromium can refuse one with "Session with given id not found" when the page's
// service worker, which puppeteer follows as a target of its own, stops or starts at that moment;
// the next try gets its page.
async function newPage(browserOrContext) {
  try {
    return await browserOrContext.newPage();
  } catch (error) {
    if (!/Session with given id not found/.test(error.message)) throw error;
    return browserOrContext.newPage();
  }
}

// A page of the game at `query`, with every console message and page error kept: `trace` holds
// the trace's JSON lines (console.log, with trace=console), `errors` the error messages and page
// errors, `messages` everything as "type: text". `context` opens it in that browser context.
export async function openGame(session, query, { viewport = { width: 450, height: 800 }, holdAfter, context } = {}) {
  const page = await newPage(context || session.browser);
  await page.setViewport(viewport);
  const run = { page, trace: [], errors: [], messages: [] };
  page.on('console', (message) => {
    const text = message.text();
    run.messages.push(`${message.type()}: ${text}`);
    if (message.type() === 'log' && text.startsWith('{')) run.trace.push(text);
    if (message.type() === 'error') run.errors.push(text);
  });
  page.on('pageerror', (error) => run.errors.push(`page error: ${error.message}`));
  // The game draws one frame in each animation frame the browser gives it. These count them
  // (window.testFrames is the game's frame count) and can hold the game after a given frame
  // (window.testHoldAfter), its picture left on the canvas.
  await page.evaluateOnNewDocument(() => {
    window.testFrames = 0;
    window.testHoldAfter = Infinity;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      if (window.testFrames >= window.testHoldAfter) return;
      window.testFrames += 1;
      callback(time);
    });
  });
  if (holdAfter !== undefined) await page.evaluateOnNewDocument((n) => { window.testHoldAfter = n; }, holdAfter);
  await page.goto(session.base + query);
  return run;
}

// The game at `query` in a frame of another site (localhost for 127.0.0.1), filling the phone's
// screen, once it has drawn its first frame. A page the driver opens counts as touched already;
// a game inside another site's frame does not, so there the browser holds its sound until a real
// touch, as on a player's first visit.
export async function gameInAnotherSitesFrame(page, base, query) {
  await page.goto(base.replace('127.0.0.1', 'localhost') + 'config.json');
  await page.evaluate((src) => {
    document.body.style.margin = '0';
    const frame = document.createElement('iframe');
    frame.src = src;
    frame.style = 'position:fixed;left:0;top:0;width:360px;height:640px;border:0';
    document.body.appendChild(frame);
  }, base + query);
  // Looked for only once it has loaded: a frame the driver reaches into while it starts counts
  // as touched, it seems.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  let game;
  while (!(game = page.frames().find((f) => f.url().startsWith(base)))) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await game.waitForFunction(() => document.body.dataset.firstFrame !== undefined, { timeout: 120000 });
  return game;
}

// Polls `check` (run in the page) from here every `everyMs` until it gives a value other than
// undefined, and returns that value. Each check is a short call of its own: one long wait inside
// the page would outlast the driver's limit for a single call on a slow machine.
async function pollPage(page, check, arg, { timeoutMs, everyMs, what }) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(check, arg);
    if (value !== undefined && value !== null) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

// Waits until the game has drawn `frame` frames.
export async function waitForFrame(run, frame, timeoutMs = 300000) {
  await pollPage(run.page, (n) => (window.testFrames >= n ? true : undefined), frame,
                 { timeoutMs, everyMs: 5, what: `frame ${frame}` });
}

// Waits until the program has exited and returns its status.
export async function exitStatus(run, timeoutMs = 600000) {
  return Number(await pollPage(run.page, () => document.body.dataset.exitStatus, undefined,
                               { timeoutMs, everyMs: 100, what: 'the program\'s exit' }));
}

// Waits until a trace line satisfies `test` (a parsed event) and returns the event.
export async function waitForEvent(run, test, timeoutMs = 300000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    for (const line of run.trace) {
      const event = JSON.parse(line);
      if (test(event)) return event;
    }
    if (Date.now() > deadline) throw new Error('no trace event as expected within ' + timeoutMs + ' ms');
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Runs the native program with `args` plus a trace, and returns the trace's lines.
export function nativeTrace(args) {
  return inScratch((dir) => {
    const trace = join(dir, 'trace.jsonl');
    execFileSync(nativeExe, [...args, '--trace', trace, '--data-dir', join(dir, 'data')], { stdio: ['ignore', 'ignore', 'pipe'] });
    return readFileSync(trace, 'utf8').split('\n').filter((line) => line.length > 0);
  });
}

// A scratch folder for `work`, removed afterwards; the result is work's.
export function inScratch(work) {
  const dir = mkdtempSync(join(tmpdir(), 'cupidora-web-test-'));
  try {
    return work(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
