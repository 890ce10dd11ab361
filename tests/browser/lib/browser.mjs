// Debian's Chromium, headless, driven through puppeteer-core, and the game's
// page in it: real pointer, touch and keyboard events on the canvas, the
// page's test hooks (window.zumbrel) for the clock and the picture, and the
// players' files in the page's storage.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {codeOfChar} from './steps.mjs';

export const CHROMIUM = process.env.ZB_CHROMIUM || '/usr/bin/chromium';
const PREFIX = 'zumbrel/';

// lang: the browser's language (its --lang and the locale it is started in).
// A window of 1300 x 1150 fits the picture twice over, so every click
// also checks the page's mapping from a scaled canvas to the game's points.
export async function launchBrowser({userDataDir, lang = 'en-US'}) {
  fs.mkdirSync(userDataDir, {recursive: true});
  const args = [`--lang=${lang}`, `--accept-lang=${lang}`, '--window-size=1300,1150'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const env = {...process.env, LANGUAGE: lang.replace('-', '_'), LANG: lang.replace('-', '_') + '.UTF-8'};
  delete env.LC_ALL;
  delete env.LC_MESSAGES;
  return puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir, args, env,
                           defaultViewport: null, protocolTimeout: 60000});
}

export class GamePage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.problems = [];  // the page's uncaught errors
    page.on('pageerror', (e) => this.problems.push(String(e.message || e)));
  }

  static async open(browser, origin) {
    const pages = await browser.pages();
    const page = pages.length ? pages[0] : await browser.newPage();
    return new GamePage(page, origin);
  }

  // Runs fn(...args) in the page and returns its value (awaited). Unlike
  // puppeteer's evaluate, this is no user gesture: the page gets the
  // activation (full screen, sound) only from the test's real input, as
  // it would from a player's.
  async eval(fn, ...args) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    const r = await this.cdp.send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true, userGesture: false});
    if (r.exceptionDetails)
      throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // The game's page with the address options (say 'test-clock=1&seed=1').
  async goto(query = '') {
    await this.page.goto(`${this.origin}/${query ? '?' + query : ''}`, {waitUntil: 'load'});
  }

  // Waits until the game has started (or says why it has not).
  async started(ms = 30000) {
    const outcome = await this.eval((ms) => new Promise((resolve) => {
      const box = document.getElementById('box');
      const timer = setTimeout(() => resolve('timeout'), ms);
      const poll = setInterval(() => {
        if (!box.hidden) { clearTimeout(timer); clearInterval(poll); resolve('box: ' + box.textContent.trim()); }
      }, 50);
      const wait = () => window.zumbrel ? window.zumbrel.started.then(() => {
        clearTimeout(timer); clearInterval(poll); resolve('started');
      }) : setTimeout(wait, 20);
      wait();
    }), ms);
    if (outcome !== 'started') throw new Error(`the game did not start (${outcome}); ${this.problems.join('; ')}`);
  }

  // The message box's text, or null while it is hidden.
  async boxText() {
    return this.eval(() => {
      const box = document.getElementById('box');
      return box.hidden ? null : box.querySelector('p').textContent;
    });
  }

  // Whether a player sees the element: it is what lies at its middle (an
  // element in full screen hides everything outside it).
  async onTop(selector) {
    return this.eval((selector) => {
      const e = document.querySelector(selector);
      const r = e.getBoundingClientRect();
      const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return !!top && (top === e || e.contains(top));
    }, selector);
  }

  // What is in full screen (its id), or null.
  fullScreen() {
    return this.eval(() => document.fullscreenElement && (document.fullscreenElement.id || document.fullscreenElement.tagName));
  }

  // Waits until fn() in the page is true; what says what was awaited.
  async until(fn, what, ms = 10000) {
    const end = Date.now() + ms;
    while (!(await this.eval(fn))) {
      if (Date.now() > end) throw new Error(`waited ${ms / 1000} s in vain for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async waitForBox(ms = 15000) {
    await this.until(() => !document.getElementById('box').hidden, 'the message box', ms);
    return this.boxText();
  }

  // Client coordinates of the game's point (x, y): the middle of its pixel
  // on the scaled canvas.
  async client(x, y) {
    const r = await this.eval(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      return [b.left, b.top, b.width, b.height];
    });
    return [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480];
  }

  async scale() {
    return this.eval(() => document.getElementById('screen').getBoundingClientRect().width / 640);
  }

  advance(ms) { return this.eval((ms) => window.zumbrel.advance(ms), ms); }

  async move(x, y) { await this.page.mouse.move(...await this.client(x, y)); }
  async click(x, y) { await this.page.mouse.click(...await this.client(x, y)); }
  async key(code) { await this.page.keyboard.press(code); }
  // Each letter by its own key: puppeteer's key of the character itself
  // carries the letter as typed ('K', not 'k') and the key's code.
  async type(text) {
    for (const ch of text) {
      codeOfChar(ch);
      await this.page.keyboard.press(ch);
    }
  }
  async drag(x1, y1, x2, y2) {
    const t = this.page.touchscreen;
    await t.touchStart(...await this.client(x1, y1));
    await t.touchMove(...await this.client(x2, y2));
    await t.touchEnd();
  }

  // The canvas as RGBA, through the page's own zumbrel.pixels().
  async pixels() {
    const b64 = await this.eval(() => {
      const a = window.zumbrel.pixels();
      let s = '';
      for (let i = 0; i < a.length; i += 8192) s += String.fromCharCode.apply(null, a.slice(i, i + 8192));
      return btoa(s);
    });
    return {width: 640, height: 480, data: new Uint8Array(Buffer.from(b64, 'base64'))};
  }

  // Plays a road's steps (lib/steps.mjs); returns the shots by name.
  async play(steps) {
    const shots = {};
    for (const [what, ...a] of steps) {
      if (what === 'wait') await this.advance(a[0]);
      else if (what === 'move') await this.move(a[0], a[1]);
      else if (what === 'click') await this.click(a[0], a[1]);
      else if (what === 'key') await this.key(a[0]);
      else if (what === 'type') await this.type(a[0]);
      else if (what === 'drag') await this.drag(...a);
      else if (what === 'shot') shots[a[0]] = await this.pixels();
      else if (what === 'state') continue;
      else throw new Error(`unknown step ${what}`);
    }
    return shots;
  }

  // Throws when the page had an uncaught error or the game wrote to stderr
  // (its errors go there as well as into the box).
  async expectNoErrors() {
    const errors = await this.eval(() => window.zumbrel ? window.zumbrel.errors : []);
    const all = [...this.problems, ...errors];
    if (all.length) throw new Error(`the page reported: ${all.join(' | ')}`);
  }

  // The players' files in the page's storage: {name: Buffer}.
  async storage() {
    const files = await this.eval((prefix) => {
      const o = {};
      for (let i = 0; i < localStorage.length; i++) {
        const k = localStorage.key(i);
        if (k.startsWith(prefix)) o[k.slice(prefix.length)] = localStorage.getItem(k);
      }
      return o;
    }, PREFIX);
    return Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v, 'latin1')]));
  }

  // Puts players' files into the site's storage before the game's first
  // start: from a file of the site that is no page, so nothing runs.
  async seedStorage(files) {
    await this.page.goto(`${this.origin}/data/files.json`);
    await this.eval((prefix, files) => {
      for (const [name, bytes] of Object.entries(files)) localStorage.setItem(prefix + name, bytes);
    }, PREFIX, Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v).toString('latin1')])));
  }
}

// A fresh folder for a browser profile under dir.
export function profileDir(dir, name) {
  const d = path.join(dir, 'profile-' + name);
  fs.rmSync(d, {recursive: true, force: true});
  fs.mkdirSync(d, {recursive: true});
  return d;
}
