// same-pictures: one script in the headless runner and in the page (test
// clock, the same seed, a fresh profile, the designed levels): every frame
// taken along the road, pixel for pixel the same. The page draws the
// game's own frames (putImageData of the picture the game drew), so a
// difference is one in the game, and only one region is left out: the grey
// pack badges, made once at start by MakeGreyCopy in long double, which is
// 80 bits on x86-64 and 128 on WebAssembly, so a grey that lies exactly
// halfway between two levels may round either way (a few pixels of 113
// against 114).
import {expectSameShots} from '../lib/frames.mjs';
import {AT} from '../lib/fixtures.mjs';
import {cell} from '../lib/steps.mjs';

const SEED = 7;

// The pack screen's icons that are grey for a new player: every column
// but the first (app/flow/Packs.cpp), 50 pixels square.
const GREY_PACKS = [[150, 115], [150, 185], [150, 255], [220, 150], [220, 220], [290, 185]].map(([x, y]) => [x, y, 50, 50]);

const ROAD = [
  ['wait', 20],
  ['shot', 'first-start'],   // the players dialog sliding in
  ['wait', 1200],
  ['shot', 'first-start-in'],
  ['type', 'ZOE'],
  ['wait', 100],
  ['shot', 'name-typed'],
  ['key', 'Enter'],
  ['wait', 400],
  ['shot', 'dialog-leaving'],
  ['wait', 1100],
  ['shot', 'main-menu'],
  ['move', ...AT.startGame],
  ['wait', 100],
  ['shot', 'main-menu-hover'],
  ['click', ...AT.startGame],
  ['wait', 1000],
  ['shot', 'pack-screen'],
  ['click', ...AT.pack1],
  ['wait', 600],
  ['shot', 'level-starting'],
  ['wait', 15400],
  ['shot', 'level'],
  ['click', ...cell(6, 4)],
  ['wait', 200],
  ['shot', 'selected'],
  ['click', ...AT.menu],
  ['wait', 1200],
  ['shot', 'pause'],
  ['click', ...AT.exit],
  ['wait', 2500],
  ['shot', 'back-in-menu'],
  ['key', 'ArrowDown'],
  ['key', 'ArrowDown'],
  ['key', 'Enter'],          // Options
  ['wait', 1200],
  ['shot', 'options'],
  ['key', 'Escape'],
  ['wait', 1200],            // the main menu, reached by a key: the focus on Start Game
  ['key', 'ArrowDown'],
  ['key', 'ArrowDown'],
  ['key', 'Enter'],          // How to play
  ['wait', 1000],
  ['shot', 'how-to-play'],
];

export default [{
  name: 'same-pictures',
  async run(ctx) {
    const expected = ctx.headless({seed: SEED}).run(ROAD).shots;
    const server = await ctx.server();
    const browser = await ctx.browser();
    const game = await ctx.page(browser, server);
    await game.goto(`test-clock=1&seed=${SEED}`);
    await game.started();
    const shots = await game.play(ROAD);
    expectSameShots(shots, expected, {outDir: ctx.framesDir, masks: {'pack-screen': GREY_PACKS}});
    await game.expectNoErrors();
    ctx.note(`${Object.keys(expected).length} frames`);
  },
}];
