// What the roads play on: a crafted first level of pack 1, a profile with
// a charged tool, and the places on the screens that the roads click.
import {cell} from './steps.mjs';

// A level file: the theme set, object kinds, time limit, no slides, then
// the 150 cell codes row by row from the top.
export function levelFile(code, {themes = 1, kinds = 5, seconds = 300} = {}) {
  const bytes = [themes, kinds, seconds & 255, seconds >> 8, 0, 0];
  for (let r = 0; r < 10; r++)
    for (let c = 0; c < 15; c++) bytes.push(code(c, r));
  return Buffer.from(bytes);
}

// All light but one cell of two dark layers in the top row at column 5:
// the falls of the first fill break one layer, and with seed 1 swapping it
// with the object below it makes the line that wins the level.
export const SEED = 1;
export const WON_BY_ONE_SWAP = levelFile((c, r) => (c === 5 && r === 0 ? 3 : 1), {seconds: 300});
export const DARK_CELL = cell(5, 0), BELOW_DARK_CELL = cell(5, 1);

// KIM's profile: the trash tool charged full, three lives, the first packs open.
export const KIM_PROFILE = Buffer.from([0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x0f, 0, 0, 0, 0, 0x4b]);

// The screens' buttons and places (the game's 640 x 480 points).
export const AT = {
  startGame: [104, 60],   // main menu
  pack1: [105, 105],      // pack screen
  menu: [572, 36],        // the level's Menu button: pause
  saveAndExit: [320, 174],  // pause menu
  exit: [320, 246],
  continue: [320, 102],   // the continue dialog
  trashTool: [32, 453],   // tool bar
  anywhere: [300, 200],
};

// A new start of a known player back into pack 1, where the continue
// dialog offers the level that was left, and Continue.
export const CONTINUE_IN_PACK_1 = [
  ['wait', 1500],
  ['click', ...AT.startGame],
  ['wait', 1000],
  ['click', ...AT.pack1],
  ['wait', 1200],
  ['shot', 'continue-dialog'],
  ['click', ...AT.continue],
  ['wait', 2500],
  ['shot', 'continued'],
];

// The data files the roads put in place of the designed ones.
export const OVERLAYS = {'001-0': WON_BY_ONE_SWAP};
