// road: a player's road through the page with real input. A first start
// where the name is typed on the keyboard, the main menu, pack 1, a crafted
// level won by two clicks, a swap by a finger on the next level, the trash
// tool used, pause and "Save && Exit"; the page reloaded, the continue
// dialog offers the level and Continue brings it back. Then the same first
// steps by keyboard alone. The decisive frames are the headless runner's
// for the same input, and the storage holds what its players' folder holds.
import assert from 'node:assert/strict';
import {expectDifferentFrames, expectSameShots} from '../lib/frames.mjs';
import {expectSameBytes} from '../lib/files.mjs';
import {AT, BELOW_DARK_CELL, CONTINUE_IN_PACK_1, DARK_CELL, KIM_PROFILE, OVERLAYS, SEED} from '../lib/fixtures.mjs';
import {cell} from '../lib/steps.mjs';

const QUERY = `test-clock=1&seed=${SEED}`;

const BY_MOUSE = [
  ['wait', 1200],
  ['type', 'KIM'],
  ['key', 'Enter'],          // the name field's Enter: Add Player
  ['wait', 1500],
  ['click', ...AT.startGame],
  ['wait', 1000],
  ['click', ...AT.pack1],
  ['wait', 16000],           // the level's start, the board at rest
  ['shot', 'level-1'],
  ['click', ...DARK_CELL],
  ['click', ...BELOW_DARK_CELL],
  ['wait', 3000],
  ['state'],
  ['shot', 'won'],
  ['click', ...AT.anywhere],  // the click that ends the level
  ['wait', 17200],           // the next level, its board at rest
  ['shot', 'level-2'],
  ['drag', ...cell(7, 5), ...cell(7, 6)],
  ['wait', 150],
  ['shot', 'swapping'],
  ['wait', 1500],
  ['click', ...AT.trashTool],
  ['click', ...cell(9, 7)],
  ['wait', 500],
  ['shot', 'tool-used'],
  ['click', ...AT.menu],
  ['wait', 1200],
  ['click', ...AT.saveAndExit],
  ['wait', 3000],
  ['shot', 'saved'],
];


const BY_KEYBOARD = [
  ['wait', 1200],
  ['type', 'KIM'],
  ['key', 'Enter'],          // Add Player: the main menu, reached by a key, shows its focus on Start Game
  ['wait', 1500],
  ['key', 'Enter'],          // the pack screen, opened by a key: the focus on pack 1
  ['key', 'Enter'],
  ['wait', 16000],
  ['key', 'ArrowUp'], ['key', 'ArrowUp'], ['key', 'ArrowUp'], ['key', 'ArrowUp'], ['key', 'ArrowUp'],  // (7, 0)
  ['key', 'ArrowLeft'], ['key', 'ArrowLeft'],  // (5, 0): the dark cell
  ['key', 'Enter'],          // picked up
  ['key', 'KeyX'],           // swapped with the one below
  ['wait', 3000],
  ['state'],
  ['shot', 'kb-won'],
  ['key', 'Enter'],          // the click that ends the level
  ['wait', 17200],
  ['key', 'KeyP'],           // pause
  ['wait', 1200],
  ['shot', 'kb-paused'],
];

async function byMouse(ctx) {
  const headless = ctx.headless({seed: SEED, overlays: OVERLAYS, players: {'KIMProfile.dat': KIM_PROFILE}});
  const {shots: expected, output} = headless.run(BY_MOUSE);
  assert.match(output, /^CaptionLine1 Good Job!$/m, 'the two clicks win the crafted level (in the runner)');
  const server = await ctx.server({overlays: {'data/001-0': OVERLAYS['001-0']}});
  const browser = await ctx.browser({profile: 'mouse'});
  const game = await ctx.page(browser, server);
  await game.seedStorage({'KIMProfile.dat': KIM_PROFILE});
  await game.goto(QUERY);
  await game.started();
  // The clicks go through the page's mapping of a scaled canvas.
  const scale = await game.scale();
  assert.ok(scale >= 2 && Number.isInteger(scale), `the canvas is scaled by ${scale}, not a whole factor of 2 or more`);
  const shots = await game.play(BY_MOUSE);
  expectSameShots(shots, expected, {outDir: ctx.framesDir});
  // The finger's swap moved the objects, as the runner's drag did.
  expectDifferentFrames(shots['level-2'], shots.swapping, 'a swap by a finger');

  let files = await game.storage();
  assert.equal(files['Players.dat']?.toString('latin1'), 'KIM\r\n', 'the register holds the typed name');
  assert.ok(files['KIM001.dat'], '"Save && Exit" left the saved game of pack 1');
  expectSameBytes(files['KIM001.dat'], headless.playersFile('KIM001.dat'), 'the saved game');
  expectSameBytes(files['KIMProfile.dat'], headless.playersFile('KIMProfile.dat'), 'the profile');
  assert.equal(files['KIMProfile.dat'].readUInt16LE(0), 0, 'the trash tool is spent');

  // The page reloaded: the game starts again in the same storage.
  await game.page.reload({waitUntil: 'load'});
  await game.started();
  const again = await game.play(CONTINUE_IN_PACK_1);
  expectSameShots(again, headless.run(CONTINUE_IN_PACK_1).shots, {outDir: ctx.framesDir});
  expectDifferentFrames(again['continue-dialog'], again.continued, 'Continue');
  files = await game.storage();
  assert.equal(files['KIM001.dat'], undefined, 'the continued game is no longer kept as saved');
  await game.expectNoErrors();
}

async function byKeyboard(ctx) {
  const headless = ctx.headless({seed: SEED, overlays: OVERLAYS, players: {'KIMProfile.dat': KIM_PROFILE}});
  const server = await ctx.server({overlays: {'data/001-0': OVERLAYS['001-0']}});
  const browser = await ctx.browser({profile: 'keyboard'});
  const game = await ctx.page(browser, server);
  await game.seedStorage({'KIMProfile.dat': KIM_PROFILE});
  await game.goto(QUERY);
  await game.started();
  const shots = await game.play(BY_KEYBOARD);
  const {shots: expected, output} = headless.run(BY_KEYBOARD);
  assert.match(output, /^CaptionLine1 Good Job!$/m, 'the keys win the crafted level (in the runner)');
  expectSameShots(shots, expected, {outDir: ctx.framesDir + '/keyboard'});
  const files = await game.storage();
  assert.equal(files['Players.dat']?.toString('latin1'), 'KIM\r\n');
  await game.expectNoErrors();
}

export default [{
  name: 'road',
  async run(ctx) {
    await byMouse(ctx);
    await byKeyboard(ctx);
  },
}];
