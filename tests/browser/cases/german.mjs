// german: a browser whose language is German (de-DE) shows the game in
// German: its frames are the runner's under LANG=de_DE.UTF-8, and not the
// English ones. reduced-motion: a browser that asks for less motion has the
// game's dialogs stand open at once, as the runner's desktop wish does.
import assert from 'node:assert/strict';
import {countDifferences, expectSameShots} from '../lib/frames.mjs';

const SEED = 5;
const ROAD = [
  ['wait', 1200],
  ['shot', 'first-start'],   // the bee asks who you are
  ['type', 'UDO'],
  ['key', 'Enter'],
  ['wait', 1500],
  ['shot', 'main-menu'],
];

// The first start's players dialog, a few frames after the start: still
// sliding in, unless motion is reduced.
const EARLY = [['wait', 120], ['shot', 'first-start']];

export default [{
  name: 'german',
  async run(ctx) {
    const german = ctx.headless({seed: SEED, lang: 'de_DE.UTF-8'}).run(ROAD).shots;
    const english = ctx.headless({seed: SEED}).run(ROAD).shots;
    assert.ok(countDifferences(german['main-menu'], english['main-menu']) > 0, 'the runner speaks German under de_DE');

    const server = await ctx.server();
    const browser = await ctx.browser({lang: 'de-DE'});
    const game = await ctx.page(browser, server);
    await game.goto(`test-clock=1&seed=${SEED}`);
    const languages = await game.eval(() => navigator.languages.join(','));
    assert.match(languages, /^de/, `the browser's languages are ${languages}`);
    await game.started();
    const shots = await game.play(ROAD);
    expectSameShots(shots, german, {outDir: ctx.framesDir});
    await game.expectNoErrors();
    ctx.note(`navigator.languages ${languages}`);
  },
}, {
  name: 'reduced-motion',
  async run(ctx) {
    const still = ctx.headless({seed: SEED, args: ['--reduced-motion']}).run(EARLY).shots;
    const sliding = ctx.headless({seed: SEED}).run(EARLY).shots;
    assert.ok(countDifferences(still['first-start'], sliding['first-start']) > 0,
              'the runner\'s dialog stands open at once under --reduced-motion');

    const server = await ctx.server();
    const browser = await ctx.browser({profile: 'reduced-motion'});
    const game = await ctx.page(browser, server);
    await game.page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
    await game.goto(`test-clock=1&seed=${SEED}`);
    await game.started();
    const shots = await game.play(EARLY);
    expectSameShots(shots, still, {outDir: ctx.framesDir});
    await game.expectNoErrors();
  },
}];
