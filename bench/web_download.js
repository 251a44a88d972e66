#!/usr/bin/env node
// Downloads in the browser build, in headless chromium against the demo CDN program on
// loopback (no rate limit): the time of a 50 MB and a 200 MB download in the page (tap to
// the file complete in storage) against a minimal page that pipes fetch() of the same file
// straight into the origin's private file system, same run, median of RUNS taking turns;
// how much the tab's memory grows over the download (the page's own: JS heap and wasm memory;
// and the renderer processes' resident size, with the minimal page's beside it, since the
// browser's own buffers for the fetch and the file count there too); and the longest gap
// between two frames while it runs (the minimal page's beside it).
// Goals: <= 1.1x the minimal page; memory growth <= 30 MB; longest frame <= 33 ms.
// Usage: bench/web_download.js [PAGE_DIR] (default build/web/page; build the web preset, and
// the dev or release preset for rhymebox-cdn).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
// The browser tests' driver (tools/install-deps puts it beside them).
const { chromium } = require(path.join(__dirname, '../tests/browser/node_modules/playwright-core'));
const { serve, at } = require('../tests/browser/browser');
const { startCdn } = require('../tests/browser/cdn');

const RUNS = Number(process.env.RUNS || 3);
const SIZES_MB = (process.env.SIZES_MB || '50,200').split(',').map(Number);
const pageDir = path.resolve(process.argv[2] || 'build/web/page');
const NAME = 'machli_jal_ki_rani';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A fresh profile each run, so that every download starts from nothing.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
    viewport: { width: 1280, height: 720 },
  });
  return {
    context,
    profile,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Resident kilobytes of the renderer processes of the browser that uses `profile`.
function rendererKb(profile) {
  const procs = {};
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      procs[pid] = { cmd, ppid };
    } catch (e) { /* gone */ }
  }
  const root = Object.keys(procs).find((p) => procs[p].cmd.includes(profile) &&
                                              !procs[p].cmd.includes('--type='));
  let kb = 0;
  for (const [pid, p] of Object.entries(procs)) {
    let up = p.ppid;
    while (up && procs[up] && String(up) !== root) up = procs[up].ppid;
    if (String(up) !== root || !p.cmd.includes('--type=renderer')) continue;
    try {
      const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) kb += Number(m[1]);
    } catch (e) { /* gone */ }
  }
  return kb;
}

