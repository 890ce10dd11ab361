// What the browser benchmarks share: a static host that compresses as one
// with gzip switched on does, Debian's Chromium with a fresh profile each
// time, the walk from a first start to the main menu, and the machine's load.
//
// puppeteer-core is the one the browser tests installed (tests/browser);
// it is only read from there.
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../..');
export const CHROMIUM = process.env.ZB_CHROMIUM || '/usr/bin/chromium';

export function puppeteer() {
  const modules = path.join(ROOT, 'tests/browser/node_modules');
  if (!fs.existsSync(path.join(modules, 'puppeteer-core')))
    fail(`puppeteer-core is not installed in ${modules}: run tests/browser/run once (it installs it)`);
  return createRequire(path.join(ROOT, 'tests/browser/package.json'))('puppeteer-core');
}

// The command a script runs as (bench/web-frame runs web/frame.mjs).
const COMMANDS = {'first-frame.mjs': 'bench/web-first-frame', 'frame.mjs': 'bench/web-frame', 'idle.mjs': 'bench/web-idle'};

export function fail(message) {
  const script = path.basename(process.argv[1] || '');
  console.error(/^usage:/.test(message) ? message : `${COMMANDS[script] || script}: ${message}`);
  process.exit(1);
}

// A site folder as given on the command line: it must hold an index.html.
export function siteDir(dir, what = 'SITE') {
  if (!dir) fail(`${what} is missing`);
  const d = path.resolve(dir);
  if (!fs.existsSync(path.join(d, 'index.html'))) fail(`${what} ${d} holds no index.html (is it built?)`);
  return d;
}

// --- the static host ------------------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.bmp': 'image/bmp',
  '.cur': 'image/x-icon',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.otf': 'font/otf',
  '.mo': 'application/octet-stream',
};
// What a host with gzip on compresses: text, the program, and the formats
// that are not compressed already. JPEG, PNG, Ogg and the game's own
// animations (.boa, compressed by the game itself) go as they are.
const GZIP = new Set(['.html', '.js', '.json', '.webmanifest', '.wasm', '.bmp', '.cur', '.wav', '.otf', '.mo']);
const LEVEL = /^[0-9]{3}-[0-9]$/;
// ZB_BENCH_GZIP=".bin,.dat" compresses more kinds of file: for trying a
// site laid out otherwise (say, the data in one file) on a host set up for it.
const MORE = new Set((process.env.ZB_BENCH_GZIP || '').split(',').filter(Boolean).map((e) => e.toLowerCase()));

export function compressed(name) {
  const leaf = path.basename(name);
  const ext = path.extname(leaf).toLowerCase();
  return GZIP.has(ext) || MORE.has(ext) || LEVEL.test(leaf);
}

// Serves a folder on 127.0.0.1 as nginx or Apache with gzip on would: the
// compressible files gzipped (level 6, done once and kept, so the host's
// own work does not take processor time from the browser on this machine),
// "Cache-Control: no-cache" with an ETag (a 304 when asked again), HTTP/1.1
// keep-alive. Counts what it sent. noServiceWorker answers sw.js with 404,
// so that the page's registration fails and nothing is fetched twice.
export class StaticHost {
  constructor(root, {noServiceWorker = false} = {}) {
    this.root = root;
    this.noServiceWorker = noServiceWorker;
    this.cache = new Map();  // path -> {raw, gz, etag}
    this.sent = 0;  // body bytes
    this.requests = 0;
  }

  get origin() { return `http://127.0.0.1:${this.port}`; }

  file(rel) {
    let f = this.cache.get(rel);
    if (f) return f;
    const full = path.join(this.root, rel);
    if (!full.startsWith(this.root + path.sep) || !fs.statSync(full, {throwIfNoEntry: false})?.isFile()) return null;
    const raw = fs.readFileSync(full);
    const gz = compressed(rel) ? zlib.gzipSync(raw, {level: 6}) : null;
    const st = fs.statSync(full);
    f = {raw, gz, etag: `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`};
    this.cache.set(rel, f);
    return f;
  }

  answer(req, res) {
    this.requests++;
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel === '' || rel.endsWith('/')) rel += 'index.html';
    const f = (this.noServiceWorker && rel === 'sw.js') ? null : this.file(rel);
    if (!f || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, {'Content-Length': 0}).end();
      return;
    }
    const useGz = f.gz && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const etag = useGz ? 'W/' + f.etag : f.etag;
    const headers = {
      'Content-Type': TYPES[path.extname(rel).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': etag,
      'Vary': 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    const body = useGz ? f.gz : f.raw;
    if (useGz) headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    this.sent += body.length;
    res.end(body);
  }

  // Every file read and compressed before the first visit, so that no
  // visit waits for the host's compression.
  prepare(rel = '') {
    for (const e of fs.readdirSync(path.join(this.root, rel), {withFileTypes: true})) {
      const r = rel ? rel + '/' + e.name : e.name;
      if (e.isDirectory()) this.prepare(r);
      else if (e.isFile()) this.file(r);
    }
  }

  // Listens on the first free port of 8700-8799 (ZB_BENCH_PORT moves the start).
  async start() {
    this.prepare();
    const first = Number(process.env.ZB_BENCH_PORT || 8700);
    for (let port = first; port < first + 100; port++) {
      const server = http.createServer((req, res) => this.answer(req, res));
      const ok = await new Promise((resolve) => {
        server.once('error', () => resolve(false));
        server.listen(port, '127.0.0.1', () => resolve(true));
      });
      if (ok) {
        this.server = server;
        this.port = port;
        return this;
      }
    }
    fail(`no free port in ${first}-${first + 99}`);
  }

  async stop() {
    if (!this.server) return;
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(() => resolve()));
    this.server = null;
  }
}

