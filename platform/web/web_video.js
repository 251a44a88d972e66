// The browser side of the video player (linked with --js-library): one <video> element plays
// the stored file, and the canvas draws its pictures as one of its images (so the player's
// controls and the lyrics line are drawn over it, letterboxed as every picture is). A stored
// file is looked up in the page's private file system (OPFS) under its path in the data dir,
// else read from the program's own file system; either way it is played from a blob URL of
// this origin. Events go back to the program with the generation of the media they belong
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
      var root = RBV.dataDir.replace(/\/+$/, '') + '/';
      var fromFiles = function() {
        var bytes = FS.readFile(path);
        return URL.createObjectURL(new Blob([bytes], {type: 'video/mp4'}));
      };
      if (path.indexOf(root) !== 0 || !navigator.storage || !navigator.storage.getDirectory) {
        return Promise.resolve().then(fromFiles);
      }
      var parts = path.slice(root.length).split('/').filter(function(p) { return p; });
      return navigator.storage.getDirectory().then(function(dir) {
        var walk = function(d, i) {
          if (i === parts.length - 1) {
            return d.getFileHandle(parts[i]).then(function(h) { return h.getFile(); });
          }
          return d.getDirectoryHandle(parts[i]).then(function(sub) { return walk(sub, i + 1); });
        };
        return walk(dir, 0);
      }).then(function(file) {
        return URL.createObjectURL(file);
      }, fromFiles);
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
  rb_web_video_start: function(dataDir) {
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
      var e = video.error;
      RBV.fail(RBV.generation, 'the browser cannot play it' +
          (e ? ' (code ' + e.code + (e.message ? ': ' + e.message : '') + ')' : ''));
    });
    RBV.watchFrames();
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
    var image = RBV.image();
    if (image) image.ready = false;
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
