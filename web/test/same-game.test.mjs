// The page plays the same game as the native program: the same seed and frame time give the same
// cast, the same comparisons, the same drops and the same sequences, frame for frame.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exitStatus, nativeTrace, openBrowser, openGame } from './support.mjs';

const PLAY_EVENTS = new Set(['cast', 'compare', 'drop', 'sequence']);

function playEvents(lines) {
  return lines.filter((line) => PLAY_EVENTS.has(JSON.parse(line).type));
}

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

test('three autoplayed rounds trace as the native headless run does, line for line', async () => {
  // A screen of 720 x 1280 pixels, the native default, where the bot's drags take as long, and a
  // mouse, as the native desktop run has.
  const run = await openGame(session, '?scene=Game&autoplay=match&plays=3&seed=7&dt=0.0166667&trace=console',
                             { viewport: { width: 720, height: 1280 } });
  assert.equal(await exitStatus(run), 0, run.messages.join('\n'));
  assert.deepEqual(run.errors, []);
  const web = playEvents(run.trace);
  assert.equal(web.filter((line) => JSON.parse(line).type === 'cast').length, 3);
  assert.equal(JSON.parse(web.at(-1)).name, 'Result');

  // The same options natively: the lines are the same, game time included. (The address's
  // 0.0166667 is not the native default's 1/60 as a float, and the bot's waits end on other frames
  // with another frame time, so the native run is given the same one.)
  const same = playEvents(nativeTrace(['--headless', '--scene', 'Game', '--autoplay', 'match', '--plays', '3',
                                       '--seed', '7', '--dt', '0.0166667']));
  assert.deepEqual(web, same);
  // The trace's last line is the run's end, as natively.
  assert.equal(JSON.parse(run.trace.at(-1)).type, 'exit');
});
