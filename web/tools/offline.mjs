// Writes the page's service worker: the template (web/sw.js) with this build written in, its
// version and every file it keeps offline with the file's SHA-256.
//
//   node web/tools/offline.mjs TEMPLATE PAGE_DIR FILE...
//
// FILE names are relative to PAGE_DIR; the worker is written to PAGE_DIR/sw.js. The version is the
// SHA-256 of the list of names and hashes (its first 16 hex digits), so any change to any file,
// and nothing else, gives a new version and with it a new cache in the browser.
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const MARK = '/* BUILD */ null';

export function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The build of the files in `pageDir`: { version, files: { name: hash } }.
export function buildOf(pageDir, files) {
  const hashes = {};
  for (const name of files) hashes[name] = sha256(readFileSync(join(pageDir, name)));
  const list = Object.keys(hashes).sort().map((name) => `${name} ${hashes[name]}\n`).join('');
  return { version: sha256(list).slice(0, 16), files: hashes };
}

// The build a written worker carries, read back from its text.
export function buildIn(workerText) {
  const match = /^const BUILD = (\{.*\});$/m.exec(workerText);
  if (!match) throw new Error('the worker carries no build');
  return JSON.parse(match[1]);
}

export function writeServiceWorker({ template, pageDir, files }) {
  const text = readFileSync(template, 'utf8');
  const at = text.indexOf(MARK);
  if (at < 0 || text.indexOf(MARK, at + 1) >= 0) {
    throw new Error(`${template} must hold '${MARK}' exactly once, where the build goes`);
  }
  const build = buildOf(pageDir, files);
  const out = join(pageDir, 'sw.js');
  // Written aside and moved in, so a server never hands out half a worker.
  writeFileSync(`${out}.tmp`, text.slice(0, at) + JSON.stringify(build) + text.slice(at + MARK.length));
  renameSync(`${out}.tmp`, out);
  return build;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [template, pageDir, ...files] = process.argv.slice(2);
  if (!template || !pageDir || files.length === 0) {
    console.error('usage: offline.mjs TEMPLATE PAGE_DIR FILE...');
    process.exit(2);
  }
  try {
    const build = writeServiceWorker({ template, pageDir, files });
    console.log(`offline: sw.js keeps ${files.length} files as build ${build.version}`);
  } catch (error) {
    console.error(`offline: ${error.message}`);
    process.exit(1);
  }
}
