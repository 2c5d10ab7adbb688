// The browser build's figures, each beside its goal, in headless chromium on a phone-sized
// screen: the download (raw, gzip, brotli, and what a first visit fetches before its first
// frame), page load to the first frame, the first stage on a slow phone network, the game's
// own work per frame with the CPU slowed 4× (read from the performance marks the page
// emits around each frame), and the renderer process's memory. The desktop build's figures
// for the same frames come from its benchmarks when build/ has them.
//
//   node tests/web/figures.mjs [build-web] [loads] [desktop build]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { launch, PHONE, SLOW_4G } from './browser.mjs';
import { pageHelpers } from './page.mjs';
import { serve } from './server.mjs';

const ROOT = path.resolve(process.argv[2] || 'build-web');
const LOADS = Number(process.argv[3] || 3);
const DESKTOP = path.resolve(process.argv[4] || 'build');
const DEADLINE = 120000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const pct = (xs, p) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;

// The goals.
const FRAME_MEDIAN_MS = 1;
const FRAME_P95_MS = 4;
const FIRST_STAGE_BROTLI_BYTES = 0.8e6;
const SLOW_FIRST_STAGE_MS = 5000;
const RENDERER_RESIDENT_MB = 120;
const CPU_SLOWDOWN = 4;

const rows = [];
const figure = (what, value, goal, met) => rows.push([what, value, goal, met === undefined ? '' : met ? 'yes' : 'NO']);

// Every file the page may fetch (not the build's own files), with its gzip and brotli sizes.
const SERVED = /\.(html|js|mjs|wasm|data|json|webmanifest|png|svg|ico)$/;
function sizes() {
  const out = [];
  for (const f of fs.readdirSync(ROOT).sort()) {
    const file = path.join(ROOT, f);
    if (!fs.statSync(file).isFile() || !SERVED.test(f) || f === 'compile_commands.json') continue;
    const body = fs.readFileSync(file);
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    const br = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    out.push([f, body.length, gz, br]);
  }
  return out;
}

async function openPage(chromium) {
  const page = await chromium.browser.newPage();
  await page.setViewport(PHONE);
  page.on('pageerror', (e) => console.log('page error:', e.stack || e.message));
  const cdp = await page.createCDPSession();
  return { page, cdp, ...pageHelpers(page, cdp) };
}

const firstStageReady = (s) => s.scene.name === 'GameScene' && s.play?.theme !== '' && s.play?.tray.visible.length > 0;

// Starts collecting the page's frame marks; stop() resolves to each frame's work in ms.
async function frameMarks(page) {
  await page.evaluate(() => {
    window.wordhookMarked = [];
    let start = -1;
    window.wordhookObserver = new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (e.name === 'wordhook-frame-start') start = e.startTime;
        else if (e.name === 'wordhook-frame-end' && start >= 0) {
          window.wordhookMarked.push(e.startTime - start);
          start = -1;
        }
      }
    });
    window.wordhookObserver.observe({ type: 'mark' });
  });
  return {
    stop: () => page.evaluate(() => {
      window.wordhookObserver.disconnect();
      return window.wordhookMarked;
    }),
  };
}

