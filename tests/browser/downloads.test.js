// Downloads in the browser build, in headless chromium with a profile kept across reloads:
// a tapped video streams into the origin's private file system with its progress shown and is
// there after a reload; a download cut off, by the server or by a reload, goes on from where
// it stopped with a 206; erasing every video stops the running download and leaves no file.
// Run by ctest in the web preset beside journeys.test.js.
'use strict';

const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');
const { startCdn } = require('./cdn');
const { NAME: FIRST, FIRST_VIDEO, makeContent } = require('./video_content');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

const SECOND = 'chanda_mama_door_ke';
const SIZE = 1500000;

let content;
let server;

// Two videos of the content list, as the CDN lays them out (the bytes need not be a video:
// nothing here plays them).
function twoVideos() {
  const videos = {};
  for (const [i, name] of [FIRST, SECOND].entries()) {
    const bytes = Buffer.alloc(SIZE * (i + 1));
    for (let k = 0; k < bytes.length; k += 4) bytes.writeUInt32LE((k * 2654435761) >>> 0, k);
    videos[name] = bytes;
  }
  return makeContent(videos);
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  content = twoVideos();
  server = await serve(pageDir, {
    '/blank.html': '<!doctype html><title>blank</title>',
    '/erase.script': [
      'wait-for scene_shown scene=MainScene 20',
      `tap ${FIRST}`,
      `wait-for download_done name=${FIRST} 20`,
      'wait 1',
      `tap ${SECOND}`,
      `wait-for download_progress name=${SECOND} 20`,
      'tap OptionsButton',
      'wait 0.8',
      'hold HoldButton 2.5',
      'wait 0.5',
      'tap SettingsButton',
      'wait 1',
      'tap EraseVideosButton',
      'wait 0.8',
      'tap Button1',
      'wait 1',
      '',
    ].join('\n'),
  });
});

after(async () => {
  await server.close();
  fs.rmSync(content, { recursive: true, force: true });
});

function pageUrl(cdn, extra = '') {
  return `${server.url}index.html?set=cdn_host=${cdn.url}${extra}`;
}

async function home(context, url) {
  const page = await open(context, url);
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(300);
  return page;
}

async function tap(page, point) {
  const [x, y] = at(page, ...point);
  await page.mouse.click(x, y);
}

// Every file of the origin's private file system: path -> size.
function stored(page) {
  return page.evaluate(async () => {
    const files = {};
    const walk = async (dir, prefix) => {
      for await (const [name, handle] of dir.entries()) {
        if (handle.kind === 'directory') await walk(handle, `${prefix}/${name}`);
        else files[`${prefix}/${name}`] = (await handle.getFile()).size;
      }
    };
    await walk(await navigator.storage.getDirectory(), '');
    return files;
  });
}

function videoFile(name) {
  return `/PlayLocalFolder/${name}/${name}.mp4`;
}

test('first visit: a tapped video shows its progress and is kept for the next visit', async () => {
  const cdn = await startCdn(content, ['--rate', '600000']);
  const browser = await launch();
  try {
    let page = await home(browser.context, pageUrl(cdn));
    await tap(page, FIRST_VIDEO);
    await page.waitFor('download_started', { name: FIRST });
    await page.waitFor('download_progress', { name: FIRST, progress: 50 }, 10000);
    await page.screenshot({ path: path.join(shots, 'download-progress.png') });
    const done = await page.waitFor('download_done', { name: FIRST }, 20000);
    assert.strictEqual(done.bytes, SIZE);
    await page.waitFor('toast', { text: 'successfully downloaded' });
    const steps = page.events.filter((e) => e.event === 'download_progress').map((e) => e.progress);
    assert.deepStrictEqual(steps, [...steps].sort((a, b) => a - b));
    assert.strictEqual(steps[steps.length - 1], 100);
    const files = await stored(page);
    assert.strictEqual(files[videoFile(FIRST)], SIZE);
    assert.ok(!Object.keys(files).some((f) => /\.part|crswap/.test(f)), JSON.stringify(files));

    // The next visit: the video is there, a tap plays it without a new request.
    await page.close();
    const asked = cdn.requests.length;
    page = await home(browser.context, pageUrl(cdn));
    await tap(page, FIRST_VIDEO);
    const tapped = await page.waitFor('video_tapped', { name: FIRST });
    assert.strictEqual(tapped.action, 'play');
    await page.waitForTimeout(300);
    assert.ok(!cdn.requests.slice(asked).some((r) => r.path.endsWith('.mp4')));
    await page.close();
  } finally {
    await browser.close();
    await cdn.stop();
  }
});

