// A video for the browser tests and benchmarks, made with ffmpeg as the content host's are
// (H.264/AAC mp4), and put where the page keeps its downloads: the page's private storage
// (OPFS) under its path in the program's file system (data/PlayLocalFolder/...).
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const NAME = 'machli_jal_ki_rani';
const STORED = `PlayLocalFolder/${NAME}/${NAME}.mp4`;

// `seconds` of a moving test picture with a tone.
function makeClip(seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rhymebox-video-'));
  const file = path.join(dir, 'clip.mp4');
  try {
    execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-y',
      '-f', 'lavfi', '-i', 'testsrc2=size=640x360:rate=25', '-f', 'lavfi', '-i', 'sine=frequency=440',
      '-t', String(seconds), '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac',
      '-movflags', '+faststart', file]);
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Fetches `url` in the page and stores it as the video `stored` (a path in the data dir) in
// the private storage.
async function storeVideo(page, url, stored = STORED) {
  await page.evaluate(async ([where, from]) => {
    const bytes = await (await fetch(from)).arrayBuffer();
    let dir = await navigator.storage.getDirectory();
    const parts = ('data/' + where).split('/');
    for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part, { create: true });
    const handle = await dir.getFileHandle(parts[parts.length - 1], { create: true });
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
  }, [stored, url]);
}

// An init script for open(): until the app lists its stored videos from the private storage
// itself, the video `stored` is marked in the program's file system before the program
// starts (the player plays the private storage's file).
function markStored(stored) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      (m.preRun = m.preRun || []).push(() => {
        const file = '/data/' + stored;
        m.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
        m.FS.writeFile(file, new Uint8Array([0]));
      });
    },
  });
}

module.exports = { NAME, STORED, makeClip, storeVideo, markStored };
