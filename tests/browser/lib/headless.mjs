// The same game in the headless runner: a road's steps as its script, with
// the site's data (the native game folder, with the same files put in place
// of others as the page gets them) and a players' folder of its own that
// lasts from one run to the next, as the browser's storage does.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {readPng} from './png.mjs';
import {headlessScript} from './steps.mjs';

export class HeadlessGame {
  // overlays: {data file name: bytes}; missing: data files left out;
  // players: {players' file name: bytes}; lang: a locale such as
  // de_DE.UTF-8, or English; args: more of the runner's options.
  constructor({exe, gameDir, workDir, seed, overlays = {}, missing = [], players = {}, lang = null, args = []}) {
    Object.assign(this, {exe, seed, lang, args});
    const dir = fs.mkdtempSync(path.join(workDir, 'headless-'));
    this.dataDir = path.join(dir, 'data');
    this.playersDir = path.join(dir, 'players');
    this.shotDir = path.join(dir, 'shots');
    for (const d of [this.dataDir, this.playersDir, this.shotDir]) fs.mkdirSync(d, {recursive: true});
    for (const name of fs.readdirSync(gameDir)) {
      if (name.startsWith('zumbrel') || name.endsWith('.dat') || name.startsWith('.') || name in overlays ||
          missing.includes(name))
        continue;
      fs.symlinkSync(path.join(gameDir, name), path.join(this.dataDir, name));
    }
    for (const [name, bytes] of Object.entries(overlays)) fs.writeFileSync(path.join(this.dataDir, name), bytes);
    for (const [name, bytes] of Object.entries(players)) fs.writeFileSync(path.join(this.playersDir, name), bytes);
    this.runs = 0;
  }

  // Runs the game from its start through the steps; the end of the script
  // closes its window, as the page's tab closing does. Returns the shots by
  // name and what the runner printed.
  run(steps, {status = 0} = {}) {
    const shots = path.join(this.shotDir, String(++this.runs));
    fs.mkdirSync(shots, {recursive: true});
    const script = path.join(shots, 'script.zs');
    fs.writeFileSync(script, headlessScript(steps, shots));
    const env = {...process.env};
    for (const v of ['LANGUAGE', 'LC_ALL', 'LC_MESSAGES', 'LANG']) delete env[v];
    if (this.lang) env.LANG = this.lang;
    else env.LC_ALL = 'C.UTF-8';
    const r = spawnSync(this.exe, ['--dir', this.dataDir, '--players', this.playersDir, '--seed', String(this.seed),
                                   ...this.args, script],
                        {env, encoding: 'utf8', timeout: 60000, stdio: ['ignore', 'pipe', 'pipe']});
    const output = r.stdout || '';
    if (r.status !== status)
      throw new Error(`the headless runner ended with ${r.status ?? r.signal}, not ${status}: ${r.stderr}${output}`.slice(0, 2000));
    const pictures = {};
    for (const [what, name] of steps)
      if (what === 'shot') pictures[name] = readPng(path.join(shots, name + '.png'));
    return {shots: pictures, output};
  }

  playersFile(name) {
    const file = path.join(this.playersDir, name);
    return fs.existsSync(file) ? fs.readFileSync(file) : null;
  }
}
