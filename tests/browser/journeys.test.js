// The browser build in headless chromium, used as a person would: the page reaches the home
// screen with the row of shaped Hindi titles (asking for the popups' pictures only after it), a tap on a video gives its sound and toast, the
// gate opens the tray only after a completed hold, the settings' switches work and are kept
// across a reload, and the parents' texts follow the browser's language unless the settings
// choose one. Run by ctest in the web preset: node --test journeys.test.js PAGE_DIR.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

// Where things are on the home screen, in canvas units (1920 x 1080, origin top left).
const FIRST_VIDEO = [240, 540];
const OPTIONS_BUTTON = [1810, 108];
const HOLD_BUTTON = [960, 627];
const SETTINGS_BUTTON = [1810, 288];
const MUSIC_SWITCH = [810, 207];
const LANGUAGE_BUTTON = [490, 110];
const INFO_BUTTON = [1807, 967];

let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(pageDir);
  browser = await launch('en-US');
});

after(async () => {
  await browser.close();
  await server.close();
});

async function click(page, point, holdMs = 0) {
  const [x, y] = at(page, ...point);
  await page.mouse.move(x, y);
  await page.mouse.down();
  if (holdMs) await page.waitForTimeout(holdMs);
  await page.mouse.up();
}

async function home(query = '', context = browser.context) {
  const page = await open(context, server.url + 'index.html' + query);
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(500);  // the pictures decode
  return page;
}

test('the page reaches the home screen with the row of Hindi titles drawn', async () => {
  const page = await home();
  await page.screenshot({ path: path.join(shots, 'main.png') });
  // The canvas shapes Devanagari only in a font the page loaded itself.
  assert.ok(await page.evaluate(() =>
      document.fonts.check('40px "Rhymebox Devanagari"', 'मछली जल की रानी है')));
  // The first card's title: white letters over the card's blue.
  const white = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const x = c.getContext('2d');
    const s = c.width / 1920;
    const d = x.getImageData(Math.round(40 * s), Math.round(620 * s), Math.round(220 * s),
                             Math.round(40 * s)).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 230 && d[i + 1] > 230 && d[i + 2] > 230) n++;
    return n;
  });
  assert.ok(white > 100, `only ${white} white pixels where the first title is`);
  // The pictures come from beside the page: the first card's blue is drawn around its fish.
  const blue = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const s = c.width / 1920;
    const d = c.getContext('2d').getImageData(Math.round(60 * s), Math.round(540 * s),
                                              Math.round(60 * s), Math.round(60 * s)).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i + 2] > 180 && d[i] < 120) n++;
    return n / (d.length / 4);
  });
  assert.ok(blue > 0.5, `the first card's picture is not drawn (${blue} of its pixels blue)`);
  // No script error; the browser's own lines about addresses that do not answer here (the
  // built-in content hosts) are no fault of the page.
  assert.deepStrictEqual(page.errors.filter((e) =>
      !/^Failed to load resource|blocked by CORS policy/.test(e)), []);
  await page.close();
});

test('the home screen asks for its own pictures first, the popups\' once it is up', async () => {
  const page = await home();
  await page.waitForTimeout(1000);
  const { shown, asked } = await page.evaluate(() => {
    const trace = performance.getEntriesByName('rhymebox-trace');
    const asked = {};
    for (const r of performance.getEntriesByType('resource')) asked[r.name.split('/').pop()] = r.startTime;
    return {
      shown: trace.find((m) => m.detail.includes('"scene_shown"') &&
                               m.detail.includes('"MainScene"')).startTime,
      asked,
    };
  });
  // The first video's picture in the row, and the gate's panel, which no screen has shown yet.
  assert.ok(asked['machli_jal_ki_rani.png'] < shown,
            `the first video's picture asked for at ${asked['machli_jal_ki_rani.png']}, ` +
            `the screen at ${shown}`);
  assert.ok(asked['dialog_parental.png'] > shown,
            `the gate's panel asked for at ${asked['dialog_parental.png']}, the screen at ${shown}`);
  await page.close();
});

test('a tap on a video plays its sound and shows its toast', async () => {
  // A content host that does not answer.
  const page = await home('?set=cdn_host=http://127.0.0.1:9');
  const from = page.events.length;
  await click(page, FIRST_VIDEO);
  await page.waitFor('sound', { clip: 'sound.click' }, 5000, from);
  const tapped = await page.waitFor('video_tapped', { name: 'machli_jal_ki_rani' }, 5000, from);
  assert.strictEqual(tapped.action, 'download');
  await page.waitFor('toast', { text: 'No Internet Connection' }, 5000, from);
  // The tap was the page's first gesture: sound is on from it, the click included.
  await page.waitForFunction(() => (Module.soundsStarted || []).includes('assets/sounds/click.ogg'),
                             null, { timeout: 5000 });
  await page.screenshot({ path: path.join(shots, 'toast.png') });
  await page.close();
});

