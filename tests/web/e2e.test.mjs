// The browser build end to end: build-web/ served on 127.0.0.1, played by touch in Debian's
// headless chromium on a phone-sized screen through puppeteer-core. Each test stands alone:
// a browser of its own with a new profile (so a new player), and whatever it needs first
// (a skipped first stage, say) it does itself. Waits are on the game's own state, with
// deadlines generous enough for a loaded machine, never on fixed sleeps.
//
//   WORDHOOK_WEB_BUILD=build-web CHROMIUM=/usr/bin/chromium node --test tests/web/
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { DEADLINE, launch, PHONE } from './browser.mjs';
import { pageHelpers } from './page.mjs';
import { serve } from './server.mjs';

const ROOT = path.resolve(process.env.WORDHOOK_WEB_BUILD || 'build-web');
const SHOTS = process.env.WORDHOOK_WEB_SHOTS || path.join(ROOT, 'e2e-shots');

let server, chromium, browser, page, cdp;
// The page helpers (tests/web/page.mjs) for the page of the moment.
let helpers;
const state = () => helpers.state();
const toPage = (x, y) => helpers.toPage(x, y);
const until = (fn, what, ms) => helpers.until(fn, what, ms);
const touch = (type, points) => helpers.touch(type, points);
const frame = () => helpers.frame();
const panelCentre = (k) => helpers.panelCentre(k);
const drag = (k, via, to, hold, settle) => helpers.drag(k, via, to, hold, settle);
const tap = (name) => helpers.tap(name);

// Real-time seconds of game time pass (the page runs at the display's rate).
async function waitGame(seconds) {
  const t0 = (await state()).time.scaled;
  await until((st) => st.time.scaled >= t0 + seconds, `${seconds} s of game time`);
}

// With finger 0 held at `at`: a second finger 60 px away turns `degrees` around it in small
// steps (clockwise on screen for positive degrees), then lifts.
async function twoFingerTurn(at, degrees) {
  const r = 60, steps = Math.ceil(Math.abs(degrees) / 6);
  const p = (a) => [at[0] + r * Math.cos(a), at[1] + r * Math.sin(a), 1];
  await touch('touchStart', [[at[0], at[1], 0], p(0)]);
  await frame();
  for (let i = 1; i <= steps; i++) {
    await touch('touchMove', [[at[0], at[1], 0], p(((degrees * Math.PI) / 180) * (i / steps))]);
    await frame();
  }
  await touch('touchEnd', [[at[0], at[1], 0]]);
  // The held piece turns after the fingers; let it catch up.
  for (let i = 0; i < 30; i++) await frame();
}

// The canvas as a PNG, and how many distinct colours (of 4-bit channels) it holds.
async function canvasPicture(file) {
  const rect = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const png = await page.screenshot({ clip: rect, path: file });
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
    return seen.size;
  }, Buffer.from(png).toString('base64'));
  return colours;
}

async function openPage() {
  page = await browser.newPage();
  await page.setViewport(PHONE);
  page.on('pageerror', (e) => console.log('page error:', e.stack || e.message));
  cdp = await page.createCDPSession();
  helpers = pageHelpers(page, cdp);
}

before(async () => {
  assert.ok(fs.existsSync(path.join(ROOT, 'wordhook.wasm')), `no browser build in ${ROOT} (make web)`);
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await serve(ROOT);
});

after(async () => {
  await server?.close();
});

// A new player for every test: a browser of its own on a new profile, and one page.
beforeEach(async () => {
  chromium = await launch();
  browser = chromium.browser;
  await openPage();
});

afterEach(async () => {
  await chromium?.close();
  chromium = browser = page = cdp = undefined;
});

// The page loaded and its first frame drawn.
async function load() {
  await page.goto(server.url, { timeout: DEADLINE });
  await page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: DEADLINE });
}

// A new player's first stage (MAP on the swing), built and ready for a finger.
async function firstStage() {
  await load();
  return until((s) => s.scene.name === 'GameScene' && s.play?.theme === 'MAP', 'the first stage is built');
}

// The stage select ready for a tap: the first stage skipped (so it counts as cleared) and
// the stage select's first lesson over (it runs on real time, with the game clock stopped).
async function stageSelectAfterASkip() {
  await firstStage();
  await tap('OnPressSkip');
  // A new player's first visit runs the first lesson; the buttons are the player's after it.
  await until((s) => s.scene.name === 'StageSelectScene' && s.stageSelect?.lesson != null, 'the first lesson');
  return until(
    (s) => s.scene.name === 'StageSelectScene' && s.stageSelect?.lesson == null &&
      s.ui.some((u) => u.name === 'stageButtons_1' && u.interactable),
    'the stage select, its lesson over');
}

