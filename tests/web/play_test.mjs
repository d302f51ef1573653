// Plays the browser build in headless Chromium as a phone would: boots the page, checks the
// initial screen's pixels at the start button, taps to start, taps to kick, waits for the
// flight's distance, then reloads and finds the save again. Prints the page's figures.
//
//   node tests/web/play_test.mjs URL
import puppeteer from 'puppeteer-core';

const url = process.argv[2];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

function fail(message) {
  throw new Error(message);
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

// Resolves after the page has drawn `count` more frames: the game steps once per frame, so two
// readings of its probe with frames between them show whether something is still moving
// (with software rendering a frame can take longer than any fixed pause).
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
  fail(`${what} settling on the screen did not happen within 30 s (the game last said ${JSON.stringify(last)})`);
}

// A point in screen pixels (from the bottom left, as the game gives it) as page coordinates.
async function pagePoint(page, probe, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (x / probe.size[0]) * rect.width, y: rect.top + (1 - y / probe.size[1]) * rect.height };
}

// The colour at page coordinates of what the screen shows (a screenshot decoded in the page).
async function pixelsAt(page, points) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, points, ratio) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * ratio), Math.round(p.y * ratio), 1, 1).data));
  }, png, points, phone.deviceScaleFactor);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const figures = {};
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (process.env.THUDDER_WEB_VERBOSE) console.log('page: ' + m.text()); });
  await page.emulate({
    viewport: phone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
  });
  // A fresh profile: no save from an earlier run.
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });

  // Boots and draws the initial screen.
  let probe = await waitFor(page, 'the initial screen', (p) => p.screen === 'Initial', 120);
  figures.firstScreenSeconds = (Date.now() - started) / 1000;
  probe = await settled(page, 'start', 'the start button');
  if (probe.currency !== 0) fail(`a fresh profile starts with ${probe.currency} coins`);
  const canvasPixels = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const wantPixels = [Math.floor(phone.width * phone.deviceScaleFactor), Math.floor(phone.height * phone.deviceScaleFactor)];
  if (Math.abs(canvasPixels[0] - wantPixels[0]) > 1 || Math.abs(canvasPixels[1] - wantPixels[1]) > 1)
    fail(`the canvas has ${canvasPixels} pixels, not the screen's ${wantPixels}`);

  const start = await pagePoint(page, probe, probe.start[0], probe.start[1]);
  // On the button (left of its label) it is green; at the top of the screen, between the level
  // and coin panels, the sky is blue.
  const top = await pagePoint(page, probe, probe.size[0] / 2, probe.size[1] * 0.9);
  const [onButton, sky] = await pixelsAt(page, [{ x: start.x - 90, y: start.y }, top]);
  const green = (c) => c[1] > c[0] + 60 && c[1] > c[2] + 60;
  const blue = (c) => c[2] > c[0] + 25 && c[2] > c[1];
  if (!green(onButton)) fail(`the start button is not drawn: rgba ${onButton} at its left side`);
  if (!blue(sky)) fail(`the sky is not drawn: rgba ${sky} at the top of the screen`);
  const audioBefore = await page.evaluate(() => thudderAudioState());

  // A tap starts the level (and lets the sound play).
  await page.touchscreen.tap(start.x, start.y);
  probe = await waitFor(page, 'the level starting after the tap', (p) => p.screen === 'Gameplay', 30);
  const audioAfter = await page.evaluate(() => thudderAudioState());
  if (!audioAfter.length || audioAfter.some((s) => s !== 'running'))
    fail(`the sound did not start with the first tap (audio ${audioBefore} -> ${audioAfter})`);

  // A second tap kicks, with the meter's pointer by its best zone (a strong flight meets the
  // crates and scores); the flight ends with a distance. Frames are timed meanwhile.
  // (The yellow zones either side of the green one are wide enough to catch at a slow frame rate.)
  await page.waitForFunction(() => ['DY', 'LY', 'G'].includes(thudderProbe().zone), { polling: 'raf', timeout: 30000 })
    .catch(() => fail("the power meter's pointer did not reach the zones around the green one within 30 s"));
  await page.evaluate(() => {
    window.frameTimes = [];
    let last = performance.now();
    const tick = (now) => { frameTimes.push(now - last); last = now; if (!window.stopFrames) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const middle = await pagePoint(page, probe, probe.size[0] / 2, probe.size[1] / 2);
  await page.touchscreen.tap(middle.x, middle.y);
  probe = await waitFor(page, 'the flight ending with a distance', (p) => p.screen === 'Finish' && p.distance > 0, 180);
  const frames = await page.evaluate(() => { window.stopFrames = true; return frameTimes.slice(1); });
  frames.sort((a, b) => a - b);
  figures.flightDistance = probe.distance;
  figures.flightFrames = frames.length;
  figures.frameMsMedian = frames[Math.floor(frames.length / 2)];
  figures.frameMs95 = frames[Math.floor(frames.length * 0.95)];
  const earned = probe.currency;
  if (!(earned > 0)) fail(`the flight of ${probe.distance} m earned nothing`);

  // The hits of the flight played their clips: the browser decoded them, their frames reached
  // the screen's textures, the length the game read from each file is the element's own, and
  // the clips ran to their end in real time.
  await page.waitForFunction(() => Module.thudderVideoStats.ended > 0, { timeout: 10000 }).catch(() => {});
  const video = await page.evaluate(() => Module.thudderVideoStats);
  if (!(video.opened > 0)) fail('no hit video was played during the flight');
  // Frames arrive as the page draws them (a few a second under a software renderer).
  if (!video.clips.some((c) => c.frames > 0)) fail(`no frame of a hit video reached the screen: ${JSON.stringify(video.clips)}`);
  if (!(video.ended > 0)) fail(`no hit video reached its end: ${JSON.stringify(video.clips)}`);
  for (const clip of video.clips) {
    if (!(clip.length > 0)) fail(`a hit video has no length: ${JSON.stringify(clip)}`);
    if (clip.duration > 0 && Math.abs(clip.duration - clip.length) > 0.05)
      fail(`a hit video lasts ${clip.duration} s in the browser but ${clip.length} s in the game`);
  }
  figures.hitVideos = video.opened;
  figures.hitVideoFrames = video.copied;

  // Continuing ends the level, which saves; the save is stored in the browser and a reload
  // resumes from it.
  probe = await settled(page, 'continue', 'the continue button');
  const next = await pagePoint(page, probe, probe.continue[0], probe.continue[1]);
  await page.touchscreen.tap(next.x, next.y);
  await page.waitForFunction(() => (window.thudderSaved || 0) > 0, { timeout: 30000 });
  await page.reload({ waitUntil: 'load' });
  probe = await waitFor(page, 'the game after the reload', (p) => p.screen !== '' && p.screen !== undefined, 120);
  if (probe.currency !== earned) fail(`after the reload the save holds ${probe.currency} coins, not the ${earned} earned`);
  figures.resumedCurrency = probe.currency;
  if (errors.length) fail('the page reported errors: ' + errors.join('; '));
  console.log('web: ' + JSON.stringify(figures));
} finally {
  await browser.close();
}
