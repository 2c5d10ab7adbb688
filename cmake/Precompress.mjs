// Writes FILE.br (brotli at its best) and FILE.gz (gzip -9) beside each FILE given, for a
// server that sends them as they are (scripts/serve does). A copy is written again only when
// FILE is newer than it.
//
//   node cmake/Precompress.mjs FILE...
import fs from 'node:fs';
import zlib from 'node:zlib';

const brotli = (body) => zlib.brotliCompressSync(body, {
  params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
  },
});
const gzip = (body) => zlib.gzipSync(body, { level: 9 });

for (const file of process.argv.slice(2)) {
  const mtime = fs.statSync(file).mtimeMs;
  let body = null;
  for (const [suffix, pack] of [['.br', brotli], ['.gz', gzip]]) {
    const out = file + suffix;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= mtime) continue;
    body ??= fs.readFileSync(file);
    fs.writeFileSync(out + '.part', pack(body));
    fs.renameSync(out + '.part', out);
  }
}
