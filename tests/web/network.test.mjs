// The page on a slow phone network (the devtools' "slow 4G" profile), from a cold cache: the
// server sends each file's brotli copy, the page takes it as it is, and the first stage
// starts and takes a finger. How long that takes is a figure (figures.mjs), not a test.
//
//   WORDHOOK_WEB_BUILD=build-web CHROMIUM=/usr/bin/chromium node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { DEADLINE, launch, PHONE, SLOW_4G } from './browser.mjs';
import { pageHelpers } from './page.mjs';
import { serve } from './server.mjs';

const ROOT = path.resolve(process.env.WORDHOOK_WEB_BUILD || 'build-web');

test('on a slow phone network the game comes compressed and its first stage starts', async () => {
  const server = await serve(ROOT);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport(PHONE);
    page.on('pageerror', (e) => console.log('page error:', e.stack || e.message));
    const cdp = await page.createCDPSession();
    const { until, drag } = pageHelpers(page, cdp);
    const encodings = {};
    page.on('response', (r) => { encodings[new URL(r.url()).pathname] = r.headers()['content-encoding']; });
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
    await page.goto(server.url, { timeout: DEADLINE });
    await until((s) => s.scene.name === 'GameScene' && s.play?.tray.visible.length > 0, 'the first stage');
    for (const f of ['/', '/wordhook.js', '/wordhook.wasm', '/wordhook.data'])
      assert.equal(encodings[f], 'br', `${f} came as brotli (${JSON.stringify(encodings)})`);
    const progress = await page.evaluate(() => wordhookTimes.progress);
    assert.equal(progress.at(-1), 1, `the bar went to the end: ${progress}`);
    // It plays: a letter goes from the tray into the field.
    const before = (await until((s) => s.play.theme !== '', 'the stage is built')).play.tray.visible.length;
    await drag(0, [[-3.3, 0], [-3.3, 7], [-1.5, 7]], [-1.5, 5]);
    const st = await until((s) => s.play.tray.visible.length === before - 1, 'a letter left the tray');
    assert.equal(st.play.pieces.length, 1);
  } finally {
    await chromium.close();
    await server.close();
  }
});