// The resident memory of the chromium renderer process that draws the page (the largest
// renderer under this browser), in MB.
function rendererResidentMb(browserPid) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch { /* gone */ }
  }
  let best = 0;
  const walk = (pid) => {
    for (const c of children.get(pid) || []) {
      try {
        const cmd = fs.readFileSync(`/proc/${c}/cmdline`, 'utf8');
        if (cmd.includes('--type=renderer')) {
          const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${c}/status`, 'utf8'));
          if (m) best = Math.max(best, Number(m[1]) * 1024 / 1e6);
        }
      } catch { /* gone */ }
      walk(c);
    }
  };
  walk(browserPid);
  return best;
}

// Cold first visits: page load to the first frame, and what was fetched before it.
async function coldLoads(server) {
  const loads = [];
  let fetched = [];
  for (let i = 0; i < LOADS; i++) {
    const chromium = await launch();
    const { page } = await openPage(chromium);
    await page.goto(server.url);
    await page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: DEADLINE });
    loads.push(await page.evaluate(() => wordhookTimes.firstFrame));
    fetched = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.responseEnd <= wordhookTimes.firstFrame)
      .map((e) => ({ name: new URL(e.name).pathname, bytes: e.encodedBodySize })));
    await chromium.close();
  }
  return { loads, fetched };
}

// A cold visit on a slow phone network: navigation to the first stage's first frame that
// takes a finger (its tray built).
async function slowFirstStage(server) {
  const chromium = await launch();
  const { page, cdp, until } = await openPage(chromium);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  await page.goto(server.url, { timeout: DEADLINE });
  await page.waitForFunction(() => wordhookTimes.firstFrame > 0, { timeout: DEADLINE, polling: 20 });
  await until(firstStageReady, 'the first stage', DEADLINE);
  const ms = await page.evaluate(() => performance.now());
  await chromium.close();
  return ms;
}

// The frames with the CPU slowed: the first stage with a letter hung and one held still, then
// the stage select's sequence after the first stage is skipped (its blinks, the lesson's
// hand, the coin flight), then the shop; the renderer's memory after each.
async function framesAndMemory(server) {
  const chromium = await launch();
  const { page, cdp, until, touch, drag, tap } = await openPage(chromium);
  const pid = chromium.browser.process().pid;
  const memory = {};
  await page.goto(server.url, { timeout: DEADLINE });
  await until(firstStageReady, 'the first stage');
  await sleep(1000);
  await drag(0, [[-3.3, 0], [-3.3, 7], [-1.5, 7]], [-1.5, 5]);
  await sleep(1000);
  await drag(0, [[3.3, -1]], [2.6, 1.5], true);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  let marks = await frameMarks(page);
  await sleep(5000);
  const play = await marks.stop();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await touch('touchEnd', []);
  memory.play = rendererResidentMb(pid);

  await tap('OnPressSkip');
  await until((s) => s.scene.name === 'StageSelectScene', 'the stage select');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  marks = await frameMarks(page);
  await sleep(6000);
  const select = await marks.stop();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  memory.stageSelect = rendererResidentMb(pid);

  await until((s) => s.stageSelect?.lesson == null &&
    s.ui.some((u) => u.name === 'OnPressSkinSelect' && u.interactable), 'the stage select, its lesson over');
  await tap('OnPressSkinSelect');
  await until((s) => s.scene.name === 'SkinSelectScene', 'the shop');
  await sleep(2000);
  memory.shop = rendererResidentMb(pid);
  await chromium.close();
  return { play, select, memory };
}

// The desktop build's CPU time for the matching frames, from its benchmarks (µs → ms).
function desktopFrames() {
  const run = (bench, filter) => {
    const exe = path.join(DESKTOP, 'bench', bench);
    if (!fs.existsSync(exe)) return null;
    try {
      const file = path.join(os.tmpdir(), `wordhook-${bench}-${process.pid}.json`);
      execFileSync(exe, [`--benchmark_filter=^${filter}(/|$)`, `--benchmark_out=${file}`,
        '--benchmark_out_format=json', '--benchmark_min_time=0.2'], { stdio: 'ignore' });
      // A counter of the aggregates can be NaN, which JSON has no word for.
      const all = JSON.parse(fs.readFileSync(file, 'utf8').replace(/: (-?nan|-?inf)\b/gi, ': null')).benchmarks;
      fs.rmSync(file, { force: true });
      const b = all.find((x) => x.aggregate_name === 'median') || all.find((x) => x.run_type === 'iteration');
      const unit = { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit];
      return b.cpu_time * unit;
    } catch {
      return null;
    }
  };
  return {
    play: run('bench_playframe', 'BM_PlaySceneFrameDrawn'),
    select: run('bench_stageselect', 'BM_StageSelectBusiestFrameDrawn'),
  };
}

async function main() {
  const server = await serve(ROOT);
  const files = sizes();
  const { loads, fetched } = await coldLoads(server);
  const slow = await slowFirstStage(server);
  const { play, select, memory } = await framesAndMemory(server);
  await server.close();
  const desktop = desktopFrames();

  console.log('| file | bytes | gzip | brotli |\n|---|---|---|---|');
  let raw = 0, gz = 0, br = 0;
  for (const [f, r, g, b] of files) {
    console.log(`| ${f} | ${kb(r)} | ${kb(g)} | ${kb(b)} |`);
    raw += r, gz += g, br += b;
  }
  console.log(`| total | ${kb(raw)} | ${kb(gz)} | ${kb(br)} |\n`);

  // What the first stage needs: the files fetched before the first frame, at their brotli size.
  const brotliOf = new Map(files.map(([f, , , b]) => ['/' + f, b]));
  // (The page itself is the navigation, not a resource.)
  const firstNames = [...new Set(['/index.html', ...fetched.map((e) => e.name)])].filter((f) => brotliOf.has(f));
  const firstBytes = firstNames.reduce((n, f) => n + (brotliOf.get(f) || 0), 0);
  figure(`download before the first frame, brotli (${firstNames.join(' ')})`, mb(firstBytes),
    `<= ${mb(FIRST_STAGE_BROTLI_BYTES)}`, firstBytes <= FIRST_STAGE_BROTLI_BYTES);
  figure(`page load to first frame, ${LOADS} cold visits (median, min-max)`,
    `${median(loads).toFixed(0)} ms (${Math.min(...loads).toFixed(0)}-${Math.max(...loads).toFixed(0)})`, '');
  figure('cold visit to the first stage taking a finger, slow 4G (1.6 Mbit/s, 750 kbit/s, 150 ms)',
    `${(slow / 1000).toFixed(2)} s`, `<= ${SLOW_FIRST_STAGE_MS / 1000} s`, slow <= SLOW_FIRST_STAGE_MS);
  const frameRows = (what, xs, desk) => {
    const m = median(xs), p = pct(xs, 0.95);
    const d = desk == null ? 'desktop: no bench build' : `desktop bench, median: ${desk.toFixed(3)} ms`;
    figure(`${what}, CPU ${CPU_SLOWDOWN}x slower, median (${xs.length} frames; ${d})`, `${m.toFixed(2)} ms`,
      `<= ${FRAME_MEDIAN_MS} ms`, m <= FRAME_MEDIAN_MS);
    figure(`${what}, CPU ${CPU_SLOWDOWN}x slower, p95`, `${p.toFixed(2)} ms`, `<= ${FRAME_P95_MS} ms`,
      p <= FRAME_P95_MS);
  };
  frameRows('play frame (first stage, a letter hung, one held)', play, desktop.play);
  frameRows('stage select frame (after a skip: blinks, lesson, coins)', select, desktop.select);
  for (const [where, v] of Object.entries(memory))
    figure(`renderer process resident after ${where}`, `${v.toFixed(0)} MB`, `<= ${RENDERER_RESIDENT_MB} MB`,
      v <= RENDERER_RESIDENT_MB);

  console.log('| figure | value | goal | met |\n|---|---|---|---|');
  for (const r of rows) console.log(`| ${r.join(' | ')} |`);
}

await main();
