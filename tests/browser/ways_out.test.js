// Ways out of the app in the browser build: a link a parent agreed to open goes to a new tab
// only after a completed hold of the gate; a message of the content host's messages document
// is offered once, not again after a reload; the feedback mail is handed to the browser only
// after a completed hold, and a mail the browser did not take says so and keeps the text. Run
// by ctest in the web preset: node --test ways_out.test.js.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { serve, launch, open, at } = require('./browser');
const { startCdn } = require('./cdn');
const { MESSAGES, makeContent, writeMessages } = require('./video_content');

const pageDir = path.resolve(process.env.RHYMEBOX_PAGE || 'build/web/page');
const shots = path.resolve(process.env.RHYMEBOX_SHOTS || path.join(pageDir, '..', 'browser'));

// In canvas units (1920 x 1080, origin top left).
const YES_BUTTON = [729, 837];
const NO_BUTTON = [1191, 837];
const HOLD_BUTTON = [960, 627];

let server;
let browser;

before(async () => {
  const script = 'wait-for scene_shown scene=MainScene 20\nwait 1\npush promo=https://example.com/\n';
  // The rating's gate, then "No" to liking the app and "Sure" to writing: the mail panel.
  const mail = [
    'wait-for scene_shown scene=MainScene 20',
    'wait 1',
    'tap RateUsButton',
    'wait-for gate_completed 60',
    'wait 1',
    'tap Button2',
    'wait 1',
    'tap Button1',
    'wait 1',
    'tap MailField',
    'type More songs please',
    'tap SendButton',
    'wait 1',
    '',
  ].join('\n');
  server = await serve(pageDir, { '/promo.script': script, '/mail.script': mail });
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

test('a message of the messages document is offered once, and after a reload only a new one',
     async () => {
  const content = makeContent();
  writeMessages(content, [{ id: 'spring-1', data: [['promo', 'https://example.com/spring']] }]);
  const cdn = await startCdn(content);
  const own = await launch();
  try {
    const url = `${server.url}index.html?set=cdn_host=${cdn.url}`;
    const page = await open(own.context, url);
    const asked = await page.waitFor('dialog_shown', {}, 30000);
    assert.match(asked.text, /example\.com/);
    const promo = await page.waitFor('push_promo', {});
    assert.deepStrictEqual([promo.url, promo.asked], ['https://example.com/spring', true]);
    await page.waitForTimeout(800);
    await press(page, NO_BUTTON, 80);
    await page.waitFor('dialog_answered', {}, 5000);

    // The next start reads the document again: the message seen is not offered again, the one
    // added since is.
    writeMessages(content, [{ id: 'spring-1', data: [['promo', 'https://example.com/spring']] },
                            { id: 'summer-2', data: [['promo', 'https://example.org/summer']] }]);
    const fetched = cdn.requests.filter((r) => r.path.endsWith(MESSAGES)).length;
    page.events.length = 0;
    await page.reload();
    const again = await page.waitFor('dialog_shown', {}, 30000);
    assert.match(again.text, /example\.org/);
    await page.waitForTimeout(1500);
    assert.deepStrictEqual(page.events.filter((e) => e.event === 'push_promo').map((e) => e.url),
                           ['https://example.org/summer']);
    assert.ok(cdn.requests.filter((r) => r.path.endsWith(MESSAGES)).length > fetched,
              'the document was not read again');
    assert.ok(!page.events.some((e) => e.event === 'url_opened'), 'a link opened unasked');
    await page.close();
  } finally {
    await own.close();
    await cdn.stop();
    fs.rmSync(content, { recursive: true, force: true });
  }
});

// The mail panel reached through the rating's gate (offered from the second start on): a hold
// let go too soon hands nothing over, a completed one goes on to the panel and its mail.
async function mailAfterTheHold(context) {
  const first = await open(context, server.url + 'index.html');
  await first.waitFor('scene_shown', { scene: 'MainScene' });
  await first.close();
  const page = await open(context, server.url + 'index.html?script=mail.script');
  await page.waitFor('gate_opened', {}, 30000);
  await page.waitForTimeout(800);  // the gate comes in
  let from = page.events.length;
  await press(page, HOLD_BUTTON, 500);  // let go too soon
  await page.waitForTimeout(800);
  assert.ok(!page.events.slice(from).some((e) => e.event === 'gate_completed'), 'held too short');
  from = page.events.length;
  await press(page, HOLD_BUTTON, 2600);
  const held = await page.waitFor('gate_completed', {}, 5000, from);
  return { page, held };
}

test('the feedback mail is handed to the browser only after a completed hold of the gate',
     async () => {
  const own = await launch();
  try {
    const { page, held } = await mailAfterTheHold(own.context);
    const opened = await page.waitFor('url_opened', {}, 15000);
    assert.ok(opened.t >= held.t);
    assert.match(opened.opened, /^mailto:[^?]+\?subject=.+&body=More%20songs%20please$/);
    assert.deepStrictEqual(await page.evaluate(() => Module.linksOpened), [opened.opened]);
    // The page stays the app's: the mail link went to the browser's mail handler.
    await page.waitForTimeout(500);
    assert.ok(page.url().includes('index.html?script=mail.script'), page.url());
    assert.ok(!page.events.some((e) => e.event === 'toast'), 'a toast after a mail handed over');
    await page.close();
  } finally {
    await own.close();
  }
});

// A browser that takes no mail link: the page's mail call answers that nothing was handed over
// (the browser gives a page no such answer itself, so the test replaces the call as the program
// starts).
function refuseMail() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (source, imports) => {
    for (const calls of Object.values(imports || {})) {
      for (const [key, call] of Object.entries(calls)) {
        if (typeof call === 'function' && call.name === '_rb_web_open_mail') calls[key] = () => 0;
      }
    }
    return instantiate(source, imports);
  };
}

test('a feedback mail the browser does not take says so and keeps the text', async () => {
  const own = await launch();
  try {
    await own.context.addInitScript(refuseMail);
    const { page } = await mailAfterTheHold(own.context);
    const refused = await page.waitFor('url_refused', {}, 15000);
    assert.match(refused.url, /^mailto:/);
    await page.waitFor('toast', { text: 'No mail app could be started. Your text is kept.' }, 5000);
    await page.waitForTimeout(300);
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'mail-refused.png') });
    assert.ok(!page.events.some((e) => e.event === 'url_opened'), 'a mail was opened');
    await page.close();
  } finally {
    await own.close();
  }
});
