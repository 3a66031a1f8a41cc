'use strict';
// 12-byte object identifiers in the form the client uses for devices and
// pictures: 4 bytes of seconds, 5 random bytes per process, 3-byte counter.
const crypto = require('node:crypto');

const surecRastgele = crypto.randomBytes(5);
let sayac = crypto.randomBytes(3).readUIntBE(0, 3);

function yeniKimlik(zaman = Date.now()) {
  const b = Buffer.alloc(12);
  b.writeUInt32BE(Math.floor(zaman / 1000) >>> 0, 0);
  surecRastgele.copy(b, 4);
  sayac = (sayac + 1) & 0xffffff;
  b.writeUIntBE(sayac, 9, 3);
  return b.toString('hex');
}

const KIMLIK_DESENI = /^[0-9a-f]{24}$/;
const gecerliKimlik = (s) => typeof s === 'string' && KIMLIK_DESENI.test(s);

module.exports = { yeniKimlik, gecerliKimlik };
