// bench/web-first-frame: the game's first picture on a first visit beside
// the bare emscripten page's (bench/web/bare.cpp). See bench/web-first-frame.
import {StaticHost, evaluate, fail, kb, launch, load, median, siteDir, sleep, waitForMark, workDir} from './lib.mjs';

const usage = 'usage: bench/web-first-frame SITE BARE_SITE [--runs N] [--no-sw] [--detail]';
const argv = process.argv.slice(2);
const opts = {runs: 5, noSw: false, detail: false};
const dirs = [];
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--runs') opts.runs = Number(argv[++i]);
  else if (argv[i] === '--no-sw') opts.noSw = true;
  else if (argv[i] === '--detail') opts.detail = true;
  else if (argv[i].startsWith('-')) fail(usage);
  else dirs.push(argv[i]);
}
if (dirs.length !== 2 || !(opts.runs >= 1)) fail(usage);
const site = siteDir(dirs[0], 'SITE'), bare = siteDir(dirs[1], 'BARE_SITE');

// Marks the steps of an emscripten start as the page goes through them,
// without changing what it does: the program's compilation, the moment the
// page hands over its settings (Module), the files put into the memory file
// system (preRun), main() and its end.
function hooks() {
  const mark = (n) => { try { performance.mark('zb:' + n); } catch (e) { /* too early */ } };
  for (const fn of ['instantiateStreaming', 'instantiate']) {
    const orig = WebAssembly[fn];
    if (!orig) continue;
    WebAssembly[fn] = function (...a) {
      mark(fn + '-start');
      return orig.apply(this, a).then((r) => { mark(fn + '-end'); return r; });
    };
  }
  // The page asks for the players' lock before it loads anything.
  if (navigator.locks && navigator.locks.request) {
    const request = navigator.locks.request.bind(navigator.locks);
    navigator.locks.request = (name, options, callback) => {
      mark('lock-asked');
      return request(name, options, (lock) => { mark('lock-granted'); return callback(lock); });
    };
  }
  const wrap = (f, before, after) => function (...a) {
    if (before) mark(before);
    const r = f ? f.apply(this, a) : undefined;
    if (after) mark(after);
    return r;
  };
  let M;
  Object.defineProperty(window, 'Module', {
    configurable: true, enumerable: true,
    get() { return M; },
    set(v) {
      M = v;
      if (!v || typeof v !== 'object' || v.zbHooked) return;
      v.zbHooked = true;
      mark('module-set');
      v.onRuntimeInitialized = wrap(v.onRuntimeInitialized, 'runtime-ready', 'main-start');
      v.preRun = [].concat(v.preRun || []).map((f) => wrap(f, 'prerun-start', 'prerun-end'));
      v.postRun = [].concat(v.postRun || []).map((f) => wrap(f, 'main-end', null));
      if (!v.postRun.length) v.postRun = [wrap(null, 'main-end', null)];
    },
  });
}

// One first visit: the time to the mark, what the page's own requests
// transferred (CDP), what the host sent in all (the service worker's copy
// of the site too), and the steps on the way.
async function visit(dir, origin, host, withHooks) {
  const {browser, page} = await launch(dir);
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Performance.enable');
    let bytes = 0, requests = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; requests++; });
    if (withHooks) await page.evaluateOnNewDocument(hooks);
    host.sent = 0;
    await page.goto(origin + '/', {waitUntil: 'load'});
    const firstFrame = await waitForMark(page, 'first-frame');
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    // The service worker copies the site after the page's own loads began:
    // what a first visit costs in all is known once it is active.
    const sw = await evaluate(page, () => !navigator.serviceWorker ? 'none' : Promise.race([
      navigator.serviceWorker.getRegistration().then((r) => r ? navigator.serviceWorker.ready.then(() => 'active') : 'none'),
      new Promise((resolve) => setTimeout(() => resolve('timeout'), 60000)),
    ]));
    await page.waitForNetworkIdle({idleTime: 500, timeout: 60000}).catch(() => {});
    await sleep(300);
    const timeline = await evaluate(page, () => {
      const nav = performance.getEntriesByType('navigation')[0];
      const marks = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
      const res = performance.getEntriesByType('resource').map((r) => ({
        name: new URL(r.name).pathname.replace(/^\//, ''), start: r.startTime, end: r.responseEnd,
      }));
      return {html: nav ? nav.responseEnd : 0, dcl: nav ? nav.domContentLoadedEventEnd : 0, marks, res};
    });
    return {firstFrame, bytes, requests, hostSent: host.sent, sw, busy: metrics.TaskDuration * 1000,
            script: metrics.ScriptDuration * 1000, timeline};
  } finally {
    await browser.close();
  }
}

