// bench/web-frame: a full-board frame of play in the browser beside the
// native build's. See bench/web-frame.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {ROOT, StaticHost, fail, launch, load, median, siteDir, workDir} from './lib.mjs';

const usage = 'usage: bench/web-frame SITE [--frames N] [--runs N] [--native EXE]';
const argv = process.argv.slice(2);
const opts = {frames: 500, runs: 3, native: process.env.ZB_NATIVE_BENCH || ''};
const dirs = [];
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--frames') opts.frames = Number(argv[++i]);
  else if (argv[i] === '--runs') opts.runs = Number(argv[++i]);
  else if (argv[i] === '--native') opts.native = argv[++i];
  else if (argv[i].startsWith('-')) fail(usage);
  else dirs.push(argv[i]);
}
if (dirs.length !== 1 || !(opts.frames >= 1) || !(opts.runs >= 1)) fail(usage);
const site = siteDir(dirs[0]);

// The native benchmark: as given, or the lead's release build's.
function nativeExe() {
  const candidates = opts.native ? [opts.native] : ['build/zumbrel-bench', 'build-bench/zumbrel-bench'].map((p) => path.join(ROOT, p));
  const exe = candidates.find((p) => fs.existsSync(p));
  if (!exe) fail(`no native benchmark (${candidates.join(', ')}): build the target zumbrel-bench, or give --native EXE`);
  return exe;
}

// One page load with ?bench-frame=N: the mean the program printed.
async function webFrame(dir, host) {
  const {browser, page} = await launch(dir);
  try {
    await page.goto(`${host.origin}/?bench-frame=${opts.frames}`, {waitUntil: 'load'});
    const handle = await page.waitForFunction(() => {
      const z = window.zumbrel;
      const box = document.getElementById('box');
      if (box && !box.hidden) return 'box: ' + box.textContent.trim();
      return z && z.errors.find((e) => /^bench-frame-us /.test(e));
    }, {timeout: 300000, polling: 100});
    const line = await handle.jsonValue();
    const m = /^bench-frame-us ([0-9.]+)/.exec(line);
    if (!m) throw new Error(`the page did not time its frames (${line})`);
    return Number(m[1]);
  } finally {
    await browser.close();
  }
}

function nativeFrame(exe) {
  const out = execFileSync(exe, ['--benchmark_filter=BM_GameTick_FullBoard/moving:1', `--benchmark_repetitions=${opts.runs}`,
                                 '--benchmark_format=json'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 24});
  const runs = JSON.parse(out).benchmarks.filter((b) => b.run_type === 'iteration');
  if (!runs.length) throw new Error(`${exe} ran no BM_GameTick_FullBoard/moving:1`);
  const us = (b, t) => b[t] * {ns: 1e-3, us: 1, ms: 1e3, s: 1e6}[b.time_unit];
  return {real: runs.map((b) => us(b, 'real_time')), cpu: runs.map((b) => us(b, 'cpu_time'))};
}

async function main() {
  const exe = nativeExe();
  const dir = workDir();
  const host = await new StaticHost(site).start();
  const loadBefore = load();
  const web = [];
  try {
    for (let i = 0; i < opts.runs; i++) {
      web.push(await webFrame(dir, host));
      process.stderr.write(`web run ${i + 1}: ${web[i]} us\n`);
    }
  } finally {
    await host.stop();
  }
  const loadMiddle = load();
  const native = nativeFrame(exe);
  const loadAfter = load();
  const w = median(web), n = median(native.real);
  console.log(`A full-board frame of play (BM_GameTick_FullBoard/moving:1), medians of ${opts.runs}`);
  console.log(`  browser  ${w.toFixed(1).padStart(8)} us  (runs ${web.join(' ')}; mean of ${opts.frames} frames each,` +
              ` wall time; load average ${loadBefore} before, ${loadMiddle} after)`);
  console.log(`  native   ${n.toFixed(1).padStart(8)} us  (runs ${native.real.map((x) => x.toFixed(1)).join(' ')}, real time;` +
              ` CPU ${median(native.cpu).toFixed(1)} us; ${path.relative(process.cwd(), exe) || exe}; load average ${loadAfter} after)`);
  const ratio = w / n;
  console.log(`  ratio browser/native ${ratio.toFixed(2)}x (goal at most 2x): ${ratio <= 2 ? 'met' : 'not met'}`);
}

main().then(() => process.exit(0), (e) => fail(e.stack || String(e)));
