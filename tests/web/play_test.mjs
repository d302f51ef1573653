// Plays the browser build in headless Chromium as phones would, and fails on any console error
// or warning of the page meanwhile (loads, resizes of the drawing buffer, played levels):
//  1. a first visit as a 390×844 phone at pixel ratio 3 over emulated Fast 4G with a 4× slower
//     CPU: the loading screen, then the game; bytes transferred and time to interactive;
//  2. three levels played there by touch (the pixels of the first screen checked, the sound
//     started by the first tap, the music playing once it has come after the start, the hit
//     videos played, haptic pulses asked of the device);
//  3. a reload finds the progress again; a hidden page pauses the game;
//  4. a second tab (a 320×568 phone at ratio 2) is refused the save, plays a level by touch and
//     leaves the browser's stored save as it was;
//  5. the first tab, reloaded with the network off, comes from the service worker and plays;
//  6. a new build (NEXT_ROOT, a page folder that differs) served at the same address takes
//     over from the old one's service worker, whose cache goes;
//  7. a landscape phone (844×390, ratio 1) in a profile of its own plays a level by touch.
// Frame times are reported for each phone with the pixel ratio the page settled on.
//
//   node tests/web/play_test.mjs URL PAGE_ROOT NEXT_ROOT [SCREENSHOT_DIR]
import { spawn } from 'node:child_process';
import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';

const [url, pageRoot, nextRoot] = process.argv.slice(2, 5);
const shots = process.argv[5] || '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const small = { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const landscape = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

function fail(message) {
  throw new Error(message);
}

// Everything a page says on its console that is not plain information fails the test, but
// for the one line a tab refused the save is expected to say (`expected`).
const complaints = [];
async function openPage(context, viewport, name, expected = null) {
  const page = await context.newPage();
  page.on('pageerror', (e) => complaints.push(`${name}: page error: ${e}`));
  page.on('console', (m) => {
    if (['error', 'warn', 'warning', 'assert'].includes(m.type()) && !(expected && expected.test(m.text())))
      complaints.push(`${name}: console ${m.type()}: ${m.text()}`);
    if (process.env.THUDDER_WEB_VERBOSE) console.log(`${name}: ${m.text()}`);
  });
  page.on('response', (r) => { if (r.status() >= 400) complaints.push(`${name}: ${r.status()} for ${r.url()}`); });
  page.on('requestfailed', (r) => complaints.push(`${name}: request failed: ${r.url()} (${r.failure()?.errorText})`));
  await page.emulate({ viewport, userAgent });
  // Counts the haptic pulses the game asks of the device.
  await page.evaluateOnNewDocument(() => {
    window.thudderPulses = 0;
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (pattern) => { window.thudderPulses++; return vibrate ? vibrate(pattern) : true; };
  });
  return page;
}

async function readProbe(page) {
  return page.evaluate(() => (window.Module && Module._thudder_probe ? thudderProbe() : null)).catch(() => null);
}

// Waits until `check(probe)` holds for the game's probe; fails naming what it waited for.
async function waitFor(page, what, check, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await readProbe(page);
    if (last && check(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(`${what} did not happen within ${seconds} s (the game last said ${JSON.stringify(last)})`);
}

// Resolves after the page has drawn `count` more frames.
async function frames(page, count) {
  await page.evaluate((n) => new Promise((done) => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), count);
}

// Buttons slide in from off the screen; one is there to tap once it stops moving.
async function settled(page, button, what) {
  const until = Date.now() + 30 * 1000;
  const onScreen = (p) => p && p[button] && p[button][0] > 0 && p[button][0] < p.size[0] && p[button][1] > 0 && p[button][1] < p.size[1];
  let last = null;
  while (Date.now() < until) {
    const before = await readProbe(page);
    await frames(page, 3);
    last = await readProbe(page);
    if (onScreen(before) && onScreen(last) && before[button][0] === last[button][0] && before[button][1] === last[button][1])
      return last;
  }
  const where = last && last[button] ? ` (it is at ${last[button]} on a screen of ${last.size} pixels)` : '';
  fail(`${what} settling on the screen did not happen within 30 s${where} (the game last said ${JSON.stringify(last)})`);
}

// A point in screen pixels (from the bottom left, as the game gives it) as page coordinates.
async function pagePoint(page, probe, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (x / probe.size[0]) * rect.width, y: rect.top + (1 - y / probe.size[1]) * rect.height };
}

async function tapButton(page, button, what) {
  const probe = await settled(page, button, what);
  const at = await pagePoint(page, probe, probe[button][0], probe[button][1]);
  await page.touchscreen.tap(at.x, at.y);
  return probe;
}

// The colour at page coordinates of what the screen shows (a screenshot decoded in the page).
async function pixelsAt(page, points, ratio) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, points, ratio) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * ratio), Math.round(p.y * ratio), 1, 1).data));
  }, png, points, ratio);
}