// Everything the game saved so far copied to IndexedDB: hiding the page copies the data
// folder, so a count past the one before the hide says the copy is done.
async function persisted() {
  const before = await page.evaluate(() => Module.wordhookPersisted);
  await setHidden(true);
  await page.waitForFunction((n) => Module.wordhookPersisted > n, { timeout: DEADLINE }, before);
  await setHidden(false);
}

// The first stage's M led up beside the swing, over the seat's raised left end, and let go
// above the seat, where it hangs.
async function hangTheM() {
  await drag(0, [[-3.3, 0], [-3.3, 7], [-1.5, 7]], [-1.5, 5]);
  await waitGame(1);
}

test('the logo shows first, with a progress bar before it', async () => {
  await load();
  const times = await page.evaluate(() => wordhookTimes);
  assert.ok(times.progress.length > 0 && times.progress.at(-1) === 1, `the bar went to the end: ${times.progress}`);
  assert.ok(times.loaded > 0 && times.loaded <= times.firstFrame, 'the bar filled before the first frame');
  const st = await state();
  assert.notEqual(st.scene.name, 'GameScene');
  assert.ok(st.ui.some((u) => u.name === 'logoImage'), 'the logo image is on screen');
  assert.equal(await page.$eval('#loading', (e) => e.style.display), 'none');
  const vp = await page.$eval('meta[name=viewport]', (m) => m.content);
  assert.match(vp, /width=device-width/);
  const canvas = await page.evaluate(() => ({
    w: Module.canvas.width, h: Module.canvas.height, css: Module.canvas.getBoundingClientRect().width,
    action: getComputedStyle(Module.canvas).touchAction,
  }));
  assert.equal(canvas.action, 'none');
  assert.equal(canvas.w, Math.round(canvas.css * PHONE.deviceScaleFactor), 'the canvas draws at the pixel ratio');
  assert.ok(Math.abs(canvas.w / canvas.h - 1080 / 1920) < 0.01, `the canvas keeps 9:16 (${canvas.w}x${canvas.h})`);
});

test('"GameScene" is live 2.1 s into the game', async () => {
  await load();
  let st = await until((s) => s.time.real >= 2.1, '2.1 s of the game clock');
  assert.equal(st.scene.name, 'GameScene');
  st = await until((s) => s.play?.theme !== '', 'the stage is built');
  assert.equal(st.play.theme, 'MAP');
  assert.deepEqual(st.play.tray.visible, ['M', 'A', 'P']);
});

// The page hidden and shown, as a phone does when the player switches apps.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page loses the focus and saves; shown again it has the focus back', async () => {
  await firstStage();
  const focused = () => page.evaluate(() => Module._wordhook_focused());
  const saved = await page.evaluate(() => Module.wordhookPersisted);
  assert.equal(await focused(), 1);
  await setHidden(true);
  assert.equal(await focused(), 0);
  await page.waitForFunction((n) => Module.wordhookPersisted > n, { timeout: DEADLINE }, saved);
  await setHidden(false);
  assert.equal(await focused(), 1);
});

// A phone's browser holds a page's sound until the player first touches it (this headless
// browser lets it start at once, so the test holds it first, as a phone would).
test('the sound starts with the first touch, and a hidden page is silent', async () => {
  const st = await firstStage();
  assert.equal(st.audio.backend, 'sdl', 'the page plays through the sound device');
  assert.equal(st.audio.music, 'music');
  const context = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  assert.notEqual(await context(), 'none', 'the game opened the sound');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await context(), 'suspended');
  await drag(0, [], [2, 0]);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: DEADLINE });
  await setHidden(true);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: DEADLINE });
  await setHidden(false);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: DEADLINE });
});

test("the menu's Sound and Music switches work by touch and outlive a reload", async () => {
  await firstStage();
  await tap('OpenMenu');
  await waitGame(0.4);
  await tap('OnPressSound');
  await tap('OnPressMusic');
  const st = await until((s) => s.audio.soundOn === false && s.audio.musicOn === false, 'both switched off');
  const label = (s, name) => s.ui.find((u) => u.path.endsWith(name + '/Text'))?.text;
  assert.equal(label(st, 'OnPressSound'), 'SOUND OFF');
  assert.equal(label(st, 'OnPressMusic'), 'MUSIC OFF');
  await persisted();
  await load();
  const again = await until((s) => s.scene.name === 'GameScene', 'the game after the reload');
  assert.equal(again.audio.soundOn, false);
  assert.equal(again.audio.musicOn, false);
  assert.equal(again.audio.musicSounding, false);
});

test('a touch drag takes a letter out of the tray and it hangs on the swing', async () => {
  await firstStage();
  await hangTheM();
  const st = await state();
  assert.deepEqual(st.play.tray.visible, ['A', 'P']);
  assert.equal(st.play.pieces.length, 1);
  assert.equal(st.play.counterText, '1/3');
});

