// Real input in the browser: a phone's touches (DevTools touch events, which the browser hands the
// canvas as a touch screen would) and a desktop's mouse play a round to its end. The gestures are
// the ones the native bot made for the same seed, taken from its input recording, so they tap the
// ready window and drag the suitor who shares all three hobbies onto the podium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PHONE, inScratch, nativeExe, openBrowser, openGame, waitForEvent, waitForFrame } from './support.mjs';

// The bot's presses, moves and releases of one matched round, in screen pixels of 720 x 1280 from
// the top left, each with the sequence it came in (Ready: the tap; Game: the drag) and its frame
// counted from that sequence's start.
function recordedGestures() {
  return inScratch((dir) => {
    const record = join(dir, 'record.jsonl');
    const trace = join(dir, 'trace.jsonl');
    execFileSync(nativeExe, ['--headless', '--scene', 'Game', '--autoplay', 'match', '--plays', '1', '--seed', '7',
                             '--dt', '0.0166667', '--record', record, '--trace', trace, '--data-dir', join(dir, 'data')]);
    const sequences = readFileSync(trace, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l))
      .filter((e) => e.type === 'sequence' && (e.name === 'Ready' || e.name === 'Game'));
    const gestures = [];
    let down = false;
    let x = 0;
    let y = 0;
    for (const line of readFileSync(record, 'utf8').split('\n').filter(Boolean)) {
      const event = JSON.parse(line);
      if (!event.mouse) continue;
      if (event.mouse.x !== undefined) ({ x, y } = event.mouse);
      const pressed = event.mouse.left ?? down;
      const kind = pressed && !down ? 'press' : !pressed && down ? 'release' : pressed ? 'move' : null;
      down = pressed;
      // An event acts from the start of its frame; the sequence it meets is the last that began before.
      const sequence = sequences.filter((e) => e.frame < event.frame).at(-1);
      if (kind) gestures.push({ kind, x, y, sequence: sequence.name, frame: event.frame - sequence.frame });
      // The tap and the drag; what the bot does after the drop (a tap on the result) is not needed.
      if (gestures.filter((g) => g.kind === 'release').length === 2) break;
    }
    return gestures;
  });
}

// Plays each gesture once the page has shown its sequence, as many of the game's frames after it as
// recorded, plus a few, so what the gesture meets has surely appeared.
async function play(run, gestures, send) {
  let sequence = '';
  let start = 0;
  for (const g of gestures) {
    if (g.sequence !== sequence) {
      sequence = g.sequence;
      await waitForEvent(run, (e) => e.type === 'sequence' && e.name === sequence).catch((error) => {
        throw new Error(`${error.message} (waiting for ${sequence}); the page said:\n${run.messages.slice(0, 40).join('\n')}`);
      });
      start = await run.page.evaluate(() => window.testFrames);
    }
    await waitForFrame(run, start + g.frame + 3);
    await send(g);
  }
}

async function assertMatchedRound(run, gestures) {
  assert.ok(gestures.some((g) => g.kind === 'press') && gestures.some((g) => g.kind === 'move'));
  const cast = await waitForEvent(run, (e) => e.type === 'cast');
  const drop = await waitForEvent(run, (e) => e.type === 'drop').catch((error) => {
    throw new Error(`${error.message}; the trace:\n${run.trace.filter((l) => !l.includes('"label"')).join('\n')}`);
  });
  assert.equal(drop.male_id, cast.heroine_male_id, 'the suitor dropped on the podium is the match');
  await waitForEvent(run, (e) => e.type === 'sequence' && e.name === 'Result');
  assert.deepEqual(run.errors, []);
}

let session;
let gestures;
before(async () => {
  session = await openBrowser();
  gestures = recordedGestures();
});
after(async () => {
  await session?.close();
});

test('a phone\'s touches tap the ready window and drag the match onto the podium', async () => {
  const run = await openGame(session, '?scene=Game&seed=7&dt=0.0166667&trace=console', { viewport: PHONE });
  const client = await run.page.createCDPSession();
  // The canvas fills the phone's screen: a game pixel is half a point.
  const point = (g) => ({ x: g.x / 2, y: g.y / 2, id: 0, radiusX: 4, radiusY: 4, force: 1 });
  await play(run, gestures, async (g) => {
    const type = { press: 'touchStart', move: 'touchMove', release: 'touchEnd' }[g.kind];
    await client.send('Input.dispatchTouchEvent', { type, touchPoints: g.kind === 'release' ? [] : [point(g)] });
  });
  await assertMatchedRound(run, gestures);
  // Touching the canvas moved nothing on the page.
  assert.deepEqual(await run.page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]), [0, 0, 1]);
});

test('a desktop\'s mouse does the same', async () => {
  const run = await openGame(session, '?scene=Game&seed=7&dt=0.0166667&trace=console', { viewport: { width: 720, height: 1280 } });
  const mouse = run.page.mouse;
  await play(run, gestures, async (g) => {
    await mouse.move(g.x, g.y);
    if (g.kind === 'press') await mouse.down();
    if (g.kind === 'release') await mouse.up();
  });
  await assertMatchedRound(run, gestures);
});
