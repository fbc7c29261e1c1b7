// Every scene loads in the browser without an error, and a bad address option says what is wrong
// on the page and in the console, in the words the command line uses.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { exitStatus, nativeExe, openBrowser, openGame } from './support.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

function sceneNames() {
  const help = execFileSync(nativeExe, ['--help'], { encoding: 'utf8' });
  const line = help.split('\n').find((l) => l.startsWith('scenes: '));
  return line.slice('scenes: '.length).trim().split(/\s+/);
}

test('every scene loads and runs 90 frames with no error line and no page error', async () => {
  const scenes = sceneNames();
  assert.ok(scenes.length >= 13, scenes.join(' '));
  for (const scene of scenes) {
    const run = await openGame(session, `?scene=${scene}&frames=90&dt=0.0166667&trace=console`);
    assert.equal(await exitStatus(run), 0, `${scene}:\n${run.messages.join('\n')}`);
    assert.deepEqual(run.errors, [], `${scene}:\n${run.messages.join('\n')}`);
    const loaded = run.trace.map((l) => JSON.parse(l)).filter((e) => e.type === 'scene').map((e) => e.name);
    assert.equal(loaded[0], scene);
    // The picture is the game's, not the loading screen or a message.
    assert.equal(await run.page.evaluate(() => document.getElementById('loading').hidden), true);
    assert.equal(await run.page.evaluate(() => document.getElementById('message').hidden), true);
    await run.page.close();
  }
});

test('a bad address option shows the command line\'s one line on the page and in the console', async () => {
  const cases = [
    { query: '?dt=abc', args: ['--dt', 'abc'] },
    { query: '?scene=Nowhere', args: ['--scene', 'Nowhere'] },
    { query: '?plays=-3', args: ['--plays', '-3'] },
    { query: '?seed=7&seed=8', line: "cupidora: the address gives the option 'seed' twice" },
    { query: '?colour=pink', line: /^cupidora: the address has an unknown option 'colour' \(the options: scene, / },
    { query: '?trace=t.jsonl', line: 'cupidora: trace=t.jsonl: a page can only trace to the console (trace=console)' },
  ];
  for (const c of cases) {
    const run = await openGame(session, c.query);
    assert.equal(await exitStatus(run), 2, c.query);
    const shown = await run.page.evaluate(() => {
      const message = document.getElementById('message');
      return message.hidden ? '' : message.textContent;
    });
    if (c.args) {
      const native = spawnSync(nativeExe, c.args, { encoding: 'utf8' });
      assert.equal(native.status, 2);
      assert.equal(shown, native.stderr.trim(), c.query);
    } else if (c.line instanceof RegExp) {
      assert.match(shown, c.line);
    } else {
      assert.equal(shown, c.line);
    }
    assert.ok(run.errors.includes(shown), `${c.query}: the console has the line too:\n${run.messages.join('\n')}`);
    await run.page.close();
  }
});

test('a browser without WebGL 2 gets a clear sentence, not a blank page', async () => {
  const bare = await openBrowser({ extraArgs: ['--disable-webgl', '--disable-3d-apis'] });
  try {
    const run = await openGame(bare, '?scene=Game');
    await run.page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    const shown = await run.page.evaluate(() => document.getElementById('message').textContent);
    assert.match(shown, /^Cupidora needs WebGL 2, which this browser does not offer\./);
    assert.equal(await run.page.evaluate(() => document.getElementById('loading').hidden), true);
  } finally {
    await bare.close();
  }
});
