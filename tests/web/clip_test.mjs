// "Save clip" in headless Chromium, as a 390×844 phone, failing on any console error or warning:
//  1. a level flown by touch, then "Save clip": the page loads again, replays the flight in the
//     canvas while it records it, and, as this browser shares no files, downloads the clip under
//     the game's name for it; the game then comes back. The file is a WebM whose video lasts
//     as long as the replay and has no more pictures than 30 a second of it;
//  2. the same with a device that shares files (navigator.share stubbed in the page): the clip
//     is offered through it, after a tap on "Share clip", and not downloaded.
//
//   node tests/web/clip_test.mjs URL [SCREENSHOT_DIR]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url] = process.argv.slice(2, 3);
const shots = process.argv[3] || '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

function fail(message) {
  throw new Error(message);
}

// The video track of a WebM file: its pictures and the span of their timestamps (seconds).
// Walks the EBML elements, stepping into the containers that lead to the blocks (the recorder
// writes them with unknown sizes, so their sizes are never relied on).
export function webmVideo(bytes) {
  const containers = new Set([0x18538067, 0x1f43b675, 0x1654ae6b, 0xae, 0xa0]);
  let pos = 0;
  const vint = (keepMarker) => {
    const first = bytes[pos];
    let length = 1;
    while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
    if (length > 8) fail(`not a WebM file: a bad element at byte ${pos}`);
    let value = keepMarker ? first : first & (0xff >> length);
    for (let i = 1; i < length; ++i) value = value * 256 + bytes[pos + i];
    pos += length;
    return value;
  };
  const uint = (at, size) => { let v = 0; for (let i = 0; i < size; ++i) v = v * 256 + bytes[at + i]; return v; };
  if (uint(0, 4) !== 0x1a45dfa3) fail('not a WebM file: no EBML header');
  const tracks = [];
  let cluster = 0;
  const times = [];
  const blocks = [];
  while (pos < bytes.length) {
    const id = vint(true);
    const size = vint(false);
    if (containers.has(id)) {
      if (id === 0xae) tracks.push({});
      continue;
    }
    const at = pos;
    if (id === 0xd7) tracks[tracks.length - 1].number = uint(at, size);
    else if (id === 0x83) tracks[tracks.length - 1].type = uint(at, size);
    else if (id === 0xe7) cluster = uint(at, size);
    else if (id === 0xa3 || id === 0xa1) {
      const track = vint(false);
      const relative = (bytes[pos] << 24 >> 16) | bytes[pos + 1];
      blocks.push({ track, time: cluster + relative });
    }
    pos = at + size;
  }
  const video = tracks.find((t) => t.type === 1);
  if (!video) fail(`the WebM file has no video track (${JSON.stringify(tracks)})`);
  for (const b of blocks) if (b.track === video.number) times.push(b.time);
  times.sort((a, b) => a - b);
  return { pictures: times.length, seconds: times.length ? (times[times.length - 1] - times[0]) / 1000 : 0,
           sound: tracks.some((t) => t.type === 2) };
}

const complaints = [];
async function openPage(context, name) {
  const page = await context.newPage();
  page.on('pageerror', (e) => complaints.push(`${name}: page error: ${e}`));
  page.on('console', (m) => {
    if (['error', 'warn', 'warning', 'assert'].includes(m.type())) complaints.push(`${name}: console ${m.type()}: ${m.text()}`);
    if (process.env.THUDDER_WEB_VERBOSE) console.log(`${name}: ${m.text()}`);
  });
  page.on('response', (r) => { if (r.status() >= 400) complaints.push(`${name}: ${r.status()} for ${r.url()}`); });
  await page.emulate({ viewport: phone, userAgent });
  return page;
}

async function readProbe(page) {
  return page.evaluate(() => (window.Module && Module._thudder_probe ? thudderProbe() : null)).catch(() => null);
}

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

async function tap(page, probe, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  await page.touchscreen.tap(r.left + (x / probe.size[0]) * r.width, r.top + (1 - y / probe.size[1]) * r.height);
}

