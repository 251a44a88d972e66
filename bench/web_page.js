#!/usr/bin/env node
// The browser build in headless chromium, beside plain pages served the same way in the same
// run: the time from navigation to the first drawn MainScene frame against a page that draws
// one rectangle (median of RUNS loads, taking turns), the code's size (wasm + js, gzipped),
// and the CPU an idle tab on the home screen takes over 10 s against an empty page.
// Goals: first frame <= 3x the minimal page; code <= 3 MB gzipped; idle <= 1 % of a core.
// Usage: bench/web_page.js [PAGE_DIR] (default build/web/page; build it with the web preset).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch } = require('../tests/browser/browser');

const RUNS = Number(process.env.RUNS || 5);
const pageDir = path.resolve(process.argv[2] || 'build/web/page');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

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
  await page.close();
  return value;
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

// Seconds of the renderer's main-thread work over `seconds` of an open page.
async function busySeconds(context, url, settle, seconds) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(settle * 1000);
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
  });
  const browser = await launch();
  try {
    const app = [];
    const minimal = [];
    for (let i = 0; i < RUNS; i++) {
      app.push(await firstMainFrame(browser.context, server.url + 'index.html'));
      minimal.push(await minimalFrame(browser.context, server.url + 'bench-minimal.html'));
    }
    const a = median(app);
    const m = median(minimal);
    console.log(`first MainScene frame: ${a.toFixed(0)} ms (median of ${RUNS}); ` +
                `minimal page: ${m.toFixed(0)} ms; ratio ${(a / m).toFixed(2)} (goal <= 3)`);

    let code = 0;
    for (const name of ['rhymebox.wasm', 'rhymebox.js']) {
      code += zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), { level: 9 }).length;
    }
    const data = fs.statSync(path.join(pageDir, 'rhymebox.data')).size;
    console.log(`code: ${(code / 1e6).toFixed(2)} MB gzipped (wasm + js; goal <= 3 MB); ` +
                `assets package ${(data / 1e6).toFixed(2)} MB apart`);

    const idle = await busySeconds(browser.context, server.url + 'index.html', 4, 10);
    const empty = await busySeconds(browser.context, server.url + 'bench-empty.html', 1, 10);
    console.log(`idle home screen: ${(idle * 10).toFixed(2)} % of a core over 10 s; ` +
                `empty page: ${(empty * 10).toFixed(2)} % (goal <= 1 % when nothing moves)`);
  } finally {
    await browser.close();
    await server.close();
  }
})();
