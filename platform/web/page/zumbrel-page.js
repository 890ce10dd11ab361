// The page around the game: loads the game's data into its memory file
// system, starts it with the browser's languages, offers the export and
// import of the players' files, and keeps the site for offline play.
//
// Address options (tests): ?test-clock=1 gives the game a clock that moves
// only through zumbrel.advance(ms); ?seed=N fixes the random generator;
// ?bench-frame=N times N frames of play (the result in zumbrel.errors).
'use strict';

var Module;

(function() {
var params = new URLSearchParams(location.search);
var prefix = 'zumbrel/';
var box = document.getElementById('box');
var ended = document.getElementById('ended');
var loading = document.getElementById('loading');

// What the test drives: the clock, the picture, and when the game runs.
var started, startedPromise = new Promise(function(resolve) {
               started = resolve;
             });
window.zumbrel = {
  started: startedPromise,
  ended: false,
  advance: function(ms) {
    Module._zb_advance(ms);
  },
  pixels: function() {
    var c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  },
  errors: [],
};

function tr(text) {
  try {
    return Module.ccall('zb_tr', 'string', ['string'], [text]);
  } catch (e) {
    return text;
  }
}

function fail(message) {
  loading.hidden = true;
  box.querySelector('p').textContent = message;
  box.querySelector('button').hidden = true;
  box.hidden = false;
}

box.querySelector('button').addEventListener('click', function() {
  if (Module && Module.zbCloseBox) Module.zbCloseBox();
});
ended.querySelector('button').addEventListener('click', function() {
  location.reload();
});

// --- export and import: one zip of the players' files -------------------
var crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (var n = 0; n < 256; n++) {
      var c = n;
      for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  var crc = 0xffffffff;
  for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 255] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}
function bytesOf(stored) {
  var b = new Uint8Array(stored.length);
  for (var i = 0; i < stored.length; i++) b[i] = stored.charCodeAt(i) & 255;
  return b;
}
function storedOf(bytes) {
  var s = '';
  for (var i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return s;
}
// A players' file name as the game writes them: a name of its own
// (no folder, nothing hidden) ending in .dat.
function goodName(name) {
  return /^[^\/\\\x00-\x1f]{1,200}\.dat$/.test(name) && name[0] !== '.';
}

function exportPlayers() {
  var files = [];
  try {
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key && key.indexOf(prefix) === 0 && goodName(key.slice(prefix.length)))
        files.push({name: key.slice(prefix.length), data: bytesOf(localStorage.getItem(key))});
    }
  } catch (e) {
    alert(tr('The browser does not let Zumbrel read the players\' files.'));
    return;
  }
  if (!files.length) {
    alert(tr('There are no players to export yet.'));
    return;
  }
  files.sort(function(a, b) {
    return a.name < b.name ? -1 : 1;
  });
  var enc = new TextEncoder(), parts = [], central = [], offset = 0;
  var le = function(n, bytes) {
    var a = [];
    for (var i = 0; i < bytes; i++) a.push((n >>> (8 * i)) & 255);
    return a;
  };
  files.forEach(function(f) {
    var name = enc.encode(f.name), crc = crc32(f.data);
    // Stored (no compression), UTF-8 names, the DOS time of 1 Jan 2000.
    var head = [].concat(
        le(0x04034b50, 4), le(20, 2), le(0x0800, 2), le(0, 2), le(0, 2), le(0x2821, 2), le(crc, 4),
        le(f.data.length, 4), le(f.data.length, 4), le(name.length, 2), le(0, 2));
    parts.push(new Uint8Array(head), name, f.data);
    central.push(
        new Uint8Array([].concat(
            le(0x02014b50, 4), le(20, 2), le(20, 2), le(0x0800, 2), le(0, 2), le(0, 2), le(0x2821, 2), le(crc, 4),
            le(f.data.length, 4), le(f.data.length, 4), le(name.length, 2), le(0, 2), le(0, 2), le(0, 2), le(0, 2),
            le(0, 4), le(offset, 4))),
        name);
    offset += head.length + name.length + f.data.length;
  });
  var size = central.reduce(function(n, p) {
    return n + p.length;
  }, 0);
  var end = new Uint8Array([].concat(
      le(0x06054b50, 4), le(0, 2), le(0, 2), le(files.length, 2), le(files.length, 2), le(size, 4), le(offset, 4),
      le(0, 2)));
  var blob = new Blob(parts.concat(central, [end]), {type: 'application/zip'});
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = 'zumbrel-players.zip';
  document.body.appendChild(a);
  a.click();
  setTimeout(function() {
    URL.revokeObjectURL(a.href);
    a.remove();
  }, 1000);
}

