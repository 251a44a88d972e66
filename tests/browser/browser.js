// What the browser tests share: a static server for the built page on 127.0.0.1, and
// Debian's chromium driven headless through playwright-core, with the page's trace events
// (console lines after "rhymebox-trace ") collected per page.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.ttf': 'font/ttf', '.ogg': 'audio/ogg', '.json': 'application/json', '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8', '.mp4': 'video/mp4',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` (and the extra files in `extra`, URL path -> text) until closed.
function serve(root, extra = {}) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (url in extra) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(url)] || 'text/plain; charset=utf-8' });
      res.end(extra[url]);
      return;
    }
    const file = path.join(root, path.normalize(url === '/' ? '/index.html' : url));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      // Stops at once, kept-alive connections and all (as a server that goes away does).
      close: () => new Promise((done) => {
        server.close(() => done());
        server.closeAllConnections();
      }),
    }));
  });
}

// A browser with a profile of its own (kept across reloads of the same context), in the
// language `locale` ("hi-IN"; the machine's when not given).
async function launch(locale) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-browser-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
    viewport: { width: 1280, height: 720 },
    ...(locale ? { locale } : {}),
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens `url` in a new tab and follows its trace: page.events holds every event so far;
// page.waitFor(name, fields, ms) resolves with the first event at or after `from` that
// matches. `init` (a function, with `arg`) runs in the page before its own scripts, at every
// load of the tab.
async function open(context, url, init = null, arg = undefined) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init, arg);
  page.events = [];
  page.errors = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('rhymebox-trace ')) page.events.push(JSON.parse(text.slice(15)));
    else if (m.type() === 'error') page.errors.push(text);
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.waitFor = async (name, fields = {}, ms = 20000, from = 0) => {
    const deadline = Date.now() + ms;
    for (;;) {
      const found = page.events.slice(from).find((e) => e.event === name &&
          Object.entries(fields).every(([k, v]) => e[k] === v));
      if (found) return found;
      if (Date.now() > deadline) {
        throw new Error(`no ${name} ${JSON.stringify(fields)} within ${ms} ms; seen: ` +
            page.events.map((e) => e.event).join(' ') + ' ' + page.errors.join(' | '));
      }
      await page.waitForTimeout(50);
    }
  };
  await page.goto(url);
  return page;
}

// A point of the app's 1920 x 1080 canvas (origin top left) in the page's CSS pixels, for a
// page whose shape is the canvas's.
function at(page, x, y) {
  const { width, height } = page.viewportSize();
  return [x * width / 1920, y * height / 1080];
}

module.exports = { serve, launch, open, at };