test('a download cut off by the server goes on after a reload with a 206', async () => {
  const cut = await startCdn(content, ['--cut-after', '1000000', '--rate', '2000000']);
  const browser = await launch();
  try {
    let page = await home(browser.context, pageUrl(cut));
    await tap(page, FIRST_VIDEO);
    const failed = await page.waitFor('download_failed', { name: FIRST }, 20000);
    assert.match(failed.reason, /^cut short after \d+ bytes of 1500000 bytes$/);
    await page.waitFor('toast', { text: 'No Internet Connection' });
    await page.waitForTimeout(300);
    // What arrived is kept (the browser may drop the last bytes before the cut).
    const kept = (await stored(page))[videoFile(FIRST) + '.part'];
    assert.ok(kept > 500000 && kept <= 1000000, `kept ${kept}`);

    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    await page.waitForTimeout(300);
    await tap(page, FIRST_VIDEO);
    const done = await page.waitFor('download_done', { name: FIRST }, 20000);
    assert.strictEqual(done.resumed_from, kept);
    assert.strictEqual(done.bytes, SIZE);
    const videos = cut.requests.filter((r) => r.path.endsWith(FIRST + '.mp4'));
    assert.deepStrictEqual(videos.map((r) => r.status), [200, 206]);
    assert.strictEqual(videos[1].range, `bytes=${kept}-`);
    const files = await stored(page);
    assert.strictEqual(files[videoFile(FIRST)], SIZE);
    assert.strictEqual(files[videoFile(FIRST) + '.part'], undefined);
    await page.close();
  } finally {
    await browser.close();
    await cut.stop();
  }
});

test('a reload in the middle of a download goes on from what was kept', async () => {
  // Made durable after 5 s (at about half the file), reloaded at 80 %.
  const slow = await startCdn(content, ['--rate', '150000']);
  const browser = await launch();
  try {
    let page = await home(browser.context, pageUrl(slow));
    await tap(page, FIRST_VIDEO);
    await page.waitFor('download_progress', { name: FIRST, progress: 80 }, 20000);
    await page.reload();
    page.events.length = 0;
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    const kept = (await stored(page))[videoFile(FIRST) + '.part'];
    assert.ok(kept >= 500000, `kept ${kept}`);
    await tap(page, FIRST_VIDEO);
    const done = await page.waitFor('download_done', { name: FIRST }, 20000);
    assert.strictEqual(done.resumed_from, kept);
    assert.strictEqual(done.bytes, SIZE);
    assert.strictEqual(slow.requests.filter((r) => r.path.endsWith(FIRST + '.mp4')).pop().status,
                       206);
    await page.close();
  } finally {
    await browser.close();
    await slow.stop();
  }
});

test('each way a download fails has its reason in the trace, and what is kept', async () => {
  const cases = [
    { name: 'server error', cdn: ['--fail-404', '*.mp4'], reason: /^HTTP status 404$/,
      toast: 'No Internet Connection', part: false },
    { name: 'stall', cdn: ['--stall-after', '600000'], set: '&set=download_low_speed_seconds=2',
      reason: /^stalled: below 1024 bytes\/s for 2 s$/, toast: 'No Internet Connection',
      part: true },
    { name: 'cap', set: '&set=download_max_bytes=1000000',
      reason: /^too large: 1500000 bytes, the cap is 1000000 bytes$/,
      toast: 'No Internet Connection', part: false },
    { name: 'quota', quota: 400000, reason: /^no space left on the device$/,
      toast: 'there is not enough space on the disk', part: false },
  ];
  const browser = await launch();
  try {
    for (const c of cases) {
      const cdn = await startCdn(content, c.cdn || []);
      try {
        // Each case from an empty storage.
        const blank = await browser.context.newPage();
        await blank.goto(server.url + 'blank.html');
        await blank.evaluate(async () => {
          const root = await navigator.storage.getDirectory();
          for await (const [name] of root.entries()) await root.removeEntry(name, { recursive: true });
        });
        // The override holds while its session lasts: the blank page stays open.
        if (c.quota) {
          const cdp = await browser.context.newCDPSession(blank);
          await cdp.send('Storage.overrideQuotaForOrigin',
                         { origin: server.url.replace(/\/$/, ''), quotaSize: c.quota });
        }
        const page = await home(browser.context, pageUrl(cdn, c.set || ''));
        await tap(page, FIRST_VIDEO);
        const failed = await page.waitFor('download_failed', { name: FIRST }, 20000)
            .catch((e) => { throw new Error(`${c.name}: ${e.message}`); });
        assert.match(failed.reason, c.reason, c.name);
        await page.waitFor('toast', { text: c.toast }, 5000);
        await page.waitForTimeout(300);
        const files = Object.keys(await stored(page));
        assert.strictEqual(files.includes(videoFile(FIRST) + '.part'), c.part,
                           `${c.name}: ${JSON.stringify(files)}`);
        assert.ok(!files.includes(videoFile(FIRST)), c.name);
        await page.close();
        await blank.close();
      } finally {
        await cdn.stop();
      }
    }
  } finally {
    await browser.close();
  }
});