// The files of a zip (stored or deflated), each checked: its name, its
// size and its checksum. Throws a message for anything else.
async function readZip(buf) {
  var v = new DataView(buf), bytes = new Uint8Array(buf);
  var bad = tr('The file is not an export of Zumbrel\'s players.');
  var eocd = -1;
  for (var i = bytes.length - 22; i >= Math.max(0, bytes.length - 65557); i--)
    if (v.getUint32(i, true) === 0x06054b50) {
      eocd = i;
      break;
    }
  if (eocd < 0) throw bad;
  var count = v.getUint16(eocd + 10, true), at = v.getUint32(eocd + 16, true), out = [];
  if (count === 0 || count > 1000) throw bad;
  for (var n = 0; n < count; n++) {
    if (at + 46 > bytes.length || v.getUint32(at, true) !== 0x02014b50) throw bad;
    var method = v.getUint16(at + 10, true), crc = v.getUint32(at + 16, true);
    var packed = v.getUint32(at + 20, true), size = v.getUint32(at + 24, true);
    var nameLen = v.getUint16(at + 28, true), extra = v.getUint16(at + 30, true), note = v.getUint16(at + 32, true);
    var local = v.getUint32(at + 42, true);
    var name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLen));
    at += 46 + nameLen + extra + note;
    if (name.endsWith('/')) continue;  // a folder entry
    name = name.slice(name.lastIndexOf('/') + 1);
    if (!goodName(name) || size > 1 << 20) throw bad;
    if (local + 30 > bytes.length || v.getUint32(local, true) !== 0x04034b50) throw bad;
    var start = local + 30 + v.getUint16(local + 26, true) + v.getUint16(local + 28, true);
    if (start + packed > bytes.length) throw bad;
    var data = bytes.slice(start, start + packed);
    if (method === 8) {
      // Inflated only as far as the entry says it goes: a small file that
      // inflates to gigabytes is refused, not held in memory.
      var reader = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
      var got = new Uint8Array(size), filled = 0;
      for (;;) {
        var chunk = await reader.read();
        if (chunk.done) break;
        if (filled + chunk.value.length > size) {
          reader.cancel().catch(function() {});
          throw bad;
        }
        got.set(chunk.value, filled);
        filled += chunk.value.length;
      }
      data = got.subarray(0, filled);
    } else if (method !== 0) {
      throw bad;
    }
    if (data.length !== size || crc32(data) !== crc) throw bad;
    out.push({name: name, data: data});
  }
  if (!out.length) throw bad;
  return out;
}

async function importPlayers(file) {
  var files;
  try {
    if (file.size > 8 << 20) throw tr('The file is not an export of Zumbrel\'s players.');
    files = await readZip(await file.arrayBuffer());
  } catch (e) {
    alert(typeof e === 'string' ? e : tr('The file is not an export of Zumbrel\'s players.'));
    return;
  }
  // Another tab keeps the players: it would write its own over them (the
  // button is not even shown there).
  if (heldElsewhere) return;
  if (!confirm(tr('Importing replaces the players of the same name in this browser. Go on?'))) return;
  // The game ends first and keeps what is in play, so nothing it still
  // holds is written over the imported files afterwards.
  Module._zb_close();
  // All the files or none: a storage that fills up half way gets back
  // what it held.
  var before = [];
  try {
    files.forEach(function(f) {
      before.push([prefix + f.name, localStorage.getItem(prefix + f.name)]);
      localStorage.setItem(prefix + f.name, storedOf(f.data));
    });
  } catch (e) {
    before.forEach(function(b) {
      try {
        if (b[1] === null)
          localStorage.removeItem(b[0]);
        else
          localStorage.setItem(b[0], b[1]);
      } catch (e2) {
      }
    });
    alert(tr('The browser refused to store the players\' files.'));
  }
  location.reload();
}

// The keys go back to the game after a button of the page.
document.getElementById('export').addEventListener('click', function(e) {
  e.currentTarget.blur();
  exportPlayers();
});
var picker = document.getElementById('import-file');
document.getElementById('import').addEventListener('click', function(e) {
  e.currentTarget.blur();
  picker.click();
});
picker.addEventListener('change', function() {
  if (picker.files && picker.files[0]) importPlayers(picker.files[0]);
  picker.value = '';
});

// --- start -----------------------------------------------------------------
// Everything the start needs is asked for at once: the program, the list of
// data files and the data, and the players' lock. The program waits (a run
// dependency) until the data is in its file system and the lock has
// answered, and only then does the game start.