async function appRun(server, cdn, bytes) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}index.html?set=cdn_host=${cdn.url}`);
    await page.waitForFunction(() => performance.getEntriesByName('rhymebox-trace')
        .some((m) => m.detail.includes('"scene_shown"') && m.detail.includes('"MainScene"')),
                               null, { timeout: 60000 });
    await page.waitForTimeout(2000);
    // Frame times from here on.
    await page.evaluate(() => {
      window.benchFrames = [];
      const step = (t) => { window.benchFrames.push(t); requestAnimationFrame(step); };
      requestAnimationFrame(step);
    });
    const before = rendererKb(browser.profile);
    let peak = before;
    const sampler = setInterval(() => { peak = Math.max(peak, rendererKb(browser.profile)); }, 100);
    const held = () => page.evaluate(() => {
      const memory = Object.values(Module.asm).find((v) => v instanceof WebAssembly.Memory);
      return performance.memory.usedJSHeapSize + memory.buffer.byteLength;
    });
    const heldBefore = await held();
    let heldPeak = heldBefore;
    const heldSampler = setInterval(() => {
      held().then((b) => { heldPeak = Math.max(heldPeak, b); }).catch(() => {});
    }, 100);
    const [x, y] = at(page, 240, 540);
    await page.mouse.click(x, y);
    const handle = await page.waitForFunction(() => {
      const marks = performance.getEntriesByName('rhymebox-trace');
      const find = (text) => marks.find((m) => m.detail.includes(text));
      const started = find('"download_started"');
      const done = find('"progress":100');
      const failed = find('"download_failed"');
      if (failed) return { failed: failed.detail };
      if (!started || !done) return null;
      const frames = window.benchFrames.filter((t) => t >= started.startTime &&
                                                      t <= done.startTime);
      let longest = 0;
      let longestAt = 0;
      for (let i = 1; i < frames.length; i++) {
        if (frames[i] - frames[i - 1] > longest) {
          longest = frames[i] - frames[i - 1];
          longestAt = frames[i - 1] - started.startTime;
        }
      }
      return { ms: done.startTime - started.startTime, longest, longestAt };
    }, null, { timeout: 300000, polling: 100 });
    clearInterval(sampler);
    clearInterval(heldSampler);
    const result = await handle.jsonValue();
    result.heldMb = (heldPeak - heldBefore) / 1e6;
    if (result.failed) throw new Error('the download failed: ' + result.failed);
    const size = await page.evaluate(async (name) => {
      const root = await navigator.storage.getDirectory();
      const dir = await (await root.getDirectoryHandle('PlayLocalFolder')).getDirectoryHandle(name);
      return (await (await dir.getFileHandle(name + '.mp4')).getFile()).size;
    }, NAME);
    if (size !== bytes) throw new Error(`stored ${size} bytes of ${bytes}`);
    result.growthMb = (peak - before) / 1024;
    if (process.env.VERBOSE) console.log(JSON.stringify(result));
    return result;
  } finally {
    await browser.close();
  }
}

async function minimalRun(server, cdn) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}bench-fetch-opfs.html`);
    await page.waitForTimeout(2000);
    const before = rendererKb(browser.profile);
    let peak = before;
    const sampler = setInterval(() => { peak = Math.max(peak, rendererKb(browser.profile)); }, 100);
    const url = `${cdn.url}/tz/rhymes/android/hindi/videos/${NAME}.mp4`;
    await page.evaluate((u) => {
      window.benchFrames = [];
      const step = (t) => { window.benchFrames.push(t); requestAnimationFrame(step); };
      requestAnimationFrame(step);
      window.yardstick(u);
    }, url);
    const handle = await page.waitForFunction(() => {
      const m = performance.getEntriesByName('stored')[0];
      if (!m) return null;
      const frames = window.benchFrames.filter((t) => t <= m.startTime);
      let longest = 0;
      for (let i = 1; i < frames.length; i++) longest = Math.max(longest, frames[i] - frames[i - 1]);
      return { ms: m.detail, longest };
    }, null, { timeout: 300000, polling: 100 });
    clearInterval(sampler);
    const result = await handle.jsonValue();
    result.growthMb = (peak - before) / 1024;
    return result;
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await serve(pageDir, {
    '/bench-fetch-opfs.html': fs.readFileSync(path.join(__dirname, 'web', 'fetch-opfs.html'),
                                              'utf8'),
  });
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-bench-content-'));
  const videos = path.join(content, 'tz/rhymes/android/hindi/videos');
  fs.mkdirSync(videos, { recursive: true });
  const cdn = await startCdn(content);
  try {
    for (const mb of SIZES_MB) {
      const bytes = mb * 1000 * 1000;
      const body = Buffer.alloc(bytes);
      for (let k = 0; k + 4 <= bytes; k += 4) body.writeUInt32LE((k * 2654435761) >>> 0, k);
      fs.writeFileSync(path.join(videos, NAME + '.mp4'), body);
      const app = [];
      const minimal = [];
      for (let i = 0; i < RUNS; i++) {
        app.push(await appRun(server, cdn, bytes));
        minimal.push(await minimalRun(server, cdn));
      }
      const a = median(app.map((r) => r.ms));
      const m = median(minimal.map((r) => r.ms));
      console.log(`${mb} MB: the page ${a.toFixed(0)} ms, minimal fetch into storage ` +
                  `${m.toFixed(0)} ms (medians of ${RUNS}): ${(a / m).toFixed(2)}x (goal <= 1.1); ` +
                  `the page's own memory (JS heap + wasm) grew ` +
                  `${Math.max(...app.map((r) => r.heldMb)).toFixed(1)} MB at most; the tab's ` +
                  `resident memory ${Math.max(...app.map((r) => r.growthMb)).toFixed(1)} MB ` +
                  `(goal <= 30; the minimal page ` +
                  `${Math.max(...minimal.map((r) => r.growthMb)).toFixed(1)} MB); longest frame ` +
                  `${Math.max(...app.map((r) => r.longest)).toFixed(1)} ms (goal <= 33; the ` +
                  `minimal page ${Math.max(...minimal.map((r) => r.longest)).toFixed(1)} ms)`);
    }
  } finally {
    await cdn.stop();
    await server.close();
    fs.rmSync(content, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(String(e && e.stack || e));
  process.exit(1);
});