// The content list of the page's package with FIRST's size and SHA-256 set, in place before
// the program starts.
async function withContentList(context, sha256) {
  const list = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'assets', 'videos.json'), 'utf8'));
  for (const entry of list.videos) {
    if (entry.base === FIRST) Object.assign(entry, { size: SIZE, sha256 });
  }
  await context.addInitScript((text) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        const start = value.onRuntimeInitialized;
        value.onRuntimeInitialized = function () {
          FS.writeFile('/assets/videos.json', text);
          start.apply(this, arguments);
        };
      },
    });
  }, JSON.stringify(list));
}

test('the SHA-256 of the content list is checked as the chunks arrive, kept bytes first', async () => {
  const body = fs.readFileSync(path.join(content, 'tz/rhymes/android/hindi/videos', FIRST + '.mp4'));
  const right = crypto.createHash('sha256').update(body).digest('hex');
  const cut = await startCdn(content, ['--cut-after', '1000000', '--rate', '2000000']);
  try {
    // The right digest: cut off, reloaded, resumed, and accepted.
    let browser = await launch();
    try {
      await withContentList(browser.context, right);
      const page = await home(browser.context, pageUrl(cut));
      await tap(page, FIRST_VIDEO);
      await page.waitFor('download_failed', { name: FIRST }, 20000);
      await page.reload();
      page.events.length = 0;
      await page.waitFor('scene_shown', { scene: 'MainScene' });
      await page.waitForTimeout(300);
      await tap(page, FIRST_VIDEO);
      const done = await page.waitFor('download_done', { name: FIRST }, 20000);
      assert.ok(done.resumed_from > 0);
      await page.close();
    } finally {
      await browser.close();
    }
    // Another digest: the file is refused and nothing of it is kept.
    browser = await launch();
    try {
      await withContentList(browser.context, 'ab'.repeat(32));
      const page = await home(browser.context, pageUrl(cut));
      await tap(page, FIRST_VIDEO);
      await page.waitFor('download_failed', { name: FIRST }, 20000);  // cut off
      await tap(page, FIRST_VIDEO);
      const failed = await page.waitFor('download_failed', { name: FIRST }, 20000,
                                        page.events.findIndex((e) => e.event === 'download_failed') + 1);
      assert.strictEqual(failed.reason, `mismatch: the SHA-256 of the file is ${right}, the ` +
                         `content list says ${'ab'.repeat(32)}`);
      await page.waitFor('toast', { text: 'the video arrived damaged, please tap it again' });
      await page.waitForTimeout(300);
      assert.deepStrictEqual(Object.keys(await stored(page)).filter((f) => f.includes(FIRST)), []);
      await page.close();
    } finally {
      await browser.close();
    }
  } finally {
    await cut.stop();
  }
});

test('erasing every video stops the running download and leaves no stored file', async () => {
  const slow = await startCdn(content, ['--rate', '300000']);
  const browser = await launch();
  try {
    const page = await open(browser.context, pageUrl(slow, '&script=erase.script'));
    const erased = await page.waitFor('videos_erased', {}, 60000);
    assert.strictEqual(erased.downloads_stopped, 1);
    await page.waitFor('script_finished', { exit_code: 0 }, 20000);
    // The removals reach the browser's storage once the stopped download has settled.
    let files = {};
    for (let i = 0; i < 50; i++) {
      files = await stored(page);
      if (!Object.keys(files).some((f) => f.startsWith('/PlayLocalFolder/'))) break;
      await page.waitForTimeout(100);
    }
    assert.deepStrictEqual(Object.keys(files).filter((f) => f.startsWith('/PlayLocalFolder/')),
                           []);
    await page.screenshot({ path: path.join(shots, 'erased.png') });
    await page.close();
  } finally {
    await browser.close();
    await slow.stop();
  }
});
