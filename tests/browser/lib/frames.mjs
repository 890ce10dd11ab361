// Frames compared pixel by pixel (red, green and blue; the canvas is
// opaque). A failed comparison leaves the two frames and a diff picture
// (the differences red over the expected frame, dimmed) in a folder.
import fs from 'node:fs';
import path from 'node:path';
import {writePng} from './png.mjs';

// Rectangles [x, y, w, h] not compared.
function masked(mask, x, y) {
  return mask.some(([mx, my, mw, mh]) => x >= mx && x < mx + mw && y >= my && y < my + mh);
}

export function countDifferences(a, b, mask = []) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let n = 0;
  for (let y = 0; y < a.height; y++)
    for (let x = 0; x < a.width; x++) {
      const o = (y * a.width + x) * 4;
      if ((a.data[o] !== b.data[o] || a.data[o + 1] !== b.data[o + 1] || a.data[o + 2] !== b.data[o + 2]) &&
          !masked(mask, x, y))
        n++;
    }
  return n;
}

// Throws, with the pictures kept in outDir, unless the page's frame equals
// the expected one outside the mask.
export function expectSameFrame(actual, expected, {name, outDir, mask = [], what = 'the headless runner\'s'}) {
  const n = countDifferences(actual, expected, mask);
  if (n === 0) return;
  fs.mkdirSync(outDir, {recursive: true});
  const diff = {width: expected.width, height: expected.height, data: new Uint8Array(expected.width * expected.height * 4)};
  for (let y = 0; y < expected.height; y++)
    for (let x = 0; x < expected.width; x++) {
      const o = (y * expected.width + x) * 4;
      const same = actual.data[o] === expected.data[o] && actual.data[o + 1] === expected.data[o + 1] &&
                   actual.data[o + 2] === expected.data[o + 2];
      if (!same && !masked(mask, x, y)) diff.data.set([255, 0, 0, 255], o);
      else {
        const g = (expected.data[o] + expected.data[o + 1] + expected.data[o + 2]) / 12;
        diff.data.set([g, g, g, 255], o);
      }
    }
  const base = path.join(outDir, name);
  writePng(base + '-page.png', actual);
  writePng(base + '-expected.png', expected);
  writePng(base + '-diff.png', diff);
  throw new Error(`frame "${name}": ${n} pixels differ from ${what} frame (${base}-diff.png)`);
}

export function expectDifferentFrames(a, b, what) {
  if (countDifferences(a, b) === 0) throw new Error(`${what}: the frames are the same`);
}

// Every shot of a road against the headless runner's of the same name; one
// error names all that differ. masks: {shot name: rectangles not compared}.
export function expectSameShots(pageShots, headlessShots, {outDir, masks = {}}) {
  const failures = [];
  for (const [name, expected] of Object.entries(headlessShots)) {
    if (!pageShots[name]) throw new Error(`the page took no shot "${name}"`);
    try {
      expectSameFrame(pageShots[name], expected, {name, outDir, mask: masks[name] || []});
    } catch (e) {
      failures.push(e.message);
    }
  }
  if (failures.length) throw new Error(failures.join('; '));
}

// Whether two frames agree inside the rectangle [x, y, w, h].
export function sameRegion(a, b, [x, y, w, h]) {
  for (let j = y; j < y + h; j++)
    for (let i = x; i < x + w; i++) {
      const o = (j * a.width + i) * 4;
      if (a.data[o] !== b.data[o] || a.data[o + 1] !== b.data[o + 1] || a.data[o + 2] !== b.data[o + 2]) return false;
    }
  return true;
}
