// A static server for the site on 127.0.0.1 (a secure context for the
// browser, so the service worker registers). A test may stop it and start
// it again on the same port (offline play), make it answer 404 for a file
// (a missing data file), or serve other bytes for a file (a crafted level).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.svg': 'image/svg+xml',
  '.zip': 'application/zip',
};

export class SiteServer {
  constructor(root) {
    this.root = path.resolve(root);
    this.port = 0;
    this.server = null;
    this.missing = new Set();  // site paths ('data/Box.bmp') answered with 404
    this.overlays = new Map();  // site path -> bytes served in place of the file
    this.requests = [];  // the site paths asked for, in order
  }

  get origin() { return `http://127.0.0.1:${this.port}`; }

  // Listens on the port it had before, or on a free one the first time.
  async start() {
    const server = http.createServer((req, res) => this.answer(req, res));
    await new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(this.port, '127.0.0.1', () => { server.off('error', reject); resolve(); });
    });
    this.server = server;
    this.port = server.address().port;
    return this;
  }

  // Closes the port and every open connection: the browser finds nobody.
  async stop() {
    if (!this.server) return;
    const server = this.server;
    this.server = null;
    server.closeAllConnections();
    await new Promise((resolve) => server.close(() => resolve()));
  }

  answer(req, res) {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name === '' || name.endsWith('/')) name += 'index.html';
    this.requests.push(name);
    const file = path.resolve(this.root, name);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    if (!file.startsWith(this.root + path.sep) || name.split('/').some((p) => p === '..' || p.startsWith('.')) ||
        this.missing.has(name)) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    let body = this.overlays.get(name);
    if (!body) {
      try {
        body = fs.readFileSync(file);
      } catch (e) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream',
      'Content-Length': body.length,
      // Asked again each time: a test's overlay or 404 is never hidden behind
      // the browser's own cache.
      'Cache-Control': 'no-cache',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
  }
}