test('the tray opens only after a completed hold of the gate', async () => {
  const page = await home();
  await click(page, OPTIONS_BUTTON);
  await page.waitFor('gate_opened');
  await page.waitForTimeout(800);  // the gate comes in
  let from = page.events.length;
  await click(page, HOLD_BUTTON, 500);  // let go too soon
  await page.waitForTimeout(800);
  assert.ok(!page.events.slice(from).some((e) => e.event === 'tray_opened'),
            'a short press opened the tray');
  from = page.events.length;
  await click(page, HOLD_BUTTON, 2600);
  const done = await page.waitFor('gate_completed', {}, 5000, from);
  const tray = await page.waitFor('tray_opened', {}, 5000, from);
  assert.ok(tray.t >= done.t);
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(shots, 'tray.png') });
  await page.close();
});

test('behind an open popup the home screen rests: its drifting sky wakes no frames', async () => {
  const page = await home();
  // The page's frames over `ms` of real time.
  const framesIn = (ms) => page.evaluate((ms) => new Promise((resolve) => {
    const run = Module._rb_web_run_frame;
    let frames = 0;
    Module._rb_web_run_frame = function () {
      frames++;
      return run.apply(this, arguments);
    };
    setTimeout(() => {
      Module._rb_web_run_frame = run;
      resolve(frames);
    }, ms);
  }), ms);
  const drifting = await framesIn(3000);
  await click(page, INFO_BUTTON);
  await page.waitFor('popup_opened');
  await page.waitForTimeout(1000);  // the popup comes in
  const resting = await framesIn(3000);
  assert.ok(drifting >= 15, `the birds and clouds drift in ${drifting} frames in 3 s`);
  assert.ok(resting <= drifting / 2,
            `${resting} frames in 3 s behind the popup, ${drifting} without it`);
  await page.close();
});

// Through the gate and the tray into the settings.
async function openSettings(page) {
  await click(page, OPTIONS_BUTTON);
  await page.waitFor('gate_opened');
  await page.waitForTimeout(800);  // the gate comes in
  const from = page.events.length;
  await click(page, HOLD_BUTTON, 2600);
  await page.waitFor('tray_opened', {}, 5000, from);
  await page.waitForTimeout(600);
  await click(page, SETTINGS_BUTTON);
  await page.waitFor('popup_opened', { popup: 'SettingsPopup' });
  await page.waitForTimeout(600);
}

test('a settings switch works and is kept after a reload', async () => {
  let page = await home();
  await openSettings(page);
  let from = page.events.length;
  await click(page, MUSIC_SWITCH);
  await page.waitFor('music', { state: 'paused' }, 5000, from);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, 'settings.png') });

  // The same profile again: the music stays off.
  // Cleared first: the reloaded page may reach its home screen before reload() returns.
  page.events.length = 0;
  await page.reload();
  await page.waitFor('scene_shown', { scene: 'MainScene' });
  await page.waitForTimeout(1000);
  assert.ok(!page.events.some((e) => e.event === 'music' && e.state === 'playing'),
            'the music started again after the reload');
  await page.close();
});

test('?script= runs a script of the desktop commands and ?set= overrides a setting',
     async () => {
  const script = 'wait-for scene_shown scene=MainScene 20\ntap machli_jal_ki_rani\nwait 0.5\n';
  const scripted = await serve(pageDir, { '/journey.script': script });
  try {
    const page = await open(browser.context, scripted.url +
        'index.html?script=journey.script&set=cdn_host=http://127.0.0.1:9');
    const started = await page.waitFor('download_started', { name: 'machli_jal_ki_rani' });
    assert.ok(started.url.startsWith('http://127.0.0.1:9/'), started.url);
    await page.waitFor('script_finished', { exit_code: 0 });
    await page.close();
  } finally {
    await scripted.close();
  }
});

test('Escape and the browser back button are the back key, and a hidden tab pauses', async () => {
  const page = await home();
  const start = page.url();
  let from = page.events.length;
  await page.keyboard.press('Escape');
  await page.waitFor('gate_opened', {}, 5000, from);  // leaving asks a grown-up first
  await page.waitForTimeout(800);
  await page.keyboard.press('Escape');  // and back again closes the gate
  await page.waitFor('popup_closed', { popup: 'ParentalGate' }, 5000, from);
  from = page.events.length;
  await page.goBack();
  await page.waitFor('gate_opened', {}, 5000, from);
  assert.strictEqual(page.url(), start, 'back left the page');
  from = page.events.length;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitFor('pause', {}, 5000, from);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitFor('resume', {}, 5000, from);
  await page.close();
});

