// Two tabs of the game in one browser (one origin, one IndexedDB): the first plays; the second
// says that the game is open elsewhere and never loads it; once the first has closed, a reload
// of the second plays.
//
//   WORDHOOK_WEB_BUILD=build-web CHROMIUM=/usr/bin/chromium node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { DEADLINE, launch, PHONE } from './browser.mjs';
import { serve } from './server.mjs';

const ROOT = path.resolve(process.env.WORDHOOK_WEB_BUILD || 'build-web');
const GAME_FILES = /\/wordhook\.(js|wasm|data)$/;

// A tab on the page, once the page knows whether it holds the game; `fetched` lists the paths
// it has requested.
async function openTab(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  page.on('pageerror', (e) => console.log('page error:', e.stack || e.message));
  const fetched = [];
  page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await page.goto(url, { timeout: DEADLINE });
  await settled(page);
  return { page, fetched };
}

const settled = (page) => page.waitForFunction(() => wordhookLock !== 'waiting', { timeout: DEADLINE });
const lockState = (page) => page.evaluate(() => wordhookLock);

test('a second tab says the game is open elsewhere, and plays once the first has closed', async (t) => {
  assert.ok(fs.existsSync(path.join(ROOT, 'wordhook.wasm')), `no browser build in ${ROOT} (make web)`);
  const server = await serve(ROOT);
  const chromium = await launch();
  t.after(async () => {
    await chromium.close();
    await server.close();
  });

  const first = await openTab(chromium.browser, server.url);
  assert.equal(await lockState(first.page), 'held');
  await first.page.waitForFunction(() => wordhookState()?.scene.name === 'GameScene', { timeout: DEADLINE });

  const second = await openTab(chromium.browser, server.url);
  assert.equal(await lockState(second.page), 'elsewhere');
  const shown = await second.page.evaluate(() => {
    const message = document.getElementById('elsewhere');
    return {
      message: message.hidden ? '' : message.innerText,
      canvas: getComputedStyle(Module.canvas).display,
      loading: getComputedStyle(document.getElementById('loading')).display,
      started: typeof Module.calledRun !== 'undefined' || wordhookTimes.firstFrame > 0,
    };
  });
  assert.match(shown.message, /already open/);
  assert.match(shown.message, /another tab or window/);
  assert.deepEqual([shown.canvas, shown.loading], ['none', 'none'], 'the message stands in place of the game');
  assert.equal(shown.started, false);
  // The game's files are added to the page only with the lock: without it nothing can start.
  assert.deepEqual(second.fetched.filter((p) => GAME_FILES.test(p)), []);

  await first.page.bringToFront();
  const real = await first.page.evaluate(() => wordhookState().time.real);
  await first.page.waitForFunction((r) => wordhookState().time.real > r + 0.5, { timeout: DEADLINE }, real);

  await first.page.close();
  // The browser lets go of a closed page's lock on its own time: wait until it has.
  await second.page.waitForFunction(
    async () => !(await navigator.locks.query()).held.some((l) => l.name === 'wordhook-game'),
    { timeout: DEADLINE, polling: 100 },
  );
  await second.page.bringToFront();
  second.fetched.length = 0;
  await second.page.reload({ timeout: DEADLINE });
  await settled(second.page);
  assert.equal(await lockState(second.page), 'held');
  await second.page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: DEADLINE });
  assert.ok(second.fetched.some((p) => GAME_FILES.test(p)), 'the game loaded');
  assert.equal(await second.page.$eval('#elsewhere', (e) => e.hidden), true);
  const st = await second.page.evaluate(() => wordhookState());
  assert.ok(st.scene.name, 'the game runs');
});
