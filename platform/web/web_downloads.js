// The browser side of the page's web client and its storage (linked with --js-library):
// fetch() into memory, downloads streamed into the origin's private file system (OPFS), and
// the program's data folder kept there across reloads.
//
// The program sees its data folder (/data) as an ordinary file system in memory; its place in
// OPFS is OPFS's root (a file /data/A/B is A/B there, where the video element finds it too).
// Before main runs, what OPFS holds is loaded into it: small files whole, large ones (the
// videos) as files that report their real size but hold no bytes, since only the browser
// reads them (the <video> element plays them from OPFS). From then on every change the
// program makes under /data is repeated in OPFS, in order, on one queue: a file written and
// closed is written there (a writable commits atomically on close), a rename is a move, a
// removal a removal. Partial downloads and their resume data live in OPFS only; removing
// them from the program removes them there all the same.
//
// Everything runs on the page's one thread; answers reach the program through the functions
// it exports (rb_web_fetch_*, rb_web_download_*), between frames.

var RhymeboxStorage = {
  $RBS__deps: ['malloc', 'free', '$FS', '$PATH_FS'],
  $RBS: {
    DATA: '/data',
    // Files up to this size are loaded whole into the program's file system.
    SMALL: 1 << 20,
    // A partial file is committed (made to survive a reload) at most every COMMIT_SECONDS,
    // and only once it has grown by as much as it held (and by COMMIT_MIN): the browser copies
    // the whole file each time it is reopened for writing, so doubling keeps those copies to
    // about one file's worth in all, and a fast download is not slowed by them at all.
    COMMIT_SECONDS: 5,
    COMMIT_MIN: 1 << 18,
    // A download hands the thread back to the page's frames after this much work in a row:
    // the bytes of a fast link are ready at once, chunk after chunk, and would otherwise hold
    // up a frame.
    SLICE_MS: 8,
    // The size of each of the two buffers a download reads into.
    CHUNK: 1 << 20,
    FAILURE: {None: 0, NoSpace: 1, Disk: 2, Stalled: 3, CutShort: 4, HttpStatus: 5, Refused: 6,
              UnsafeRedirect: 7, TooLarge: 8, Mismatch: 9, Network: 10, Aborted: 11},
    root: null,             // promise of OPFS's root folder
    chain: null,            // the last file operation asked for (a promise)
    quiet: 0,               // > 0 while this file writes into the program's file system
    fetches: {},            // id -> AbortController
    downloads: {},          // id -> the download's state, while it runs
    persisted: -1,
    persistAsked: false,
    free: -1,
    quota: -1,
    hashBuffer: 0,
    hashBufferSize: 0,

    call: function(name) {
      var f = Module['_' + name];
      if (f) return f.apply(null, Array.prototype.slice.call(arguments, 1));
    },
    // Runs `f` with `text` as a C string, valid for the call.
    withText: function(text, f) {
      var size = lengthBytesUTF8(text) + 1;
      var p = _malloc(size);
      stringToUTF8(text, p, size);
      try {
        return f(p);
      } finally {
        _free(p);
      }
    },
    // Copies `bytes` into the program's memory for the length of `f(pointer)`.
    withBytes: function(bytes, f) {
      if (bytes.byteLength > RBS.hashBufferSize) {
        if (RBS.hashBuffer) _free(RBS.hashBuffer);
        RBS.hashBufferSize = Math.max(bytes.byteLength, 1 << 16);
        RBS.hashBuffer = _malloc(RBS.hashBufferSize);
      }
      HEAPU8.set(bytes, RBS.hashBuffer);
      return f(RBS.hashBuffer);
    },
    log: function(text) { console.warn('rhymebox storage: ' + text); },

    isData: function(path) {
      return typeof path === 'string' && path.indexOf(RBS.DATA + '/') === 0;
    },
    isOwnFile: function(name) {
      // Kept by the downloads alone, or the browser's own swap files.
      return /\.part$|\.part\.resume$|\.crswap$|\.rbtmp$/.test(name);
    },
    // OPFS's folder for a program path's folder, and the last name: {dir, name}.
    dirOf: async function(path, create) {
      var parts = path.slice(RBS.DATA.length + 1).split('/');
      var dir = await RBS.root;
      for (var i = 0; i < parts.length - 1; i++) {
        dir = await dir.getDirectoryHandle(parts[i], {create: create});
      }
      return {dir: dir, name: parts[parts.length - 1]};
    },
    // Runs `op` after every file operation asked for before it.
    queue: function(op) {
      var done = (RBS.chain || Promise.resolve()).then(op);
      RBS.chain = done.catch(function(e) { RBS.log(String(e && e.message || e)); });
      return done;
    },
    // Waits until no download still works on a file at or under `path`.
    settled: function(path) {
      var waits = [];
      for (var id in RBS.downloads) {
        var d = RBS.downloads[id];
        if ([d.path, d.part, d.resume].some(function(p) {
              return p === path || p.indexOf(path + '/') === 0;
            })) {
          waits.push(d.finished);
        }
      }
      return Promise.all(waits);
    },
    isGone: function(e) { return e && (e.name === 'NotFoundError' || e.name === 'TypeMismatchError'); },
    removeEntry: async function(path) {
      try {
        var at = await RBS.dirOf(path, false);
        await at.dir.removeEntry(at.name, {recursive: true});
        RBS.estimate();
      } catch (e) {
        if (!RBS.isGone(e)) throw e;
      }
    },
    // The stored file (a File of OPFS) at a program path, e.g. a video to play.
    fileOf: async function(path) {
      var at = await RBS.dirOf(path, false);
      return (await at.dir.getFileHandle(at.name)).getFile();
    },
    writeEntry: async function(path, bytes) {
      var at = await RBS.dirOf(path, true);
      var handle = await at.dir.getFileHandle(at.name, {create: true});
      var writable = await handle.createWritable();
      try {
        await writable.write(bytes);
        await writable.close();
      } catch (e) {
        try { await writable.abort(); } catch (ignored) {}
        throw e;
      }
    },
    moveEntry: async function(from, to) {
      var source = await RBS.dirOf(from, false);
      var target = await RBS.dirOf(to, true);
      var handle = await source.dir.getFileHandle(source.name);
      try {
        await handle.move(target.dir, target.name);
      } catch (e) {
        // A browser that does not replace an existing file on a move.
        await target.dir.removeEntry(target.name).catch(function() {});
        await handle.move(target.dir, target.name);
      }
    },
    // A file of `size` bytes in the program's file system that holds none of them.
    placeholder: function(path, size) {
      RBS.quiet++;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(0));
      } finally {
        RBS.quiet--;
      }
      var node = FS.lookupPath(path).node;
      var ops = node.node_ops;
      node.rbSize = size;
      node.node_ops = Object.assign({}, ops, {
        getattr: function(n) {
          var attr = ops.getattr(n);
          attr.size = n.rbSize;
          attr.blocks = Math.ceil(n.rbSize / attr.blksize);
          return attr;
        },
      });
    },
    // Shows an OPFS file in the program's file system.
    show: async function(path, file) {
      if (file.size > RBS.SMALL) {
        RBS.placeholder(path, file.size);
        return;
      }
      var bytes = new Uint8Array(await file.arrayBuffer());
      RBS.quiet++;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      } finally {
        RBS.quiet--;
      }
    },
    load: async function(dir, path) {
      for await (var entry of dir.entries()) {
        var name = entry[0];
        var handle = entry[1];
        if (handle.kind === 'directory') {
          FS.mkdirTree(path + '/' + name);
          await RBS.load(handle, path + '/' + name);
        } else if (!RBS.isOwnFile(name)) {
          await RBS.show(path + '/' + name, await handle.getFile());
        }
      }
    },
    // The program's file operations under /data, repeated in OPFS.
    follow: function() {
      var lookup = function(path) {
        try { return FS.lookupPath(path).node; } catch (e) { return null; }
      };
      var unlink = FS.unlink;
      FS.unlink = function(path) {
        var full = PATH_FS.resolve(path);
        var node = lookup(full);
        // Also when the program has no such file: a partial download lives in OPFS only.
        if (RBS.isData(full) && !(node && FS.isDir(node.mode))) {
          RBS.queue(function() { return RBS.settled(full).then(function() { return RBS.removeEntry(full); }); });
        }
        return unlink(path);
      };
      var rmdir = FS.rmdir;
      FS.rmdir = function(path) {
        var full = PATH_FS.resolve(path);
        var result = rmdir(path);
        if (RBS.isData(full)) {
          RBS.queue(function() { return RBS.settled(full).then(function() { return RBS.removeEntry(full); }); });
        }
        return result;
      };
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var result = rename(from, to);
        var a = PATH_FS.resolve(from);
        var b = PATH_FS.resolve(to);
        if (RBS.isData(a) && RBS.isData(b)) {
          RBS.queue(function() { return RBS.moveEntry(a, b); });
        } else if (RBS.isData(b)) {
          var node = lookup(b);
          var bytes = node && node.contents ? FS.readFile(b) : new Uint8Array(0);
          RBS.queue(function() { return RBS.writeEntry(b, bytes); });
        }
        return result;
      };
      var close = FS.close;
      FS.close = function(stream) {
        var path = stream.path;
        var written = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
        var result = close(stream);
        if (written && RBS.quiet === 0 && RBS.isData(path)) {
          var node = lookup(path);
          if (node && FS.isFile(node.mode) && node.rbSize === undefined) {
            var bytes = FS.readFile(path);
            RBS.queue(function() { return RBS.writeEntry(path, bytes); });
          }
        }
        return result;
      };
    },
    estimate: function() {
      if (!navigator.storage || !navigator.storage.estimate) return Promise.resolve();
      return navigator.storage.estimate().then(function(e) {
        RBS.quota = e.quota;
        RBS.free = Math.max(0, e.quota - e.usage);
      }).catch(function() {});
    },
    // Before main: the stored data into the program's file system.
    restore: function() {
      if (!navigator.storage || !navigator.storage.getDirectory) {
        RBS.root = Promise.reject(new Error('this browser has no private file system'));
        RBS.root.catch(function() {});
        return;
      }
      addRunDependency('rhymebox-storage');
      RBS.root = navigator.storage.getDirectory();
      RBS.root.then(function(data) {
        FS.mkdirTree(RBS.DATA);
        return RBS.load(data, RBS.DATA);
      }).catch(function(e) {
        RBS.log('the stored videos cannot be read: ' + (e && e.message || e));
      }).then(function() {
        RBS.follow();
        if (navigator.storage.persisted) {
          navigator.storage.persisted().then(function(p) { RBS.persisted = p ? 1 : 0; });
        }
        return RBS.estimate();
      }).finally(function() {
        removeRunDependency('rhymebox-storage');
      });
    },
    // The browser is asked once, at the first download, to keep the page's storage.
    askPersist: function() {
      if (RBS.persistAsked || !navigator.storage || !navigator.storage.persist) return;
      RBS.persistAsked = true;
      navigator.storage.persist().then(function(granted) {
        RBS.persisted = granted ? 1 : 0;
      }).catch(function() {});
    },

    // ---- GET into memory ----
    fetchInto: async function(id, url, maxBytes, controller) {
      var status = 0;
      var finish = function(error, bytes) {
        delete RBS.fetches[id];
        if (controller.signal.aborted && !error) return;
        var body = bytes || new Uint8Array(0);
        var p = body.byteLength ? _malloc(body.byteLength) : 0;
        if (p) HEAPU8.set(body, p);
        RBS.withText(error, function(text) {
          RBS.call('rb_web_fetch_done', id, status, text, p, body.byteLength);
        });
        if (p) _free(p);
      };
      try {
        var response = await fetch(url, {signal: controller.signal});
        status = response.status;
        if (status >= 400) {
          response.body && response.body.cancel().catch(function() {});
          return finish('The requested URL returned error: ' + status);
        }
        var announced = Number(response.headers.get('Content-Length') || -1);
        if (announced > maxBytes) {
          response.body.cancel().catch(function() {});
          return finish('Larger than the ' + maxBytes + ' bytes allowed');
        }
        var chunks = [];
        var received = 0;
        var reader = response.body.getReader();
        for (;;) {
          var r = await reader.read();
          if (r.done) break;
          received += r.value.byteLength;
          if (received > maxBytes) {
            controller.abort();
            return finish('Larger than the ' + maxBytes + ' bytes allowed');
          }
          chunks.push(r.value);
          RBS.call('rb_web_fetch_progress', id, received, announced);
        }
        var bytes = new Uint8Array(received);
        var at = 0;
        chunks.forEach(function(c) { bytes.set(c, at); at += c.byteLength; });
        finish('', bytes);
      } catch (e) {
        if (controller.signal.aborted) return;
        finish(String(e && e.message || e));
      }
    },

    // ---- downloads into OPFS ----
    contentRange: function(value) {
      var m = /^bytes (\d+)-(\d+)\/(\d+|\*)$/.exec((value || '').trim());
      if (!m || Number(m[2]) < Number(m[1])) return null;
      return {first: Number(m[1]), total: m[3] === '*' ? -1 : Number(m[3])};
    },
    sizeOf: async function(dir, name) {
      try {
        return (await (await dir.getFileHandle(name)).getFile()).size;
      } catch (e) {
        return -1;
      }
    },
    readResume: async function(d) {
      try {
        var file = await (await d.dir.getFileHandle(d.resumeName)).getFile();
        var data = JSON.parse(await file.text());
        return data && typeof data.url === 'string' && typeof data.validator === 'string' &&
            data.url && data.validator ? data : null;
      } catch (e) {
        return null;
      }
    },
    // The resume data, written beside and then moved over, so a closed tab leaves the old
    // or the new.
    writeResume: async function(d, validator) {
      var temp = d.resume + '.rbtmp';
      await RBS.writeEntry(temp, new TextEncoder().encode(
          JSON.stringify({url: d.url, validator: validator})));
      await RBS.moveEntry(temp, d.resume);
    },
    removePartial: async function(d) {
      await d.dir.removeEntry(d.partName).catch(function() {});
      await d.dir.removeEntry(d.resumeName).catch(function() {});
    },
    // Feeds the first `size` bytes of the partial file to the program's hash.
    hashPrefix: async function(d, size) {
      try {
        var file = await (await d.dir.getFileHandle(d.partName)).getFile();
        var reader = file.slice(0, size).stream().getReader();
        var fed = 0;
        for (;;) {
          var r = await reader.read();
          if (r.done) break;
          RBS.hash(d, r.value);
          fed += r.value.byteLength;
          await RBS.pace(d);
        }
        return fed === size;
      } catch (e) {
        return false;
      }
    },
    // A reader of `body` that fills the page's own buffers where the browser has one (so that
    // no buffer is made per chunk), else a plain one; `byob` tells which.
    byteReader: function(body) {
      try {
        var reader = body.getReader({mode: 'byob'});
        reader.byob = true;
        return reader;
      } catch (e) {
        return body.getReader();
      }
    },
    // Resolves after the tasks waiting (a frame among them) have had their turn.
    yieldToFrames: function() {
      return new Promise(function(resume) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { resume(); };
        channel.port2.postMessage(0);
      });
    },
    // Yields when the work since `d.sliceAt` has been long enough.
    pace: async function(d) {
      if (performance.now() - d.sliceAt < RBS.SLICE_MS) return;
      await RBS.yieldToFrames();
      d.sliceAt = performance.now();
    },
    hash: function(d, bytes) {
      RBS.withBytes(bytes, function(p) {
        RBS.call('rb_web_download_bytes', d.id, p, bytes.byteLength);
      });
    },
    // Ends a stall: slower than the floor for the whole window, counted in whole seconds.
    watch: function(d) {
      var last = d.received;
      var slow = 0;
      return setInterval(function() {
        var moved = d.received - last;
        last = d.received;
        slow = moved < d.lowSpeed ? slow + 1 : 0;
        if (slow >= d.lowSeconds && !d.stalled) {
          d.stalled = true;
          d.controller.abort();
        }
      }, 1000);
    },
    report: function(d, failure, reason) {
      if (d.reported) return;
      d.reported = true;
      if (d.aborted) return;
      RBS.withText(reason, function(text) {
        RBS.call('rb_web_download_done', d.id, failure, text, d.received);
      });
    },
    // One exchange: 'done', 'failed' (reported) or 'over' (start again with a plain GET).
    transfer: async function(d, offset, validator) {
      var F = RBS.FAILURE;
      var writable = null;
      var pending = Promise.resolve();
      var stage = 'fetch';
      var total = -1;
      var keeps = function(kind) {
        return kind === F.Network || kind === F.CutShort || kind === F.Stalled ||
            kind === F.HttpStatus || kind === F.Aborted;
      };
      var fail = async function(kind, reason) {
        d.controller.abort();
        if (writable) {
          var w = writable;
          writable = null;
          await pending.catch(function() {});
          if (keeps(kind)) {
            await w.close().catch(function() { return w.abort().catch(function() {}); });
          } else {
            await w.abort().catch(function() {});
          }
        }
        if (!keeps(kind) || (await RBS.sizeOf(d.dir, d.partName)) <= 0) {
          await RBS.removePartial(d);
        }
        RBS.report(d, kind, reason);
        return 'failed';
      };
      d.controller = new AbortController();
      d.stalled = false;
      d.received = offset;
      var watchdog = RBS.watch(d);
      try {
        var headers = {};
        if (offset > 0) {
          headers['Range'] = 'bytes=' + offset + '-';
          headers['If-Range'] = validator;
        }
        var response = await fetch(d.url, {headers: headers, signal: d.controller.signal,
                                           cache: 'no-store'});
        var status = response.status;
        var cancel = function() { response.body && response.body.cancel().catch(function() {}); };
        if (status === 416 && offset > 0) {
          cancel();
          return 'over';
        }
        if (status >= 400) {
          cancel();
          return await fail(F.HttpStatus, 'HTTP status ' + status);
        }
        var v = response.headers.get('ETag') || response.headers.get('Last-Modified') || '';
        var announced = response.headers.get('Content-Length');
        announced = announced === null ? -1 : Number(announced);
        if (status === 206) {
          if (offset === 0) {
            cancel();
            return await fail(F.Refused,
                              'refused: a partial answer (206) to a request for the whole file');
          }
          var range = RBS.contentRange(response.headers.get('Content-Range'));
          if (!range || range.first !== offset || !v || v !== validator) {
            cancel();
            RBS.log(d.url + ' answered the resume with "' + response.headers.get('Content-Range') +
                    '" and validator ' + v + ': starting over');
            return 'over';
          }
          total = range.total;
          RBS.call('rb_web_download_begin', d.id, offset, total);
          if (d.hashed && !(await RBS.hashPrefix(d, offset))) {
            cancel();
            return 'over';
          }
        } else if (status === 200) {
          offset = 0;
          d.received = 0;
          total = announced;
          RBS.call('rb_web_download_begin', d.id, 0, total);
          stage = 'write';
          await d.dir.removeEntry(d.resumeName).catch(function() {});
          if (v) {
            await RBS.writeResume(d, v).catch(function(e) {
              RBS.log('cannot keep resume data for ' + d.url + ': ' + (e && e.message || e));
            });
          }
        } else {
          cancel();
          return await fail(F.Refused, 'refused: HTTP status ' + status + ' is not a video');
        }
        if (d.expected >= 0 && total >= 0 && total !== d.expected) {
          cancel();
          return await fail(F.Mismatch, 'mismatch: the server has ' + total +
                            ' bytes, the content list says ' + d.expected + ' bytes');
        }
        if (total > d.maxBytes) {
          cancel();
          return await fail(F.TooLarge, 'too large: ' + total + ' bytes, the cap is ' +
                            d.maxBytes + ' bytes');
        }
        stage = 'write';
        var handle = await d.dir.getFileHandle(d.partName, {create: true});
        var open = async function(at) {
          var w = await handle.createWritable({keepExistingData: at > 0});
          if (at > 0) await w.seek(at);
          return w;
        };
        writable = await open(offset);
        var committed = offset;
        var committedAt = performance.now();
        // Two buffers, read into in turn while the other one is written: the memory of the
        // page stays flat whatever the file's size.
        var reader = RBS.byteReader(response.body);
        var buffers = [new ArrayBuffer(RBS.CHUNK), new ArrayBuffer(RBS.CHUNK)];
        var writes = [Promise.resolve(), Promise.resolve()];
        var turn = 0;
        for (;;) {
          await writes[turn];
          stage = 'read';
          var r = reader.byob ? await reader.read(new Uint8Array(buffers[turn]))
                              : await reader.read();
          if (r.done) break;
          stage = 'write';
          var chunk = r.value;
          if (reader.byob) buffers[turn] = chunk.buffer;
          var n = chunk.byteLength;
          if (d.expected >= 0 && d.received + n > d.expected) {
            return await fail(F.Mismatch, 'mismatch: more than the ' + d.expected +
                              ' bytes the content list says');
          }
          if (d.received + n > d.maxBytes) {
            return await fail(F.TooLarge, 'too large: past the cap of ' + d.maxBytes + ' bytes');
          }
          writes[turn] = writable.write(chunk);
          writes[turn].catch(function() {});
          pending = Promise.all(writes);
          turn ^= 1;
          if (d.hashed) RBS.hash(d, chunk);
          d.received += n;
          RBS.call('rb_web_download_progress', d.id, d.received);
          await RBS.pace(d);
          if (d.received - committed >= Math.max(committed, RBS.COMMIT_MIN) &&
              performance.now() - committedAt >= RBS.COMMIT_SECONDS * 1000) {
            await pending;
            var w = writable;
            writable = null;
            await w.close();
            writable = await open(d.received);
            committed = d.received;
            committedAt = performance.now();
          }
        }
        stage = 'finish';
        await pending;
        if (total >= 0 && d.received < total) {
          return await fail(F.CutShort, 'cut short after ' + d.received + ' bytes of ' +
                            total + ' bytes');
        }
        if (d.received === offset) {
          return await fail(F.Refused, status === 206 ? 'refused: an empty partial answer'
                                                      : 'refused: the server sent an empty body');
        }
        var check = UTF8ToString(RBS.call('rb_web_download_check', d.id, d.received));
        if (check) return await fail(F.Mismatch, check);
        var last = writable;
        writable = null;
        await last.close();
        clearInterval(watchdog);
        var finalName = d.path.slice(d.path.lastIndexOf('/') + 1);
        for (var attempt = 0;; attempt++) {
          try {
            await handle.move(d.dir, finalName);
            break;
          } catch (e) {
            if (attempt > 0 || d.aborted) throw e;
            await new Promise(function(done) { setTimeout(done, 200); });
          }
        }
        await d.dir.removeEntry(d.resumeName).catch(function() {});
        if (!d.aborted) await RBS.show(d.path, await handle.getFile());
        RBS.report(d, F.None, '');
        RBS.estimate();
        return 'done';
      } catch (e) {
        if (d.aborted) return await fail(F.Aborted, 'aborted');
        if (d.stalled) {
          return await fail(F.Stalled, 'stalled: below ' + d.lowSpeed + ' bytes/s for ' +
                            d.lowSeconds + ' s');
        }
        if (e && e.name === 'QuotaExceededError') {
          return await fail(F.NoSpace, 'no space left on the device');
        }
        if (stage === 'write' || stage === 'finish') {
          return await fail(F.Disk, 'write: ' + (e && e.message || e));
        }
        if (stage === 'read' && total >= 0 && d.received < total) {
          return await fail(F.CutShort, 'cut short after ' + d.received + ' bytes of ' +
                            total + ' bytes');
        }
        return await fail(F.Network, 'network: ' + (e && e.message || e));
      } finally {
        clearInterval(watchdog);
      }
    },
    download: async function(d) {
      var F = RBS.FAILURE;
      await RBS.chain;  // what was asked before (a removal of these files) comes first
      if (d.aborted) return;
      RBS.askPersist();
      try {
        var at = await RBS.dirOf(d.part, true);
        d.dir = at.dir;
        d.partName = at.name;
        d.resumeName = d.resume.slice(d.resume.lastIndexOf('/') + 1);
      } catch (e) {
        var full = e && e.name === 'QuotaExceededError';
        return RBS.report(d, full ? F.NoSpace : F.Disk, full ? 'no space left on the device'
                              : 'the browser\'s storage cannot be used: ' + (e && e.message || e));
      }
      var kept = 0;
      var validator = '';
      var size = await RBS.sizeOf(d.dir, d.partName);
      var resume = await RBS.readResume(d);
      if (size > 0 && resume && resume.url === d.url) {
        kept = size;
        validator = resume.validator;
      } else if (size >= 0 || resume) {
        await RBS.removePartial(d);
      }
      var outcome = await RBS.transfer(d, kept, validator);
      if (outcome === 'over' && !d.aborted) {
        await RBS.removePartial(d);
        outcome = await RBS.transfer(d, 0, '');
        if (outcome === 'over') {
          await RBS.removePartial(d);
          RBS.report(d, F.Refused, 'refused: unasked range');
        }
      }
    },
  },

  rb_web_fetch_start: function(id, url, maxBytes) {
    var controller = new AbortController();
    RBS.fetches[id] = controller;
    RBS.fetchInto(id, UTF8ToString(url), maxBytes, controller);
  },
  rb_web_fetch_abort: function(id) {
    var controller = RBS.fetches[id];
    delete RBS.fetches[id];
    if (controller) controller.abort();
  },
  rb_web_download_start: function(id, url, path, part, resume, expected, hashed, maxBytes,
                                  lowSpeed, lowSeconds) {
    var d = {id: id, url: UTF8ToString(url), path: UTF8ToString(path), part: UTF8ToString(part),
             resume: UTF8ToString(resume), expected: expected, hashed: hashed !== 0,
             maxBytes: maxBytes, lowSpeed: lowSpeed, lowSeconds: lowSeconds, received: 0,
             aborted: false, reported: false, controller: new AbortController(), sliceAt: 0};
    RBS.downloads[id] = d;
    d.finished = RBS.download(d).catch(function(e) {
      RBS.log('download of ' + d.url + ': ' + (e && e.message || e));
      RBS.report(d, RBS.FAILURE.Disk, 'the browser\'s storage failed: ' + (e && e.message || e));
    }).finally(function() {
      delete RBS.downloads[id];
    });
  },
  rb_web_download_abort: function(id) {
    var d = RBS.downloads[id];
    if (!d) return;
    d.aborted = true;
    d.controller.abort();
  },
  rb_web_storage_persisted: function() { return RBS.persisted; },
  rb_web_storage_free: function() { return RBS.free; },

  // The space the file system reports is what the browser lets the page store (by its
  // estimate), so the program's free-space checks hold in the page. The rest as emscripten's.
  __syscall_statfs64__deps: ['$RBS'],
  __syscall_statfs64: function(path, size, buf) {
    var bsize = 4096;
    var blocks = RBS.quota >= 0 ? Math.min(2147483647, Math.floor(RBS.quota / bsize)) : 1000000;
    var free = RBS.free >= 0 ? Math.min(2147483647, Math.floor(RBS.free / bsize)) : 500000;
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bsize, 'bsize', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_frsize, 'bsize', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_blocks, 'blocks', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bfree, 'free', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bavail, 'free', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_files, 'FS.nextInode', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_ffree, '1000000', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_fsid, '42', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_flags, '2', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_namelen, '255', 'i32') }}};
    return 0;
  },
};

RhymeboxStorage.$RBS__postset = 'addOnPreRun(RBS.restore);';
autoAddDeps(RhymeboxStorage, '$RBS');
mergeInto(LibraryManager.library, RhymeboxStorage);
