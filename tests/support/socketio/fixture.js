'use strict';
// A scripted Socket.IO server (npm socket.io, the reference peer) for the client's tests
// and benchmark. HTTPS on 127.0.0.1 with the development certificate.
//
//   node fixture.js --cert server.pem --key server.key [--port 0]
//                   [--ping-interval ms] [--ping-timeout ms]
//
// Reports go to stdout, one JSON object a line:
//   {"type":"listening","port":N}
//   {"type":"connection","id":..,"headers":{..}}
//   {"type":"event","id":..,"name":..,"args":[..],"ack":bool}   (acked at once, see below)
//   {"type":"disconnect","id":..,"reason":..}
//   {"type":"ack","tag":..,"args":[..]}                          (answer to emitWithAck)
//   {"type":"done","tag":..}                                      (a command has run)
// Commands come on stdin, one JSON object a line, each with an optional "tag":
//   {"cmd":"emit","event":E,"args":[..]}          to every socket
//   {"cmd":"emitWithAck","event":E,"args":[..]}   to every socket; answers reported as "ack"
//   {"cmd":"raw","frames":["..",..]}             raw WebSocket text frames to every socket
//   {"cmd":"stopPing"}                            the current sockets get no more pings
//   {"cmd":"disconnect"}                          server-side disconnect of every socket
//   {"cmd":"quit"}
// A handshake with the header "x-fixture-early: N" gets, while the connection is being
// accepted (from the server's connection middleware, so before its CONNECT answer), the
// events "erken" 1 .. N and then "erken.soru" asking for an acknowledgement, whose
// answer is reported as {"type":"ack","tag":"erken","args":[..]}.
// Any other HTTPS request to /__fixture/oturum answers 200 and sets the cookie
// "norvik_oturum" (a log-in's session cookie), reported as {"type":"cookie","value":..}.
// An event that asks for an acknowledgement is answered with two values:
//   {"alindi": <event name>}, "ikinci"
// except events whose name starts with "sessiz." (never acknowledged).
// The event "bench.burst" (count, ack) makes the server send `count` totals events to
// that socket (the same EVENT packet each time, as socket.emit sends it), then
// acknowledge; once all of them are written out it reports
//   {"type":"burst","events":N,"seconds":s,"queuedSeconds":q}
// (s: from the request to the last byte handed to the system; q: to the engine's buffer
// emptied, which is earlier)

const fs = require('node:fs');
const https = require('node:https');
const readline = require('node:readline');
const { Server } = require('socket.io');

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const cert = option('cert');
const key = option('key');
if (!cert || !key) {
  process.stderr.write('fixture: --cert and --key are required\n');
  process.exit(2);
}
const port = Number(option('port', '0'));
const pingInterval = Number(option('ping-interval', '25000'));
const pingTimeout = Number(option('ping-timeout', '20000'));
const quiet = process.argv.includes('--quiet'); // the benchmark: no per-event reports

const report = (obj) => process.stdout.write(`${JSON.stringify(obj)}\n`);

const server = https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, (req, res) => {
  if (req.url !== '/__fixture/oturum') {
    res.writeHead(404).end();
    return;
  }
  const value = require('node:crypto').randomBytes(12).toString('hex');
  report({ type: 'cookie', value });
  res.writeHead(200, {
    'content-type': 'application/json',
    'set-cookie': `norvik_oturum=${value}; Path=/; HttpOnly; Secure; SameSite=Strict`,
  });
  res.end('{"sonuc":true}');
});
const io = new Server(server, { transports: ['websocket'], pingInterval, pingTimeout });

const TOTALS_EVENT = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
// Packets of a burst queued in the engine at a time (about 100 KiB of frames).
const BURST_BATCH = 1024;

// A handshake with the header "x-fixture-refuse" is refused by a middleware (CONNECT_ERROR),
// with the message "Not authorized" for the value 1, else with the value URI-decoded.
io.use((socket, next) => {
  const refuse = socket.handshake.headers['x-fixture-refuse'];
  if (refuse) {
    next(new Error(refuse === '1' ? 'Not authorized' : decodeURIComponent(refuse)));
    return;
  }
  const early = Number(socket.handshake.headers['x-fixture-early'] || 0);
  for (let i = 1; i <= early; i++) socket.emit('erken', i);
  if (early > 0) socket.emit('erken.soru', 'soru', (...reply) => report({ type: 'ack', tag: 'erken', args: reply }));
  next();
});

