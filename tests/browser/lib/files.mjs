// Players' files compared byte for byte, with a short message.
export function expectSameBytes(page, runner, what) {
  if (!page) throw new Error(`${what}: the page's storage has no such file`);
  if (!runner) throw new Error(`${what}: the runner's folder has no such file`);
  if (Buffer.compare(Buffer.from(page), Buffer.from(runner)) === 0) return;
  let at = 0;
  while (at < page.length && at < runner.length && page[at] === runner[at]) at++;
  throw new Error(`${what}: the page's ${page.length} bytes differ from the runner's ${runner.length} from byte ${at}`);
}

// {name: bytes} against {name: bytes}: the same names and the same bytes.
export function expectSameFiles(page, runner, what) {
  const a = Object.keys(page).sort().join(' '), b = Object.keys(runner).sort().join(' ');
  if (a !== b) throw new Error(`${what}: the files ${a || '(none)'}, not ${b || '(none)'}`);
  for (const name of Object.keys(page)) expectSameBytes(page[name], runner[name], `${what}: ${name}`);
}
