// The browser build playing videos as a child would: a video the app downloaded from its
// content host (the demo CDN program) plays in the page, its pictures drawn in the canvas and
// moving, with the music resting and a hidden tab pausing it; a day's watch limit used up
// stays so across a reload; and with the page's server and the content host gone the app
// starts from what its service worker kept and plays the video it stored. Run by ctest in the
// web preset: node --test playback.test.js.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');
const { startCdn } = require('./cdn');
const { NAME, FIRST_VIDEO, makeClip, makeContent, downloadFirst } = require('./video_content');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

let content;
let cdn;
let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  // Over the 1 MiB the page holds in its own file system as well: played from the private
  // storage alone, as a real rhyme is.
  content = makeContent({ [NAME]: makeClip(12) });
  cdn = await startCdn(content);
  server = await serve(pageDir, { '/other.html': '<!doctype html><title>other</title>' });
  browser = await launch();
});

after(async () => {
  await browser.close();
  await server.close();
  if (cdn) await cdn.stop();
  fs.rmSync(content, { recursive: true, force: true });
});

// The app's page on `pages` (a server of the page), its content host the test CDN.
function pageUrl(pages, extra = '') {
  return `${pages.url}index.html?set=cdn_host=${cdn.url}${extra}`;
}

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
  const page = await open(browser.context, url);
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
  return page;
}

// The page started again, its events from then on. (Cleared first: the reloaded page may
// reach its home screen before reload() returns.)
async function restart(page) {
  page.events.length = 0;
  await page.reload();
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
}

// A tap on the first card plays its stored video: its pictures are drawn and move.
async function playFirst(page) {
  const from = page.events.length;
  await tap(page, FIRST_VIDEO);
  const tapped = await page.waitFor('video_tapped', { name: NAME }, 20000, from);
  assert.strictEqual(tapped.action, 'play');
  await page.waitFor('video_started', { name: NAME }, 5000, from);
  const frame = await page.waitFor('video_frame', { name: NAME }, 5000, from);
  assert.deepStrictEqual([frame.width, frame.height], [640, 360]);
  await page.waitForTimeout(400);
  const first = await middle(page);
  await page.waitForTimeout(600);
  const second = await middle(page);
  assert.ok(second.lit > 0.5, `the video is not drawn (${second.lit} of the middle lit)`);
  assert.notStrictEqual(first.sum, second.sum, 'the pictures do not move');
}

test('a downloaded video plays in the canvas, its pictures moving, at once and at the next ' +
     'visit under the banner ad, and a hidden tab pauses it', async () => {
  const page = await home(pageUrl(server));
  await downloadFirst(page);
  await playFirst(page);
  // The music rests while the video plays.
  await page.waitFor('music', { state: 'paused' }, 5000);

  // The next visit plays it from the browser's storage, with the banner (a first visit has
  // none).
  await restart(page);
  await playFirst(page);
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
  const own = await serve(pageDir);
  try {
    const page = await home(pageUrl(own, '&set=watch_limit.minute_seconds=0.2'));
    await downloadFirst(page);
    await page.addInitScript(limitOf15, 'rhymebox.prefs');
    await restart(page);
    await tap(page, FIRST_VIDEO);
    await page.waitFor('video_frame', { name: NAME }, 5000);
    // The video that plays runs to its end; then the day is over.
    const reached = await page.waitFor('watch_limit_reached', {}, 25000);
    assert.strictEqual(reached.at, 'end');
    await page.waitForTimeout(500);

    await restart(page);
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

test('the page is installable, and with its server and content host stopped it starts from ' +
     'what it kept and plays the video it stored', async () => {
  // The video the first journey downloaded, in the same browser profile.
  const page = await home(pageUrl(server));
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
  await cdn.stop();
  cdn = null;
  await restart(page);
  await tap(page, FIRST_VIDEO);
  await page.waitFor('video_frame', { name: NAME }, 5000);
  await page.waitForTimeout(800);
  assert.ok((await middle(page)).lit > 0.5, 'the stored video is not drawn offline');
  await page.screenshot({ path: path.join(shots, 'offline.png') });
  await page.close();
});

test('a new version of the page is fetched while a video plays without disturbing it, and runs ' +
     'from the next start', async () => {
  // Long enough to play through the update.
  const longer = makeContent({ [NAME]: makeClip(30) });
  const host = await startCdn(longer);
  const files = {};
  const own = await serve(pageDir, files);
  const kept = (page) => page.evaluate(() => caches.keys());
  try {
    const page = await home(`${own.url}index.html?set=cdn_host=${host.url}`);
    await downloadFirst(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await restart(page);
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
    await restart(page);
    const next = await page.evaluate(async (name) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return { waiting: !!registration.waiting, controlled: !!navigator.serviceWorker.controller,
               kept: !!(await caches.match('index.html', { cacheName: name })),
               caches: await caches.keys() };
    }, before[0] + '-next');
    assert.ok(!next.waiting && next.controlled && next.kept,
              `the page did not start from the new version: ${JSON.stringify(next)}`);
    await page.close();
  } finally {
    await own.close();
    await host.stop();
    fs.rmSync(longer, { recursive: true, force: true });
  }
});
