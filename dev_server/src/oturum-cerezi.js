'use strict';
// The session cookie, read the same way from an HTTPS request and from a
// Socket.IO handshake (whose upgrade request carries the client's cookies).
const CEREZ = 'norvik_oturum';

function cerezler(baslik) {
  const sonuc = {};
  for (const parca of (typeof baslik === 'string' ? baslik : '').split(';')) {
    const i = parca.indexOf('=');
    if (i > 0) sonuc[parca.slice(0, i).trim()] = parca.slice(i + 1).trim();
  }
  return sonuc;
}

// The session token in these request headers, or null.
const oturumJetonu = (basliklar) => cerezler(basliklar?.cookie)[CEREZ] ?? null;

module.exports = { CEREZ, oturumJetonu };
