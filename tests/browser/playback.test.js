// The browser build playing videos as a child would: a stored video plays in the page, its
// pictures drawn in the canvas and moving, with the music resting and a hidden tab pausing
// it. Run by ctest in the web preset: node --test playback.test.js.
'use strict';

const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

const NAME = 'machli_jal_ki_rani';
const STORED = `PlayLocalFolder/${NAME}/${NAME}.mp4`;
const FIRST_VIDEO = [240, 540];

let video;
let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  // Four seconds of a moving test picture with a tone, as the content host's videos are made.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-video-'));
  const file = path.join(dir, 'clip.mp4');
  execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-y',
    '-f', 'lavfi', '-i', 'testsrc2=size=640x360:rate=25', '-f', 'lavfi', '-i', 'sine=frequency=440',
    '-t', '4', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac', '-movflags', '+faststart',
    file]);
  video = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  server = await serve(pageDir, { '/clip.mp4': video });
  browser = await launch();
});

after(async () => {
  await browser.close();
  await server.close();
});

// Stores the video in the page's private storage, where downloads put it.
async function storeVideo(page) {
  await page.evaluate(async ([stored, url]) => {
    const bytes = await (await fetch(url)).arrayBuffer();
    let dir = await navigator.storage.getDirectory();
    const parts = stored.split('/');
    for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part, { create: true });
    const handle = await dir.getFileHandle(parts[parts.length - 1], { create: true });
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
  }, [STORED, server.url + 'clip.mp4']);
}

// Until the app lists its stored videos from the private storage, the test marks the stored
// one in the program's file system before the program starts (the player reads the private
// storage's file).
function markStored(stored) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      (m.preRun = m.preRun || []).push(() => {
        const file = '/data/' + stored;
        m.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
        m.FS.writeFile(file, new Uint8Array([0]));
      });
    },
  });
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
  const page = await open(browser.context, url, markStored, STORED);
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
  return page;
}

test('a stored video plays in the canvas, its pictures moving, and a hidden tab pauses it',
     async () => {
  let page = await home(server.url + 'index.html');
  await storeVideo(page);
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
