// The demo CDN program (rhymebox-cdn) for the browser tests: serves a folder to the page's
// origin (--cors) on a free port and keeps its request log.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');

const source = path.resolve(__dirname, '..', '..');

function program() {
  const candidates = [process.env.RHYMEBOX_CDN, path.join(source, 'build/dev/rhymebox-cdn'),
                      path.join(source, 'build/release/rhymebox-cdn')];
  const found = candidates.find((p) => p && fs.existsSync(p));
  if (!found) throw new Error('no rhymebox-cdn: build the dev or release preset first');
  return found;
}

// Serves `root` with the extra switches in `args` (e.g. ['--rate', '300000']). Resolves with
// {url, requests, stop}: requests holds one {path, range, status, bytes} per answer.
function startCdn(root, args = []) {
  const child = spawn(program(), ['--cors', '--log', ...args, root],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  let rest = '';
  child.stderr.on('data', (data) => {
    rest += data;
    const lines = rest.split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const m = /GET (\S+) range=(\S*) status=(\d+) bytes=(\d+)/.exec(line);
      if (m) requests.push({ path: m[1], range: m[2], status: Number(m[3]), bytes: Number(m[4]) });
    }
  });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.stdout.on('data', (data) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+)/.exec(String(data));
      if (m) {
        resolve({
          url: m[1],
          requests,
          stop: () => new Promise((done) => {
            child.on('exit', done);
            child.kill();
          }),
        });
      }
    });
  });
}

module.exports = { startCdn };
