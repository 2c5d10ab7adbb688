// The browser build's figures: the download (raw and gzipped), page load to first frame, and
// a steady play frame in headless chromium on a phone-sized screen. Prints one table.
//
//   node tests/web/figures.mjs [build-web] [loads]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, PHONE } from './browser.mjs';
import { serve } from './server.mjs';

const ROOT = path.resolve(process.argv[2] || 'build-web');
const LOADS = Number(process.argv[3] || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

function sizes() {
  let raw = 0, gz = 0;
  const rows = [];
  for (const f of ['wordhook.wasm', 'wordhook.js', 'wordhook.data', 'index.html']) {
    const body = fs.readFileSync(path.join(ROOT, f));
    const z = zlib.gzipSync(body, { level: 9 }).length;
    rows.push([f, body.length, z]);
    raw += body.length;
    gz += z;
  }
  rows.push(['total', raw, gz]);
  return rows;
}

async function main() {
  const server = await serve(ROOT);
  const loads = [], frames = [];
  for (let i = 0; i < LOADS; i++) {
    // A fresh profile each time: nothing cached, as a first visit.
    const chromium = await launch();
    const page = await chromium.browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(server.url);
    await page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: 60000 });
    loads.push(await page.evaluate(() => wordhookTimes.firstFrame));
    if (i === 0) {
      // The play scene at rest for a while: its frames, each the game's own work in the
      // page's animation frame (simulation, layout, the frame's GL calls).
      await page.waitForFunction(() => wordhookState().scene.name === 'GameScene', { timeout: 20000 });
      await sleep(3000);
      await page.evaluate(() => { wordhookTimes.frames.length = 0; });
      await sleep(5000);
      frames.push(...(await page.evaluate(() => wordhookTimes.frames)));
    }
    await chromium.close();
  }
  await server.close();
  console.log('| file | bytes | gzipped |\n|---|---|---|');
  for (const [f, raw, gz] of sizes()) console.log(`| ${f} | ${kb(raw)} | ${kb(gz)} |`);
  console.log(`\npage load to first frame (ms, ${LOADS} first visits): median ${median(loads).toFixed(0)}, ` +
    `min ${Math.min(...loads).toFixed(0)}, max ${Math.max(...loads).toFixed(0)}`);
  console.log(`steady play frame (ms, ${frames.length} frames): median ${median(frames).toFixed(2)}, ` +
    `p95 ${pct(frames, 0.95).toFixed(2)}`);
}

await main();
