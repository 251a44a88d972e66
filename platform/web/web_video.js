// The browser side of the video player (linked with --js-library): one <video> element plays
// the stored file, and the canvas draws its pictures as one of its images (so the player's
// controls and the lyrics line are drawn over it, letterboxed as every picture is). A stored
// file of the data dir is looked up in the page's private file system (OPFS) under the path
// it has in the data dir, where the downloads keep it ("/data/A/B.mp4" is "A/B.mp4" there), else read
// from the program's own file system; either way it is played from a blob URL of this
// origin. Events go back to the program with the generation of the media they belong
// to, so those of a media since replaced are dropped.

var RhymeboxVideo = {
  $RBV: {
    video: null,
    imageId: 0,
    generation: 0,
    url: null,
    wantPlay: false,
    frames: 0,
    error: '',
    dataDir: '/data',
    fromKept: null,  // the path of a media opened from a kept reading
    event: function(generation, kind) {
      if (generation !== RBV.generation) return;
      var f = Module['_rb_web_video_event'];
      if (f) f(generation, kind);
    },
    fail: function(generation, message) {
      if (generation !== RBV.generation) return;
      RBV.error = message;
      RBV.event(generation, 3);
    },
    image: function() {
      return RB.images[RBV.imageId];
    },
    // Counts each picture the element presents and wakes the program for it.
    watchFrames: function() {
      var video = RBV.video;
      var onFrame = function() {
        RBV.frames++;
        var image = RBV.image();
        if (image) {
          image.width = video.videoWidth;
          image.height = video.videoHeight;
          image.ready = video.videoWidth > 0;
        }
        RBV.event(RBV.generation, 4);
        next();
      };
      var next = video.requestVideoFrameCallback
          ? function() { video.requestVideoFrameCallback(onFrame); }
          : function() {
              var last = -1;
              var poll = function() {
                if (!video.paused && video.currentTime !== last) {
                  last = video.currentTime;
                  onFrame();
                  return;
                }
                requestAnimationFrame(poll);
              };
              requestAnimationFrame(poll);
            };
      next();
    },
    // A blob URL for the stored file at `path`: the private file system first (where
    // downloads go), then the program's own files.
    resolve: function(path) {
      var fromFiles = function() {
        var bytes = FS.readFile(path);
        return URL.createObjectURL(new Blob([bytes], {type: 'video/mp4'}));
      };
      var relative = RBV.relative(path);
      if (relative === null || !navigator.storage || !navigator.storage.getDirectory) {
        return Promise.resolve().then(fromFiles);
      }
      return RBV.fileHandle(relative).then(function(handle) {
        return handle.getFile();
      }).then(function(file) {
        RBV.files[relative] = file;
        return URL.createObjectURL(file);
      }, function() {
        delete RBV.files[relative];
        return fromFiles();
      });
    },
    // The stored videos as last read, by path in the private storage: a tap on one starts
    // it at once, in the tap's own frame. Should the file have been written again since, the
    // browser refuses the old reading and the video is opened afresh.
    files: {},
    // Handles by path in the private storage. A handle names its path, so one kept stays
    // good for a file written there again; each play still reads the file as it is then.
    handles: {},
    fileHandle: function(relative, folder) {
      var parts = relative.split('/').filter(function(p) { return p; });
      var walk = function(i) {
        var key = parts.slice(0, i + 1).join('/');
        if (RBV.handles[key]) return RBV.handles[key];
        var made = (i === 0 ? RBV.storageRoot() : walk(i - 1)).then(function(dir) {
          return i === parts.length - 1 && !folder ? dir.getFileHandle(parts[i])
                                                   : dir.getDirectoryHandle(parts[i]);
        });
        RBV.handles[key] = made;
        made.catch(function() { if (RBV.handles[key] === made) delete RBV.handles[key]; });
        return made;
      };
      return parts.length ? walk(parts.length - 1) : Promise.reject(new Error('no file name'));
    },
    // Looks up the stored videos' handles ahead of the first tap (a tap then waits for one
    // reading of the file only).
    prepare: function(folder) {
      var each = function(dir, prefix) {
        var entries = dir.entries();
        var step = function() {
          return entries.next().then(function(r) {
            if (r.done) return;
            var name = prefix + '/' + r.value[0];
            var handle = r.value[1];
            RBV.handles[name] = Promise.resolve(handle);
            if (handle.kind === 'directory') {
              each(handle, name);
            } else if (/\.mp4$/.test(name)) {
              handle.getFile().then(function(file) { RBV.files[name] = file; }, function() {});
            }
            return step();
          });
        };
        step().catch(function() {});
      };
      var key = folder.replace(/^\/+|\/+$/g, '');
      RBV.fileHandle(key, true).then(function(dir) { each(dir, key); }, function() {});
    },
    // The private storage's root, asked for once: its first opening takes the longest, and
    // is done at start rather than at the first tap.
    root: null,
    storageRoot: function() {
      if (!RBV.root) {
        RBV.root = navigator.storage.getDirectory();
        RBV.root.catch(function() { RBV.root = null; });
      }
      return RBV.root;
    },
    // The path's place in the private storage, or null when it is not in the data dir.
    relative: function(path) {
      var root = RBV.dataDir.replace(/\/+$/, '') + '/';
      return path.indexOf(root) === 0 ? path.slice(root.length) : null;
    },
    // Opens the file at `name` as it is now, for the media of `generation`.
    openFresh: function(generation, name) {
      RBV.resolve(name).then(function(url) {
        if (generation !== RBV.generation) {
          URL.revokeObjectURL(url);
          return;
        }
        RBV.url = url;
        RBV.video.src = url;
        if (RBV.wantPlay) RBV.start();
      }).catch(function(e) {
        RBV.fail(generation, 'cannot open ' + name + ': ' + e);
      });
    },
    release: function() {
      var video = RBV.video;
      video.pause();
      video.removeAttribute('src');
      video.load();
      if (RBV.url) URL.revokeObjectURL(RBV.url);
      RBV.url = null;
    },
    start: function() {
      RBV.wantPlay = true;
      if (!RBV.url) return;  // plays once the file is found
      var generation = RBV.generation;
      var played = RBV.video.play();
      if (played && played.catch) {
        played.catch(function(e) {
          // A pause or a new media before the start is no failure.
          if (e && e.name === 'AbortError') return;
          if (RBV.wantPlay) RBV.fail(generation, 'the browser does not play it: ' + e);
        });
      }
    },
  },

  // Makes the element; gives the canvas image that shows its pictures.
  rb_web_video_start__deps: ['$RB', '$RBV'],
  // `folder`: where in the data dir the videos are stored, looked up ahead.
  rb_web_video_start: function(dataDir, folder) {
    RBV.dataDir = UTF8ToString(dataDir);
    var video = document.createElement('video');
    video.playsInline = true;
    video.preload = 'auto';
    video.setAttribute('aria-hidden', 'true');
    // In the page (a detached element may not be given pictures), out of sight under the
    // canvas, which draws it.
    video.style.cssText = 'position:fixed;left:0;top:0;width:4px;height:4px;opacity:0.01;' +
        'pointer-events:none;z-index:-1';
    document.body.appendChild(video);
    RBV.video = video;
    var id = RB.freeImages.length ? RB.freeImages.pop() : RB.images.length;
    RB.images[id] = {bitmap: video, ready: false, width: 0, height: 0, tints: null};
    RBV.imageId = id;
    video.addEventListener('loadedmetadata', function() { RBV.event(RBV.generation, 0); });
    video.addEventListener('playing', function() { RBV.event(RBV.generation, 1); });
    video.addEventListener('ended', function() { RBV.event(RBV.generation, 2); });
    video.addEventListener('error', function() {
      if (!RBV.url) return;  // the source was taken away
      if (RBV.fromKept) {
        // The kept reading is out of date: the file as it is now.
        var name = RBV.fromKept;
        var wanted = RBV.wantPlay;
        RBV.fromKept = null;
        delete RBV.files[RBV.relative(name)];
        RBV.release();
        RBV.wantPlay = wanted;
        RBV.openFresh(RBV.generation, name);
        return;
      }
      var e = video.error;
      RBV.fail(RBV.generation, 'the browser cannot play it' +
          (e ? ' (code ' + e.code + (e.message ? ': ' + e.message : '') + ')' : ''));
    });
    RBV.watchFrames();
    if (navigator.storage && navigator.storage.getDirectory) {
      RBV.prepare(RBV.relative(RBV.dataDir.replace(/\/+$/, '') + '/' + UTF8ToString(folder)));
    }
    // For tests and measurements.
    Module['rhymeboxVideo'] = video;
    return id;
  },

  rb_web_video_open__deps: ['$RBV'],
  rb_web_video_open: function(generation, path) {
    var name = UTF8ToString(path);
    RBV.release();
    RBV.generation = generation;
    RBV.error = '';
    RBV.fromKept = null;
    var image = RBV.image();
    if (image) image.ready = false;
    var relative = RBV.relative(name);
    var kept = relative !== null ? RBV.files[relative] : null;
    if (!kept) {
      RBV.openFresh(generation, name);
      return;
    }
    RBV.fromKept = name;
    RBV.url = URL.createObjectURL(kept);
    RBV.video.src = RBV.url;
  },
  rb_web_video_play__deps: ['$RBV'],
  rb_web_video_play: function() {
    RBV.start();
  },
  rb_web_video_pause__deps: ['$RBV'],
  rb_web_video_pause: function() {
    RBV.wantPlay = false;
    RBV.video.pause();
  },
  // Closes the media; with `clear` its last picture is no longer drawn.
  rb_web_video_stop__deps: ['$RBV'],
  rb_web_video_stop: function(generation, clear) {
    RBV.generation = generation;
    RBV.wantPlay = false;
    RBV.release();
    var image = RBV.image();
    if (image && clear) image.ready = false;
  },
  rb_web_video_time__deps: ['$RBV'],
  rb_web_video_time: function() {
    return RBV.video.currentTime * 1000;
  },
  // 0 while not known.
  rb_web_video_length__deps: ['$RBV'],
  rb_web_video_length: function() {
    var d = RBV.video.duration;
    return isFinite(d) ? d * 1000 : 0;
  },
  rb_web_video_ended__deps: ['$RBV'],
  rb_web_video_ended: function() {
    return RBV.video.ended ? 1 : 0;
  },
  rb_web_video_seek__deps: ['$RBV'],
  rb_web_video_seek: function(fraction) {
    var d = RBV.video.duration;
    if (isFinite(d) && d > 0) RBV.video.currentTime = fraction * d;
  },
  // The pictures presented so far, and the size of the latest.
  rb_web_video_frames__deps: ['$RBV'],
  rb_web_video_frames: function(out) {
    HEAP32[out >> 2] = RBV.video.videoWidth;
    HEAP32[(out >> 2) + 1] = RBV.video.videoHeight;
    return RBV.frames;
  },
  rb_web_video_error__deps: ['$RBV', 'malloc'],
  rb_web_video_error: function() {
    var size = lengthBytesUTF8(RBV.error) + 1;
    var ptr = _malloc(size);
    stringToUTF8(RBV.error, ptr, size);
    return ptr;
  },
};

autoAddDeps(RhymeboxVideo, '$RBV');
mergeInto(LibraryManager.library, RhymeboxVideo);
