// A static file server on 127.0.0.1 for a look at the page (scripts/web serve) and for the
// browser tests: `node web/serve.mjs FOLDER [PORT]` serves FOLDER until stopped.
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves the files of each folder under its own address prefix ({'/': page, '/empty/': other}).
// The port: the one given, else HJ_WEB_PORT, else one the system picks.
export async function serve(folders, port) {
  const roots = Object.fromEntries(Object.entries(folders).map(([prefix, dir]) => [prefix, resolve(dir)]));
  const server = createServer((request, response) => {
    try {
      // A malformed address (a broken %-escape) throws here and is answered as not found.
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      const prefix = Object.keys(roots).filter((p) => path.startsWith(p)).sort((a, b) => b.length - a.length)[0];
      let file = prefix === undefined ? '' : normalize(join(roots[prefix], path.slice(prefix.length)));
      // Nothing outside the served folder, whatever the address says.
      if (file && file !== roots[prefix] && !file.startsWith(roots[prefix] + '/')) file = '';
      if (file && statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch (e) {
      response.writeHead(404);
      response.end();
    }
  });
  const chosen = port !== undefined ? port : Number(process.env.HJ_WEB_PORT || 0);
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(chosen, '127.0.0.1', done);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}` };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(64);
  }
  const { url } = await serve({ '/': folder }, port === undefined ? 8720 : Number(port));
  console.log(`hanjadic page at ${url}/ (Ctrl-C stops)`);
}