// The data: every file at once; one the server does not have is left out,
// and the game says which is missing, in its own words, when it needs it.
async function loadData() {
  var list;
  try {
    var answer = await fetch('data/files.json');
    if (!answer.ok) throw new Error(answer.status);
    list = await answer.json();
  } catch (e) {
    throw 'Zumbrel cannot load its list of files (data/files.json): ' + e.message;
  }
  var files = await Promise.all((list.files || []).map(function(f) {
    if (typeof f.name !== 'string' || !/^[A-Za-z0-9._\/-]+$/.test(f.name) || f.name.indexOf('..') >= 0)
      return Promise.resolve(null);
    return fetch('data/' + f.name)
        .then(function(r) {
          if (!r.ok) return null;
          return r.arrayBuffer().then(function(b) {
            return {name: f.name, data: new Uint8Array(b)};
          });
        })
        .catch(function() {
          return null;
        });
  }));
  return {music: list.music || {}, files: files};
}

// One game per browser profile keeps the players, as one game per players'
// folder on the desktop; the lock is the browser's, held for as long as the
// tab lives. Answers whether another tab holds it.
// The players' lock: whether another tab holds it, and how to give it back
// when this game ends.
var heldElsewhere = false, releaseLock = function() {};
function takeLock() {
  if (!navigator.locks || !navigator.locks.request) return Promise.resolve(false);
  return new Promise(function(resolve) {
    navigator.locks
        .request(
            'zumbrel-players', {ifAvailable: true},
            function(lock) {
              heldElsewhere = !lock;
              resolve(!lock);
              if (!lock) return null;
              return new Promise(function(done) {
                releaseLock = done;
              });
            })
        .catch(function() {
          resolve(false);
        });
  });
}

function start() {
  var data = loadData(), lockAnswer = takeLock();
  var args = [
    '--lang',
    (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']).join(',')
  ];
  if (params.get('test-clock')) args.push('--test-clock');
  if (params.get('bench-frame')) args.push('--bench-frame', String(Number(params.get('bench-frame')) >>> 0));
  if (params.get('seed')) args.push('--seed', String(Number(params.get('seed')) >>> 0));
  Module = {
    // Read by the program when main starts, after the lock's answer is in.
    arguments: args,
    zbMusic: {},
    preRun: [function() {
      Module.addRunDependency('zumbrel-data');
      Promise.all([data, lockAnswer])
          .then(function(got) {
            Module.zbMusic = got[0].music;
            got[0].files.forEach(function(f) {
              if (!f) return;
              var dir = '/data/' + f.name.slice(0, f.name.lastIndexOf('/') + 1);
              Module.FS.mkdirTree(dir);
              Module.FS.writeFile('/data/' + f.name, f.data);
            });
            if (got[1]) args.push('--held-elsewhere');
            Module.removeRunDependency('zumbrel-data');
          })
          .catch(function(e) {
            fail(typeof e === 'string' ? e : 'Zumbrel cannot load its data: ' + e);
          });
    }],
    onRuntimeInitialized: function() {
      loading.hidden = true;
      document.getElementById('bar').hidden = false;
      document.getElementById('import').hidden = heldElsewhere;
      document.getElementById('export').textContent = tr('Export players');
      document.getElementById('import').textContent = tr('Import players');
      window.dispatchEvent(new Event('resize'));
    },
    onGameStarted: function() {
      started();
    },
    onGameEnded: function() {
      window.zumbrel.ended = true;
      releaseLock();
      ended.querySelector('p').textContent = tr('Zumbrel has ended.');
      ended.querySelector('button').textContent = tr('Play again');
      ended.hidden = false;
    },
    printErr: function(text) {
      window.zumbrel.errors.push(text);
      console.warn(text);
    },
    onAbort: function(what) {
      fail('Zumbrel stopped: ' + what);
    },
  };
  Module.zbCloseBox = function() {
    if (Module.zbLib) Module.zbLib.closeBox();
  };
  var script = document.createElement('script');
  script.src = 'zumbrel.js';
  script.onerror = function() {
    fail('Zumbrel cannot load zumbrel.js.');
  };
  document.body.appendChild(script);
}

if (typeof WebAssembly !== 'object') {
  fail('Zumbrel needs a browser with WebAssembly.');
  return;
}
start();

// Kept for offline play once the game runs (copying the site earlier would
// compete with the first start for the network), and the storage kept for
// good where the browser agrees.
startedPromise.then(function() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function() {});
});
if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
})();
