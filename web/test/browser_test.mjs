// Plays the web build in the machine's Chromium (headless, software WebGL) as a phone player
// does, with touch events only: splash, PLAY, the first level's tile, the ad's close button, Skip
// and the objective; then the stick, the camera pad and a strike held together. It checks that the
// hero moves and strikes, that a link opens through the browser, that progress survives a reload,
// and that the game starts again offline from the service worker's copy. Screenshots at 390x844
// and 844x390 go to the shots folder.
//
//   node web/test/browser_test.mjs [BUILD_WEB_DIR] [SHOTS_DIR] [--measure]
// --measure adds the figures: frame rates of the menu and of level 3 at each quality preset.
// CHROMIUM (default /usr/bin/chromium) names the browser.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serve} from './static_server.mjs';
import {Fingers} from './fingers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const positional = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const measure = process.argv.includes('--measure');
const buildDir = path.resolve(positional[0] || path.join(here, '../../build-web'));
const shotsDir = path.resolve(positional[1] || path.join(buildDir, 'shots'));
fs.mkdirSync(shotsDir, {recursive: true});

const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const landscape = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(what) {
  throw new Error(what);
}

async function waitFor(what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) fail(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

// The game's trace lines (the page runs it with --trace -), parsed, from the page's log.
async function trace(page) {
  const lines = await page.evaluate(() => (window.Module && Module.kbLog ? Module.kbLog.slice() : []));
  return lines.filter((l) => l.startsWith('{"t":')).map((l) => JSON.parse(l));
}

const located = (page, name) => page.evaluate((n) => (window.Module && Module.kbLocate ? Module.kbLocate(n) : null), name);

// Taps an object once it is on screen and has come to rest (panels slide in).
async function tapObject(page, fingers, name, seconds = 30) {
  let last = null;
  const at = await waitFor(`${name} on screen and still`, async () => {
    const now = await located(page, name);
    const still = now && last && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5;
    last = now;
    if (!still) await sleep(200);
    return still ? now : null;
  }, seconds);
  await fingers.tap(at.x, at.y);
  return at;
}

async function shot(page, name) {
  const file = path.join(shotsDir, `${name}.png`);
  // The viewport as it is: capturing beyond it would resize the page (and the game's canvas) for a moment.
  await page.screenshot({path: file, captureBeyondViewport: false});
  console.log(`browser_test: screenshot ${file}`);
}

async function openGame(browser, query, viewport = portrait) {
  const page = await browser.newPage();
  await page.emulate({viewport, userAgent: await browser.userAgent()});
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|ERR_NAME_NOT_RESOLVED|net::|Ignored attempt to cancel/.test(m.text())) errors.push(m.text());
  });
  page.kbErrors = errors;
  const t0 = Date.now();
  await page.goto(`${server.url}/index.html?${query}`, {waitUntil: 'load'});
  page.kbOpened = t0;
  return page;
}

// Frames the page draws in `seconds` (the game draws one per animation frame).
async function frameRate(page, seconds) {
  const f0 = await page.evaluate(() => window.kbFrames);
  await sleep(seconds * 1000);
  const f1 = await page.evaluate(() => window.kbFrames);
  return (f1 - f0) / seconds;
}

