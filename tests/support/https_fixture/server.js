// HTTPS fixture for the request-layer tests: answers scripted replies and records what
// it received. Node's built-in modules only.
//
//   node server.js --cert server.pem --key server.key [--host 127.0.0.1] [--port 0]
//
// Prints "listening on https://HOST:PORT" once ready. Control, on the same server:
//   POST /__fixture/script  {"path": "/x", "replies": [reply, ...]}  queued per path
//   GET  /__fixture/received                                          what arrived, in order
//   POST /__fixture/reset                                             forget both
// A reply: {"status": 200, "body": <text or JSON>, "headers": {...}, "setCookie": [...],
//           "delayMs": n (before the head), "chunks": [{"data": "...", "delayMs": n}],
//           "destroy": true (close the connection without answering)}
// A path without a scripted reply gets 200 {"ok": true}.
'use strict';

const https = require('node:https');
const fs = require('node:fs');

function arg(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const scripts = new Map();
let received = [];

function parseMultipart(body, contentType) {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType || '');
  if (!m) return null;
  const boundary = Buffer.from(`--${m[1] || m[2]}`);
  const parts = [];
  let pos = body.indexOf(boundary);
  while (pos >= 0) {
    let start = pos + boundary.length;
    if (body.slice(start, start + 2).toString() === '--') break;
    start += 2; // CRLF after the boundary
    const next = body.indexOf(boundary, start);
    if (next < 0) break;
    const chunk = body.slice(start, next - 2); // CRLF before the next boundary
    const headEnd = chunk.indexOf('\r\n\r\n');
    const head = headEnd >= 0 ? chunk.slice(0, headEnd).toString('utf8') : '';
    const data = headEnd >= 0 ? chunk.slice(headEnd + 4) : Buffer.alloc(0);
    const headers = {};
    for (const line of head.split('\r\n')) {
      const c = line.indexOf(':');
      if (c > 0) headers[line.slice(0, c).trim().toLowerCase()] = line.slice(c + 1).trim();
    }
    const disp = headers['content-disposition'] || '';
    const name = /\bname="((?:[^"\\]|\\.)*)"/.exec(disp);
    const filename = /\bfilename="((?:[^"\\]|\\.)*)"/.exec(disp);
    parts.push({
      headers,
      name: name ? name[1] : null,
      filename: filename ? filename[1] : null,
      data: data.toString('utf8'),
      size: data.length,
    });
    pos = next;
  }
  return parts;
}

function json(res, status, value) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) });
  res.end(text);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function answer(req, res, reply) {
  if (reply.destroy) {
    req.socket.destroy();
    return;
  }
  if (reply.delayMs) await sleep(reply.delayMs);
  const headers = Object.assign({ 'content-type': 'application/json' }, reply.headers || {});
  if (reply.setCookie) headers['set-cookie'] = reply.setCookie;
  const status = reply.status || 200;
  if (reply.chunks) {
    res.writeHead(status, headers);
    res.flushHeaders();
    for (const c of reply.chunks) {
      if (c.delayMs) await sleep(c.delayMs);
      if (res.destroyed) return;
      res.write(c.data);
    }
    res.end();
    return;
  }
  let body = reply.body === undefined ? { ok: true } : reply.body;
  if (typeof body !== 'string') body = JSON.stringify(body);
  headers['content-length'] = Buffer.byteLength(body);
  res.writeHead(status, headers);
  res.end(body);
}

const server = https.createServer(
  { cert: fs.readFileSync(arg('cert')), key: fs.readFileSync(arg('key')) },
  (req, res) => {
    const pieces = [];
    req.on('data', (d) => pieces.push(d));
    req.on('end', () => {
      const body = Buffer.concat(pieces);
      const url = new URL(req.url, 'https://fixture');
      if (url.pathname === '/__fixture/script' && req.method === 'POST') {
        const s = JSON.parse(body.toString('utf8'));
        const queue = scripts.get(s.path) || [];
        queue.push(...s.replies);
        scripts.set(s.path, queue);
        return json(res, 200, { queued: queue.length });
      }
      if (url.pathname === '/__fixture/received') return json(res, 200, received);
      if (url.pathname === '/__fixture/reset' && req.method === 'POST') {
        scripts.clear();
        received = [];
        return json(res, 200, {});
      }
      received.push({
        method: req.method,
        path: req.url,
        headers: req.headers,
        body: body.toString('utf8'),
        parts: parseMultipart(body, req.headers['content-type']),
        time: performance.now(),
      });
      const queue = scripts.get(url.pathname);
      const reply = queue && queue.length ? queue.shift() : {};
      answer(req, res, reply).catch(() => req.socket.destroy());
    });
  });
server.keepAliveTimeout = 60000;
server.listen(Number(arg('port', '0')), arg('host', '127.0.0.1'), () => {
  const a = server.address();
  process.stdout.write(`listening on https://${a.address}:${a.port}\n`);
});
// The tests own this process: end with them.
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
