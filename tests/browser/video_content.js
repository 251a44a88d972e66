// Videos for the browser tests and benchmarks, made with ffmpeg as the content host's are
// (H.264/AAC mp4), and the folder the demo CDN program serves them from, laid out as the
// content host lays out its videos and its messages document.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { at } = require('./browser');

// The first card of the home screen, in canvas units (1920 x 1080), and its video's name.
const NAME = 'machli_jal_ki_rani';
const FIRST_VIDEO = [240, 540];

const VIDEOS = 'tz/rhymes/android/hindi/videos';
const MESSAGES = 'tz/rhymes/android/messages.json';

// `seconds` of a moving test picture with a tone.
function makeClip(seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-video-'));
  const file = path.join(dir, 'clip.mp4');
  try {
    execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-y',
      '-f', 'lavfi', '-i', 'testsrc2=size=640x360:rate=25', '-f', 'lavfi', '-i', 'sine=frequency=440',
      '-t', String(seconds), '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p',
      '-c:a', 'aac', '-movflags', '+faststart', file]);
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A content host's folder holding `videos` (name -> bytes); the caller removes it.
function makeContent(videos = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-content-'));
  fs.mkdirSync(path.join(root, VIDEOS), { recursive: true });
  for (const [name, bytes] of Object.entries(videos)) {
    fs.writeFileSync(path.join(root, VIDEOS, name + '.mp4'), bytes);
  }
  return root;
}

// Writes the messages document of the content host at `root`: `messages` as the app reads
// them ({id, data: [[key, value], ...]}).
function writeMessages(root, messages) {
  fs.writeFileSync(path.join(root, MESSAGES), JSON.stringify({ messages }));
}

// A tap on the first card of a page whose video is not stored yet: the app downloads it from
// its content host into the browser's storage, as a child's first tap does.
async function downloadFirst(page) {
  const from = page.events.length;
  await page.mouse.click(...at(page, ...FIRST_VIDEO));
  await page.waitFor('download_done', { name: NAME }, 30000, from);
  await page.waitForTimeout(300);
}

module.exports = { NAME, FIRST_VIDEO, MESSAGES, makeClip, makeContent, writeMessages, downloadFirst };
