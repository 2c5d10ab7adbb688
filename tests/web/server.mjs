// A static file server for the browser build, bound to 127.0.0.1: the page tests start it on
// a free port, and scripts/serve runs it for a person (`node server.mjs DIR [PORT]`). A file
// with a precompressed copy beside it (FILE.br, FILE.gz, as the build writes them) is sent
// as that copy to a browser that takes its encoding, brotli first.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The copy of `file` to send for an Accept-Encoding header: [path, encoding or null].
function pick(file, accepts) {
  const taken = new Set((accepts || '').split(',').map((e) => e.split(';')[0].trim()));
  for (const [encoding, suffix] of ENCODINGS)
    if (taken.has(encoding) && fs.existsSync(file + suffix)) return [file + suffix, encoding];
  return [file, null];
}

/** Serves `root` on 127.0.0.1 (`port` 0: a free one); resolves to { url, close } once listening. */
export function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(base, name === '/' ? 'index.html' : name);
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const [sent, encoding] = pick(file, req.headers['accept-encoding']);
    fs.readFile(sent, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({ url: `http://127.0.0.1:${bound}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web';
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`no browser build in ${root} (make web)`);
    process.exit(1);
  }
  const { url } = await serve(root, Number(process.argv[3] || 8080));
  console.log(`serving ${path.resolve(root)} at ${url} (Ctrl-C stops)`);
}
