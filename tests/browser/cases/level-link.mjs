// level-link: a link to a level, the page's address ending in #level=CODE.
// On a first start the level waits for the player: the frames are the
// headless runner's given the same code with --level, from the players
// dialog to the level in play, and the level is kept with the friends'
// levels in the storage as the runner keeps it in its folder. Then, while
// a known player's game runs, the address changes: a mistyped code gives
// the runner's message in the box, the game goes on, and the good code
// plays (the friend's level stored). The code is the game's own for a
// designed level (zumbrel --print-code).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {countDifferences, expectSameShots} from '../lib/frames.mjs';
import {expectSameFiles} from '../lib/files.mjs';

const SEED = 3;
const ROAD = [
  ['wait', 1200],
  ['shot', 'who-are-you'],   // the level waits for a player
  ['type', 'ANN'],
  ['key', 'Enter'],
  ['wait', 1500],
  ['state'],
  ['shot', 'level-start'],
  ['wait', 3000],
  ['shot', 'level'],
];

function codeOf(gameDir, level) {
  const game = path.join(gameDir, 'zumbrel');
  const r = spawnSync(game, ['--print-code', path.join(gameDir, level)], {encoding: 'utf8', timeout: 30000});
  if (r.status !== 0) throw new Error(`${game} --print-code ${level}: ${r.status ?? r.signal} ${r.stderr}`);
  return r.stdout.trim();
}

// The level files under a folder, by their path inside it.
function levelFiles(dir, under = '') {
  const out = {};
  for (const e of fs.readdirSync(path.join(dir, under), {withFileTypes: true})) {
    const name = path.join(under, e.name);
    if (e.isDirectory()) Object.assign(out, levelFiles(dir, name));
    else if (name.endsWith('.zlevel')) out[name] = fs.readFileSync(path.join(dir, name));
  }
  return out;
}
const storedLevels = (storage) => Object.fromEntries(Object.entries(storage).filter(([k]) => k.endsWith('.zlevel')));

export default [{
  name: 'level-link',
  async run(ctx) {
    const code = codeOf(ctx.gameDir, '001-0');
    const mistyped = code.slice(0, -1) + (code.endsWith('0') ? '1' : '0');
    const runner = ctx.headless({seed: SEED, args: ['--level', code]});
    const expected = runner.run(ROAD);
    assert.match(expected.output, /^SideLevel 4 /m, 'the runner plays the level from outside');
    const runnerLevels = levelFiles(runner.playersDir);
    assert.equal(Object.keys(runnerLevels).length, 1, 'the runner keeps the friend\'s level');
    const said = ctx.headless({seed: SEED, args: ['--level', mistyped]}).run([['wait', 10]]).output
                     .split('\n').find((l) => l.startsWith('error '));
    assert.ok(said, 'the runner refuses the mistyped code');

    const server = await ctx.server();
    const browser = await ctx.browser();
    const game = await ctx.page(browser, server);
    await game.page.goto(`${server.origin}/?test-clock=1&seed=${SEED}#level=${code}`, {waitUntil: 'load'});
    await game.started();
    expectSameShots(await game.play(ROAD), expected.shots, {outDir: ctx.framesDir});
    expectSameFiles(storedLevels(await game.storage()), runnerLevels, 'the friend\'s level');
    await game.expectNoErrors();

    // A known player's game, and the address changed while it runs.
    const second = await ctx.page(await ctx.browser({profile: 'known'}), server);
    await second.seedStorage({'Players.dat': Buffer.from('ANN\r\n')});
    await second.goto(`test-clock=1&seed=${SEED}`);
    await second.started();
    await second.advance(1500);
    const menu = await second.pixels();
    await second.eval((c) => { location.hash = 'level=' + c; }, mistyped);
    assert.equal(await second.waitForBox(), said.slice('error '.length));
    await second.key('Enter');
    await second.advance(1500);
    assert.equal(Object.keys(storedLevels(await second.storage())).length, 0, 'a mistyped code stored a level');
    await second.eval((c) => { location.hash = 'level=' + c; }, code);
    await second.until(() => {
      window.zumbrel.advance(20);
      return Object.keys(localStorage).some((k) => k.startsWith('zumbrel/') && k.endsWith('.zlevel'));
    }, 'the friend\'s level stored');
    await second.advance(3000);
    assert.ok(countDifferences(await second.pixels(), menu) > 100000, 'the level does not show');
    expectSameFiles(storedLevels(await second.storage()), runnerLevels, 'the friend\'s level from a changed address');
    ctx.note(`code of ${code.length} characters`);
  },
}];