test('a two-finger touch turns the held piece', async () => {
  await firstStage();
  await hangTheM();
  // Beside the hanging M (a held letter collides with it), in the open middle of the field.
  const at = await drag(0, [[3.3, -1]], [2.6, 1.5], true);
  const before = (await state()).play;
  assert.equal(before.held, 1, 'the A is held');
  await twoFingerTurn(at, 90);
  const after = (await state()).play;
  await touch('touchEnd', []);
  await frame();
  // Clockwise on screen turns the piece clockwise (its rotation, counter-clockwise degrees,
  // goes down) by exactly the fingers' angle.
  const turned = before.pieces[1].rotation - after.pieces[1].rotation;
  assert.ok(Math.abs(turned - 90) < 1, `the held A turned clockwise by ${turned}°: ${JSON.stringify(after.pieces[1])}`);
});

// Stage 1, "SUN" on a bar: the U in the middle, then the S and the N beside it, each led
// around the bar's end and let go above it.
test('the stage select opens by touch and a first-block stage clears by touch', async () => {
  await stageSelectAfterASkip();
  await tap('stageButtons_1');
  let st = await until((s) => s.scene.name === 'GameScene' && s.play?.theme === 'SUN', 'stage SUN');
  const clearedStage = st.play.StageID;
  await waitGame(0.5);
  await drag(1, [[-3.2, 4.6]], [0, 4.6]);
  await waitGame(1);
  await drag(0, [[-3.2, 4.6]], [-1.1, 4.6]);
  await waitGame(1);
  await drag(0, [[3.2, 4.6]], [1.1, 4.6]);
  st = await until((s) => s.play?.isCleared === true, 'the stage clears');
  assert.equal(st.play.counterText, '3/3');
  await waitGame(1);
  st = await state();
  assert.ok(st.record.clearStageList.includes(clearedStage), `the record has it: ${st.record.clearStageList}`);
  const colours = await canvasPicture(path.join(SHOTS, 'cleared.png'));
  assert.ok(colours > 50, `the clear screen shows ${colours} colours`);
});

test('a screenshot of the canvas is a real picture', async () => {
  await firstStage();
  await waitGame(0.5);
  const colours = await canvasPicture(path.join(SHOTS, 'first-stage.png'));
  assert.ok(colours > 50, `the canvas shows ${colours} colours`);
});

test('a reload keeps the cleared stage', async () => {
  await stageSelectAfterASkip();
  const skipped = (await state()).handoff.ClearedStageID;
  assert.ok((await state()).record.clearStageList.includes(skipped), 'the skip counts as a clear');
  await persisted();
  await page.reload({ timeout: DEADLINE });
  await page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: DEADLINE });
  const st = await state();
  assert.ok(st.record.clearStageList.includes(skipped), `cleared after the reload: ${st.record.clearStageList}`);
});

test('on a desktop browser the mouse drags a letter and the wheel turns it', async () => {
  // A player who skipped the first stage on a phone comes back on a desktop browser.
  await stageSelectAfterASkip();
  await persisted();
  await page.close();
  await openPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await load();
  // With a stage cleared the game opens on the stage select: a click plays stage 2.
  await until((s) => s.scene.name === 'StageSelectScene' && s.stageSelect?.lesson == null &&
    s.ui.some((u) => u.name === 'stageButtons_2' && u.interactable), 'the stage select');
  await waitGame(1);
  const button = (await state()).ui.find((u) => u.name === 'stageButtons_2').rect;
  const [bx, by] = await page.evaluate((a, b) => wordhookReferenceToPage(a, b), button[0] + button[2] / 2, button[1] + button[3] / 2);
  await page.mouse.click(bx, by);
  await until((s) => s.scene.name === 'GameScene' && s.play?.tray.visible.length > 0, 'a stage to play');
  await waitGame(0.5);
  let [x, y] = await panelCentre(0);
  await page.mouse.move(x, y);
  await page.mouse.down();
  const [rx, ry] = await toPage(3.3, -1);
  for (let i = 1; i <= 20; i++) {
    await page.mouse.move(x + ((rx - x) * i) / 20, y + ((ry - y) * i) / 20);
    await frame();
  }
  [x, y] = [rx, ry];
  const [tx, ty] = await toPage(2.5, 7.5);
  for (let i = 1; i <= 20; i++) {
    await page.mouse.move(x + ((tx - x) * i) / 20, y + ((ty - y) * i) / 20);
    await frame();
  }
  for (let i = 0; i < 10; i++) await frame();
  const before = (await state()).play;
  assert.notEqual(before.held, null, 'the mouse holds a letter');
  for (let i = 0; i < 6; i++) {
    await page.mouse.wheel({ deltaY: 100 });
    await frame();
  }
  for (let i = 0; i < 30; i++) await frame();
  const after = (await state()).play;
  await page.mouse.up();
  const turned = Math.abs(after.pieces[after.held].rotation - before.pieces[before.held].rotation);
  assert.ok(turned > 10, `the wheel turned the held letter by ${turned}°`);
});
