'use strict';
// Slows down guessing: after a few wrong passwords for one user name from one
// source, that pair is locked for a time that doubles with every further
// failure. Per pair, so that a guesser cannot lock the owner of the name out
// from another address.
//
// An attempt is reserved before its password is checked (the check is slow on
// purpose), and counts as failed until it succeeds: guesses sent in parallel
// therefore meet the lock as soon as the allowed number is under way.
//
// Memory is bounded without ever forgetting a pair that still matters: a pair
// is forgotten only once its lock has ended and it has not failed for
// `unutmaMs`. Were the oldest pairs dropped to make room, a guesser could wipe
// its own lock by trying many other names. A full table, or a source holding
// `kaynakBasina` pairs, refuses new pairs instead, until old ones are forgotten.
const net = require('node:net');

class GirisFreni {
  constructor({
    serbestDeneme = 5,
    ilkBeklemeMs = 1000,
    enUzunBeklemeMs = 5 * 60 * 1000,
    unutmaMs = 60 * 60 * 1000,
    enFazlaKayit = 10000,
    kaynakBasina = 200,
  } = {}) {
    // A lock never outlives its record, so the records stay ordered by when they expire.
    unutmaMs = Math.max(unutmaMs, enUzunBeklemeMs);
    Object.assign(this, { serbestDeneme, ilkBeklemeMs, enUzunBeklemeMs, unutmaMs, enFazlaKayit, kaynakBasina });
    // Pair → { kaynak, hata, kilitSonu, son }, in the order of their last failure.
    this.kayitlar = new Map();
    // Source → how many pairs of it are in the table.
    this.kaynakSayilari = new Map();
  }

  static anahtar(ad, kaynak) {
    return `${String(ad).trim().toLowerCase()}\u0000${kaynak}`;
  }

  // Milliseconds until the pair may try again, 0 when it may now. Reserves nothing.
  bekleme(ad, adres, simdi = Date.now()) {
    const k = this.kayitlar.get(GirisFreni.anahtar(ad, kaynakAdres(adres)));
    return k && k.kilitSonu > simdi ? k.kilitSonu - simdi : 0;
  }

  // Reserves one attempt of the name from the address. Returns 0 when the
  // attempt may go on, otherwise the milliseconds until it may be tried again.
  ayir(ad, adres, simdi = Date.now()) {
    this.unut(simdi);
    const kaynak = kaynakAdres(adres);
    const anahtar = GirisFreni.anahtar(ad, kaynak);
    let k = this.kayitlar.get(anahtar);
    if (k && k.kilitSonu > simdi) return k.kilitSonu - simdi;
    if (!k) {
      const dolu = this.kayitlar.size >= this.enFazlaKayit || (this.kaynakSayilari.get(kaynak) ?? 0) >= this.kaynakBasina;
      // Until the oldest pair may be forgotten (of the table: the source's own may be later).
      if (dolu) return Math.max(1, (this.kayitlar.values().next().value?.son ?? simdi) + this.unutmaMs - simdi);
      k = { kaynak, hata: 0, kilitSonu: 0, son: 0 };
      this.kaynakSayilari.set(kaynak, (this.kaynakSayilari.get(kaynak) ?? 0) + 1);
    }
    k.hata += 1;
    k.son = simdi;
    if (k.hata >= this.serbestDeneme) {
      k.kilitSonu = simdi + Math.min(this.enUzunBeklemeMs, this.ilkBeklemeMs * 2 ** (k.hata - this.serbestDeneme));
    }
    this.kayitlar.delete(anahtar);
    this.kayitlar.set(anahtar, k);
    return 0;
  }

  // The reserved attempt succeeded: the pair starts afresh.
  basarili(ad, adres) {
    const anahtar = GirisFreni.anahtar(ad, kaynakAdres(adres));
    const k = this.kayitlar.get(anahtar);
    if (k) this.sil(anahtar, k);
  }

  // Forgets the pairs whose time is up; they are at the front of the table.
  unut(simdi = Date.now()) {
    for (const [anahtar, k] of this.kayitlar) {
      if (k.son + this.unutmaMs > simdi) break;
      this.sil(anahtar, k);
    }
  }

  sil(anahtar, k) {
    this.kayitlar.delete(anahtar);
    const n = this.kaynakSayilari.get(k.kaynak) - 1;
    if (n > 0) this.kaynakSayilari.set(k.kaynak, n);
    else this.kaynakSayilari.delete(k.kaynak);
  }
}

// The source a limit counts: an IPv4 address (also when a dual-stack listener
// reports it as "::ffff:a.b.c.d"), or the /64 of an IPv6 address, since one
// machine commonly holds a whole /64 and could otherwise count as billions.
function kaynakAdres(adres) {
  const a = String(adres ?? '').replace(/%.*$/, '');
  if (!net.isIPv6(a)) return a;
  const gruplar = ipv6Gruplari(a);
  if (gruplar.slice(0, 5).every((g) => g === 0) && gruplar[5] === 0xffff) {
    return `${gruplar[6] >> 8}.${gruplar[6] & 255}.${gruplar[7] >> 8}.${gruplar[7] & 255}`;
  }
  return `${gruplar.slice(0, 4).map((g) => g.toString(16)).join(':')}::/64`;
}

// The eight 16-bit groups of a valid IPv6 address text.
function ipv6Gruplari(a) {
  let metin = a;
  const ipv4 = /(\d+)\.(\d+)\.(\d+)\.(\d+)$/.exec(metin);
  if (ipv4) {
    const [b0, b1, b2, b3] = ipv4.slice(1).map(Number);
    metin = `${metin.slice(0, ipv4.index)}${((b0 << 8) | b1).toString(16)}:${((b2 << 8) | b3).toString(16)}`;
  }
  const [bas, son] = metin.split('::');
  const parca = (s) => (s ? s.split(':').map((g) => parseInt(g, 16)) : []);
  const onde = parca(bas);
  const arkada = son === undefined ? [] : parca(son);
  return [...onde, ...Array(8 - onde.length - arkada.length).fill(0), ...arkada];
}

module.exports = { GirisFreni, kaynakAdres };
