// storage-full, storage-refused: the browser's storage refuses the game's
// writes (full: QuotaExceededError; refused: SecurityError, as with site
// data blocked). The first start's new player cannot be written: the page
// shows the game's own message for a file that cannot be written (the
// desktop's "Cannot open file" with the system's reason), the game stands
// still under the box, and once it is closed (OK, or Enter) the game plays
// on. Real clock: the box stopping the game is the real page's. The menus'
// background moves all the time, so the game is seen to go on by its
// frames changing again, and to answer by the pack screen's open icons
// (opaque, drawn over that background) being the runner's. The full storage
// is also met in full screen (a known player turns it on in the options,
// and the settings then cannot be written): the box must still be seen.
import assert from 'node:assert/strict';
import {setTimeout as sleep} from 'node:timers/promises';
import {countDifferences, sameRegion} from '../lib/frames.mjs';
import {AT} from '../lib/fixtures.mjs';

function refusingStorage(errorName) {
  return `(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (String(key).startsWith('zumbrel/')) throw new DOMException('refused by the test', ${JSON.stringify(errorName)});
      return setItem.call(this, key, value);
    };
  })();`;
}

const TO_THE_PACKS = [['wait', 1200], ['type', 'ANN'], ['key', 'Enter'], ['wait', 1500],
                      ['click', ...AT.startGame], ['wait', 1000], ['shot', 'packs']];
// The insides of the first column's icons (packs 1, 2, 4, 8; always open).
const OPEN_PACKS = [80, 150, 220, 290].map((y) => [85, y + 5, 40, 40]);

// ANN's profile: nothing charged, three lives, the first packs, full screen on.
const FULL_SCREEN_PROFILE = Buffer.from([0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x0f, 0, 0, 0, 1, 0x4b]);

// A known player whose game may not switch to full screen at its start (no
// click or key yet) switches it off and on in the options, by keys: the
// page goes full screen, and the settings' write fails there.
async function failureInFullScreen(ctx, errorName, reason) {
  const server = await ctx.server();
  const browser = await ctx.browser({profile: 'full-screen'});
  const game = await ctx.page(browser, server);
  await game.seedStorage({'Players.dat': Buffer.from('ANN\r\n'), 'ANNProfile.dat': FULL_SCREEN_PROFILE});
  await game.page.evaluateOnNewDocument(refusingStorage(errorName));
  await game.goto();
  await game.started();
  await sleep(1500);
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await game.key(key);  // Options
  // Keys reach the options once they stand open (Close in its place),
  // however long a busy machine takes to slide them in.
  await game.until(() => {
    const [r, g, b] = window.zumbrel.pixels().slice(4 * (260 * 640 + 320), 4 * (260 * 640 + 320) + 3);
    return r > 200 && g > 190 && b < 150;
  }, 'the options standing open');
  await sleep(300);
  // Opened by a key, the options show their focus on Close; above it are
  // reduced motion and full screen.
  for (const key of ['ArrowUp', 'ArrowUp', 'Enter', 'Enter']) await game.key(key);  // full screen off, on
  await game.until(() => !!document.fullscreenElement, 'the page in full screen');
  const text = await game.waitForBox();
  assert.equal(text, `Cannot open file "browser storage/ANNProfile.dat". ${reason}`);
  assert.ok(await game.onTop('#box button'), `in full screen (${await game.fullScreen()}) the message box is out of sight`);
  await game.page.click('#box button');
  await game.until(() => document.getElementById('box').hidden, 'the box to close');
}

function storageCase(name, errorName, reason, closeBy, {inFullScreen = false} = {}) {
  return {
    name,
    async run(ctx) {
      const expectedPacks = ctx.headless({seed: 1}).run(TO_THE_PACKS).shots.packs;
      const server = await ctx.server();
      const browser = await ctx.browser();
      const game = await ctx.page(browser, server);
      await game.page.evaluateOnNewDocument(refusingStorage(errorName));
      await game.goto();
      await game.started();
      await sleep(1500);  // the players dialog has slid in
      await game.type('ANN');
      await game.key('Enter');
      const text = await game.waitForBox();
      assert.equal(text, `Cannot open file "browser storage/Players.dat". ${reason}`);

      // Under the box the game stands still: its clock does not run.
      const under = await game.pixels();
      await sleep(1200);
      assert.equal(countDifferences(await game.pixels(), under), 0, 'the game went on under the box');
      assert.equal(await game.boxText(), text, 'the box stays until it is closed');
      assert.ok(await game.onTop('#box button'),
                `the message box is out of sight (in full screen: ${await game.fullScreen()})`);

      if (closeBy === 'OK') await game.page.click('#box button');
      else await game.key('Enter');
      await game.until(() => document.getElementById('box').hidden, 'the box to close');
      // The game goes on: the dialog slides out to the main menu, which
      // answers a click with the pack screen.
      const after = await game.pixels();
      await sleep(300);
      assert.ok(countDifferences(await game.pixels(), after) > 0, 'the game stands still after the box');
      await sleep(1500);
      await game.click(...AT.startGame);
      await sleep(1000);
      const packs = await game.pixels();
      for (const rect of OPEN_PACKS)
        assert.ok(sameRegion(packs, expectedPacks, rect), `the pack screen's icon at ${rect} is not the runner's`);
      const errors = await game.eval(() => window.zumbrel.errors.join('\n'));
      assert.ok(errors.includes('Players.dat'), 'the message also went to stderr');
      assert.deepEqual(Object.keys(await game.storage()), [], 'nothing was stored');
      if (inFullScreen) await failureInFullScreen(ctx, errorName, reason);
    },
  };
}

export default [
  storageCase('storage-full', 'QuotaExceededError', 'No space left on device.', 'OK', {inFullScreen: true}),
  storageCase('storage-refused', 'SecurityError', 'Permission denied.', 'Enter'),
];
