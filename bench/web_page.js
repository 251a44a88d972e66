#!/usr/bin/env node
// The browser build in headless chromium, beside plain pages served the same way in the same
// run: the time from navigation to the first drawn MainScene frame against a page that draws
// one rectangle (median of RUNS loads, taking turns), the code's size (wasm + js, gzipped),
// and the CPU an idle tab takes over 10 s on the home screen (its birds and clouds drift) and
// on a screen where nothing moves (an open popup over the home screen), against an empty page
// and a plain page that draws again what the home screen's drifting sky does (medians of
// IDLE_RUNS, with their spread, and the machine's load beside them).
// Goals: first frame <= 3x the minimal page; code <= 3 MB gzipped; idle <= 1 % of a core
// when nothing moves.
// Usage: bench/web_page.js [PAGE_DIR] (default build/web/page; build it with the web preset).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve, launch } = require('../tests/browser/browser');

const RUNS = Number(process.env.RUNS || 5);
const IDLE_RUNS = Number(process.env.IDLE_RUNS || 3);
// The home screen's info button, in the page's CSS pixels at the browser's 1280 x 720.
const INFO_BUTTON = [1807 * 1280 / 1920, 967 * 720 / 1080];
const pageDir = path.resolve(process.argv[2] || 'build/web/page');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// "median (min-max)" of values, each scaled by `scale` and written with `digits` decimals.
function spread(values, digits = 0, scale = 1) {
  const f = (v) => (v * scale).toFixed(digits);
  return `${f(median(values))} (${f(Math.min(...values))}-${f(Math.max(...values))})`;
}

function load() {
  return os.loadavg().map((l) => l.toFixed(1)).join(' ');
}

// The steps of the start, as the page marks them (web/index.html) and as the program traces
// them, in ms from the navigation.
const STEPS = [
  ['code compiled', 'rhymebox-code-compiled'], ['assets fetched', 'rhymebox-assets-fetched'],
  ['fonts loaded', 'rhymebox-fonts-loaded'], ['runtime ready', 'rhymebox-runtime-ready'],
  ['main', 'rhymebox-main'], ['first frame', '"scene":"StartupScene"'],
  ['MainScene loaded', '"scene_loaded","scene":"MainScene"'],
];

// The time of the first drawn MainScene frame, and the steps' times (by step name).
async function firstMainFrame(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  const t = await page.waitForFunction(() => {
    const marks = performance.getEntriesByName('rhymebox-trace');
    const shown = marks.find((m) => m.detail.includes('"scene_shown"') &&
                                    m.detail.includes('"MainScene"'));
    return shown ? shown.startTime : null;
  }, null, { timeout: 60000, polling: 20 });
  const value = await t.jsonValue();
  const steps = await page.evaluate((steps) => {
    const out = {};
    const trace = performance.getEntriesByName('rhymebox-trace');
    for (const [name, what] of steps) {
      const m = what.startsWith('rhymebox-') ? performance.getEntriesByName(what)[0]
                                             : trace.find((e) => e.detail.includes(what));
      if (m) out[name] = m.startTime;
    }
    return out;
  }, STEPS);
  await page.close();
  return { value, steps };
}

async function minimalFrame(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  const t = await page.waitForFunction(() => {
    const m = performance.getEntriesByName('drawn')[0];
    return m ? m.startTime : null;
  }, null, { timeout: 60000, polling: 20 });
  const value = await t.jsonValue();
  await page.close();
  return value;
}

// Seconds of the renderer's main-thread work over `seconds` of an open page, after `settle`
// seconds and, when given, a tap at `tap` (and `settle` more).
async function busySeconds(context, url, settle, seconds, tap = null) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(settle * 1000);
  if (tap) {
    await page.mouse.click(...tap);
    await page.waitForTimeout(settle * 1000);
  }
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await metric();
  await page.waitForTimeout(seconds * 1000);
  const busy = (await metric()) - before;
  await page.close();
  return busy;
}

(async () => {
  const benchDir = path.join(__dirname, 'web');
  const server = await serve(pageDir, {
    '/bench-minimal.html': fs.readFileSync(path.join(benchDir, 'minimal.html'), 'utf8'),
    '/bench-empty.html': fs.readFileSync(path.join(benchDir, 'empty.html'), 'utf8'),
    '/bench-drifting.html': fs.readFileSync(path.join(benchDir, 'drifting.html'), 'utf8'),
  });
  const browser = await launch();
  try {
    const app = [];
    const minimal = [];
    const steps = {};
    for (let i = 0; i < RUNS; i++) {
      const first = await firstMainFrame(browser.context, server.url + 'index.html');
      app.push(first.value);
      for (const [name, t] of Object.entries(first.steps)) (steps[name] = steps[name] || []).push(t);
      minimal.push(await minimalFrame(browser.context, server.url + 'bench-minimal.html'));
    }
    const a = median(app);
    const m = median(minimal);
    console.log(`first MainScene frame: ${spread(app)} ms (median (min-max) of ${RUNS}); ` +
                `minimal page: ${spread(minimal)} ms; ratio ${(a / m).toFixed(2)} (goal <= 3); ` +
                `load ${load()}`);
    console.log('  its steps (median ms from the navigation): ' +
                STEPS.filter(([name]) => steps[name])
                    .map(([name]) => `${name} ${median(steps[name]).toFixed(0)}`).join(', '));

    let code = 0;
    for (const name of ['rhymebox.wasm', 'rhymebox.js']) {
      code += zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), { level: 9 }).length;
    }
    const data = fs.statSync(path.join(pageDir, 'rhymebox.data')).size;
    console.log(`code: ${(code / 1e6).toFixed(2)} MB gzipped (wasm + js; goal <= 3 MB); ` +
                `assets package ${(data / 1e6).toFixed(2)} MB apart`);

    const idle = { home: [], popup: [], drifting: [], empty: [] };
    for (let i = 0; i < IDLE_RUNS; i++) {
      idle.home.push(await busySeconds(browser.context, server.url + 'index.html', 4, 10));
      idle.popup.push(
          await busySeconds(browser.context, server.url + 'index.html', 4, 10, INFO_BUTTON));
      idle.drifting.push(
          await busySeconds(browser.context, server.url + 'bench-drifting.html', 1, 10));
      idle.empty.push(await busySeconds(browser.context, server.url + 'bench-empty.html', 1, 10));
    }
    // Seconds busy in 10 s, as per cent of a core.
    const pc = (values) => spread(values, 2, 10);
    console.log(`idle tab, % of a core over 10 s (median (min-max) of ${IDLE_RUNS}): ` +
                `home screen (its birds and clouds drift) ${pc(idle.home)}; ` +
                `an open popup (nothing moves) ${pc(idle.popup)}; a plain page drawing as much ` +
                `as the home screen ${pc(idle.drifting)}; empty page ${pc(idle.empty)} ` +
                `(goal <= 1 % when nothing moves); load ${load()}`);
  } finally {
    await browser.close();
    await server.close();
  }
})();
