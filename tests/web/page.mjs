// Driving the game's page as a player does, for the page tests and the figures: its state
// (the driver's state object the page exposes), waits on it, touches through the DevTools
// protocol as a phone's screen sends them, taps on named elements and drags from the tray.
import assert from 'node:assert/strict';
import { DEADLINE } from './browser.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The helpers for one page and its DevTools session. */
export function pageHelpers(page, cdp) {
  const state = () => page.evaluate(() => wordhookState());
  const toPage = (x, y) => page.evaluate((a, b) => wordhookWorldToPage(a, b), x, y);

  // Waits until fn(state) is true, polling each 50 ms; fails with the last state's gist.
  async function until(fn, what, ms = DEADLINE) {
    const end = Date.now() + ms;
    let st;
    while (Date.now() < end) {
      st = await state();
      if (st && fn(st)) return st;
      await sleep(50);
    }
    assert.fail(`${what}: not within ${ms} ms (scene ${st?.scene?.name}, play ${JSON.stringify(st?.play?.tray)})`);
  }

  // One touch event, as a phone's screen sends it.
  function touch(type, points) {
    return cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A frame or two between events, so the game sees each one.
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));

  // The centre of the k-th visible tray panel (left to right), in page pixels.
  async function panelCentre(k) {
    const st = await state();
    const panels = st.ui
      .filter((u) => u.name === 'bgImage' && u.path.includes('panelManager/'))
      .sort((a, b) => a.rect[0] - b.rect[0]);
    assert.ok(panels.length > k, `tray panel ${k} of ${panels.length}`);
    const [x, y, w, h] = panels[k].rect;
    return page.evaluate((a, b) => wordhookReferenceToPage(a, b), x + w / 2, y + h / 2);
  }

  // A finger from tray panel k along the world points `via` to the world point `to`, a few
  // page pixels per event; it stays down when `hold`.
  async function drag(k, via, to, hold = false, settle = 10) {
    let [x, y] = await panelCentre(k);
    await touch('touchStart', [[x, y, 0]]);
    await frame();
    for (const w of [...via, to]) {
      const [tx, ty] = await toPage(w[0], w[1]);
      const steps = Math.max(4, Math.ceil(Math.hypot(tx - x, ty - y) / 20));
      for (let i = 1; i <= steps; i++) {
        await touch('touchMove', [[x + ((tx - x) * i) / steps, y + ((ty - y) * i) / steps, 0]]);
        await frame();
      }
      [x, y] = [tx, ty];
    }
    // The piece catches up with the finger before it is let go, so it drops without a swing.
    for (let i = 0; i < settle; i++) await frame();
    if (!hold) {
      await touch('touchEnd', []);
      await frame();
    }
    return [x, y];
  }

  // A tap on the one visible element with that name (or path ending), by touch.
  async function tap(name) {
    const st = await state();
    const el = st.ui.find((u) => u.name === name || u.path.endsWith('/' + name));
    assert.ok(el, `${name} is on screen (scene ${st.scene.name})`);
    const [x, y, w, h] = el.rect;
    const [px, py] = await page.evaluate((a, b) => wordhookReferenceToPage(a, b), x + w / 2, y + h / 2);
    await touch('touchStart', [[px, py, 0]]);
    await frame();
    await frame();
    await touch('touchEnd', []);
    await frame();
  }

  return { state, toPage, until, touch, frame, panelCentre, drag, tap };
}
