// close-tab: the tab closed in the middle of a level ends the game as its
// window's close box does: the level is saved, and in the same profile the
// next start's continue dialog offers it. The runner's script ends at the
// same point (its end closes the window), so the saved game and the dialog
// must be its own.
import assert from 'node:assert/strict';
import {expectSameBytes} from '../lib/files.mjs';
import {expectSameShots} from '../lib/frames.mjs';
import {AT, CONTINUE_IN_PACK_1} from '../lib/fixtures.mjs';
import {GamePage} from '../lib/browser.mjs';

const SEED = 3;
const PLAYERS = {'Players.dat': Buffer.from('LEA\r\n')};

const INTO_A_LEVEL = [
  ['wait', 1500],
  ['click', ...AT.startGame],
  ['wait', 1000],
  ['click', ...AT.pack1],
  ['wait', 5000],
];

export default [{
  name: 'close-tab',
  async run(ctx) {
    const headless = ctx.headless({seed: SEED, players: PLAYERS});
    headless.run(INTO_A_LEVEL);
    const savedByRunner = headless.playersFile('LEA001.dat');
    assert.ok(savedByRunner, 'the runner saves the level when its window closes');

    const server = await ctx.server();
    let browser = await ctx.browser({profile: 'p'});
    let game = await ctx.page(browser, server);
    await game.seedStorage(PLAYERS);
    await game.goto(`test-clock=1&seed=${SEED}`);
    await game.started();
    await game.play(INTO_A_LEVEL);
    assert.equal((await game.storage())['LEA001.dat'], undefined, 'nothing is saved before the tab closes');
    await game.page.close({runBeforeUnload: false});
    // The whole browser closed and started again on the profile: the
    // storage kept the saved game on disk.
    await browser.close().catch(() => {});
    browser = await ctx.browser({profile: 'p', fresh: false});
    game = await GamePage.open(browser, server.origin);
    await game.goto(`test-clock=1&seed=${SEED}`);
    await game.started();
    const saved = (await game.storage())['LEA001.dat'];
    assert.ok(saved, 'closing the tab saved the level in play');
    expectSameBytes(saved, savedByRunner, 'the saved game (the runner\'s at the same point)');
    const shots = await game.play(CONTINUE_IN_PACK_1);
    expectSameShots(shots, headless.run(CONTINUE_IN_PACK_1).shots, {outDir: ctx.framesDir});
    await game.expectNoErrors();
  },
}];