// The steps of the game's start, each as [from, to] in ms after navigation.
function steps(v) {
  const t = v.timeline, m = t.marks, res = t.res;
  const one = (name) => res.find((r) => r.name === name);
  const data = res.filter((r) => r.name.startsWith('data/') && r.name !== 'data/files.json');
  const wasmStart = m['zb:instantiateStreaming-start'] ?? m['zb:instantiate-start'];
  const wasmEnd = m['zb:instantiateStreaming-end'] ?? m['zb:instantiate-end'];
  const out = [['page (index.html)', [0, t.html]]];
  const page = one('zumbrel-page.js');
  if (page) out.push(['zumbrel-page.js', [page.start, page.end]]);
  if (m['zb:lock-asked'] !== undefined) out.push(['the players\' lock (navigator.locks)', [m['zb:lock-asked'], m['zb:lock-granted']]]);
  const list = one('data/files.json');
  if (list) out.push(['data/files.json', [list.start, list.end]]);
  if (data.length)
    out.push([`data files (${data.length})`, [Math.min(...data.map((r) => r.start)), Math.max(...data.map((r) => r.end))]]);
  for (const name of ['zumbrel.js', 'bare.js', 'zumbrel.wasm', 'bare.wasm']) {
    const r = one(name);
    if (r) out.push([name + ' fetched', [r.start, r.end]]);
  }
  if (wasmStart !== undefined && wasmEnd !== undefined) out.push(['wasm compiled and instantiated', [wasmStart, wasmEnd]]);
  if (m['zb:prerun-start'] !== undefined) out.push(['preRun: data into the memory file system', [m['zb:prerun-start'], m['zb:prerun-end']]]);
  if (m['zb:runtime-ready'] !== undefined) out.push(['runtime ready, the page\'s onRuntimeInitialized', [m['zb:runtime-ready'], m['zb:main-start']]]);
  if (m['zb:main-start'] !== undefined) {
    const mainEnd = m['zb:main-end'] ?? v.firstFrame;
    out.push(['main(): the form, FormCreate', [m['zb:main-start'], mainEnd]]);
  }
  if (m['zb:main-end'] !== undefined && m['zb:main-end'] < v.firstFrame) out.push(['main() returned, to the first frame', [m['zb:main-end'], v.firstFrame]]);
  out.push(['first frame (performance.mark)', [v.firstFrame, v.firstFrame]]);
  return out;
}

const round = (x) => Math.round(x);

async function main() {
  const dir = workDir();
  const gameHost = await new StaticHost(site, {noServiceWorker: opts.noSw}).start();
  const bareHost = await new StaticHost(bare).start();
  const loadBefore = load();
  const game = [], plain = [];
  try {
    for (let i = 0; i < opts.runs; i++) {
      // Alternating, so that a change of load falls on both alike.
      game.push(await visit(dir, gameHost.origin, gameHost, true));
      plain.push(await visit(dir, bareHost.origin, bareHost, true));
      process.stderr.write(`run ${i + 1}: game ${round(game[i].firstFrame)} ms, bare ${round(plain[i].firstFrame)} ms\n`);
    }
  } finally {
    await gameHost.stop();
    await bareHost.stop();
  }
  const loadAfter = load();
  const g = median(game.map((v) => v.firstFrame)), b = median(plain.map((v) => v.firstFrame));
  const ratio = g / b;
  console.log(`First frame on a first visit, median of ${opts.runs} (load average ${loadBefore} before, ${loadAfter} after)` +
              (opts.noSw ? ', service worker refused (sw.js 404)' : ''));
  const line = (name, runs, m) => {
    console.log(`  ${name.padEnd(5)} ${String(round(m)).padStart(6)} ms  (runs ${runs.map((v) => round(v.firstFrame)).join(' ')})` +
                `  page's requests ${runs[0].requests}, ${kb(median(runs.map((v) => v.bytes)))} transferred` +
                `  [host sent ${kb(median(runs.map((v) => v.hostSent)))} in all, service worker: ${runs[0].sw}]`);
    console.log(`        main thread busy until the first frame ${round(median(runs.map((v) => v.busy)))} ms` +
                ` (script ${round(median(runs.map((v) => v.script)))} ms)`);
  };
  line('game', game, g);
  line('bare', plain, b);
  console.log(`  ratio game/bare ${ratio.toFixed(2)}x (goal at most 1.5x): ${ratio <= 1.5 ? 'met' : 'not met'}`);
  console.log(`  bytes game/bare ${(median(game.map((v) => v.bytes)) / median(plain.map((v) => v.bytes))).toFixed(1)}x`);

  // The game's steps: each from the median of the runs.
  console.log('Where the game\'s time goes (ms after navigation start, medians of the runs):');
  const all = game.map(steps);
  for (let s = 0; s < all[0].length; s++) {
    const [name] = all[0][s];
    const from = median(all.map((x) => x[s]?.[1][0] ?? NaN)), to = median(all.map((x) => x[s]?.[1][1] ?? NaN));
    console.log(`  ${name.padEnd(50)} ${String(round(from)).padStart(6)} - ${String(round(to)).padStart(6)}` +
                (to > from ? `  (${round(to - from)} ms)` : ''));
  }
  if (opts.detail) {
    console.log('Bare page\'s steps (first run):');
    for (const [name, [from, to]] of steps(plain[0])) console.log(`  ${name.padEnd(50)} ${round(from)} - ${round(to)}`);
  }
}

main().then(() => process.exit(0), (e) => fail(e.stack || String(e)));