// --- the browser ----------------------------------------------------------

// A folder of our own for the profiles, removed at the end.
export function workDir() {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), 'zumbrel-web-bench-'));
  process.on('exit', () => fs.rmSync(d, {recursive: true, force: true}));
  return d;
}

// Debian's Chromium, headless, with a profile nobody used: no HTTP cache,
// no service worker, no compiled code kept from an earlier visit. The
// window fits the game's picture twice over with the page's bar below.
export async function launch(dir, {width = 1280, height = 1040} = {}) {
  if (!fs.existsSync(CHROMIUM)) fail(`no Chromium at ${CHROMIUM} (Debian's package chromium)`);
  const profile = fs.mkdtempSync(path.join(dir, 'profile-'));
  const args = ['--lang=en-US', '--accept-lang=en-US', `--window-size=${width},${height}`,
                '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer().launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile, args,
    defaultViewport: {width, height}, protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  const pages = await browser.pages();
  const page = pages.length ? pages[0] : await browser.newPage();
  await settle(browser);
  return {browser, page};
}

// Chromium's processes (the browser and all below it): pid -> {type, ticks}
// with type as its --type= ('browser' for the first), ticks its user and
// system time so far in clock ticks (1/100 s).
export function processes(browser) {
  const all = {};
  for (const p of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = fs.readFileSync(`/proc/${p}/cmdline`, 'utf8');
      const type = /--type=([a-z-]+)/.exec(cmd);
      all[p] = {ppid: f[1], ticks: Number(f[11]) + Number(f[12]), type: type ? type[1] : 'browser',
                utility: (/--utility-sub-type=([A-Za-z.]+)/.exec(cmd) || [])[1] || ''};
    } catch (e) { /* gone meanwhile */ }
  }
  const mine = new Set([String(browser.process().pid)]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [p, k] of Object.entries(all))
      if (!mine.has(p) && mine.has(k.ppid)) mine.add(p), grown = true;
  }
  return Object.fromEntries([...mine].filter((p) => all[p]).map((p) => [p, all[p]]));
}

// The processor time of all of Chromium's processes, in seconds.
export function browserSeconds(browser) {
  return Object.values(processes(browser)).reduce((n, p) => n + p.ticks, 0) / 100;
}

// A freshly started Chromium is busy for a second or so with pages of its
// own (this build makes its omnibox's WebUI even when headless). A visit
// measured meanwhile shares the processor with it: wait until a quarter of
// a second passes with at most 20 ms of Chromium's time, or 6 s.
export async function settle(browser) {
  const end = Date.now() + 6000;
  let last = browserSeconds(browser);
  while (Date.now() < end) {
    await sleep(250);
    const now = browserSeconds(browser);
    if (now - last <= 0.02) return true;
    last = now;
  }
  return false;
}

// page.evaluate without the user activation puppeteer gives every call:
// with it the page may do what only a player's click or key allows (the
// game takes the full screen at its start), which a visit without input
// never does.
const sessions = new WeakMap();
export async function evaluate(page, fn, ...args) {
  let cdp = sessions.get(page);
  if (!cdp) sessions.set(page, cdp = await page.createCDPSession());
  const r = await cdp.send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Waits for the page's performance mark, or for the page's message box.
export async function waitForMark(page, name, ms = 120000) {
  const outcome = await evaluate(page, (name, ms) => new Promise((resolve) => {
    const box = document.getElementById('box');
    const timer = setTimeout(() => resolve('timeout'), ms);
    const poll = box && setInterval(() => {
      if (!box.hidden) resolve('box: ' + box.textContent.trim());
    }, 100);
    const seen = () => {
      const m = performance.getEntriesByName(name, 'mark')[0];
      if (!m) return false;
      clearTimeout(timer);
      if (poll) clearInterval(poll);
      resolve(m.startTime);
      return true;
    };
    if (!seen()) new PerformanceObserver((list, o) => { if (seen()) o.disconnect(); }).observe({type: 'mark'});
  }), name, ms);
  if (typeof outcome !== 'number') throw new Error(`no performance mark '${name}' (${outcome})`);
  return outcome;
}

// The game's picture point (x, y) on the scaled canvas, in the page's pixels.
export async function pointOf(page, x, y) {
  const r = await evaluate(page, () => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  return [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480];
}

export async function clickAt(page, x, y) {
  await page.mouse.click(...await pointOf(page, x, y));
}

// Where the screens the benchmarks walk through have their buttons (the
// game's 640 x 480 points).
export const AT = {startGame: [104, 60], pack1: [105, 105]};

// Types a player's name into the first start's dialog and adds the player.
export async function addPlayer(page, name = 'KIM') {
  for (const ch of name) await page.keyboard.press(ch);
  await page.keyboard.press('Enter');
}

// The game's canvas as RGBA bytes.
export async function canvasPixels(page) {
  const b64 = await evaluate(page, () => {
    const c = document.getElementById('screen');
    const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < a.length; i += 8192) s += String.fromCharCode.apply(null, a.subarray(i, i + 8192));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// --- figures --------------------------------------------------------------

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

export function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// The load averages over 1, 5 and 15 minutes.
export function load() {
  return fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
}

export function kb(bytes) { return (bytes / 1000).toFixed(1) + ' kB'; }
