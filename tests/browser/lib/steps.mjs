// A road through the game as a list of steps, played alike by the headless
// runner (as its script) and by the page (as real page events):
//   ['wait', MS]                the game's clock runs MS on
//   ['move', X, Y]              the mouse moves there
//   ['click', X, Y]             the mouse moves there and clicks
//   ['key', CODE]               a key pressed and let go (a KeyboardEvent.code)
//   ['type', TEXT]              letters typed on the keyboard, one key each
//   ['drag', X1, Y1, X2, Y2]    a finger from one point to the other
//   ['shot', NAME]              the frame kept under NAME
//   ['state']                   the runner prints the game's state (the page
//                               does nothing): where a road checks that it
//                               went where it meant to
// Points are the game's 640 x 480 coordinates.

// The game's virtual key for a key's code, as the page maps it.
export function virtualKey(code) {
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return m[1].charCodeAt(0);
  m = /^Digit([0-9])$/.exec(code);
  if (m) return 48 + Number(m[1]);
  const named = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Space: 32, ArrowLeft: 37, ArrowUp: 38,
                 ArrowRight: 39, ArrowDown: 40};
  if (code in named) return named[code];
  throw new Error(`no virtual key for the key ${code}`);
}

// The key that types a character (letters, digits and the space bar).
export function codeOfChar(ch) {
  if (/^[a-z]$/i.test(ch)) return 'Key' + ch.toUpperCase();
  if (/^[0-9]$/.test(ch)) return 'Digit' + ch;
  if (ch === ' ') return 'Space';
  throw new Error(`the road types only letters, digits and spaces, not ${JSON.stringify(ch)}`);
}

// The headless runner's script for the steps; shots go to shotDir/NAME.png.
// Each page event is written as the page turns it into the game's input:
// a click comes with the move to its point, a typed letter is its key
// going down, its text and the key going up, and a finger's press is first
// a move to where it touches (a touch has no hover).
export function headlessScript(steps, shotDir) {
  const lines = [];
  for (const step of steps) {
    const [what, ...a] = step;
    switch (what) {
      case 'wait': lines.push(`wait ${a[0]}`); break;
      case 'move': lines.push(`move ${a[0]} ${a[1]}`); break;
      case 'click': lines.push(`move ${a[0]} ${a[1]}`, `click ${a[0]} ${a[1]}`); break;
      case 'key': lines.push(`key ${virtualKey(a[0])}`); break;
      case 'type':
        for (const ch of a[0]) {
          const vk = virtualKey(codeOfChar(ch));
          lines.push(`keydown ${vk}`, `type ${ch}`, `keyup ${vk}`);
        }
        break;
      case 'drag':
        lines.push(`move ${a[0]} ${a[1]}`, `down ${a[0]} ${a[1]}`, `move ${a[2]} ${a[3]}`, `up ${a[2]} ${a[3]}`);
        break;
      case 'state': lines.push('state'); break;
      case 'shot':
        if (!/^[A-Za-z0-9_-]+$/.test(a[0])) throw new Error(`a shot's name is a plain word, not ${a[0]}`);
        lines.push(`shot ${shotDir}/${a[0]}.png`);
        break;
      default: throw new Error(`unknown step ${JSON.stringify(step)}`);
    }
  }
  return lines.join('\n') + '\n';
}

// The centre of the board's cell (column, row) on the frame.
export function cell(col, row) {
  return [30 + 31 * col + 21, 30 + 36 * row + 18 * (col % 2) + 18];
}
