// The page in headless Chromium: its screen() is pixel for pixel the native headless shot of the
// same key script; edits survive a reload and go with a reset; the shell escape and the exit
// say what a page cannot do. Usage: node browser_test.mjs PAGE_DIR NATIVE_PROGRAM_DIR TMP_DIR
import { writeFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';
import { launch, mkdir, nativeProgramCopy, openPage, runNative } from './page_support.mjs';

const [pageDir, programDir, tmp] = process.argv.slice(2);
if (!pageDir || !programDir || !tmp) {
  console.error('usage: node browser_test.mjs PAGE_DIR NATIVE_PROGRAM_DIR TMP_DIR');
  process.exit(64);
}
process.env.HJ_TEST_TMP = mkdir(tmp);

// Each case is a key script cut into pieces at its shot lines: the page runs a piece, then
// its screen is compared with the native shot at that line.
const SCREENS = [
  { name: 'main screen', script: 'shot about\nkey Enter\nshot main\n' },
  { name: 'reading search', script: 'key Enter\nkey Alt-H\nhangul 한\nshot box\nkey Enter\nshot grid\nkey Right\nkey Enter\nshot panel\n' },
  { name: 'meaning search', script: 'key Enter\nkey Alt-M\nhangul 하늘 천\nkey Enter\nshot grid\nkey Enter\nshot panel\n' },
  { name: 'editor', script: 'key Enter\nkey Alt-E\nshot page\nkey Down\nkey Down\nkey Enter\nshot panel\nkey Down\nkey Delete\ntype 3\nshot typed\n' },
  { name: 'idiom panel', script: 'key Enter\nkey Alt-I\nhangul 각인\nkey Enter\nshot panel\n' },
  { name: 'quiz', date: '2000-01-01',
    script: 'key Enter\nkey Alt-P\nshot kinds\nkey Space Down Space Down Space Down Space\nkey Enter\nshot question\n' },
  { name: 'Hercules', video: 'hercules', script: 'key Enter\nkey Alt-M\nhangul 하늘 천\nkey Enter\nshot grid\nkey Enter\nshot panel\n' },
];

function pieces(script) {
  const out = [];
  let lines = [];
  for (const line of script.split('\n')) {
    const shot = line.match(/^shot (\S+)$/);
    if (shot) {
      out.push({ keys: lines.join('\n') + '\n', shot: shot[1] });
      lines = [];
    } else if (line) {
      lines.push(line);
    }
  }
  return out;
}

function nativeArgs(c) {
  const args = [];
  if (c.video) args.push(`--video=${c.video}`);
  if (c.date) args.push(`--date=${c.date}`);
  return args;
}

function pageUrl(base, c) { return c.video ? `${base}/?video=${c.video}` : `${base}/`; }

// Decodes both PNGs in the page and counts the pixels that differ.
async function comparePng(page, expectedPng) {
  const expected = `data:image/png;base64,${expectedPng.toString('base64')}`;
  return page.evaluate(async (want) => {
    const got = window.hanjadic.screen();
    async function pixels(url) {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    }
    const a = await pixels(got), b = await pixels(want);
    let differing = 0, first = -1;
    if (a.width === b.width && a.height === b.height) {
      for (let i = 0; i < a.data.length; i += 4) {
        if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
          if (first < 0) first = i / 4;
          ++differing;
        }
      }
    }
    return { got, size: `${a.width}x${a.height}`, expectedSize: `${b.width}x${b.height}`, differing, first, width: a.width };
  }, expected);
}