// One level by touch from the initial or upgrades screen: PLAY, a kick with the meter's
// pointer around its best zone (the yellow zones beside the green one are wide enough to catch
// at a slow frame rate), the flight to its distance, CONTINUE. A kick tap the game did not take
// (the meter swings on) is tapped again, as a player would. Returns the finish probe, the
// flight's frame intervals in ms and the taps the kick took.
async function playLevel(page, name) {
  await tapButton(page, 'start', `${name}: the start button`);
  const probe = await waitFor(page, `${name}: the level starting after the tap`, (p) => p.screen === 'Gameplay', 30);
  const middle = await pagePoint(page, probe, probe.size[0] / 2, probe.size[1] / 2);
  await page.evaluate(() => {
    window.frameTimes = [];
    window.stopFrames = false;
    let last = performance.now();
    const tick = (now) => { frameTimes.push(now - last); last = now; if (!window.stopFrames) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const until = Date.now() + 180 * 1000;
  let taps = 0;
  let finish = null;
  while (!finish) {
    if (Date.now() > until) fail(`${name}: the flight ending with a distance did not happen within 180 s (the game last said ${JSON.stringify(await readProbe(page))})`);
    // Finished, or the meter swinging again: the kick is (still) to be given.
    const state = await page.waitForFunction(() => {
      const p = thudderProbe();
      if (p.screen === 'Finish' && p.distance > 0) return p;
      return p.screen === 'Gameplay' && ['DY', 'LY', 'G'].includes(p.zone) ? 'swinging' : false;
    }, { polling: 'raf', timeout: 30000 }).then((h) => h.jsonValue(), () => null);
    if (state && state !== 'swinging') {
      finish = state;
    } else if (state === 'swinging') {
      if (taps === 5) fail(`${name}: five taps on the gameplay screen gave no kick`);
      await page.touchscreen.tap(middle.x, middle.y);
      ++taps;
      // The meter stops at a kick; it swings on after a tap the game did not take.
      await new Promise((r) => setTimeout(r, 1500));
    }
  }
  const intervals = await page.evaluate(() => { window.stopFrames = true; return frameTimes.slice(1); });
  await tapButton(page, 'continue', `${name}: the continue button`);
  // The level's earnings are in once the upgrades screen shows, whatever the frame rate.
  const after = await waitFor(page, `${name}: the upgrades screen`, (p) => p.screen === 'Upgrades', 30);
  return { finish, after, intervals, taps };
}

function frameFigures(intervals, ratio) {
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q) => Math.round(sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))] * 10) / 10;
  return { frames: sorted.length, medianMs: at(0.5), p95Ms: at(0.95), pixelRatio: ratio };
}

async function pixelRatio(page) {
  return page.evaluate(() => Math.round(document.getElementById('canvas').width / document.getElementById('canvas').clientWidth * 100) / 100);
}

// The files of the browser's stored save (IndexedDB under the save's mount point), as text.
async function storedSave(page) {
  return page.evaluate(() => new Promise((done, failed) => {
    const open = indexedDB.open('/save');
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done({}); return; }
      const files = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => failed(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); done(files); return; }
        if (c.value.contents) files[c.key] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
    };
  }));
}

