// A small static server for the built page, on 127.0.0.1 only.
//
//   node web/tools/serve.mjs [--port N] [--root DIR]
//
// Serves DIR (default build/web/page) at http://127.0.0.1:N/ (default 8080), with the types a
// browser needs (application/wasm above all), and prints the address once it listens. Only files
// inside DIR are served: a path that leaves it, or names no file, is a 404.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// `replace` maps a path to a text served in place of the file there (tests give a page a
// config.json of their own that way).
export function startServer({ root, port = 8080, host = '127.0.0.1', replace = {} }) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad request');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    if (Object.hasOwn(replace, path)) {
      const body = Buffer.from(replace[path]);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
      return;
    }
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(404).end('not found');
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolvePromise(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let root = resolve(fileURLToPath(new URL('../../build/web/page', import.meta.url)));
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port' && i + 1 < args.length) {
      port = Number(args[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: --port takes a number from 0 to 65535, not '${args[i]}'`);
        process.exit(2);
      }
    } else if (args[i] === '--root' && i + 1 < args.length) {
      root = resolve(args[++i]);
    } else {
      console.error(`serve: unknown argument '${args[i]}' (usage: serve.mjs [--port N] [--root DIR])`);
      process.exit(2);
    }
  }
  startServer({ root, port }).then(
    (server) => {
      console.log(`Cupidora is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
    },
    (error) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