const failures = [];
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : `: ${detail}`}`);
  if (!ok) failures.push(name);
}

function savePng(name, dataUrl) {
  const file = join(tmp, `${name.replace(/[^A-Za-z0-9]+/g, '_')}.png`);
  writeFileSync(file, Buffer.from(dataUrl.split(',')[1], 'base64'));
  return file;
}

async function screensMatchNative(browser, base) {
  for (const c of SCREENS) {
    const dir = nativeProgramCopy(programDir);
    runNative(dir, c.script.replace(/^shot (\S+)$/gm, 'shot $1.png'), nativeArgs(c));
    const context = await browser.createBrowserContext();
    const page = await openPage(context, pageUrl(base, c), { date: c.date });
    for (const piece of pieces(c.script)) {
      await page.evaluate((keys) => window.hanjadic.run(keys), piece.keys);
      const r = await comparePng(page, readFileSync(join(dir, `${piece.shot}.png`)));
      const name = `${c.name}: ${piece.shot}`;
      const same = r.size === r.expectedSize && r.differing === 0;
      check(name, same, same ? '' : `${r.size} against ${r.expectedSize}, ${r.differing} pixels differ, the first at ` +
        `(${r.first % r.width}, ${Math.floor(r.first / r.width)}); page screen in ${savePng(name, r.got)}`);
    }
    await context.close();
  }
}

// An edit in the page, then a reload, shows what the native program shows after the same edit
// in an earlier run.
const KEPT = [
  { name: 'edited meaning kept after a reload',
    edit: 'key Enter\nkey Alt-E\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Delete\nkey Delete\ntype 12\nkey Esc\nkey Esc\nkey y\n',
    look: 'key Enter\nkey Alt-E\nkey Down\nkey Down\nkey Enter\n' },
  { name: 'registered idiom kept after a reload',
    edit: 'key Enter\nkey Alt-R\nhangul 일\nkey F9\nkey Right\nkey Enter\nhangul 석\nkey F9\nkey Right\nkey Enter\nkey Enter\n' +
      'hangul 일석\nkey Enter\nhangul 하룻저녁\nkey Esc\nkey y\n',
    look: 'key Enter\nkey Alt-I\nhangul 일석\nkey Enter\n' },
];

async function editsSurviveReload(browser, base) {
  for (const c of KEPT) {
    const dir = nativeProgramCopy(programDir);
    runNative(dir, c.edit);
    runNative(dir, `${c.look}shot look.png\n`);
    const original = nativeProgramCopy(programDir);
    runNative(original, `${c.look}shot look.png\n`);
    const context = await browser.createBrowserContext();
    let page = await openPage(context, `${base}/`);
    await page.evaluate((keys) => window.hanjadic.run(keys), c.edit);
    await page.reload();
    await page.evaluate(() => window.hanjadic.ready);
    await page.evaluate((keys) => window.hanjadic.run(keys), c.look);
    let r = await comparePng(page, readFileSync(join(dir, 'look.png')));
    check(c.name, r.differing === 0 && r.size === r.expectedSize,
      `${r.differing} pixels differ from the native run after the edit; page screen in ${savePng(c.name, r.got)}`);
    // The reset asks first; accepted, the shipped files are back after the reload it makes.
    page.once('dialog', (dialog) => dialog.accept());
    await Promise.all([page.waitForNavigation(), page.click('#reset')]);
    await page.evaluate(() => window.hanjadic.ready);
    await page.evaluate((keys) => window.hanjadic.run(keys), c.look);
    r = await comparePng(page, readFileSync(join(original, 'look.png')));
    check(`${c.name}, gone after a reset`, r.differing === 0, `${r.differing} pixels differ from the shipped dictionary`);
    await context.close();
  }
}

// Keys pressed on the page's keyboard and text from an input method reach the program as the
// same key presses the script names.
async function keysFromThePage(browser, base) {
  const dir = nativeProgramCopy(programDir);
  runNative(dir, 'key Enter\nkey Alt-H\nhangul 한\nshot typed.png\nkey Esc\nkey Alt-M\nhangul 하늘 천\nshot committed.png\n' +
    'key Esc\nkey Alt-H\ntext 天\nkey Enter\nshot hanja.png\n');
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${base}/`);
  const settle = () => page.evaluate(() => window.hanjadic.run(''));
  await page.keyboard.press('Enter');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyH');
  await page.keyboard.up('Alt');
  for (const key of ['KeyG', 'KeyK', 'KeyS']) await page.keyboard.press(key);
  await settle();
  let r = await comparePng(page, readFileSync(join(dir, 'typed.png')));
  check('keyboard: Alt-H and 2-beolsik keys', r.differing === 0, `${r.differing} pixels differ; page screen in ${savePng('keyboard', r.got)}`);
  await page.keyboard.press('Escape');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Alt');
  await settle();
  // Committed text, as an input method hands it over.
  await page.keyboard.sendCharacter('하늘 천');
  await settle();
  r = await comparePng(page, readFileSync(join(dir, 'committed.png')));
  check('text input: committed Hangul typed as keys', r.differing === 0, `${r.differing} pixels differ; page screen in ${savePng('text input', r.got)}`);
  // A Hanja from the input method goes into the reading box whole and is found as F9 would.
  await page.keyboard.press('Escape');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyH');
  await page.keyboard.up('Alt');
  await settle();
  await page.keyboard.sendCharacter('天');
  await page.keyboard.press('Enter');
  await settle();
  r = await comparePng(page, readFileSync(join(dir, 'hanja.png')));
  check('text input: a committed Hanja is found', r.differing === 0, `${r.differing} pixels differ; page screen in ${savePng('hanja input', r.got)}`);
  await context.close();
}

