// The browser build's cases, one line each: node main.mjs SITE_DIR
// HEADLESS_EXE GAME_DIR [--case NAME]... (see ./run). A failed case keeps
// its folder (frames, diff pictures, the browser's profile) and names it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {Context} from './lib/context.mjs';
import closeTab from './cases/close-tab.mjs';
import editor from './cases/editor.mjs';
import exportImport from './cases/export-import.mjs';
import german from './cases/german.mjs';
import levelLink from './cases/level-link.mjs';
import missingFile from './cases/missing-file.mjs';
import offline from './cases/offline.mjs';
import road from './cases/road.mjs';
import samePictures from './cases/same-pictures.mjs';
import storage from './cases/storage.mjs';

const CASES = [...road, ...samePictures, ...closeTab, ...storage, ...german, ...offline, ...missingFile, ...exportImport,
               ...levelLink, ...editor];
// A case that hangs fails instead of holding the whole run.
const CASE_TIMEOUT_MS = 150000;

function usage(message) {
  if (message) console.error(`browser tests: ${message}`);
  console.error('usage: run SITE_DIR HEADLESS_EXE GAME_DIR [--case NAME]...\ncases: ' + CASES.map((c) => c.name).join(' '));
  process.exit(2);
}

const args = process.argv.slice(2), positional = [], chosen = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--case' && i + 1 < args.length) chosen.push(args[++i]);
  else if (args[i].startsWith('-')) usage(`unknown option ${args[i]}`);
  else positional.push(args[i]);
}
if (positional.length !== 3) usage();
const [site, exe, gameDir] = positional.map((p) => path.resolve(p));
for (const name of chosen) if (!CASES.some((c) => c.name === name)) usage(`no case ${name}`);
if (!fs.existsSync(path.join(site, 'zumbrel.wasm')))
  usage(`${site} holds no built site (zumbrel.wasm): build it with scripts/web-build`);
if (!fs.existsSync(exe)) usage(`no headless runner at ${exe}`);
if (!fs.existsSync(path.join(gameDir, '.generated'))) usage(`${gameDir} holds no generated game data`);

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'zumbrel-browser-'));
const selected = chosen.length ? CASES.filter((c) => chosen.includes(c.name)) : CASES;
const started = Date.now();
let passed = 0, failed = 0;
for (const c of selected) {
  const dir = path.join(root, c.name);
  fs.mkdirSync(dir, {recursive: true});
  const ctx = new Context({site, exe, gameDir, dir});
  const t0 = Date.now();
  let error = null, timer;
  try {
    await Promise.race([c.run(ctx), new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no end after ${CASE_TIMEOUT_MS / 1000} s`)), CASE_TIMEOUT_MS);
    })]);
  } catch (e) {
    error = e;
  } finally {
    clearTimeout(timer);
    await ctx.close();
  }
  const secs = ((Date.now() - t0) / 1000).toFixed(1);
  const notes = ctx.notes.length ? ` [${ctx.notes.join('; ')}]` : '';
  if (error) {
    failed++;
    console.log(`FAIL ${c.name} (${secs} s): ${error.message || error}${notes}\n     kept: ${dir}`);
    if (process.env.ZB_BROWSER_VERBOSE && error.stack) console.log(error.stack);
  } else {
    passed++;
    console.log(`ok   ${c.name} (${secs} s)${notes}`);
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
if (!failed) fs.rmSync(root, {recursive: true, force: true});
console.log(`browser: the whole run took ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