io.on('connection', (socket) => {
  report({ type: 'connection', id: socket.id, headers: socket.handshake.headers });
  socket.on('disconnect', (reason) => report({ type: 'disconnect', id: socket.id, reason }));
  socket.on('bench.burst', (asked, ack) => {
    const count = Math.max(0, Math.floor(Number(asked)) || 0);
    const start = process.hrtime.bigint();
    const conn = socket.conn;
    const ws = conn.transport.socket;
    const payload = { desktop: 3, machine: 0, mobile: 2, tablet: 0, tv: 1 };
    // The first event goes out through socket.emit; the rest are the same packet as
    // socket.io encoded it then, with its WebSocket frame built once by ws (as socket.io's
    // adapter does for a broadcast): each is still one Engine.IO message, one frame.
    let encoded = '';
    if (count > 0) {
      conn.once('packetCreate', (packet) => {
        encoded = packet.data;
      });
      socket.emit(TOTALS_EVENT, payload);
    }
    const frame = ws._sender.constructor.frame(Buffer.from(`4${encoded}`), {
      readOnly: false,
      mask: false,
      rsv1: false,
      opcode: 1,
      fin: true,
    });
    const options = { wsPreEncodedFrame: [Buffer.concat(frame)] }; // header and data in one write
    // Emitting the whole burst at once would queue it all in the engine and send nothing
    // until the loop ends; the engine's buffer is topped up after each of its flushes
    // instead, so the TLS socket writes one batch while the next one is queued.
    let sent = Math.min(count, 1);
    const topUp = () => {
      while (sent < count && conn.writeBuffer.length < BURST_BATCH) {
        conn.write(encoded, options);
        sent++;
      }
      if (sent < count) return;
      conn.off('drain', topUp);
      finished();
    };
    const finished = () => {
      if (typeof ack === 'function') ack(count);
      // The burst is out once the connection's write buffer has drained for the last time
      // and the TLS socket under the WebSocket has handed its last byte to the system: the
      // engine's buffer empties long before that (into the WebSocket's and the TLS
      // socket's queues), and no client can finish before the server has written.
      const written = () => {
        if (conn.writeBuffer.length > 0) return;
        conn.off('drain', written);
        const seconds = () => Number(process.hrtime.bigint() - start) / 1e9;
        const queued = seconds();
        const tcp = ws._socket;
        const flushed = () => {
          if (tcp && !tcp.destroyed && tcp.writableLength > 0) {
            setTimeout(flushed, 1);
            return;
          }
          report({ type: 'burst', events: count, seconds: seconds(), queuedSeconds: queued });
        };
        flushed();
      };
      conn.on('drain', written);
      written();
    };
    conn.on('drain', topUp);
    topUp();
  });
  socket.onAny((name, ...args) => {
    if (name === 'bench.burst') return;
    const last = args[args.length - 1];
    const wantsAck = typeof last === 'function';
    if (wantsAck) args.pop();
    if (!quiet) report({ type: 'event', id: socket.id, name, args, ack: wantsAck });
    if (wantsAck && !name.startsWith('sessiz.')) last({ alindi: name }, 'ikinci');
  });
});

function stopPing(socket) {
  const conn = socket.conn;
  clearTimeout(conn.pingIntervalTimer);
  clearTimeout(conn.pingTimeoutTimer);
  conn.pingIntervalTimer = null;
  conn.pingTimeoutTimer = null;
  conn.schedulePing = () => {};
  conn.resetPingTimeout = () => {};
}

const commands = {
  emit: (c) => io.emit(c.event, ...(c.args || [])),
  emitWithAck: (c) => {
    for (const s of io.of('/').sockets.values())
      s.emit(c.event, ...(c.args || []), (...reply) => report({ type: 'ack', tag: c.tag, args: reply }));
  },
  raw: (c) => {
    for (const s of io.of('/').sockets.values())
      for (const f of c.frames) s.conn.transport.socket.send(f);
  },
  stopPing: () => io.of('/').sockets.forEach(stopPing),
  disconnect: () => io.of('/').sockets.forEach((s) => s.disconnect(true)),
  quit: () => process.exit(0),
};

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  if (!line.trim()) return;
  let c;
  try {
    c = JSON.parse(line);
  } catch (e) {
    process.stderr.write(`fixture: bad command ${line}\n`);
    return;
  }
  const run = commands[c.cmd];
  if (!run) {
    process.stderr.write(`fixture: unknown command ${c.cmd}\n`);
    return;
  }
  run(c);
  report({ type: 'done', tag: c.tag ?? null });
});
process.stdin.on('end', () => process.exit(0));

server.listen(port, '127.0.0.1', () => report({ type: 'listening', port: server.address().port }));
