// missing-file: the server answers 404 for a picture the game needs at
// start (the dialogs' Box.bmp). The page leaves it out, and the game says
// which file is missing in its own words: the message box holds the very
// text the runner reports for the same file missing from its folder, with
// the page's data folder in place of the runner's.
import assert from 'node:assert/strict';

const MISSING = 'Box.bmp';

export default [{
  name: 'missing-file',
  async run(ctx) {
    const headless = ctx.headless({seed: 1, missing: [MISSING]});
    const line = headless.run([['wait', 10]], {status: 1}).output.split('\n').find((l) => l.startsWith('error '));
    assert.ok(line, 'the runner reports the missing file');
    const expected = line.slice('error '.length).replaceAll(headless.dataDir + '/', '/data/');
    assert.ok(expected.includes(`"/data/${MISSING}"`), `the runner's message names the file: ${expected}`);

    const server = await ctx.server({missing: [`data/${MISSING}`]});
    const browser = await ctx.browser();
    const game = await ctx.page(browser, server);
    await game.goto();
    assert.equal(await game.waitForBox(), expected);
    assert.ok(server.requests.includes(`data/${MISSING}`), 'the page asked for the file');
    const started = await game.eval(() => Promise.race([
      window.zumbrel.started.then(() => true), new Promise((r) => setTimeout(() => r(false), 500))]));
    assert.ok(!started, 'zumbrel.started resolved, yet the game did not start');
  },
}];
