// Debian's headless chromium through puppeteer-core, on a profile of its own that goes with it:
// nothing a page stored (IndexedDB, locks) reaches another run.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A software-drawn page on a busy machine can run at a few frames a second: what a test waits
// for on the page has this long.
export const DEADLINE = 90000;
// The devtools' usual "slow 4G" profile for Network.emulateNetworkConditions: 1.6 Mbit/s
// down, 750 kbit/s up (in bytes per second), 150 ms round trip.
export const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// A phone in portrait: 412 × 915 CSS pixels at a pixel ratio of 2.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

/** Starts chromium on a fresh profile; resolves to { browser, close }, close also removing the profile. */
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordhook-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 4 * DEADLINE,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
