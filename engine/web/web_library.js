// The browser side of the engine's web backends (linked with --js-library): the canvas and its
// drawing, pictures decoded by the browser, text laid out with the page's fonts, WebAudio, and
// the page's input turned into calls into the program. Everything runs on the page's one thread.

var RhymeboxLibrary = {
  $RB: {
    canvas: null,
    ctx: null,
    images: [null],  // id -> {bitmap, ready, width, height, tints}
    texts: [null],   // id -> canvas with the text drawn
    freeImages: [],
    freeTexts: [],
    dpr: 1,
    // WebAudio's context, made at the first gesture or once the first frames have settled
    // (making one takes a while, and no sound is heard before the first tap anyway).
    AudioContext: null,
    audio: null,
    clips: [null],   // id -> {url, buffer, promise, failed}
    voices: {},      // voice -> {gain, volume, source, clip, loop, startedAt, heldAt, paused, playing}
    started: false,
    call: function(name) {
      var args = Array.prototype.slice.call(arguments, 1);
      var f = Module['_' + name];
      if (f) f.apply(null, args);
    },
    rgba: function(r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    },
    // The text fonts: the app's Latin font, then its Devanagari font for Hindi.
    fontLatin: '"Rhymebox Latin"',
    fontDevanagari: '"Rhymebox Devanagari"',
    font: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px ' + RB.fontLatin + ', ' + RB.fontDevanagari;
    },
    // A font's ascent and descent for a size of one pixel, measured once at a large size so
    // that rounding does not blur them (the canvas gives whole pixels).
    fontEm: {},
    fontMetrics: function(family, bold) {
      var key = family + (bold ? ' bold' : '');
      var em = RB.fontEm[key];
      if (em) return em;
      var measure = RB.measure || (RB.measure = document.createElement('canvas').getContext('2d'));
      measure.font = (bold ? 'bold ' : '') + '1000px ' + family;
      var m = measure.measureText('Mgकि');
      em = [(m.fontBoundingBoxAscent || 930) / 1000, (m.fontBoundingBoxDescent || 240) / 1000];
      // Kept once the page's fonts are in (they are before the program starts).
      if (document.fonts.check(measure.font)) RB.fontEm[key] = em;
      return em;
    },
    tinted: function(image, r, g, b) {
      if (r === 255 && g === 255 && b === 255) return image.bitmap;
      var key = r + ',' + g + ',' + b;
      if (!image.tints) image.tints = {};
      var c = image.tints[key];
      if (c) return c;
      c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      var x = c.getContext('2d');
      x.drawImage(image.bitmap, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(image.bitmap, 0, 0);
      image.tints[key] = c;
      return c;
    },
    // The frame loop: a frame runs on the next animation frame when one is due at once (or
    // within a display frame), after a timer when it is due later, and not at all until
    // asked, so that a still screen costs nothing between the engine's rare looks around.
    framesOn: false,
    frameAt: Infinity,  // performance.now() of the soonest frame asked for
    frameRaf: 0,
    frameTimer: 0,
    frameSoon: false,  // a frame posted to run at once (a message, which no timer clamp slows)
    frameChannel: null,
    frameIn: function(seconds) {
      if (!RB.framesOn) return;
      var at = seconds < 0 ? -Infinity : performance.now() + seconds * 1000;
      if (at >= RB.frameAt) return;
      RB.frameAt = at;
      RB.planFrame();
    },
    planFrame: function() {
      if (RB.frameRaf) cancelAnimationFrame(RB.frameRaf);
      if (RB.frameTimer) clearTimeout(RB.frameTimer);
      RB.frameRaf = RB.frameTimer = 0;
      RB.frameSoon = false;
      if (!RB.framesOn || RB.frameAt === Infinity) return;
      var wait = RB.frameAt - performance.now();
      // A hidden tab gets no animation frames: timers, which the browser slows down.
      if (RB.frameAt === -Infinity) {
        // At once (the last frame drew nothing, or the app is starting).
        if (!RB.frameChannel) {
          RB.frameChannel = new MessageChannel();
          RB.frameChannel.port1.onmessage = function() {
            if (!RB.frameSoon) return;  // planned otherwise since
            RB.runFrame();
          };
        }
        RB.frameSoon = true;
        RB.frameChannel.port2.postMessage(0);
      } else if (wait <= 1000 / 60 && !document.hidden) {
        RB.frameRaf = requestAnimationFrame(RB.runFrame);
      } else {
        // Timers take whole milliseconds, cut down: one more, so that the frame does not
        // come a moment early, find nothing due and ask again at once.
        RB.frameTimer = setTimeout(RB.runFrame, Math.max(0, Math.ceil(wait) + 1));
        // The frames have settled.
        RB.openAudio();
        RB.fetchLaterClips();
      }
    },
    runFrame: function() {
      RB.frameRaf = RB.frameTimer = 0;
      RB.frameSoon = false;
      RB.frameAt = Infinity;
      // The frame asks for the next one before it returns.
      RB.call('rb_web_run_frame');
    },
    // The trace so far, one JSON object a line, saved as a file through an anchor's download.
    TRACE_KEPT: 200000,
    traceLines: [],
    saveTrace: function(name) {
      try {
        var blob = new Blob([RB.traceLines.join('\n') + '\n'], {type: 'application/x-ndjson'});
        var url = URL.createObjectURL(blob);
        var a = document.createElement('a');
        a.href = url;
        a.download = name || 'rhymebox-trace.jsonl';
        a.style.display = 'none';
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return true;
      } catch (e) {
        console.warn('rhymebox: the trace cannot be saved: ' + e);
        return false;
      }
    },
    // A picture's id, drawn once `decoded` gives its image (an ImageBitmap, or an element the
    // canvas draws from); with `later` instead (a function that gives that promise), once it
    // is first drawn or the frames have settled, whichever comes first.
    newImage: function(decoded, failure, later) {
      var id = RB.freeImages.length ? RB.freeImages.pop() : RB.images.length;
      var image = {bitmap: null, ready: false, width: 0, height: 0, tints: null, later: null};
      RB.images[id] = image;
      if (later) {
        image.later = function() { RB.decodeImage(id, image, later(), failure); };
        RB.laterImages.push(image);
      } else {
        RB.decodeImage(id, image, decoded, failure);
      }
      return id;
    },
    decodeImage: function(id, image, decoded, failure) {
      decoded.then(function(bitmap) {
        if (RB.images[id] !== image) {
          if (bitmap.close) bitmap.close();
          return;
        }
        image.bitmap = bitmap;
        image.width = bitmap.width;
        image.height = bitmap.height;
        image.ready = true;
        RB.frameIn(0);  // the next frame's draw list shows it
      }).catch(function(e) {
        console.warn('rhymebox: ' + failure + ': ' + e);
      });
    },
    startImage: function(image) {
      var start = image.later;
      image.later = null;
      if (start) start();
    },
    laterImages: [],
    laterClips: [],
    fetchLaterClips: function() {
      var clips = RB.laterClips;
      RB.laterClips = [];
      clips.forEach(function(clip) { RB.clipBuffer(clip); });
      var images = RB.laterImages;
      RB.laterImages = [];
      images.forEach(RB.startImage);
    },
    pointerIds: {},
    pointerOf: function(e, allocate) {
      if (e.pointerType === 'mouse' || e.isPrimary) {
        if (allocate) RB.pointerIds[e.pointerId] = 0;
        return 0;
      }
      if (e.pointerId in RB.pointerIds) return RB.pointerIds[e.pointerId];
      if (!allocate) return -1;
      var used = {};
      for (var k in RB.pointerIds) used[RB.pointerIds[k]] = true;
      var id = 1;
      while (used[id]) id++;
      RB.pointerIds[e.pointerId] = id;
      return id;
    },
    // Sound is off until the page's first gesture; what was asked before then plays from then.
    unlockAudio: function() {
      RB.openAudio();
      if (RB.audio && RB.audio.state !== 'running') RB.audio.resume();
    },
    // Makes the context once; the voices asked for before it start from their beginnings
    // (before the first gesture the context's clock stands still, so nothing asked is lost).
    openAudio: function() {
      if (RB.audio || !RB.AudioContext) return;
      RB.audio = new RB.AudioContext();
      RB.audio.onstatechange = function() {
        RB.call('rb_web_audio_state', RB.audio.state === 'running' ? 1 : 0);
      };
      for (var voice in RB.voices) {
        var v = RB.voices[voice];
        RB.connectVoice(v);
        if (v.playing && !v.paused) RB.playVoice(v);
      }
    },
    voiceOf: function(voice) {
      var v = RB.voices[voice];
      if (!v) {
        v = RB.voices[voice] = {gain: null, volume: 1, source: null};
        RB.connectVoice(v);
      }
      return v;
    },
    connectVoice: function(v) {
      if (!RB.audio || v.gain) return;
      v.gain = RB.audio.createGain();
      v.gain.gain.value = v.volume;
      v.gain.connect(RB.audio.destination);
    },
    // Starts a playing voice's clip once it is fetched and decoded.
    playVoice: function(v) {
      var clip = RB.clips[v.clip];
      if (!clip || !RB.audio) return;
      var asked = RB.audio.currentTime;
      var generation = v.generation = (v.generation || 0) + 1;
      RB.clipBuffer(clip).then(function(buffer) {
        if (!buffer || v.generation !== generation) return;
        // Music goes on from where it would be by now; an effect still being fetched when it
        // was asked for is heard from its start.
        RB.startVoice(v, v.loop ? RB.audio.currentTime - asked : 0);
      });
    },
    clipBuffer: function(clip) {
      if (clip.buffer || clip.failed) return Promise.resolve(clip.buffer);
      if (!RB.audio) return Promise.resolve(null);
      if (!clip.promise) {
        // Behind what the screen needs: no sound is heard before the first tap anyway.
        clip.promise = fetch(clip.url, {priority: 'low'})
            .then(function(r) {
              if (!r.ok) throw new Error('HTTP ' + r.status);
              return r.arrayBuffer();
            })
            .then(function(bytes) { return RB.audio.decodeAudioData(bytes); })
            .then(function(buffer) {
              clip.buffer = buffer;
              return buffer;
            })
            .catch(function(e) {
              clip.failed = true;
              console.warn('rhymebox: the sound ' + clip.url + ' cannot be played: ' + e);
              return null;
            });
      }
      return clip.promise;
    },
    startVoice: function(v, offset) {
      var clip = RB.clips[v.clip];
      if (!clip || !clip.buffer || v.paused || !v.playing) return;
      var source = RB.audio.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = v.loop;
      source.connect(v.gain);
      var length = clip.buffer.duration;
      if (!v.loop && offset >= length) {
        v.playing = false;
        return;
      }
      if (v.loop && length > 0) offset = offset % length;
      source.onended = function() {
        if (v.source === source) {
          v.source = null;
          if (!v.loop) v.playing = false;
        }
      };
      source.start(0, Math.max(0, offset));
      v.source = source;
      // What has been heard, for the page's tests.
      (Module['soundsStarted'] = Module['soundsStarted'] || []).push(clip.url);
      v.startedAt = RB.audio.currentTime - offset;
    },
    stopSource: function(v) {
      if (v.source) {
        var s = v.source;
        v.source = null;
        try { s.stop(); } catch (e) {}
        s.disconnect();
      }
    },
  },

  rb_web_start: function() {
    Module['saveTrace'] = RB.saveTrace;
    var canvas = document.getElementById('canvas');
    RB.canvas = canvas;
    // Desynchronized: the browser shows what is drawn without committing the page's layers
    // at each change, which cost more than the small areas the frames draw. Every frame is
    // drawn whole within one call, so nothing half drawn is shown.
    RB.ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});
    var fit = function() {
      RB.dpr = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(window.innerWidth * RB.dpr));
      var h = Math.max(1, Math.round(window.innerHeight * RB.dpr));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      canvas.style.width = window.innerWidth + 'px';
      canvas.style.height = window.innerHeight + 'px';
      RB.call('rb_web_resize', w, h, 96 * RB.dpr);
    };
    window.addEventListener('resize', fit);
    fit();
    var at = function(e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * canvas.width / r.width,
              (e.clientY - r.top) * canvas.height / r.height];
    };
    canvas.addEventListener('pointerdown', function(e) {
      RB.unlockAudio();
      var id = RB.pointerOf(e, true);
      var p = at(e);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      RB.call('rb_web_pointer', 0, p[0], p[1], id);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function(e) {
      var id = RB.pointerOf(e, false);
      if (id < 0) return;
      var p = at(e);
      RB.call('rb_web_pointer', 1, p[0], p[1], id);
    });
    var up = function(e) {
      var id = RB.pointerOf(e, false);
      if (id < 0) return;
      var p = at(e);
      RB.call('rb_web_pointer', 2, p[0], p[1], id);
      delete RB.pointerIds[e.pointerId];
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
      RB.unlockAudio();
      if (e.key === 'Escape') {
        if (!e.repeat) RB.call('rb_web_back');
        e.preventDefault();
      }
    });
    // The browser's back button is the back key: one history entry of our own is kept on top,
    // so going back stays on the page and asks the app instead.
    if (!history.state || !history.state.rhymebox) history.pushState({rhymebox: 1}, '');
    window.addEventListener('popstate', function() {
      history.pushState({rhymebox: 1}, '');
      RB.call('rb_web_back');
    });
    document.addEventListener('visibilitychange', function() {
      RB.call('rb_web_visible', document.hidden ? 0 : 1);
      RB.planFrame();  // an animation frame asked for becomes a timer, or back
    });
    RB.AudioContext = window.AudioContext || window.webkitAudioContext || null;
  },

  rb_web_device_pixel_ratio: function() { return RB.dpr; },

  rb_web_frames: function(on) {
    RB.framesOn = !!on;
    RB.frameAt = on ? -Infinity : Infinity;
    RB.planFrame();
  },
  rb_web_frame_in: function(seconds) { RB.frameIn(seconds); },

  // ---- drawing ----
  rb_web_begin: function(w, h) {
    var ctx = RB.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
  },
  rb_web_clip_begin: function(x, y, w, h) {
    var ctx = RB.ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(x, y, w, h);
  },
  rb_web_clip_end: function() {
    RB.ctx.restore();
  },
  rb_web_fill_rect: function(x, y, w, h, r, g, b, a) {
    var ctx = RB.ctx;
    ctx.globalAlpha = 1;
    ctx.fillStyle = RB.rgba(r, g, b, a);
    ctx.fillRect(x, y, w, h);
  },
  rb_web_fill_triangles: function(vertices, count, r, g, b, a) {
    var ctx = RB.ctx;
    var f = HEAPF32, base = vertices >> 2;
    ctx.globalAlpha = 1;
    ctx.fillStyle = RB.rgba(r, g, b, a);
    ctx.beginPath();
    for (var i = 0; i + 2 < count; i += 3) {
      var o = base + i * 4;
      ctx.moveTo(f[o], f[o + 1]);
      ctx.lineTo(f[o + 4], f[o + 5]);
      ctx.lineTo(f[o + 8], f[o + 9]);
      ctx.closePath();
    }
    ctx.fill();
  },
  // A picture (kind 0) or a laid-out text (kind 1) drawn from texels (sx, sy, sw, sh) into
  // the pixels whose top left corner is (dx, dy), |dw| x |dh| of them; a negative dw or dh
  // mirrors it.
  rb_web_draw_image: function(kind, id, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a) {
    var source;
    if (kind === 1) {
      source = RB.texts[id];
    } else {
      var image = RB.images[id];
      if (!image || !image.ready) return 0;
      source = RB.tinted(image, r, g, b);
    }
    if (!source) return 0;
    var ctx = RB.ctx;
    ctx.globalAlpha = a / 255;
    if (dw < 0 || dh < 0) {
      ctx.save();
      ctx.translate(dx + Math.abs(dw) / 2, dy + Math.abs(dh) / 2);
      ctx.scale(dw < 0 ? -1 : 1, dh < 0 ? -1 : 1);
      ctx.drawImage(source, sx, sy, sw, sh, -Math.abs(dw) / 2, -Math.abs(dh) / 2, Math.abs(dw), Math.abs(dh));
      ctx.restore();
    } else {
      ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
    }
    ctx.globalAlpha = 1;
    return 1;
  },
  // Textured triangles (x, y, u, v per vertex): each drawn through the affine map that takes
  // its texture corner to its screen corner, clipped to the triangle.
  rb_web_draw_triangles: function(kind, id, vertices, count, r, g, b, a) {
    var source, w, h;
    if (kind === 1) {
      source = RB.texts[id];
    } else {
      var image = RB.images[id];
      if (!image || !image.ready) return 0;
      source = RB.tinted(image, r, g, b);
    }
    if (!source) return 0;
    w = source.width;
    h = source.height;
    var ctx = RB.ctx;
    var f = HEAPF32, base = vertices >> 2;
    ctx.globalAlpha = a / 255;
    for (var i = 0; i + 2 < count; i += 3) {
      var o = base + i * 4;
      var x0 = f[o], y0 = f[o + 1], u0 = f[o + 2] * w, v0 = f[o + 3] * h;
      var x1 = f[o + 4], y1 = f[o + 5], u1 = f[o + 6] * w, v1 = f[o + 7] * h;
      var x2 = f[o + 8], y2 = f[o + 9], u2 = f[o + 10] * w, v2 = f[o + 11] * h;
      var det = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
      if (Math.abs(det) < 1e-9) continue;
      var m11 = ((x1 - x0) * (v2 - v0) - (x2 - x0) * (v1 - v0)) / det;
      var m12 = ((y1 - y0) * (v2 - v0) - (y2 - y0) * (v1 - v0)) / det;
      var m21 = ((x2 - x0) * (u1 - u0) - (x1 - x0) * (u2 - u0)) / det;
      var m22 = ((y2 - y0) * (u1 - u0) - (y1 - y0) * (u2 - u0)) / det;
      var tx = x0 - m11 * u0 - m21 * v0;
      var ty = y0 - m12 * u0 - m22 * v0;
      ctx.save();
      ctx.beginPath();
      // Grown by half a pixel about the centre, so that neighbouring triangles leave no seam.
      var cx = (x0 + x1 + x2) / 3, cy = (y0 + y1 + y2) / 3;
      var grow = function(x, c) { return x + (x > c ? 0.5 : -0.5); };
      ctx.moveTo(grow(x0, cx), grow(y0, cy));
      ctx.lineTo(grow(x1, cx), grow(y1, cy));
      ctx.lineTo(grow(x2, cx), grow(y2, cy));
      ctx.closePath();
      ctx.clip();
      ctx.setTransform(m11, m12, m21, m22, tx, ty);
      ctx.drawImage(source, 0, 0);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
    return 1;
  },

  // The canvas as it is now, as a PNG file of the page's file system (folders made as
  // needed); 0 when it cannot be written.
  rb_web_screenshot: function(path) {
    try {
      var name = UTF8ToString(path);
      var data = RB.canvas.toDataURL('image/png');
      var bytes = Uint8Array.from(atob(data.slice(data.indexOf(',') + 1)), function(c) {
        return c.charCodeAt(0);
      });
      var slash = name.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(name.slice(0, slash));
      FS.writeFile(name, bytes);
      return 1;
    } catch (e) {
      console.warn('rhymebox: the screenshot cannot be written: ' + e);
      return 0;
    }
  },

  // ---- pictures ----
  rb_web_image_new: function(bytes, size) {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)]);
    return RB.newImage(createImageBitmap(blob), 'a picture does not decode');
  },
  // A picture beside the page, fetched and decoded by the browser (by fetch, not by an <img>,
  // which would hold the page's load event back until every picture is in) when it is first
  // drawn, or once the frames settle: a start builds every popup, and the first screen does
  // not wait for their pictures.
  rb_web_image_url: function(url) {
    var src = UTF8ToString(url);
    return RB.newImage(null, 'the picture ' + src + ' cannot be shown', function() {
      return fetch(src).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.blob();
      }).then(function(blob) { return createImageBitmap(blob); });
    });
  },
  rb_web_image_free: function(id) {
    var image = RB.images[id];
    if (!image) return;
    image.later = null;
    if (image.bitmap && image.bitmap.close) image.bitmap.close();
    RB.images[id] = null;
    RB.freeImages.push(id);
  },
  // Asked for each picture that a frame draws: fetches one not yet fetched.
  rb_web_image_ready: function(id) {
    var image = RB.images[id];
    if (!image) return 0;
    if (image.later) RB.startImage(image);
    return image.ready ? 1 : 0;
  },

  // ---- text ----
  // Lays UTF-8 text out in the page's fonts: lines broken at '\n' and, with a wrap width, at
  // spaces and after the slashes of a path or a link, as the desktop wraps; aligned 0 left,
  // 1 centre, 2 right; white, tinted when drawn. Writes its size in pixels to out[0], out[1]
  // and returns the text's id (0 for nothing to draw).
  rb_web_text_new: function(utf8, px, bold, wrapWidth, align, out) {
    var text = UTF8ToString(utf8);
    if (!text) return 0;
    var measure = RB.measure || (RB.measure = document.createElement('canvas').getContext('2d'));
    measure.font = RB.font(px, bold);
    var width = function(s) { return measure.measureText(s).width; };
    var lines = [];
    text.split('\n').forEach(function(paragraph) {
      if (wrapWidth <= 0) {
        lines.push(paragraph);
        return;
      }
      var words = paragraph.match(/ *[^ \/]*\/+| *[^ \/]+| +$/g) || [''];
      var current = '';
      words.forEach(function(word) {
        var candidate = current + word;
        if (width(candidate) <= wrapWidth || current === '') {
          current = candidate;
        } else {
          lines.push(current);
          current = word.replace(/^ +/, '');
        }
      });
      lines.push(current);
    });
    // One line height and baseline for every line, the larger of the two fonts' (each font's
    // ascent and its ascent plus descent, rounded up to whole pixels), as the desktop lays
    // text out: mixed lines line up and a block sits where the desktop puts it.
    var ascent = 0, lineSkip = 0;
    [RB.fontLatin, RB.fontDevanagari].forEach(function(family) {
      var em = RB.fontMetrics(family, bold);
      ascent = Math.max(ascent, Math.ceil(em[0] * px));
      lineSkip = Math.max(lineSkip, Math.ceil((em[0] + em[1]) * px));
    });
    measure.font = RB.font(px, bold);
    var w = 1;
    var widths = lines.map(function(l) {
      var lw = Math.ceil(width(l));
      w = Math.max(w, lw);
      return lw;
    });
    var h = Math.max(1, lineSkip * lines.length);
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var x = c.getContext('2d');
    x.font = RB.font(px, bold);
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    lines.forEach(function(line, i) {
      var left = align === 1 ? (w - widths[i]) / 2 : align === 2 ? w - widths[i] : 0;
      x.fillText(line, left, i * lineSkip + ascent);
    });
    var id = RB.freeTexts.length ? RB.freeTexts.pop() : RB.texts.length;
    RB.texts[id] = c;
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
    return id;
  },
  rb_web_text_free: function(id) {
    if (!RB.texts[id]) return;
    RB.texts[id] = null;
    RB.freeTexts.push(id);
  },
  // Texts are tinted as pictures are; white text draws as it is.
  rb_web_text_tinted: function(id, r, g, b) {
    var c = RB.texts[id];
    if (!c || (r === 255 && g === 255 && b === 255)) return id;
    var key = r + ',' + g + ',' + b;
    if (!c.tints) c.tints = {};
    if (!c.tints[key]) {
      var t = document.createElement('canvas');
      t.width = c.width;
      t.height = c.height;
      var x = t.getContext('2d');
      x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      x.fillRect(0, 0, t.width, t.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(c, 0, 0);
      var tid = RB.freeTexts.length ? RB.freeTexts.pop() : RB.texts.length;
      RB.texts[tid] = t;
      c.tints[key] = tid;
    }
    return c.tints[key];
  },
  rb_web_text_release: function(id) {
    var c = RB.texts[id];
    if (!c) return;
    if (c.tints) {
      for (var k in c.tints) {
        RB.texts[c.tints[k]] = null;
        RB.freeTexts.push(c.tints[k]);
      }
    }
    RB.texts[id] = null;
    RB.freeTexts.push(id);
  },

  // ---- sound ----
  // A clip is fetched and decoded once the frames settle after the app loads it (a start-up
  // loads every clip, and the screen comes first; no sound is heard before the first tap
  // anyway), or at once when it is played, so that a tap's sound is ready by the tap.
  rb_web_clip_new: function(url) {
    var id = RB.clips.length;
    var clip = {url: UTF8ToString(url), buffer: null, promise: null, failed: false};
    RB.clips.push(clip);
    if (RB.AudioContext) RB.laterClips.push(clip);
    return id;
  },
  rb_web_voice_play: function(voice, clipId, loop, volume) {
    if (!RB.AudioContext) return;
    var v = RB.voiceOf(voice);
    RB.stopSource(v);
    v.clip = clipId;
    v.loop = !!loop;
    v.paused = false;
    v.playing = true;
    v.heldAt = 0;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
    RB.playVoice(v);  // (when the context is made, if it is not yet)
  },
  rb_web_voice_volume: function(voice, volume) {
    var v = RB.voices[voice];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },
  rb_web_voice_pause: function(voice) {
    var v = RB.voices[voice];
    if (!v || v.paused || !v.playing) return;
    v.paused = true;
    v.heldAt = v.source ? RB.audio.currentTime - v.startedAt : 0;
    RB.stopSource(v);
  },
  rb_web_voice_resume: function(voice) {
    var v = RB.voices[voice];
    if (!v || !v.paused) return;
    v.paused = false;
    if (RB.audio) RB.startVoice(v, v.heldAt);
  },
  rb_web_voice_stop: function(voice) {
    var v = RB.voices[voice];
    if (!v) return;
    v.playing = false;
    v.paused = false;
    v.generation = (v.generation || 0) + 1;
    RB.stopSource(v);
  },
  rb_web_voice_close: function(voice) {
    var v = RB.voices[voice];
    if (!v) return;
    RB.stopSource(v);
    if (v.gain) v.gain.disconnect();
    delete RB.voices[voice];
  },

  // ---- the page ----
  // One trace event, written to the console as one line after a fixed prefix, and kept for
  // saving (the newest RB.TRACE_KEPT lines).
  rb_web_trace: function(json) {
    var line = UTF8ToString(json);
    console.log('rhymebox-trace ' + line);
    RB.traceLines.push(line);
    if (RB.traceLines.length > RB.TRACE_KEPT) RB.traceLines.splice(0, RB.traceLines.length - RB.TRACE_KEPT);
    // Also a user-timing mark, so that measurements can place each event in the page's time.
    if (performance.mark) performance.mark('rhymebox-trace', {detail: line});
    if (Module['onTrace']) Module['onTrace'](line);
  },
  rb_web_trace_save: function(name) {
    return RB.saveTrace(UTF8ToString(name)) ? 1 : 0;
  },
};

autoAddDeps(RhymeboxLibrary, '$RB');
mergeInto(LibraryManager.library, RhymeboxLibrary);