// Taps a button once it stopped sliding in.
async function tapButton(page, button, what) {
  let before = null;
  const until = Date.now() + 30 * 1000;
  while (Date.now() < until) {
    const now = await readProbe(page);
    const shown = (p) => p && p[button] && p[button][0] > 0 && p[button][0] < p.size[0] && p[button][1] > 0 && p[button][1] < p.size[1];
    if (shown(now) && shown(before) && now[button][0] === before[button][0] && now[button][1] === before[button][1])
      return tap(page, now, now[button][0], now[button][1]);
    before = now;
    await new Promise((r) => setTimeout(r, 150));
  }
  fail(`${what} did not settle on the screen within 30 s`);
}

// From the initial screen: PLAY, a kick in a middle zone, the flight to its end.
async function flyLevel(page, name) {
  await tapButton(page, 'start', `${name}: the start button`);
  const probe = await waitFor(page, `${name}: the level starting`, (p) => p.screen === 'Gameplay', 30);
  for (let taps = 0; ; ++taps) {
    const state = await page.waitForFunction(() => {
      const p = thudderProbe();
      if (p.screen === 'Finish' && p.distance > 0) return p;
      return p.screen === 'Gameplay' && ['DY', 'LY', 'G'].includes(p.zone) ? 'swinging' : false;
    }, { polling: 'raf', timeout: 60000 }).then((h) => h.jsonValue(), () => null);
    if (state && state !== 'swinging') return state;
    if (taps === 5) fail(`${name}: five taps gave no kick`);
    await tap(page, probe, probe.size[0] / 2, probe.size[1] / 2);
    await new Promise((r) => setTimeout(r, 1500));
  }
}

// "Save clip" on the finish screen, then the page loaded for the clip until it says `state`
// ('downloaded', or 'offered' for a tap on "Share clip"); returns what the page recorded.
async function saveClip(page, name, state) {
  const navigated = page.waitForNavigation({ timeout: 60000 });
  await tapButton(page, 'saveClip', `${name}: the "Save clip" button`);
  await navigated;
  const reached = (states) => page.waitForFunction((states) => {
    const s = window.Module && Module.thudderClipStats;
    if (!s || !states.includes(s.state)) return false;
    const { blob, ...rest } = s;
    return rest;
  }, { polling: 100, timeout: 120000 }, states).then((h) => h.jsonValue());
  const recording = await reached(['recording', 'failed']);
  if (recording.state === 'failed') fail(`${name}: the clip failed at once: ${recording.told}`);
  await new Promise((r) => setTimeout(r, 3000));
  if (shots) await page.screenshot({ path: `${shots}/clip-recording-${name}.png` });
  return reached([state, 'failed']);
}

// The clip's video against the replay. The recording runs on the wall clock from the replay's
// first frame to its last, so the span of its pictures' timestamps is the replay's wall time
// less up to one picture interval at each end and the recorder's start (up to a second on a
// slow page). The replay keeps to the wall clock but on a page too slow for it (more than a
// quarter second owed at a turn), so the game time it played is at most its wall time; the
// recording must not be shorter than that game time by more than the same allowance either.
function checkClip(name, stats, bytes) {
  if (stats.state === 'failed') fail(`${name}: the clip failed: ${stats.told}`);
  if (!(bytes.length > 1000)) fail(`${name}: the clip has ${bytes.length} bytes`);
  const video = webmVideo(bytes);
  if (!(stats.frames > 60)) fail(`${name}: the replay ran ${stats.frames} frames`);
  const slack = 1 + 2 * (video.pictures > 1 ? video.seconds / (video.pictures - 1) : 0);
  if (Math.abs(video.seconds - stats.wallSeconds) > slack)
    fail(`${name}: the clip's ${video.pictures} pictures span ${video.seconds} s, the replay ran ${stats.wallSeconds} s (${stats.seconds} s of game)`);
  if (video.seconds < stats.seconds - slack)
    fail(`${name}: the clip's pictures span ${video.seconds} s, shorter than the replay's ${stats.seconds} s of game`);
  if (!(video.pictures > 0) || video.pictures > 30 * video.seconds + 2)
    fail(`${name}: the clip has ${video.pictures} pictures in ${video.seconds} s (30 a second at most)`);
  if (stats.sound && !video.sound) fail(`${name}: the sound was recorded but the file has no sound track`);
  return { bytes: bytes.length, pictures: video.pictures, clipSeconds: video.seconds, replaySeconds: stats.seconds,
           wallSeconds: Math.round(stats.wallSeconds * 100) / 100, sound: video.sound, name: stats.name };
}

