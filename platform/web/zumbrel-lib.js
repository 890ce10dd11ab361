// The page's side of the browser backend (WebBackend.cpp), linked into
// zumbrel.js with --js-library. It is thin on purpose: it draws what the
// game shows, plays what it plays, keeps what it stores, and turns the
// page's events into calls of the game (Module._zb_*). It decides nothing
// the game should decide.
//
// Sections: the screen and its scale, input, message boxes and the end,
// the round timer, sound, storage.

var ZumbrelLib = {
  $ZB__postset: 'ZB.init();',
  $ZB: {
    canvas: null,
    ctx: null,
    cursors: {},
    textInput: false,
    clipboard: '',
    timer: 0,
    frame: 0,
    pads: {},
    padLoop: 0,
    boxes: [],
    audio: null,
    sounds: {},
    // The game's virtual keys as the desktop names them: a letter or digit
    // by what the key says on a Latin layout, by its place on another one
    // (so P still pauses); the other keys by their name, which a touch
    // screen's keyboard gives too.
    namedKeys: {
      Backspace: 8,
      Tab: 9,
      Enter: 13,
      Shift: 16,
      Control: 17,
      Escape: 27,
      ' ': 32,
      End: 35,
      Home: 36,
      ArrowLeft: 37,
      ArrowUp: 38,
      ArrowRight: 39,
      ArrowDown: 40,
      Delete: 46
    },
    // A string as UTF-8 in a buffer for free(), its length in *size.
    utf8: function(str, size) {
      var bytes = new TextEncoder().encode(str);
      var p = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, p);
      HEAP32[size >> 2] = bytes.length;
      return p;
    },
    keyOf: function(e) {
      var k = e.key || '';
      if (/^[A-Za-z0-9]$/.test(k)) return k.toUpperCase().charCodeAt(0);
      var c = e.code || '';
      var m = /^Key([A-Z])$/.exec(c);
      if (m) return m[1].charCodeAt(0);
      m = /^Digit([0-9])$/.exec(c);
      if (m) return 48 + Number(m[1]);
      m = /^F([0-9]+)$/.exec(k);
      if (m && Number(m[1]) >= 1 && Number(m[1]) <= 12) return 111 + Number(m[1]);
      return ZB.namedKeys.hasOwnProperty(k) ? ZB.namedKeys[k] : -1;
    },
    init: function() {
      ZB.canvas = document.getElementById('screen');
      ZB.ctx = ZB.canvas.getContext('2d', {alpha: false});
      ZB.fit();
      window.addEventListener('resize', ZB.fit);
      document.addEventListener('fullscreenchange', ZB.fullScreenChanged);
      document.addEventListener('fullscreenerror', ZB.fullScreenChanged);
      ZB.listen();
      Module.zbLib = ZB;
    },
    // The largest whole multiple of the picture that fits in device pixels,
    // so every pixel stays sharp; a window smaller than the picture shrinks it.
    fit: function() {
      if (!ZB.canvas) return;
      var full = !!document.fullscreenElement;
      var bar = document.getElementById('bar');
      var barH = (!full && bar) ? bar.offsetHeight : 0;
      var dpr = window.devicePixelRatio || 1;
      var w = ZB.canvas.width || 640, h = ZB.canvas.height || 480;
      var fit = Math.min(window.innerWidth * dpr / w, (window.innerHeight - barH) * dpr / h);
      var scale = fit >= 1 ? Math.floor(fit) : fit;
      ZB.canvas.style.width = (w * scale / dpr) + 'px';
      ZB.canvas.style.height = (h * scale / dpr) + 'px';
    },
    point: function(e) {
      var r = ZB.canvas.getBoundingClientRect();
      return [
        Math.floor((e.clientX - r.left) * ZB.canvas.width / r.width),
        Math.floor((e.clientY - r.top) * ZB.canvas.height / r.height)
      ];
    },
    // The first click or key may start the sound: browsers allow it only then.
    // The sound itself is made only then: a context made earlier could not
    // play anyway, and making it costs the first start a good part of its time.
    unlockAudio: function() {
      if (!ZB.audio) ZB.makeAudio();
      if (ZB.audio && ZB.audio.state !== 'running') ZB.audio.resume().catch(function() {});
    },
    // The browser left full screen (its own Esc, or it refused): the game
    // hears it as the player's full-screen key, so its setting and its
    // options box say what the screen is.
    fullScreenChanged: function() {
      ZB.fit();
      if (document.fullscreenElement || !ZB.fullAsked || ZB.fullPending) return;
      ZB.fullAsked = false;
      Module._zb_key(1, 122);
      Module._zb_key(0, 122);
    },
    // After the game has had a click or key: a full screen it asked for
    // without one comes now.
    afterGesture: function() {
      if (!ZB.fullPending) return;
      ZB.fullPending = false;
      var stage = document.getElementById('stage') || ZB.canvas;
      if (document.fullscreenEnabled && stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    },
    boxOpen: function() {
      return ZB.boxes.length > 0;
    },
    listen: function() {
      var c = ZB.canvas, input = document.getElementById('typing');
      var down = false;
      c.addEventListener('contextmenu', function(e) {
        e.preventDefault();
      });
      c.addEventListener('pointerdown', function(e) {
        ZB.unlockAudio();
        if (!e.isPrimary || ZB.boxOpen()) return;
        e.preventDefault();
        // A name is typed on a touch screen's own keyboard, which shows
        // only for a focused text field, and only from a touch.
        if (ZB.textInput && e.pointerType !== 'mouse' && input)
          input.focus({preventScroll: true});
        else if (document.activeElement === input)
          input.blur();
        try {
          c.setPointerCapture(e.pointerId);
        } catch (err) {
        }
        down = true;
        var p = last = ZB.point(e);
        // A touch has no hover: the finger is where the press is.
        if (e.pointerType !== 'mouse') Module._zb_mouse(1, 0, p[0], p[1]);
        Module._zb_mouse(0, e.button === 2 ? 2 : e.button === 1 ? 1 : 0, p[0], p[1]);
        ZB.afterGesture();
      });
      c.addEventListener('pointermove', function(e) {
        if (!e.isPrimary) return;
        if (e.pointerType !== 'mouse' && !down) return;
        var p = last = ZB.point(e);
        Module._zb_mouse(1, 0, p[0], p[1]);
      });
      var last = [0, 0];
      var up = function(e) {
        if (!e.isPrimary || !down) return;
        down = false;
        // A cancelled touch has no place of its own: it ends where it was.
        var p = e.type === 'pointercancel' ? last : ZB.point(e);
        Module._zb_mouse(2, e.button === 2 ? 2 : e.button === 1 ? 1 : 0, p[0], p[1]);
      };
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      window.addEventListener('keydown', function(e) {
        ZB.unlockAudio();
        if (ZB.boxOpen()) {
          if (e.key === 'Enter' || e.key === 'Escape' || e.key === ' ') {
            e.preventDefault();
            ZB.closeBox();
          }
          return;
        }
        // Enter and Space on a button of the page are that button's.
        if (e.target && e.target.tagName === 'BUTTON' && (e.key === 'Enter' || e.key === ' ')) return;
        var key = ZB.keyOf(e);
        // A character typed: also one made with AltGr (Polish letters, @, €)
        // or, where it is not plain ASCII, with Option on a Mac.
        var chars = Array.from(e.key || '');
        var altGr = e.getModifierState && e.getModifierState('AltGraph');
        var text =
            chars.length === 1 && (altGr || (!e.ctrlKey && !e.metaKey && (!e.altKey || e.key.charCodeAt(0) > 127)));
        // The browser's own shortcuts (Ctrl+R, Ctrl+W, Alt+Left ...) stay the browser's.
        if (e.altKey && key === 13 && !altGr)
          key = 122;  // Alt+Enter: full screen, as F11
        else if (e.ctrlKey && !e.altKey && !altGr && (key === 90 || key === 89))
          key = key === 89 || e.shiftKey ? 0x204 : 0x203;  // Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes
        else if (altGr || e.ctrlKey || e.metaKey || e.altKey) {
          if (key !== 17 && key !== 16) key = -1;
        }
        if (key < 0 && !text) return;
        if (key === 9 && e.shiftKey) key = 0x202;
        var used = false;
        // The system's repeats of a held key count only for the editing keys;
        // the game repeats the others by its own rule.
        if (key >= 0 && (!e.repeat || key === 8 || key === 46))
          used = Module._zb_key(1, key) !== 0;
        else if (key >= 0)
          used = Module._zb_uses_key(key) !== 0;
        // From here, not from the hidden field (which only brings what a touch
        // screen's keyboard types): a key the game also uses is kept from the
        // field, and its letter would be lost.
        if (text && ccall('zb_text', 'number', ['string'], [e.key])) used = true;
        if (used) e.preventDefault();
        ZB.afterGesture();
      });
      window.addEventListener('keyup', function(e) {
        var key = ZB.keyOf(e);
        if (key === 13 && e.altKey) key = 122;
        if (key === 9 && e.shiftKey) key = 0x202;
        if (key >= 0 && !ZB.boxOpen()) Module._zb_key(0, key);
      });
      if (input) {
        var typed = function() {
          if (input.value) ccall('zb_text', 'number', ['string'], [input.value]);
          input.value = '';
        };
        // A word being composed (predictive typing) comes whole at its end.
        input.addEventListener('input', function(e) {
          if (!e.isComposing) typed();
        });
        input.addEventListener('compositionend', typed);
        // A touch keyboard's Backspace and Enter in the empty field.
        input.addEventListener('beforeinput', function(e) {
          var key = e.inputType === 'deleteContentBackward' ? 8 : e.inputType === 'insertLineBreak' ? 13 : 0;
          if (!key) return;
          e.preventDefault();
          Module._zb_key(1, key);
          Module._zb_key(0, key);
        });
      }
      // A paste (Ctrl+V, Shift+Insert, the browser's menu) while the game
      // takes text: its text is the game's clipboard, and the game pastes it
      // as at the desktop's Ctrl+V (the game's key 0x205).
      window.addEventListener('paste', function(e) {
        if (!ZB.textInput || !e.clipboardData || ZB.boxOpen()) return;
        e.preventDefault();
        ZB.clipboard = e.clipboardData.getData('text/plain') || '';
        Module._zb_key(1, 0x205);
        Module._zb_key(0, 0x205);
      });
      window.addEventListener('blur', function() {
        Module._zb_focus_lost();
      });
      document.addEventListener('visibilitychange', function() {
        if (document.hidden) {
          Module._zb_focus_lost();
          Module._zb_hidden(1);
        } else {
          Module._zb_hidden(0);
          ZB.schedule(0);
        }
      });
      // Closing or reloading the tab ends the game as closing its window does.
      window.addEventListener('pagehide', function() {
        Module._zb_close();
      });
      window.addEventListener('pageshow', function(e) {
        if (e.persisted) location.reload();
      });
      window.addEventListener('gamepadconnected', function() {
        ZB.pollPads();
      });
      // A link to a level followed in this tab: the game reads the address
      // and decides (zbjs_address_hash).
      // Before the game runs it reads the address itself.
      window.addEventListener('hashchange', function() {
        if (Module.calledRun) Module._zb_address_changed();
      });
    },

    // --- gamepads: polled each frame while one is connected ---------------
    // The standard mapping's buttons as the game's PadButton (A B X Y Start
    // Back LeftShoulder RightShoulder Up Down Left Right).
    padButtons: {0: 0, 1: 1, 2: 2, 3: 3, 9: 4, 8: 5, 4: 6, 5: 7, 12: 8, 13: 9, 14: 10, 15: 11},
    pollPads: function() {
      if (ZB.padLoop) return;
      var tick = function() {
        ZB.padLoop = 0;
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        var any = false, seen = {};
        for (var i = 0; i < pads.length; i++) {
          var pad = pads[i];
          if (!pad || !pad.connected) continue;
          any = true;
          seen[pad.index] = true;
          var old = ZB.pads[pad.index] || (ZB.pads[pad.index] = {buttons: [], x: 0, y: 0});
          for (var b in ZB.padButtons) {
            var pressed = !!(pad.buttons[b] && pad.buttons[b].pressed);
            if (pressed !== !!old.buttons[b]) {
              old.buttons[b] = pressed;
              ZB.unlockAudio();
              Module._zb_pad_button(pressed ? 1 : 0, ZB.padButtons[b]);
            }
          }
          var x = pad.axes[0] || 0, y = pad.axes[1] || 0;
          if (Math.abs(x - old.x) > 0.02 || Math.abs(y - old.y) > 0.02) {
            old.x = x;
            old.y = y;
            Module._zb_pad_stick(x, y);
          }
        }
        for (var k in ZB.pads)
          if (!seen[k]) {
            // A pad pulled out pauses the level, as on the desktop.
            delete ZB.pads[k];
            Module._zb_pad_stick(0, 0);
            Module._zb_focus_lost();
          }
        if (any) ZB.padLoop = requestAnimationFrame(tick);
      };
      ZB.padLoop = requestAnimationFrame(tick);
    },

    // --- message boxes and the end ----------------------------------------
    showBox: function() {
      var box = document.getElementById('box');
      if (!box) return;
      box.querySelector('p').textContent = ZB.boxes[0];
      box.hidden = false;
      var ok = box.querySelector('button');
      ok.textContent = ZB.tr('OK');
      ok.focus();
    },
    closeBox: function() {
      ZB.boxes.shift();
      if (ZB.boxes.length) {
        ZB.showBox();
        return;
      }
      var box = document.getElementById('box');
      if (box) box.hidden = true;
      Module._zb_box_closed();
    },
    tr: function(text) {
      return ccall('zb_tr', 'string', ['string'], [text]);
    },

    // --- the round timer ---------------------------------------------------
    schedule: function(ms) {
      if (ZB.timer) {
        clearTimeout(ZB.timer);
        ZB.timer = 0;
      }
      if (ZB.frame) {
        cancelAnimationFrame(ZB.frame);
        ZB.frame = 0;
      }
      if (ms < 0) return;
      var step = function() {
        ZB.timer = ZB.frame = 0;
        ZB.drew = false;
        Module._zb_step();
      };
      // What is due within a frame comes with the screen's next frame while
      // the game draws; a round that showed nothing new waits on a plain
      // timer, so a still screen does not keep the browser making frames.
      if (ms < 17 && !document.hidden && ZB.drew)
        ZB.frame = requestAnimationFrame(step);
      else
        ZB.timer = setTimeout(step, ms);
    },

    // --- sound ---------------------------------------------------------------
    // Until then each voice keeps its samples (an effect) or its packed
    // bytes (a music), its volume and whether it plays.
    makeAudio: function() {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      ZB.audio = new Ctx();
      for (var id in ZB.sounds) ZB.wire(ZB.sounds[id]);
    },
    voice: function(id, music) {
      var s = ZB.sounds[id];
      if (s) return s;
      s = ZB.sounds[id] = {
        buffer: null,
        source: null,
        music: music,
        playing: false,
        paused: false,
        offset: 0,
        startedAt: 0,
        volume: 0.75,
        gain: null,
        pcm: null,
        packed: null
      };
      if (ZB.audio) ZB.wire(s);
      return s;
    },
    // A voice joins the sound: its volume, its buffer, and a music that
    // plays starts once it is decoded.
    wire: function(s) {
      var a = ZB.audio;
      if (!s.gain) {
        s.gain = a.createGain();
        s.gain.gain.value = s.volume;
        s.gain.connect(a.destination);
      }
      if (s.pcm) {
        var p = s.pcm;
        s.pcm = null;
        var buf = a.createBuffer(p.channels, p.frames, p.rate);
        for (var c = 0; c < p.channels; c++) buf.copyToChannel(p.samples.subarray(c * p.frames, (c + 1) * p.frames), c);
        s.buffer = buf;
      }
      if (s.packed) {
        var packed = s.packed;
        s.packed = null;
        a.decodeAudioData(packed.bytes.buffer)
            .then(
                function(buf) {
                  var info = packed.info;
                  if (info && info.frames > 0 && info.rate > 0) {
                    var want = Math.round(info.frames * a.sampleRate / info.rate);
                    if (want > 0 && want < buf.length) {
                      var cut = a.createBuffer(buf.numberOfChannels, want, buf.sampleRate);
                      for (var c = 0; c < buf.numberOfChannels; c++)
                        cut.copyToChannel(buf.getChannelData(c).subarray(0, want), c);
                      buf = cut;
                    }
                  }
                  s.buffer = buf;
                  if (s.playing && !s.paused) ZB.startVoice(s);
                },
                function() {
                  console.warn('Zumbrel: the music ' + packed.name + ' cannot be decoded');
                });
      }
    },
    // Where a sound is now, in seconds of its buffer.
    position: function(s) {
      if (!s.source || !s.buffer) return s.offset;
      var t = s.offset + ZB.audio.currentTime - s.startedAt;
      return s.music ? t % s.buffer.duration : Math.min(t, s.buffer.duration);
    },
    startVoice: function(s) {
      ZB.stopVoice(s);
      if (!s.buffer || !ZB.audio) return;
      var src = ZB.audio.createBufferSource();
      src.buffer = s.buffer;
      src.loop = s.music;
      src.connect(s.gain);
      var at = s.music ? s.offset % s.buffer.duration : s.offset;
      if (!s.music && at >= s.buffer.duration) return;
      src.start(0, at);
      s.source = src;
      s.startedAt = ZB.audio.currentTime;
      s.offset = at;
    },
    stopVoice: function(s) {
      if (!s.source) return;
      try {
        s.source.stop();
      } catch (e) {
      }
      s.source.disconnect();
      s.source = null;
    },
  },

  zbjs_open_window__deps: ['$ZB'],
  zbjs_open_window: function(title, width, height) {
    document.title = UTF8ToString(title);
    ZB.canvas.width = width;
    ZB.canvas.height = height;
    ZB.fit();
  },
  zbjs_show: function(rgba, width, height, x, y, w, h) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ZB.ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    ZB.drew = true;
    if (!ZB.shown) {
      ZB.shown = true;
      performance.mark('first-frame');
    }
  },
  // Only from the player's own click or key does the browser switch.
  zbjs_set_full_screen: function(on) {
    var stage = document.getElementById('stage') || ZB.canvas;
    ZB.fullPending = false;
    ZB.fullAsked = !!on;
    if (!on) {
      if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
      return 0;
    }
    if (!document.fullscreenEnabled || !stage.requestFullscreen) {
      ZB.fullAsked = false;
      return 0;
    }
    // Asked without the player's click or key (a profile kept in full
    // screen, at the start): it switches at their next one.
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      ZB.fullPending = true;
      return 1;
    }
    stage.requestFullscreen().catch(function() {});
    return 1;
  },
  zbjs_load_cursor: function(slot, rgba, width, height, hotX, hotY) {
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    var pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
    c.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    ZB.cursors[slot] = 'url(' + c.toDataURL() + ') ' + hotX + ' ' + hotY + ', auto';
  },
  zbjs_set_cursor: function(slot) {
    ZB.canvas.style.cursor = ZB.cursors[slot] || 'default';
  },
  // The reader's wish for less motion (the system's setting, as the
  // browser passes it on).
  zbjs_prefers_reduced_motion: function() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },
  zbjs_set_text_input: function(on) {
    ZB.textInput = !!on;
    var input = document.getElementById('typing');
    if (!on && input && document.activeElement === input) input.blur();
  },
  zbjs_show_error: function(message) {
    ZB.boxes.push(UTF8ToString(message));
    if (ZB.boxes.length === 1) ZB.showBox();
  },
  zbjs_schedule: function(ms) {
    ZB.schedule(ms);
  },
  // The game runs (a start that failed never says so).
  zbjs_started: function() {
    if (Module.onGameStarted) Module.onGameStarted();
  },
  zbjs_ended: function() {
    ZB.schedule(-1);
    if (Module.onGameEnded) Module.onGameEnded();
  },

  zbjs_sound_load: function(id, samples, frames, channels, rate) {
    var s = ZB.voice(id, false);
    s.pcm = {
      samples: HEAPF32.slice(samples >> 2, (samples >> 2) + channels * frames),
      frames: frames,
      channels: channels,
      rate: rate
    };
    if (ZB.audio) ZB.wire(s);
  },
  // A music comes compressed; the browser decodes it on its own time and it
  // starts where it should be once it is there. Its exact length (the
  // decoder may pad the end) is the page's list's, so its loop joins.
  zbjs_music_load: function(id, name, data, size) {
    var s = ZB.voice(id, true);
    s.music = true;  // its volume may have been set before it was loaded
    var leaf = UTF8ToString(name);
    s.packed = {name: leaf, info: (Module.zbMusic || {})[leaf], bytes: HEAPU8.slice(data, data + size)};
    if (ZB.audio) ZB.wire(s);
    return 1;
  },
  // from >= 0: from there (seconds); < 0: where it was paused.
  zbjs_sound_play: function(id, from) {
    var s = ZB.voice(id, false);
    s.playing = true;
    s.paused = false;
    if (from >= 0) s.offset = from;
    // An effect the page may not play yet is not kept for later: it would
    // sound late, all at once.
    if (!s.music && (!ZB.audio || ZB.audio.state !== 'running')) return;
    ZB.startVoice(s);
  },
  zbjs_sound_pause: function(id) {
    var s = ZB.voice(id, false);
    s.offset = ZB.position(s);
    s.paused = true;
    ZB.stopVoice(s);
  },
  zbjs_sound_stop: function(id) {
    var s = ZB.sounds[id];
    if (!s) return;
    s.playing = s.paused = false;
    s.offset = 0;
    ZB.stopVoice(s);
  },
  zbjs_sound_volume: function(id, gain) {
    var s = ZB.voice(id, false);
    s.volume = gain;
    if (s.gain) s.gain.gain.value = gain;
  },

  // --- storage: one entry a file, its bytes as the characters 0-255 -------
  zbjs_storage_read__deps: ['malloc'],
  zbjs_storage_read: function(name, size) {
    var v;
    try {
      v = window.localStorage.getItem('zumbrel/' + UTF8ToString(name));
    } catch (e) {
      HEAP32[size >> 2] = -2;
      return 0;
    }
    if (v === null) {
      HEAP32[size >> 2] = -1;
      return 0;
    }
    var p = _malloc(Math.max(1, v.length));
    for (var i = 0; i < v.length; i++) HEAPU8[p + i] = v.charCodeAt(i) & 255;
    HEAP32[size >> 2] = v.length;
    return p;
  },
  zbjs_storage_has: function(name) {
    try {
      return window.localStorage.getItem('zumbrel/' + UTF8ToString(name)) === null ? 0 : 1;
    } catch (e) {
      return -2;
    }
  },
  zbjs_storage_write: function(name, data, size) {
    var s = '';
    for (var i = 0; i < size; i += 8192)
      s += String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(size, i + 8192)));
    try {
      window.localStorage.setItem('zumbrel/' + UTF8ToString(name), s);
      return 0;
    } catch (e) {
      return (e && (e.name === 'QuotaExceededError' || e.code === 22)) ? 1 : 2;
    }
  },
  zbjs_storage_remove: function(name) {
    try {
      window.localStorage.removeItem('zumbrel/' + UTF8ToString(name));
      return 0;
    } catch (e) {
      return 2;
    }
  },
  zbjs_storage_list__deps: ['malloc'],
  zbjs_storage_list: function(prefix, size) {
    var p = 'zumbrel/' + UTF8ToString(prefix), names = [];
    try {
      for (var i = 0; i < window.localStorage.length; i++) {
        var k = window.localStorage.key(i);
        if (k !== null && k.indexOf(p) === 0 && k.indexOf('\n') < 0) names.push(k.substring(p.length));
      }
    } catch (e) {
      HEAP32[size >> 2] = -2;
      return 0;
    }
    return ZB.utf8(names.join('\n'), size);
  },

  // --- the clipboard: the game's own copy of the text, and the page's ---
  // The browser lets the page write the clipboard only from the player's
  // click or key, which is where the game copies; it reads it only in a
  // paste, which brings its text along (see listen).
  zbjs_clipboard_set: function(text) {
    ZB.clipboard = UTF8ToString(text);
    try {
      if (navigator.clipboard) navigator.clipboard.writeText(ZB.clipboard).catch(function() {});
    } catch (e) {
    }
  },
  // The page's address from its '#' on, for the game to read a level from.
  zbjs_address_hash__deps: ['malloc'],
  zbjs_address_hash: function(size) {
    return ZB.utf8(location.hash || '', size);
  },
  zbjs_clipboard_get__deps: ['malloc'],
  zbjs_clipboard_get: function(size) {
    return ZB.utf8(ZB.clipboard, size);
  },
};

autoAddDeps(ZumbrelLib, '$ZB');
mergeInto(LibraryManager.library, ZumbrelLib);