async function screenshot(page, name) {
  if (shots) await page.screenshot({ path: `${shots}/${name}.png` });
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const figures = {};
try {
  const context = browser.defaultBrowserContext();
  const page = await openPage(context, portrait, 'phone');

  // 1. The first visit, as a phone on a mobile network. The loading screen is there before
  //    the downloads end; the game then takes over. A seed that is not digits is ignored.
  await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
  await page.emulateCPUThrottling(4);
  await page.goto(url + '?seed=12x', { waitUntil: 'domcontentloaded' });
  const loading = await page.evaluate(() => {
    const bar = document.getElementById('fill');
    return { shown: getComputedStyle(document.getElementById('loading')).display !== 'none', bar: !!bar };
  });
  if (!loading.shown || !loading.bar) fail('no loading screen with a progress bar at the start of the first visit');
  await screenshot(page, 'loading');
  await waitFor(page, 'the initial screen', (p) => p.screen === 'Initial', 180);
  // The bytes the page fetched, all of them or those it asked for before the game was interactive.
  const transferred = (before = Infinity) => page.evaluate((before) => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return entries.filter((e) => e.startTime < before).reduce((sum, e) => sum + e.transferSize, 0);
  }, before);
  const load = await page.evaluate(() => ({ interactive: window.thudderInteractive, args: Module.arguments,
                                            lock: Module.thudderSaveLock, log: thudderLog.slice() }));
  figures.firstVisitBytes = await transferred(load.interactive);
  figures.timeToInteractiveSeconds = Math.round(load.interactive / 100) / 10;
  if (figures.firstVisitBytes > 2.0e6) fail(`the first visit transferred ${figures.firstVisitBytes} bytes before the game was interactive, more than 2.0 MB`);
  if (load.args.includes('--seed')) fail(`the seed '12x' was passed on: ${load.args}`);
  if (load.lock !== 'held') fail(`the only tab does not hold the save (${load.lock})`);
  await page.emulateNetworkConditions(null);
  await page.emulateCPUThrottling(1);

  // 2. Three levels by touch. The first screen shows its start button and sky; the drawing
  //    buffer never exceeds twice the CSS pixels.
  let probe = await settled(page, 'start', 'the start button');
  if (probe.currency !== 0) fail(`a fresh profile starts with ${probe.currency} coins`);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (canvas[0] > portrait.width * 2 + 1 || canvas[1] > portrait.height * 2 + 1 || canvas[0] < portrait.width - 1)
    fail(`the canvas has ${canvas} pixels for a ${portrait.width}×${portrait.height} screen (1 to 2 pixels per CSS pixel)`);
  const start = await pagePoint(page, probe, probe.start[0], probe.start[1]);
  const top = await pagePoint(page, probe, probe.size[0] / 2, probe.size[1] * 0.9);
  const [onButton, sky] = await pixelsAt(page, [{ x: start.x - 70, y: start.y }, top], portrait.deviceScaleFactor);
  const green = (c) => c[1] > c[0] + 60 && c[1] > c[2] + 60;
  const blue = (c) => c[2] > c[0] + 25 && c[2] > c[1];
  if (!green(onButton)) fail(`the start button is not drawn: rgba ${onButton} at its left side`);
  if (!blue(sky)) fail(`the sky is not drawn: rgba ${sky} at the top of the screen`);

  const audioBefore = await page.evaluate(() => thudderAudioState());
  let intervals = [];
  const kickTaps = [];
  let earned = 0;
  for (let level = 1; level <= 3; ++level) {
    const saves = await page.evaluate(() => window.thudderSaved || 0);
    const played = await playLevel(page, `phone, level ${level}`);
    intervals = intervals.concat(played.intervals);
    kickTaps.push(played.taps);
    if (level === 1) {
      const audioAfter = await page.evaluate(() => thudderAudioState());
      if (!audioAfter.length || audioAfter.some((s) => s !== 'running'))
        fail(`the sound did not start with the first tap (audio ${audioBefore} -> ${audioAfter})`);
      // The music came after the start, while the level played; the game starts it once here.
      await page.waitForFunction(() => window.thudderLateDone, { timeout: 120000 })
        .catch(() => fail('the music fetched after the start did not arrive within 120 s'));
      figures.firstVisitBytesWithMusic = await transferred();
      await waitFor(page, 'the music playing once its file arrived', (p) => p.music !== '', 30);
    }
    // A flight that hits nothing scores nothing, so the coins may stay; they never drop.
    if (!(played.after.currency >= earned)) fail(`level ${level}'s flight of ${played.finish.distance} m lost coins`);
    earned = played.after.currency;
    await page.waitForFunction((n) => (window.thudderSaved || 0) > n, { timeout: 30000 }, saves)
      .catch(() => fail(`level ${level}'s end was not stored in the browser`));
  }
  figures.phone = frameFigures(intervals, await pixelRatio(page));
  figures.phone.kickTaps = kickTaps;
  const video = await page.evaluate(() => Module.thudderVideoStats);
  if (!(video.opened > 0)) fail('no hit video was played during the flights');
  if (!video.clips.some((c) => c.frames > 0)) fail(`no frame of a hit video reached the screen: ${JSON.stringify(video.clips)}`);
  for (const clip of video.clips) {
    if (!(clip.length > 0)) fail(`a hit video has no length: ${JSON.stringify(clip)}`);
    if (clip.duration > 0 && Math.abs(clip.duration - clip.length) > 0.05)
      fail(`a hit video lasts ${clip.duration} s in the browser but ${clip.length} s in the game`);
  }
  figures.hitVideos = video.opened;
  figures.hapticPulses = await page.evaluate(() => window.thudderPulses);
  if (!(figures.hapticPulses > 0)) fail('the flights asked the device for no haptic pulse');

  // 3. A reload resumes from the stored save.
  const before = await readProbe(page);
  await page.reload({ waitUntil: 'load' });
  probe = await waitFor(page, 'the game after the reload', (p) => p.screen === 'Initial', 120);
  if (probe.currency !== before.currency || probe.level !== before.level)
    fail(`after the reload the game is at level ${probe.level} with ${probe.currency} coins, not ${before.level} with ${before.currency}`);
  figures.resumed = { level: probe.level, currency: probe.currency };
  if ((await page.evaluate(() => Module.thudderSaveLock)) !== 'held') fail('the reloaded tab does not hold the save again');
  // A hidden page pauses the game; shown again, it goes on.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  if (!(await readProbe(page)).paused) fail('the game goes on while its page is hidden');
  await setHidden(false);
  if ((await readProbe(page)).paused) fail('the game stays paused once its page shows again');

  // 4. A second tab while the first is open: refused the save, it says so, plays a level and
  //    stores nothing.
  const stored = await storedSave(page);
  if (!Object.keys(stored).some((k) => k.endsWith('/data.pv'))) fail(`no save in the browser's storage: ${Object.keys(stored)}`);
  // It says so once at its start, and again at each save it cannot write.
  const inUse = /^thudder: the save '\/save' is in use by the game in another tab or window; this one runs without saving$/;
  const refusedSave = /the save '\/save' is in use by the game in another tab or window/;
  const second = await openPage(context, small, 'second tab', refusedSave);
  await second.goto(url + '?seed=5', { waitUntil: 'load' });
  await waitFor(second, 'the second tab\'s initial screen', (p) => p.screen === 'Initial', 120);
  const refused = await second.evaluate(() => ({ lock: Module.thudderSaveLock, args: Module.arguments, log: thudderLog.join('\n') }));
  if (refused.lock !== 'in-use') fail(`the second tab was not refused the save (${refused.lock})`);
  if (!refused.log.split('\n').some((line) => inUse.test(line))) fail('the second tab did not say that the save is in use');
  if (refused.args.join(' ').indexOf('--seed 5') < 0) fail(`?seed=5 did not seed the game: ${refused.args}`);
  await frames(second, 10);
  await screenshot(second, 'second-tab');
  const secondPlayed = await playLevel(second, 'second tab');
  figures.small = frameFigures(secondPlayed.intervals, await pixelRatio(second));
  if (await second.evaluate(() => window.thudderSaved || 0)) fail('the second tab stored its save in the browser');
  const storedAfter = await storedSave(page);
  if (JSON.stringify(storedAfter) !== JSON.stringify(stored)) fail('the browser\'s stored save changed while the second tab played');
  await second.close();

  // 5. Offline: the service worker brings the whole build back, and the game plays.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the game loaded with the network off', (p) => p.screen === 'Initial', 120);
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) fail('the offline page is not served by the service worker');
  const kept = await page.evaluate(() => caches.keys());
  if (kept.filter((name) => name.startsWith('thudder-')).length !== 1) fail(`the offline copies are not one build's cache: ${kept}`);
  const offline = await playLevel(page, 'phone, offline');
  if (!(offline.after.currency >= before.currency))
    fail(`the offline level lost coins: ${before.currency} coins before, then ${JSON.stringify(offline.finish)} at its ` +
         `finish and ${JSON.stringify(offline.after)} on the upgrades screen; the game said: ` +
         (await page.evaluate(() => thudderLog.slice(-20).join(' | '))));
  await page.setOfflineMode(false);

  // 6. A new build at the same address, in a profile of its own.
  const serve = (root, port) => new Promise((started, failed) => {
    const server = spawn('scripts/serve-web', ['--port', String(port), '--root', root],
                         { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, THUDDER_SERVE_QUIET: '1' } });
    server.stdout.on('data', (text) => {
      const at = /http:\/\/[0-9.]+:([0-9]+)\//.exec(String(text));
      if (at) started({ server, port: Number(at[1]), url: at[0] });
    });
    server.on('exit', (code) => failed(new Error(`scripts/serve-web --root ${root} ended (${code})`)));
  });
  const stop = (s) => new Promise((done) => { s.server.removeAllListeners('exit'); s.server.on('exit', done); s.server.kill(); });
  const updating = await browser.createBrowserContext();
  const old = await serve(pageRoot, 0);
  const tab = await openPage(updating, portrait, 'new build');
  const cacheNames = () => tab.evaluate(() => caches.keys().then((names) => names.filter((n) => n.startsWith('thudder-'))));
  await tab.goto(old.url, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.thudderInteractive, { timeout: 120000 });
  await tab.evaluate(() => navigator.serviceWorker.ready);
  const oldCaches = await cacheNames();
  await stop(old);
  const next = await serve(nextRoot, old.port);
  try {
    await tab.reload({ waitUntil: 'load' });
    await tab.waitForFunction(() => window.thudderInteractive, { timeout: 120000 });
    let names = oldCaches;
    for (let i = 0; i < 60 && (names.length !== 1 || names[0] === oldCaches[0]); ++i) {
      await new Promise((r) => setTimeout(r, 500));
      names = await cacheNames();
    }
    if (names.length !== 1 || names[0] === oldCaches[0]) fail(`the new build's worker did not replace the old cache ${oldCaches}: ${names}`);
    await tab.reload({ waitUntil: 'load' });
    await waitFor(tab, 'the new build\'s initial screen', (p) => p.screen === 'Initial', 120);
    if (!(await tab.evaluate(() => new XMLSerializer().serializeToString(document).includes('the next build'))))
      fail('the page after the update is not the new build\'s');
  } finally {
    await stop(next);
    await updating.close();
  }

  // 7. A landscape phone, in a profile of its own.
  const other = await browser.createBrowserContext();
  const wide = await openPage(other, landscape, 'landscape');
  await wide.goto(url, { waitUntil: 'load' });
  await waitFor(wide, 'the landscape initial screen', (p) => p.screen === 'Initial', 120);
  const widePlayed = await playLevel(wide, 'landscape');
  figures.landscape = frameFigures(widePlayed.intervals, await pixelRatio(wide));
  await other.close();

  if (complaints.length) fail('the page complained:\n  ' + complaints.join('\n  '));
  console.log('web: ' + JSON.stringify(figures));
} catch (e) {
  console.log('web: figures before the failure: ' + JSON.stringify(figures));
  throw e;
} finally {
  await browser.close();
}