// The row in the order of assets/videos.json; a card and its gap are 440 canvas units wide.
const ROW = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'assets', 'videos.json'),
                                       'utf8')).videos.map((v) => v.base);
const CARD = 440;

// Presses at `from`, moves to `to` in `steps` moves `stepMs` apart and lets go after `holdMs`
// held still, with the mouse or (CDP touch events, as a finger gives them) a touch.
async function drag(page, pointer, from, to, { steps = 8, stepMs = 30, holdMs = 0 } = {}) {
  const [x0, y0] = at(page, ...from);
  const [x1, y1] = at(page, ...to);
  const cdp = pointer === 'touch' ? await page.context().newCDPSession(page) : null;
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  if (cdp) await touch('touchStart', x0, y0);
  else {
    await page.mouse.move(x0, y0);
    await page.mouse.down();
  }
  for (let i = 1; i <= steps; i++) {
    const x = x0 + (x1 - x0) * i / steps;
    const y = y0 + (y1 - y0) * i / steps;
    await page.waitForTimeout(stepMs);
    if (cdp) await touch('touchMove', x, y);
    else await page.mouse.move(x, y);
  }
  if (holdMs) await page.waitForTimeout(holdMs);
  if (cdp) {
    await touch('touchEnd', x1, y1);
    await cdp.detach();
  } else {
    await page.mouse.up();
  }
}

// Which video a tap at the first card's place reaches now.
async function videoAtFirstCard(page) {
  const from = page.events.length;
  await click(page, FIRST_VIDEO);
  return (await page.waitFor('video_tapped', {}, 5000, from)).name;
}

for (const pointer of ['mouse', 'touch']) {
  test(`the row follows a ${pointer} drag, and a fling carries it on after the release`,
       async () => {
    const page = await home();
    const from = page.events.length;
    // Two cards' width, slowly, held still before the release: the row stops where let go.
    await drag(page, pointer, [FIRST_VIDEO[0] + 2 * CARD, FIRST_VIDEO[1]], FIRST_VIDEO,
               { holdMs: 400 });
    await page.waitForTimeout(600);
    assert.ok(!page.events.slice(from).some((e) => e.event === 'video_tapped'),
              'a drag that began on a card tapped it');
    assert.strictEqual(await videoAtFirstCard(page), ROW[2]);

    // The same distance flung (fast, let go while moving): it runs on past two cards.
    await drag(page, pointer, [FIRST_VIDEO[0] + 2 * CARD, FIRST_VIDEO[1]], FIRST_VIDEO,
               { steps: 4, stepMs: 16 });
    await page.waitForTimeout(2500);  // it slows down and stops
    const flung = ROW.indexOf(await videoAtFirstCard(page));
    assert.ok(flung > 4, `a fling of two cards from the third card stopped at card ${flung + 1}`);
    await page.close();
  });
}

test('the script command save-trace offers the trace as a file of JSON lines', async () => {
  const script = 'wait-for scene_shown scene=MainScene 20\nsave-trace journey.jsonl\n';
  const scripted = await serve(pageDir, { '/trace.script': script });
  try {
    const page = await browser.context.newPage();
    const shown = [];
    page.on('console', (m) => {
      if (m.text().startsWith('rhymebox-trace ')) shown.push(m.text().slice(15));
    });
    const download = page.waitForEvent('download', { timeout: 30000 });
    await page.goto(scripted.url + 'index.html?script=trace.script');
    const file = await download;
    assert.strictEqual(file.suggestedFilename(), 'journey.jsonl');
    const lines = fs.readFileSync(await file.path(), 'utf8').trimEnd().split('\n');
    assert.ok(lines.map((l) => JSON.parse(l)).some((e) => e.event === 'scene_shown' &&
                                                         e.scene === 'MainScene'));
    // The file holds what the console showed up to the save, line for line.
    assert.deepStrictEqual(lines, shown.slice(0, lines.length));
    await page.close();
  } finally {
    await scripted.close();
  }
});

test('in a browser set to Hindi the texts are Hindi until the settings choose English',
     async () => {
  const hindi = await launch('hi-IN');
  try {
    const page = await home('?set=cdn_host=http://127.0.0.1:9', hindi.context);
    let from = page.events.length;
    await click(page, FIRST_VIDEO);
    await page.waitFor('toast', { text: 'इंटरनेट कनेक्शन नहीं है' }, 5000, from);
    await openSettings(page);
    await page.screenshot({ path: path.join(shots, 'settings-hindi.png') });
    from = page.events.length;
    await click(page, LANGUAGE_BUTTON);  // from following the browser to English
    await page.waitFor('language_set', { choice: 'en', language: 'en' }, 5000, from);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, 'settings-english.png') });
    await page.close();
  } finally {
    await hindi.close();
  }
});
