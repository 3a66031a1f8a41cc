'use strict';
// Password hashes with scrypt. The stored form carries its own parameters so
// they can be raised later without breaking existing accounts.
const crypto = require('node:crypto');
const { promisify } = require('node:util');

const scrypt = promisify(crypto.scrypt);
const N = 16384;
const R = 8;
const P = 1;
const UZUNLUK = 64;

async function parolaOzeti(parola) {
  const tuz = crypto.randomBytes(16);
  const ozet = await scrypt(parola, tuz, UZUNLUK, { N, r: R, p: P });
  return `scrypt$${N}$${R}$${P}$${tuz.toString('base64')}$${ozet.toString('base64')}`;
}

async function parolaDogrula(parola, kayitli) {
  const parcalar = String(kayitli).split('$');
  if (parcalar.length !== 6 || parcalar[0] !== 'scrypt') return false;
  const [n, r, p] = parcalar.slice(1, 4).map(Number);
  const tuz = Buffer.from(parcalar[4], 'base64');
  const beklenen = Buffer.from(parcalar[5], 'base64');
  const ozet = await scrypt(parola, tuz, beklenen.length, { N: n, r, p, maxmem: 256 * n * r + 1024 * 1024 });
  return crypto.timingSafeEqual(ozet, beklenen);
}

// Checked against unknown user names so that a wrong name costs as much time
// as a wrong password and does not reveal which names exist.
let sahteOzet = null;
async function sahteDogrulama(parola) {
  sahteOzet ??= await parolaOzeti(crypto.randomBytes(16).toString('hex'));
  await parolaDogrula(parola, sahteOzet);
  return false;
}

function rastgeleParola() {
  // 18 random bytes: 24 characters of URL-safe Base64, 144 bits.
  return crypto.randomBytes(18).toString('base64url');
}

module.exports = { parolaOzeti, parolaDogrula, sahteDogrulama, rastgeleParola };
