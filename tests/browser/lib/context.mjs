// What a case works with: servers of the site, browsers each with a
// profile of their own, the headless runner, and a folder of its own for
// everything it writes. Whatever it started is ended when it is done.
import path from 'node:path';
import {GamePage, launchBrowser, profileDir} from './browser.mjs';
import {HeadlessGame} from './headless.mjs';
import {SiteServer} from './server.mjs';

export class Context {
  constructor({site, exe, gameDir, dir}) {
    Object.assign(this, {site, exe, gameDir, dir});
    this.framesDir = path.join(dir, 'frames');
    this.notes = [];
    this.servers = [];
    this.browsers = [];
  }

  // A server of the site: missing is a list of site paths answered 404,
  // overlays {site path: bytes}.
  async server({missing = [], overlays = {}} = {}) {
    const s = new SiteServer(this.site);
    for (const m of missing) s.missing.add(m);
    for (const [name, bytes] of Object.entries(overlays)) s.overlays.set(name, bytes);
    this.servers.push(s);
    return s.start();
  }

  // A browser with a fresh profile (the same profile name twice: a browser
  // started again on the profile the first left).
  async browser({profile = 'main', lang = 'en-US', fresh = true} = {}) {
    const dir = fresh ? profileDir(this.dir, profile) : path.join(this.dir, 'profile-' + profile);
    const b = await launchBrowser({userDataDir: dir, lang});
    this.browsers.push(b);
    return b;
  }

  async page(browser, server) { return GamePage.open(browser, server.origin); }

  headless(options) { return new HeadlessGame({exe: this.exe, gameDir: this.gameDir, workDir: this.dir, ...options}); }

  note(text) { this.notes.push(text); }

  async close() {
    for (const b of this.browsers) await b.close().catch(() => {});
    for (const s of this.servers) await s.stop().catch(() => {});
  }
}
