#!/usr/bin/env node
// The browser build's screenshots for the documentation, from headless
// Chromium with real page input:
//
//   node bench/web/screenshots.mjs SITE [--out DIR]
//
//   web-first-start.png  a first visit: the players dialog, a name typed
//   web-play.png         pack 1's first level in play, its board at rest
//   web-continue.png     the page reloaded during that level, then Start
//                        Game and the pack: the continue dialog
//
// DIR defaults to docs/screenshots. The window is 1280 x 1040: the picture
// at 2x with the page's bar below it. The game's clock moves only when the
// script says (?test-clock=1) and its random numbers are fixed (&seed=1), so
// each run shows the same boards.
import fs from 'node:fs';
import path from 'node:path';
import {AT, ROOT, StaticHost, canvasPixels, clickAt, evaluate, fail, launch, siteDir, workDir} from './lib.mjs';

const usage = 'usage: node bench/web/screenshots.mjs SITE [--out DIR]';
const argv = process.argv.slice(2);
let out = path.join(ROOT, 'docs/screenshots');
const dirs = [];
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--out') out = argv[++i];
  else if (argv[i].startsWith('-')) fail(usage);
  else dirs.push(argv[i]);
}
if (dirs.length !== 1 || !out) fail(usage);
const site = siteDir(dirs[0]);
const QUERY = '?test-clock=1&seed=1';

async function started(page) {
  const outcome = await evaluate(page, () => new Promise((resolve) => {
    const box = document.getElementById('box');
    const timer = setTimeout(() => resolve('timeout'), 60000);
    const poll = setInterval(() => { if (!box.hidden) resolve('box: ' + box.textContent.trim()); }, 100);
    const wait = () => window.zumbrel ? window.zumbrel.started.then(() => {
      clearTimeout(timer);
      clearInterval(poll);
      resolve('started');
    }) : setTimeout(wait, 20);
    wait();
  }));
  if (outcome !== 'started') throw new Error(`the game did not start (${outcome})`);
}

// The game's clock runs on by ms, in steps of a frame or so, as it would.
async function advance(page, ms) {
  await evaluate(page, (ms) => { for (let t = 0; t < ms; t += 20) window.zumbrel.advance(Math.min(20, ms - t)); }, ms);
}

// Runs the clock on until the board (the picture's left 520 x 430) has
// stood still for a second of game time: the first fill's cascades are
// over. At most a minute.
async function untilBoardRests(page) {
  const board = async () => {
    const px = await canvasPixels(page);
    const rows = [];
    for (let y = 0; y < 430; y++) rows.push(px.subarray(y * 640 * 4, (y * 640 + 520) * 4));
    return Buffer.concat(rows);
  };
  let last = await board(), still = 0;
  for (let t = 0; t < 60000 && still < 4; t += 250) {
    await advance(page, 250);
    const now = await board();
    still = now.equals(last) ? still + 1 : 0;
    last = now;
  }
}

async function shot(page, name) {
  // The canvas is drawn; let the compositor show it before the capture.
  await evaluate(page, () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const file = path.join(out, name);
  await page.screenshot({path: file});
  console.log(file);
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const dir = workDir();
  const host = await new StaticHost(site).start();
  const {browser, page} = await launch(dir);
  try {
    await page.goto(host.origin + '/' + QUERY, {waitUntil: 'load'});
    await started(page);
    await advance(page, 1200);
    for (const ch of 'KIM') await page.keyboard.press(ch);
    await advance(page, 400);
    await page.mouse.move(5, 5);
    await shot(page, 'web-first-start.png');

    await page.keyboard.press('Enter');  // Add Player
    await advance(page, 1500);
    await clickAt(page, ...AT.startGame);
    await advance(page, 1000);
    await clickAt(page, ...AT.pack1);
    await advance(page, 8000);  // the level's start
    await untilBoardRests(page);
    await page.mouse.move(5, 5);
    await advance(page, 100);
    await shot(page, 'web-play.png');

    // Leaving the page keeps the level in play, as closing the window does.
    await page.reload({waitUntil: 'load'});
    await started(page);
    await advance(page, 1500);
    await clickAt(page, ...AT.startGame);
    await advance(page, 1000);
    await clickAt(page, ...AT.pack1);
    await advance(page, 1200);
    await page.mouse.move(5, 5);
    await advance(page, 100);
    await shot(page, 'web-continue.png');
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().then(() => process.exit(0), (e) => fail(e.stack || String(e)));
