// export-import: the export button downloads zumbrel-players.zip, whose
// entries are the storage's players' files byte for byte; importing it
// through the import button in a fresh profile gives that browser the same
// files, and its game starts with that player as the runner does on them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {expectSameFiles} from '../lib/files.mjs';
import {expectSameShots} from '../lib/frames.mjs';
import {AT} from '../lib/fixtures.mjs';
import {readStoredZip} from '../lib/zip.mjs';

const SEED = 4;
const QUERY = `test-clock=1&seed=${SEED}`;
// A player, a profile and a saved game of pack 1.
const MAKE_PLAYER = [
  ['wait', 1200], ['type', 'IDA'], ['key', 'Enter'], ['wait', 1500],
  ['click', ...AT.startGame], ['wait', 1000], ['click', ...AT.pack1], ['wait', 5000],
  ['click', ...AT.menu], ['wait', 1200], ['click', ...AT.saveAndExit], ['wait', 3000],
];
const KNOWN_PLAYER = [['wait', 1500], ['shot', 'main-menu']];

async function download(browser, game, dir) {
  fs.mkdirSync(dir, {recursive: true});
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
  await game.page.click('#export');
  const file = path.join(dir, 'zumbrel-players.zip');
  for (let i = 0; i < 100; i++) {
    if (fs.existsSync(file) && !fs.readdirSync(dir).some((f) => f.endsWith('.crdownload'))) return fs.readFileSync(file);
    await sleep(100);
  }
  throw new Error(`no zumbrel-players.zip downloaded (${fs.readdirSync(dir).join(', ') || 'nothing'})`);
}

export default [{
  name: 'export-import',
  async run(ctx) {
    const server = await ctx.server();
    const first = await ctx.browser({profile: 'first'});
    const game = await ctx.page(first, server);
    await game.goto(QUERY);
    await game.started();
    await game.play(MAKE_PLAYER);
    const files = await game.storage();
    assert.deepEqual(Object.keys(files).sort(), ['IDA001.dat', 'IDAProfile.dat', 'IDASettings.dat', 'Players.dat']);
    // The player leaves the full screen the game took (the browser's Esc)
    // to reach the page's buttons.
    await game.eval(() => document.fullscreenElement && document.exitFullscreen());
    assert.ok(await game.onTop('#export'), 'the export button is out of sight');
    const zipBytes = await download(first, game, path.join(ctx.dir, 'downloads'));
    const entries = readStoredZip(zipBytes);
    expectSameFiles(entries, files, 'the zip against the storage');

    const second = await ctx.browser({profile: 'second'});
    const other = await ctx.page(second, server);
    await other.goto(QUERY);
    await other.started();
    const asked = [];
    other.page.on('dialog', (d) => { asked.push(d.message()); d.accept(); });
    const zip = path.join(ctx.dir, 'downloads', 'zumbrel-players.zip');
    await other.eval(() => document.fullscreenElement && document.exitFullscreen());
    assert.ok(await other.onTop('#import'), 'the import button is out of sight');
    const [chooser] = await Promise.all([other.page.waitForFileChooser({timeout: 5000}), other.page.click('#import')]);
    const reloaded = other.page.waitForNavigation({waitUntil: 'load', timeout: 15000});
    await chooser.accept([zip]);
    await reloaded;
    assert.equal(asked.length, 1, `one question before the import (${asked.join(' | ')})`);
    await other.started();
    expectSameFiles(await other.storage(), files, 'the imported storage against the exported one');
    const shots = await other.play(KNOWN_PLAYER);
    const runner = ctx.headless({seed: SEED, players: files});
    expectSameShots(shots, runner.run(KNOWN_PLAYER).shots, {outDir: ctx.framesDir});
    await other.expectNoErrors();
  },
}];
