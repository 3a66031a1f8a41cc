'use strict';
// One measured run of the reference client (npm socket.io-client) against the fixture
// server: connect, ask for a burst of totals events, count them as they arrive.
//   node reference_client.js URL EVENTS CA_PEM FIXTURE_DIR
// Prints one JSON line:
//   {"client":"socket.io-client","events":N,"seconds":s,"cpuSeconds":c,"maxRssKb":k}
// (cpuSeconds: the process's user and system time from the connection to the last event)
const fs = require('node:fs');

const [url, eventsText, caPath, fixtureDir] = process.argv.slice(2);
const events = Number(eventsText);
const { io } = require(require.resolve('socket.io-client', { paths: [fixtureDir] }));

const TOTALS_EVENT = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
const socket = io(url, { transports: ['websocket'], ca: fs.readFileSync(caPath), reconnection: false });
let count = 0;
let desktops = 0;
let start = 0n;
let cpuStart = null;

socket.on('connect', () => {
  start = process.hrtime.bigint();
  cpuStart = process.cpuUsage();
  socket.emit('bench.burst', events);
});
socket.on(TOTALS_EVENT, (totals) => {
  desktops += totals.desktop; // touch the payload, as a real listener would
  if (++count === events) {
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const cpu = process.cpuUsage(cpuStart);
    process.stdout.write(`${JSON.stringify({
      client: 'socket.io-client', events: count, seconds, cpuSeconds: (cpu.user + cpu.system) / 1e6,
      maxRssKb: process.resourceUsage().maxRSS, check: desktops,
    })}\n`);
    socket.close();
    process.exit(0);
  }
});
socket.on('connect_error', (e) => {
  process.stderr.write(`reference client: ${e.message}\n`);
  process.exit(1);
});