const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'thudder-clips-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const figures = {};
try {
  const context = await browser.createBrowserContext();
  const cdp = await browser.target().createCDPSession();
  const done = {};
  cdp.on('Browser.downloadWillBegin', (e) => { done[e.guid] = { name: e.suggestedFilename }; });
  cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed' && done[e.guid]) done[e.guid].completed = true; });
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true,
                                                  browserContextId: context.id });
  const page = await openPage(context, 'clip');

  // 1. No file sharing here: the clip is downloaded.
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, 'the initial screen', (p) => p.screen === 'Initial', 180);
  const flown = await flyLevel(page, 'download');
  const stats = await saveClip(page, 'download', 'downloaded');
  const guid = await new Promise((resolve, reject) => {
    const until = Date.now() + 30000;
    const look = () => {
      const g = Object.keys(done).find((k) => done[k].completed);
      if (g) resolve(g);
      else if (Date.now() > until) reject(new Error(`download: no download completed (${JSON.stringify(done)})`));
      else setTimeout(look, 100);
    };
    look();
  });
  if (done[guid].name !== stats.name) fail(`download: the file is named '${done[guid].name}', not '${stats.name}'`);
  if (!/^thudder-\d{4}-\d\d-\d\d-\d{6}-Level\d+-\d+m\.webm$/.test(stats.name)) fail(`download: the clip is named '${stats.name}'`);
  if (!stats.name.endsWith(`-${flown.distance}m.webm`)) fail(`download: '${stats.name}' does not name the flight's ${flown.distance} m`);
  figures.download = checkClip('download', stats, fs.readFileSync(path.join(downloads, guid)));
  await waitFor(page, 'the game back after the clip', (p) => p.screen === 'Initial', 120);
  if (shots) { await new Promise((r) => setTimeout(r, 500)); await page.screenshot({ path: `${shots}/clip-saved.png` }); }

  // 2. A device that shares files: the clip goes there, after a tap.
  let shared = null;
  await page.exposeFunction('thudderTestShared', (name, type, base64) => { shared = { name, type, bytes: Buffer.from(base64, 'base64') }; });
  await page.evaluateOnNewDocument(() => {
    navigator.canShare = (data) => !!(data && data.files && data.files.length);
    navigator.share = async (data) => {
      const file = data.files[0];
      const bytes = new Uint8Array(await file.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      await window.thudderTestShared(file.name, file.type, btoa(text));
    };
  });
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the initial screen (sharing)', (p) => p.screen === 'Initial', 120);
  await flyLevel(page, 'share');
  const before = Object.keys(done).length;
  const offered = await saveClip(page, 'share', 'offered');
  if (offered.state !== 'offered') fail(`share: the clip was not offered for sharing (${offered.state})`);
  if (shots) await page.screenshot({ path: `${shots}/clip-share.png` });
  const button = await page.$('#clip-share');
  if (!button) fail('share: no "Share clip" button');
  const back = page.waitForNavigation({ timeout: 60000 });
  await button.tap();
  await back;
  if (!shared) fail('share: navigator.share was not given the clip');
  if (shared.name !== offered.name) fail(`share: the shared file is named '${shared.name}', not '${offered.name}'`);
  figures.share = checkClip('share', offered, shared.bytes);
  if (Object.keys(done).length !== before) fail('share: the shared clip was downloaded too');
  await waitFor(page, 'the game back after sharing', (p) => p.screen === 'Initial', 120);

  if (complaints.length) fail('the page complained:\n  ' + complaints.join('\n  '));
  console.log('web: clips ' + JSON.stringify(figures));
} catch (e) {
  console.log('web: clip figures before the failure: ' + JSON.stringify(figures));
  throw e;
} finally {
  await browser.close();
  fs.rmSync(downloads, { recursive: true, force: true });
}