const server = await serve(buildDir);
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: launchArgs,
});
const figures = [];
let status = 0;
try {
  // --- a first visit, by touch --------------------------------------------------------------
  // The canvas at ratio 1 keeps software rendering quick enough for a test; --measure uses the page's own cap.
  const page = await openGame(browser, 'trace=1&ratio=1');
  const fingers = await Fingers.on(page);
  await waitFor('the menu (PLAY on screen)', () => located(page, 'PlayButton'), 120);
  figures.push(`page open to the menu: ${((Date.now() - page.kbOpened) / 1000).toFixed(1)} s`);
  await shot(page, 'menu-390x844');

  // A link goes to the browser: More games opens a new tab at its address.
  // Tabs the links open are closed again at once, and the game's page brought back to the front
  // (a page in the background gets no animation frames).
  const links = [];
  const closeLinkTab = async (t) => {
    if (t.type() !== 'page') return;
    links.push(t.url());
    const tab = await t.page().catch(() => null);
    if (tab && tab !== page) await tab.close().catch(() => {});
    await page.bringToFront().catch(() => {});
  };
  browser.on('targetcreated', closeLinkTab);
  await tapObject(page, fingers, 'MoreGamesButton');
  const url = await waitFor('a tab at the More games address', () => links.find((u) => u.startsWith('https://')), 10);
  console.log(`browser_test: More games opened ${url}`);

  // Rate us is progress the game keeps: the menu hides its button once it was used.
  const savesBefore = await page.evaluate(() => window.kbSaves || 0);
  await tapObject(page, fingers, 'RateUsButton');
  await sleep(1000);
  browser.off('targetcreated', closeLinkTab);
  await waitFor('the store written to IndexedDB', async () => (await page.evaluate(() => window.kbSaves || 0)) > savesBefore, 20);
  await page.bringToFront();

  // PLAY, the first tile, then whatever stands between the tile and play: the ad, Skip, the objective.
  await tapObject(page, fingers, 'PlayButton');
  const tileTapped = Date.now();
  await tapObject(page, fingers, 'Level0');
  const inLevel = await waitFor('level 1 loaded', async () => (await trace(page)).find((e) => e.ev === 'scene' && e.name === 'GamePlay'), 60);
  figures.push(`tile tap to level 1's first frame: ${((Date.now() - tileTapped) / 1000).toFixed(1)} s (game time ${inLevel.t.toFixed(1)} s)`);
  const inPlay = () => trace(page).then((t) => t.some((e) => e.ev === 'var' && e.name === 'hud.currentMeue' && e.value === 'GamePlayHUD'));
  const passed = [];
  await waitFor('play (the HUD and its stick after the opening)', async () => {
    if ((await inPlay()) && (await located(page, 'Joystick'))) return true;
    for (const name of ['AdCloseButton', 'SkipButton', 'ObjectiveButton']) {
      if (!(await located(page, name))) continue;
      await sleep(600);  // let it come to rest, as a player's eye would
      const at = await located(page, name);
      if (!at) continue;
      await fingers.tap(at.x, at.y);
      passed.push(name);
      await sleep(500);
      break;
    }
    return false;
  }, 90);
  console.log(`browser_test: tapped ${passed.join(', ')} into play`);
  await shot(page, 'level1-390x844');

  // Three fingers at once: the stick forward, a drag on the camera pad, the strike held.
  const stick = await waitFor('the stick', () => located(page, 'Joystick'), 10);
  const punch = await waitFor('the punch button', () => located(page, 'PunchButton'), 10);
  const viewport = page.viewport();
  const pad = {x: viewport.width * 0.62, y: viewport.height * 0.35};
  // The level may still hold the hero for its opening camera: a player tries again, and so does this.
  let moved = 0, struck = 0;
  for (let attempt = 1; attempt <= 4 && (moved < 1 || struck === 0); ++attempt) {
    const before = await page.evaluate(() => Module.kbHeroPosition());
    const traceBefore = (await trace(page)).length;
    await fingers.down(1, stick.x, stick.y);
    for (let i = 1; i <= 6; ++i) {
      await fingers.move(1, stick.x, stick.y - 8 * i);
      await sleep(50);
    }
    await fingers.down(2, pad.x, pad.y);
    await fingers.down(3, punch.x, punch.y);
    for (let i = 1; i <= 20; ++i) {
      await fingers.move(2, pad.x + 3 * i, pad.y);
      await sleep(100);
    }
    if (attempt === 1) await shot(page, 'play-three-fingers-390x844');
    await fingers.up(3);
    await fingers.up(2);
    await sleep(1000);
    await fingers.up(1);
    const after = await page.evaluate(() => Module.kbHeroPosition());
    if (!before || !after) fail('no hero to follow');
    moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    const events = (await trace(page)).slice(traceBefore);
    struck = events.filter((e) => e.ev === 'sound' && e.kind === 'effect' && [2, 3, 4, 5].includes(e.slot)).length;
    console.log(`browser_test: try ${attempt}: the hero moved ${moved.toFixed(2)} m (${before.map((v) => v.toFixed(1))} to ${after.map((v) => v.toFixed(1))}) and struck ${struck} time(s)`);
  }
  if (moved < 1) fail(`the hero moved ${moved.toFixed(2)} m with the stick held forward`);
  if (struck === 0) fail('no strike sounded with the punch button held');

  // Landscape, as a phone turned.
  await page.setViewport(landscape);
  await sleep(1500);
  await shot(page, 'level1-844x390');
  await page.setViewport(portrait);

  // --- a reload keeps the progress --------------------------------------------------------
  await page.reload({waitUntil: 'load'});
  await waitFor('the menu after the reload', () => located(page, 'PlayButton'), 120);
  await sleep(500);
  if (await located(page, 'RateUsButton')) fail('Rate us is back after a reload: the progress was lost');
  console.log('browser_test: after the reload the menu remembers Rate us');
  await shot(page, 'menu-after-reload-390x844');

  // --- offline, from the service worker's copy --------------------------------------------
  await waitFor('the service worker', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active);
  }), 60);
  await page.setOfflineMode(true);
  await page.reload({waitUntil: 'load'});
  await waitFor('the menu offline', () => located(page, 'PlayButton'), 120);
  console.log('browser_test: the game starts offline');
  await page.setOfflineMode(false);
  await shot(page, 'menu-offline-844x390').catch(() => {});
  if (page.kbErrors.length) fail(`the page reported errors:\n  ${page.kbErrors.join('\n  ')}`);
  await page.close();

  // --- figures ----------------------------------------------------------------------------
  if (measure) {
    // The phone as the page serves it (ratio 3 capped at 2), and the desktop benchmark's 1280x720
    // at ratio 1, for ratios against bench_render_scenes on llvmpipe.
    const views = [['390x844 (ratio 3, capped at 2)', portrait],
      ['1280x720 (ratio 1)', {width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true}]];
    for (const [label, view] of views) {
      for (const preset of ['low', 'medium', 'high']) {
        const menu = await openGame(browser, `set=graphics_quality=${preset}&sw=0`, view);
        await waitFor('the menu', () => located(menu, 'PlayButton'), 120);
        await sleep(1000);
        const menuFps = await frameRate(menu, 5);
        await menu.close();
        const level = await openGame(browser, `set=graphics_quality=${preset}&level=3&sw=0`, view);
        await waitFor('level 3', () => level.evaluate(() => !!Module.kbHeroPosition()), 120);
        await sleep(3000);
        const levelFps = await frameRate(level, 5);
        await level.close();
        figures.push(`${label}, ${preset}: menu ${menuFps.toFixed(1)} fps, level 3 ${levelFps.toFixed(1)} fps`);
      }
    }
  }
} catch (e) {
  console.error(`browser_test: FAILED: ${e.message}`);
  status = 1;
  for (const p of await browser.pages()) {
    const log = await p.evaluate(() => (window.Module && Module.kbLog ? Module.kbLog.slice(-40) : [])).catch(() => []);
    if (!log.length) continue;
    console.error(`browser_test: the last lines of ${p.url()}:\n  ${log.join('\n  ')}`);
    await p.screenshot({path: path.join(shotsDir, 'failure.png')}).catch(() => {});
  }
} finally {
  for (const f of figures) console.log(`browser_test: ${f}`);
  await browser.close();
  server.close();
}
if (status === 0) console.log('browser_test: passed');
process.exit(status);
