// offline: after one visit (its service worker active and in control of
// the page, and the page reloaded once) the server goes away; a reload
// still starts the game, from the worker's cache alone, and it plays: its
// first frames are the runner's.
import assert from 'node:assert/strict';
import {expectSameShots} from '../lib/frames.mjs';

const SEED = 2;
const ROAD = [['wait', 1200], ['shot', 'first-start'], ['type', 'OLA'], ['key', 'Enter'], ['wait', 1500], ['shot', 'main-menu']];

export default [{
  name: 'offline',
  async run(ctx) {
    const server = await ctx.server();
    const browser = await ctx.browser();
    const game = await ctx.page(browser, server);
    const query = `test-clock=1&seed=${SEED}`;
    await game.goto(query);
    await game.started();
    const state = await game.eval(async () => {
      const reg = await navigator.serviceWorker.ready;
      // The worker claims the page that installed it once it is active.
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
      return {active: reg.active && reg.active.state, controlled: !!navigator.serviceWorker.controller};
    });
    assert.deepEqual(state, {active: 'activated', controlled: true}, 'the service worker is active and controls the page');
    await game.page.reload({waitUntil: 'load'});
    await game.started();

    await server.stop();
    await game.page.reload({waitUntil: 'load'});
    await game.started();
    const shots = await game.play(ROAD);
    const failed = await game.eval(() => performance.getEntriesByType('resource')
      .filter((e) => e.responseStatus && e.responseStatus !== 200).map((e) => e.name));
    assert.deepEqual(failed, [], 'every file came from the cache');
    expectSameShots(shots, ctx.headless({seed: SEED}).run(ROAD).shots, {outDir: ctx.framesDir});
    await game.expectNoErrors();
  },
}];
