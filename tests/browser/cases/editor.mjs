// editor: the level editor in the page, the road of a level made there: a
// designed level taken as the start and painted on, "Check it" played by
// the game's own player inside the page (the headless backend compiled in,
// in slices between frames), the verdict, "Save" into the players' storage.
// Every frame is the runner's, pixel for pixel, and the saved level file is
// the runner's byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {expectSameShots} from '../lib/frames.mjs';
import {cell} from '../lib/steps.mjs';

const SEED = 3;

const ROAD = [
  ['wait', 1300],             // the players dialog stands open
  ['type', 'ZOE'],
  ['key', 'Enter'],
  ['wait', 2500],
  ['click', 548, 228],       // Make levels
  ['wait', 300],
  ['shot', 'editor'],
  ['click', 578, 157],       // Level: the panel
  ['click', 462, 303],       // level 2
  ['click', 390, 341],       // Start from it
  ['click', 121, 446],       // the brush of one dark layer
  ['click', ...cell(7, 0)],
  ['click', ...cell(7, 9)],
  ['wait', 100],
  ['shot', 'painted'],
  ['click', 578, 55],        // Check it
  ['wait', 200],
  ['shot', 'checking'],
  ['wait', 6000],
  ['shot', 'verdict'],
  ['click', 578, 157],       // Level: the title
  ['click', 350, 55],
  ['type', 'Two Dots'],
  ['click', 120, 371],       // Done
  ['click', 578, 89],        // Save
  ['wait', 500],
  ['shot', 'saved'],
];

export default [{
  name: 'editor',
  async run(ctx) {
    const headless = ctx.headless({seed: SEED});
    const runner = headless.run(ROAD);
    const saved = path.join(headless.playersDir, 'My levels', 'ZOE', 'two-dots.zlevel');
    assert.ok(fs.existsSync(saved), 'the runner saved the level');
    const server = await ctx.server();
    const browser = await ctx.browser();
    const game = await ctx.page(browser, server);
    await game.goto(`test-clock=1&seed=${SEED}`);
    await game.started();
    const shots = await game.play(ROAD);
    await game.expectNoErrors();
    expectSameShots(shots, runner.shots, {outDir: ctx.framesDir});
    const stored = (await game.storage())['My levels/ZOE/two-dots.zlevel'];
    assert.ok(stored, 'the level is kept in the page\'s storage');
    assert.deepEqual(Buffer.from(stored), fs.readFileSync(saved), 'the page saved the runner\'s level file');
    await game.expectNoErrors();
    ctx.note(`${Object.keys(runner.shots).length} frames, the verdict's among them`);
  },
}];
