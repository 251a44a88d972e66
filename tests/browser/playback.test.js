// The browser build playing videos as a child would: a stored video plays in the page, its
// pictures drawn in the canvas and moving, with the music resting and a hidden tab pausing
// it; a day's watch limit used up stays so across a reload; and with the page's server gone
// the app starts from what its service worker kept and plays the stored video. Run by ctest
// in the web preset: node --test playback.test.js.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');
const { NAME, STORED, makeClip, storeVideo, markStored } = require('./stored_video');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

const FIRST_VIDEO = [240, 540];

let clip;
let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  clip = makeClip(4);
  server = await serve(pageDir, { '/clip.mp4': clip,
                                  '/other.html': '<!doctype html><title>other</title>' });
  browser = await launch();
});

after(async () => {
  await browser.close();
  await server.close();
});

async function tap(page, point) {
  const [x, y] = at(page, ...point);
  await page.mouse.click(x, y);
}

// The canvas's pixels in the middle of the screen (where the video is drawn), as a digest.
function middle(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(c.width * 0.3, c.height * 0.3, c.width * 0.4,
                                              c.height * 0.4).data;
    let sum = 0, lit = 0;
    for (let i = 0; i < d.length; i += 4) {
      sum = (sum * 31 + d[i] + d[i + 1] * 3 + d[i + 2] * 7) % 1000000007;
      if (d[i] + d[i + 1] + d[i + 2] > 90) lit++;
    }
    return { sum, lit: lit / (d.length / 4) };
  });
}

async function home(url) {
  const page = await open(browser.context, url, markStored, STORED);
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
  return page;
}

test('a stored video plays in the canvas, its pictures moving, under the banner ad, and a ' +
     'hidden tab pauses it', async () => {
  let page = await home(server.url + 'index.html');
  await storeVideo(page, server.url + 'clip.mp4');
  await page.reload();
  page.events.length = 0;
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);

  await tap(page, FIRST_VIDEO);
  const tapped = await page.waitFor('video_tapped', { name: NAME });
  assert.strictEqual(tapped.action, 'play');
  await page.waitFor('video_started', { name: NAME });
  const frame = await page.waitFor('video_frame', { name: NAME }, 5000);
  assert.deepStrictEqual([frame.width, frame.height], [640, 360]);
  // The music rests while the video plays.
  await page.waitFor('music', { state: 'paused' }, 5000);
  await page.waitForTimeout(400);
  const first = await middle(page);
  await page.waitForTimeout(600);
  const second = await middle(page);
  assert.ok(second.lit > 0.5, `the video is not drawn (${second.lit} of the middle lit)`);
  assert.notStrictEqual(first.sum, second.sum, 'the pictures do not move');
  // The sandbox banner over the player (once loaded), drawn in the canvas as on the desktop.
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    const p = c.getContext('2d').getImageData(c.width * 0.2, c.height * 0.97, 1, 1).data;
    return p[0] > 200 && p[1] > 160 && p[2] < 120;
  }, null, { timeout: 10000 });
  await page.screenshot({ path: path.join(shots, 'playing.png') });
  // A hidden tab pauses the video.
  const from = page.events.length;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitFor('pause', {}, 5000, from);
  await page.waitForFunction(() => Module.rhymeboxVideo.paused, null, { timeout: 5000 });
  await page.close();
});

// The app's daily limit of 15 minutes, each 0.2 s long: 3 s of video a day.
function limitOf15(key) {
  const prefs = JSON.parse(localStorage.getItem(key) || '{}');
  prefs.watch_limit_minutes = 15;
  localStorage.setItem(key, JSON.stringify(prefs));
}

test('a day\'s watch time used up stays used up after a reload', async () => {
  const own = await serve(pageDir, { '/clip.mp4': clip });
  try {
    const url = own.url + 'index.html?set=watch_limit.minute_seconds=0.2';
    const page = await home(url);
    await storeVideo(page, own.url + 'clip.mp4');
    await page.addInitScript(limitOf15, 'rhymebox.prefs');
    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    await page.waitForTimeout(300);
    await tap(page, FIRST_VIDEO);
    await page.waitFor('video_frame', { name: NAME }, 5000);
    // The video that plays runs to its end; then the day is over.
    const reached = await page.waitFor('watch_limit_reached', {}, 15000);
    assert.strictEqual(reached.at, 'end');
    await page.waitForTimeout(500);

    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    await page.waitForTimeout(300);
    await tap(page, FIRST_VIDEO);
    const again = await page.waitFor('watch_limit_reached', {}, 5000);
    assert.strictEqual(again.at, 'play');
    await page.waitForTimeout(500);
    assert.ok(!page.events.some((e) => e.event === 'video_started'),
              'a video started after the reload');
    await page.screenshot({ path: path.join(shots, 'watch-limit.png') });
    await page.close();
  } finally {
    await own.close();
  }
});

test('the page is installable, and with its server stopped it starts from what it kept and ' +
     'plays the stored video', async () => {
  const page = await home(server.url + 'index.html');
  // The page and its files are kept once the worker is in charge.
  assert.ok(await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  }), 'no service worker controls the page');
  const cdp = await browser.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  // Another page beside the app's is its own, not the app.
  const other = await browser.context.newPage();
  await other.goto(server.url + 'other.html');
  assert.strictEqual(await other.title(), 'other');
  await other.close();
  await server.close();
  await page.reload();
  page.events.length = 0;
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
  await tap(page, FIRST_VIDEO);
  await page.waitFor('video_frame', { name: NAME }, 5000);
  await page.waitForTimeout(800);
  assert.ok((await middle(page)).lit > 0.5, 'the stored video is not drawn offline');
  await page.screenshot({ path: path.join(shots, 'offline.png') });
  await page.close();
});

test('a new version of the page is fetched while a video plays without disturbing it, and runs ' +
     'from the next start', async () => {
  const files = { '/clip.mp4': makeClip(30) };  // long enough to play through the update
  const own = await serve(pageDir, files);
  const kept = (page) => page.evaluate(() => caches.keys());
  try {
    const page = await home(own.url + 'index.html');
    await storeVideo(page, own.url + 'clip.mp4');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    await page.waitForTimeout(300);
    const before = await kept(page);
    assert.strictEqual(before.length, 1, before.join(' '));
    await tap(page, FIRST_VIDEO);
    await page.waitFor('video_frame', { name: NAME }, 5000);

    // A new build on the server while the video plays: it is fetched and kept.
    const worker = fs.readFileSync(path.join(pageDir, 'service-worker.js'), 'utf8');
    files['/service-worker.js'] =
        worker.replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'");
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0].endsWith('-next');
    }, null, { timeout: 20000, polling: 100 });
    // The page that runs goes on as it was: the same start, the video playing on.
    const time = await page.evaluate(() => Module.rhymeboxVideo.currentTime);
    await page.waitForTimeout(300);
    assert.ok(await page.evaluate((t) => Module.rhymeboxVideo.currentTime > t, time),
              'the video stopped');
    assert.strictEqual(page.events.filter((e) => e.event === 'scene_shown' &&
                                                 e.scene === 'MainScene').length, 1,
                       'the page started again while the video played');

    // The next start runs from the new version's files.
    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    assert.ok(await page.evaluate(async (name) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.waiting && !!navigator.serviceWorker.controller &&
             !!(await caches.match('index.html', { cacheName: name }));
    }, before[0] + '-next'), 'the page did not start from the new version');
    await page.close();
  } finally {
    await own.close();
  }
});