// Copy and the mouse go through the platform's clipboard and mouse services.
function nativeHas(dir, script) {
  try {
    runNative(dir, script);
    return true;
  } catch (e) {
    if (/ended with 64/.test(e.message)) return false;
    throw e;
  }
}

async function copyAndClick(browser, base) {
  const dir = nativeProgramCopy(programDir);
  const grid = 'key Enter\nkey Alt-H\nhangul 한\nkey Enter\n';
  if (!nativeHas(dir, `${grid}key Right\nkey Ctrl-C\nclipboard-save copied.txt\n`) ||
      !nativeHas(dir, `${grid}click 294 185\nshot clicked.png\n`)) {
    console.log('PENDING copy and click: this build has no clipboard and mouse services (no clipboard-save or click in its key script)');
    return;
  }
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${base}/`);
  await page.evaluate((keys) => window.hanjadic.run(keys), `${grid}key Right\nkey Ctrl-C\n`);
  const copied = await page.evaluate(() => window.hanjadic.clipboard());
  const expected = readFileSync(join(dir, 'copied.txt'), 'utf8');
  check('copy puts the Hanja in clipboard()', copied === expected && copied !== '', `clipboard() holds ${JSON.stringify(copied)}, the native copy ${JSON.stringify(expected)}`);
  await page.evaluate(() => window.hanjadic.run('key Esc\nkey Esc\nkey Alt-H\nhangul 한\nkey Enter\n'));
  // A click with the page's mouse, at the middle of the emulated pixel.
  const box = await page.evaluate(() => { const b = document.getElementById('screen').getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  await page.mouse.click(box[0] + (294.5 * box[2]) / 640, box[1] + (185.5 * box[3]) / 480);
  await page.evaluate(() => window.hanjadic.run(''));
  const r = await comparePng(page, readFileSync(join(dir, 'clicked.png')));
  check('a click on a grid cell opens it as in the native program', r.differing === 0, `${r.differing} pixels differ; page screen in ${savePng('click', r.got)}`);
  await context.close();
}

async function whatAPageCannotDo(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${base}/`);
  await page.evaluate(() => window.hanjadic.run('key Enter\n'));
  const main = await page.evaluate(() => window.hanjadic.screen());
  await page.evaluate(() => window.hanjadic.run('key Alt-J\n'));
  const message = await page.evaluate(() => window.hanjadic.screen());
  savePng('shell escape', message);
  await page.evaluate(() => window.hanjadic.run('key Esc\n'));
  const back = await page.evaluate(() => window.hanjadic.screen());
  check('shell escape shows a message and comes back', message !== main && back === main,
    message === main ? 'no message shown' : 'the main screen did not come back');
  // Exit: the closing screen, and its button starts the program again.
  await page.evaluate(() => { window.hanjadic.run('key Alt-X\nkey y\n'); });
  await page.waitForSelector('#closed:not([hidden])', { timeout: 10000 });
  await Promise.all([page.waitForNavigation(), page.click('#restart')]);
  await page.evaluate(() => window.hanjadic.ready);
  await page.evaluate(() => window.hanjadic.run('key Enter\n'));
  const again = await page.evaluate(() => window.hanjadic.screen());
  check('exit shows the closing screen, and Start again starts the program', again === main, 'a different screen after the restart');
  // A bad script line is refused with its line number.
  const refused = await page.evaluate(() => window.hanjadic.run('key Enter\nfly away\n').then(() => '', (e) => e.message));
  check('run refuses a bad script line', /line 2/.test(refused), `answer: ${refused || 'accepted'}`);
  await context.close();
}

// The page's server answers a malformed address as not found and goes on serving.
async function serverSurvivesABadAddress(base) {
  const bad = await fetch(`${base}/%E0%A4%A`);
  const page = await fetch(`${base}/`);
  check('the server answers a malformed address with 404 and goes on', bad.status === 404 && page.status === 200,
    `answers ${bad.status} and ${page.status}`);
}

const { server, url } = await serve({ '/': pageDir });
const browser = await launch();
try {
  await serverSurvivesABadAddress(url);
  await screensMatchNative(browser, url);
  await editsSurviveReload(browser, url);
  await keysFromThePage(browser, url);
  await copyAndClick(browser, url);
  await whatAPageCannotDo(browser, url);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.error(`${failures.length} failed: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('all passed');
