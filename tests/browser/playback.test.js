// The browser build playing videos as a child would: a stored video plays in the page, its
// pictures drawn in the canvas and moving, with the music resting and a hidden tab pausing
// it. Run by ctest in the web preset: node --test playback.test.js.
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

let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(pageDir, { '/clip.mp4': makeClip(4) });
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

test('a stored video plays in the canvas, its pictures moving, and a hidden tab pauses it',
     async () => {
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
