// Ways out of the app in the browser build: a link a parent agreed to open goes to a new tab
// only after a completed hold of the gate. Run by ctest in the web preset: node --test
// ways_out.test.js.
'use strict';

const assert = require('node:assert');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');

// In canvas units (1920 x 1080, origin top left).
const YES_BUTTON = [729, 837];
const HOLD_BUTTON = [960, 627];

let server;
let browser;

before(async () => {
  const script = 'wait-for scene_shown scene=MainScene 20\nwait 1\npush promo=https://example.com/\n';
  server = await serve(pageDir, { '/promo.script': script });
  browser = await launch();
});

after(async () => {
  await browser.close();
  await server.close();
});

async function press(page, point, holdMs) {
  const [x, y] = at(page, ...point);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(holdMs);
  await page.mouse.up();
}

test('a pushed link opens in a new tab only after a completed hold of the gate', async () => {
  const tabs = [];
  browser.context.on('page', (tab) => tabs.push(tab));
  const page = await open(browser.context, server.url + 'index.html?script=promo.script');
  const asked = await page.waitFor('dialog_shown', {}, 30000);
  assert.match(asked.text, /example\.com/);
  await page.waitForTimeout(800);
  tabs.length = 0;
  await press(page, YES_BUTTON, 80);
  await page.waitFor('gate_opened');
  await page.waitForTimeout(800);  // the gate comes in

  let from = page.events.length;
  await press(page, HOLD_BUTTON, 500);  // let go too soon
  await page.waitForTimeout(800);
  assert.ok(!page.events.slice(from).some((e) => e.event === 'url_opened'), 'opened unheld');
  assert.strictEqual(tabs.length, 0, 'a tab opened without the hold');

  from = page.events.length;
  await press(page, HOLD_BUTTON, 2600);
  const done = await page.waitFor('gate_completed', {}, 5000, from);
  const opened = await page.waitFor('url_opened', { url: 'https://example.com/' }, 5000, from);
  assert.ok(opened.t >= done.t);
  await page.waitForTimeout(500);
  assert.strictEqual(tabs.length, 1, 'the link did not open a tab');
  assert.deepStrictEqual(await page.evaluate(() => Module.linksOpened), ['https://example.com/']);
  await page.close();
});
