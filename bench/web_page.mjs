// The browser page's figures, measured in headless Chromium: the bytes of a first visit as a
// static host sends them compressed, the time from navigation to the first screen against the
// same page around an empty program, and the time per key against the native program.
// Usage: node web_page.mjs PAGE_DIR EMPTY_PAGE_DIR NATIVE_PROGRAM_DIR; prints a Markdown section.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { serve } from '../web/serve.mjs';
import { launch, nativeProgramCopy, openPage } from '../tests/web/page_support.mjs';

const [pageDir, emptyDir, programDir] = process.argv.slice(2);
const LOADS = 9;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The files a first visit fetches, each compressed as a host would (gzip -9, brotli 11).
async function firstVisitBytes(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = new Set();
  page.on('request', (request) => files.add(basename(new URL(request.url()).pathname) || 'index.html'));
  await page.goto(`${url}/`);
  await page.evaluate(() => window.hanjadic.ready);
  await context.close();
  const rows = [];
  for (const name of files) {
    let body;
    try { body = readFileSync(join(pageDir, name)); } catch (e) { continue; }
    rows.push({ name, raw: body.length, gzip: gzipSync(body, { level: 9 }).length,
                brotli: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows;
}

// Navigation start to the program's first wait for a key (its first screen shown), in a fresh
// context each time: empty storage, nothing cached.
async function startUp(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  await page.goto(`${url}/`);
  await page.evaluate(() => window.hanjadic.ready);
  const t = await page.evaluate(() => performance.getEntriesByName('hanjadic-ready')[0].startTime);
  await context.close();
  return t;
}

// A walk without text entry or messages, whose waits would be real time in a page: editor
// pages, the reading grid, help pages and the menus, 50 rounds of 24 keys.
function keyWalk() {
  const round = ['key Alt-E', 'key PgDn PgDn PgDn Down Down Up PgUp PgUp', 'key Esc', 'key n',
                 'key F1', 'key PgDn PgDn PgUp PgUp', 'key Esc',
                 'key F10', 'key Right Right Left Left', 'key Esc'].join('\n');
  let script = '';
  for (let i = 0; i < 50; ++i) script += `${round}\n`;
  const presses = script.split('\n').filter((l) => l.startsWith('key ')).reduce((n, l) => n + l.split(' ').length - 1, 0);
  return { script, presses };
}

function nativeWalk(walk) {
  const dir = nativeProgramCopy(programDir);
  writeFileSync(join(dir, 'walk.keys'), `key Enter\n${walk.script}`);
  writeFileSync(join(dir, 'start.keys'), 'key Enter\n');
  const time = (keys) => {
    const t0 = process.hrtime.bigint();
    spawnSync(join(dir, 'hanjadic'), ['--headless', `--keys=${join(dir, keys)}`], { cwd: dir });
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  const runs = [];
  for (let i = 0; i < 5; ++i) runs.push(time('walk.keys') - time('start.keys'));
  return Math.min(...runs);
}

async function pageWalk(browser, url, walk) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${url}/`);
  await page.evaluate(() => window.hanjadic.run('key Enter\n'));
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    runs.push(await page.evaluate(async (script) => {
      const t0 = performance.now();
      await window.hanjadic.run(script);
      return performance.now() - t0;
    }, walk.script));
  }
  await context.close();
  return Math.min(...runs);
}

const { server, url } = await serve({ '/': pageDir, '/empty/': emptyDir });
const browser = await launch();
const rows = await firstVisitBytes(browser, url);
const program = [], empty = [];
for (let i = 0; i < LOADS; ++i) {
  program.push(await startUp(browser, url));
  empty.push(await startUp(browser, `${url}/empty`));
}
const walk = keyWalk();
const pageMs = await pageWalk(browser, url, walk);
const nativeMs = nativeWalk(walk);
await browser.close();
server.close();

const sum = (key) => rows.reduce((n, r) => n + r[key], 0);
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const verdict = (ok) => (ok ? 'met' : 'missed');
const total = Math.min(sum('gzip'), sum('brotli'));
const chromium = spawnSync('/usr/bin/chromium', ['--version']).stdout?.toString().trim() || 'Chromium';
const lines = [];
lines.push('## Browser page');
lines.push('');
lines.push(`Written by \`bench/web\` on ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${chromium} headless, ` +
           'the page served from 127.0.0.1.');
lines.push('');
lines.push('| figure | measured | baseline | ratio / value | target | verdict |');
lines.push('|---|---|---|---|---|---|');
lines.push(`| first visit, bytes sent brotli-compressed (${rows.length} files) | ${mb(sum('brotli'))} | ${mb(sum('raw'))} uncompressed | ${mb(sum('brotli'))} | ≤ 1.5 MB | ${verdict(sum('brotli') <= 1.5e6)} |`);
lines.push(`| first visit, bytes sent gzip-compressed | ${mb(sum('gzip'))} | | ${mb(sum('gzip'))} | ≤ 1.5 MB | ${verdict(sum('gzip') <= 1.5e6)} |`);
for (const r of rows) lines.push(`| … ${r.name} | ${(r.gzip / 1e3).toFixed(1)} kB gzip, ${(r.brotli / 1e3).toFixed(1)} kB brotli | ${(r.raw / 1e3).toFixed(1)} kB | | | |`);
lines.push(`| navigation to the first screen, first visit (median of ${LOADS}) against the same page with an empty program | ${median(program).toFixed(0)} ms | ${median(empty).toFixed(0)} ms | ${(median(program) / median(empty)).toFixed(2)}× | ≤ 1 s | ${verdict(median(program) <= 1000)} |`);
lines.push(`| time per key in the page against the native headless program (${walk.presses} keys: editor, help, menus) | ${(1000 * pageMs / walk.presses).toFixed(0)} µs | ${(1000 * nativeMs / walk.presses).toFixed(0)} µs | ${(pageMs / nativeMs).toFixed(2)}× | reported | |`);
lines.push('');
lines.push('- Bytes: the files Chromium fetched on a first visit (empty storage), each compressed as a static');
lines.push('  host sends it (gzip level 9, brotli quality 11); the smaller total is the one to compare, ' + `here ${mb(total)}.`);
lines.push('- Start-up: from navigation start to the first time the program waits for a key (the page\'s');
lines.push('  `hanjadic.ready`, a performance mark), a fresh browser context and no cache each load; the empty');
lines.push('  program is the same page shell with its storage set-up around a program that shows one black');
lines.push('  screen and waits at once; loads alternate between the two.');
lines.push('- Per key: `hanjadic.run` of the whole walk, best of three, against the best of five native');
lines.push('  `--headless` runs of the same script less a run that only starts; both draw every screen, the');
lines.push('  page also expands the palette and puts each screen into its canvas, and its waits are real');
lines.push('  time as in a window (a headless run passes them on its virtual clock at once).');
console.log(lines.join('\n'));
