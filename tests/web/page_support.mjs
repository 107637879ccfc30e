// Shared by the browser tests and the page benchmark: the installed Chromium through
// puppeteer-core, the page opened until the program waits, and the native program run headless.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const DATA_FILES = ['hmean.dat', 'hanja.tbl', 'hanja.fnt', 'HANJA24.FNT', 'hbusu.fnt', 'hjidiom.dat', 'HANJA.HLP'];

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate) {
      try { statSync(candidate); return candidate; } catch (e) { /* next */ }
    }
  }
  throw new Error('no Chromium found (set CHROMIUM, or run scripts/install-deps)');
}

export function launch() {
  const args = ['--disable-dev-shm-usage', '--disable-gpu', '--mute-audio'];
  // Chromium will not start as root with its sandbox; any other user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Opens the page in a context of its own (empty storage unless one is given) and waits until
// the program first waits for a key.
export async function openPage(context, url, options = {}) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.error(`page console: ${m.text()}`); });
  if (options.date) {
    // The browser's calendar stands at that date, 00:00:00 UTC, as the headless clock does.
    const fixed = Date.parse(`${options.date}T00:00:00Z`);
    await page.evaluateOnNewDocument((t) => { Date.now = () => t; }, fixed);
    await page.emulateTimezone('UTC');
  }
  await page.setViewport({ width: 1360, height: 1100 });
  await page.goto(url);
  await page.evaluate(() => window.hanjadic.ready);
  return page;
}

// A program directory of its own for a native run: the program and the seven data files.
export function nativeProgramCopy(programDir) {
  const dir = mkdtempSync(join(process.env.HJ_TEST_TMP || tmpdir(), 'hj-web-'));
  for (const file of ['hanjadic', ...DATA_FILES]) copyFileSync(join(programDir, file), join(dir, file));
  return dir;
}

// Runs the native program headless on a script in dir (its program directory and the place of
// its shots); the run ends when the script is used up (status 2).
export function runNative(dir, script, args = []) {
  const keys = join(dir, `run-${Date.now()}-${Math.random().toString(36).slice(2)}.keys`);
  writeFileSync(keys, script);
  const result = spawnSync(join(dir, 'hanjadic'), ['--headless', `--keys=${keys}`, ...args], { cwd: dir });
  if (result.status !== 2) {
    throw new Error(`native run ended with ${result.status}: ${result.stderr}`);
  }
}

export function mkdir(path) { mkdirSync(path, { recursive: true }); return path; }
