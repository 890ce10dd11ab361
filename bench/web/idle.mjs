// bench/web-idle: what the game's still screens cost in the browser while
// nobody touches them. See bench/web-idle.
import path from 'node:path';
import {AT, StaticHost, addPlayer, clickAt, evaluate, fail, launch, load, processes, siteDir, sleep, waitForMark,
        workDir} from './lib.mjs';

const usage = 'usage: bench/web-idle SITE [--seconds S] [--shots DIR]';
const argv = process.argv.slice(2);
const opts = {seconds: 20, shots: ''};
const dirs = [];
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--seconds') opts.seconds = Number(argv[++i]);
  else if (argv[i] === '--shots') opts.shots = argv[++i];
  else if (argv[i].startsWith('-')) fail(usage);
  else dirs.push(argv[i]);
}
if (dirs.length !== 1 || !(opts.seconds > 0)) fail(usage);
const site = siteDir(dirs[0]);

// Chromium's processor time by kind of process, in clock ticks.
function ticksByKind(browser) {
  const out = {renderer: 0, gpu: 0, browser: 0, other: 0, renderers: {}};
  for (const [pid, p] of Object.entries(processes(browser))) {
    if (p.type === 'renderer') {
      out.renderer += p.ticks;
      out.renderers[pid] = p.ticks;
    } else if (p.type === 'gpu-process') {
      out.gpu += p.ticks;
    } else if (p.type === 'browser') {
      out.browser += p.ticks;
    } else {
      out.other += p.ticks;
    }
  }
  return out;
}

// One screen: the page's main thread (CDP TaskDuration) and Chromium's
// processes (/proc) over the measured time, each as a share of one core.
async function measure(browser, cdp, name) {
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const loadBefore = load();
  const t0 = process.hrtime.bigint(), task0 = await metric(), p0 = ticksByKind(browser);
  await sleep(opts.seconds * 1000);
  const t1 = process.hrtime.bigint(), task1 = await metric(), p1 = ticksByKind(browser);
  const wall = Number(t1 - t0) / 1e9;
  const pct = (ticks) => (ticks / 100 / wall * 100).toFixed(1).padStart(5) + ' %';
  // The page's renderer: the one that worked most (the others are
  // Chromium's own pages, idle by now).
  const busiest = Object.keys(p1.renderers).map((pid) => p1.renderers[pid] - (p0.renderers[pid] ?? 0)).sort((a, b) => b - a)[0] ?? 0;
  console.log(`${name.padEnd(10)} main thread (TaskDuration) ${((task1 - task0) / wall * 100).toFixed(1).padStart(5)} %,` +
              ` page's renderer ${pct(busiest)} (all renderers ${pct(p1.renderer - p0.renderer)}),` +
              ` GPU process ${pct(p1.gpu - p0.gpu)}, browser ${pct(p1.browser - p0.browser)},` +
              ` other ${pct(p1.other - p0.other)}  [${wall.toFixed(1)} s; load average ${loadBefore} before, ${load()} after]`);
}

async function shot(page, name) {
  if (opts.shots) await page.screenshot({path: path.join(opts.shots, `idle-${name}.png`)});
}

async function main() {
  const dir = workDir();
  const host = await new StaticHost(site).start();
  const {browser, page} = await launch(dir);
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await page.goto(host.origin + '/', {waitUntil: 'load'});
    await waitForMark(page, 'first-frame');
    await sleep(1500);
    await addPlayer(page);  // a first start: the name, and Enter
    // The main menu's entrance is over within a second or two.
    await sleep(4000);
    await shot(page, 'menu');
    console.log(`Chromium's processor time as a share of one core, ${opts.seconds} s a screen, nobody touching the page`);
    await measure(browser, cdp, 'main menu');
    await clickAt(page, ...AT.startGame);
    await page.mouse.move(5, 5);  // the pointer off the buttons: no hover
    await sleep(4000);
    await shot(page, 'packs');
    await measure(browser, cdp, 'packs');
    const problems = await evaluate(page, () => window.zumbrel.errors.slice());
    if (problems.length) console.log(`the page's messages: ${problems.join(' | ')}`);
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().then(() => process.exit(0), (e) => fail(e.stack || String(e)));
