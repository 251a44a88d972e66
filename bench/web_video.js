#!/usr/bin/env node
// The browser build in headless chromium: the time from a tap on a stored video to its first
// picture drawn in the canvas (the pointer's event to the trace's video_frame), for the first
// tap after the page loads (RUNS loads) and for a tap after the player was closed again. The
// video is downloaded by the app once, from the demo CDN program (rhymebox-cdn of the dev or
// release build). Goal: <= 150 ms, the first tap after load included.
// Usage: bench/web_video.js [PAGE_DIR] (default build/web/page; build it with the web preset).
'use strict';

const fs = require('fs');
const path = require('path');
const { serve, launch, open, at } = require('../tests/browser/browser');
const { startCdn } = require('../tests/browser/cdn');
const { NAME, FIRST_VIDEO, makeClip, makeContent, downloadFirst } =
    require('../tests/browser/video_content');

const RUNS = Number(process.env.RUNS || 7);
const pageDir = path.resolve(process.argv[2] || 'build/web/page');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from the tap's pointer event to the next video_frame mark.
async function tapToFrame(page) {
  const before = await page.evaluate(() => performance.getEntriesByName('rhymebox-trace')
      .filter((m) => m.detail.includes('"video_frame"')).length);
  const [x, y] = at(page, ...FIRST_VIDEO);
  await page.mouse.click(x, y);
  const ms = await page.waitForFunction((seen) => {
    const frames = performance.getEntriesByName('rhymebox-trace')
        .filter((m) => m.detail.includes('"video_frame"'));
    if (frames.length <= seen) return null;
    return frames[seen].startTime - window.rhymeboxTaps[window.rhymeboxTaps.length - 1];
  }, before, { timeout: 10000, polling: 10 });
  return ms.jsonValue();
}

function recordTaps() {
  window.rhymeboxTaps = [];
  window.addEventListener('pointerdown', (e) => window.rhymeboxTaps.push(e.timeStamp), true);
}

(async () => {
  const content = makeContent({ [NAME]: makeClip(20) });
  const cdn = await startCdn(content);
  const server = await serve(pageDir);
  const browser = await launch();
  try {
    const page = await open(browser.context, `${server.url}index.html?set=cdn_host=${cdn.url}`);
    await page.waitFor('scene_shown', { scene: 'MainScene' });
    await page.waitForTimeout(500);
    await downloadFirst(page);
    const first = [];
    const again = [];
    for (let i = 0; i < RUNS; i++) {
      await page.reload();
      page.events.length = 0;
      await page.waitFor('scene_shown', { scene: 'MainScene' });
      await page.evaluate(recordTaps);
      await page.waitForTimeout(1000);  // the home screen settles, as a child looks first
      first.push(await tapToFrame(page));
      await page.waitFor('video_started', { name: NAME });
      await page.waitForTimeout(1000);
      await page.keyboard.press('Escape');
      await page.waitFor('player_closed', { name: NAME });
      await page.waitForTimeout(1000);
      again.push(await tapToFrame(page));
    }
    const line = (what, values) => `${what}: median ${median(values).toFixed(0)} ms, ` +
        `worst ${Math.max(...values).toFixed(0)} ms`;
    console.log(`tap to first video frame (${RUNS} loads; goal <= 150 ms)`);
    console.log(`  first taps: ${first.map((v) => v.toFixed(0)).join(" ")} ms; later: ${again.map((v) => v.toFixed(0)).join(" ")} ms`);
    console.log('  ' + line('first tap after load', first));
    console.log('  ' + line('a tap after the player closed', again));
  } finally {
    await browser.close();
    await server.close();
    await cdn.stop();
    fs.rmSync(content, { recursive: true, force: true });
  }
})();
