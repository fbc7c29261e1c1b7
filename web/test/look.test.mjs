// The page shows the same picture as the native program: the same scene, seed and frame drawn in
// the browser (WebGL 2 through SwiftShader) and off-screen natively (Mesa's llvmpipe), compared at
// a sixteenth of their size, where the two rasterizers' differences in edges and rounding fade.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { inScratch, nativeExe, openBrowser, openGame, waitForFrame } from './support.mjs';

const SMALL = { width: 90, height: 160 };

// Mean difference of the pictures per colour channel (0-255), and the share of their small pixels
// that differ by more than 48 in some channel, with both drawn at SMALL size.
async function compare(page, a, b) {
  return page.evaluate(async (first, second, size) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(size.width, size.height);
      const context = canvas.getContext('2d');
      context.imageSmoothingQuality = 'high';
      context.drawImage(image, 0, 0, size.width, size.height);
      return context.getImageData(0, 0, size.width, size.height).data;
    };
    const [p, q] = [await pixels(first), await pixels(second)];
    let sum = 0;
    let far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p[i + c] - q[i + c]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 48) far += 1;
    }
    const count = p.length / 4;
    return { mean: sum / (count * 3), far: far / count };
  }, Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64'), SMALL);
}

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

for (const { scene, frame } of [{ scene: 'Game', frame: 60 }, { scene: 'Logo', frame: 90 }]) {
  test(`${scene} at frame ${frame} looks as it does natively`, async () => {
    const native = inScratch((dir) => {
      const file = join(dir, 'shot.png');
      execFileSync(nativeExe, ['--offscreen', '--scene', scene, '--seed', '7', '--dt', '0.0166667',
                               '--screenshot', file, '--screenshot-frame', String(frame), '--data-dir', join(dir, 'data')]);
      return readFileSync(file);
    });
    // Held after that frame, which stays on the canvas.
    const run = await openGame(session, `?scene=${scene}&seed=7&dt=0.0166667`,
                               { viewport: { width: 720, height: 1280 }, holdAfter: frame });
    await waitForFrame(run, frame);
    assert.deepEqual(run.errors, []);
    const canvas = await run.page.$('#canvas');
    const web = await canvas.screenshot({ type: 'png' });
    writeFileSync(join(tmpdir(), `cupidora-web-${scene}.png`), web);
    const difference = await compare(run.page, web, native);
    assert.ok(difference.mean < 4 && difference.far < 0.01,
              `the pictures differ: mean ${difference.mean.toFixed(2)}, ${(difference.far * 100).toFixed(1)}% far apart`);
    // And a picture of another frame is told apart, so the comparison can fail.
    const other = inScratch((dir) => {
      const file = join(dir, 'shot.png');
      execFileSync(nativeExe, ['--offscreen', '--scene', scene === 'Game' ? 'Logo' : 'Game', '--seed', '7',
                               '--screenshot', file, '--screenshot-frame', String(frame), '--data-dir', join(dir, 'data')]);
      return readFileSync(file);
    });
    const apart = await compare(run.page, web, other);
    assert.ok(apart.mean >= 10 || apart.far >= 0.03, `another scene passes as the same: mean ${apart.mean.toFixed(2)}`);
  });
}
