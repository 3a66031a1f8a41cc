'use strict';
// Slows down guessing: after a few wrong passwords for one user name from one
// source address, that pair is locked for a time that doubles with every
// further failure. Per pair, so that a guesser cannot lock the owner of the
// name out from another address.
//
// An attempt is reserved before its password is checked (the check is slow on
// purpose), and counts as failed until it succeeds: guesses sent in parallel
// therefore meet the lock as soon as the allowed number is under way.
class GirisFreni {
  constructor({ serbestDeneme = 5, ilkBeklemeMs = 1000, enUzunBeklemeMs = 5 * 60 * 1000, enFazlaKayit = 10000 } = {}) {
    Object.assign(this, { serbestDeneme, ilkBeklemeMs, enUzunBeklemeMs, enFazlaKayit });
    this.kayitlar = new Map();
  }

  static anahtar(ad, adres) {
    return `${String(ad).trim().toLowerCase()}\u0000${kaynakAdres(adres)}`;
  }

  // Reserves one attempt of the name from the address. Returns 0 when the
  // attempt may go on, otherwise the milliseconds until the pair may try again.
  ayir(ad, adres, simdi = Date.now()) {
    const anahtar = GirisFreni.anahtar(ad, adres);
    const k = this.kayitlar.get(anahtar) ?? { hata: 0, kilitSonu: 0 };
    if (k.kilitSonu > simdi) return k.kilitSonu - simdi;
    k.hata += 1;
    if (k.hata >= this.serbestDeneme) {
      const bekleme = Math.min(this.enUzunBeklemeMs, this.ilkBeklemeMs * 2 ** (k.hata - this.serbestDeneme));
      k.kilitSonu = simdi + bekleme;
    }
    this.kayitlar.delete(anahtar);
    this.kayitlar.set(anahtar, k);
    // Bounded memory: forget the pairs that failed longest ago.
    while (this.kayitlar.size > this.enFazlaKayit) this.kayitlar.delete(this.kayitlar.keys().next().value);
    return 0;
  }

  // The reserved attempt succeeded: the pair starts afresh.
  basarili(ad, adres) {
    this.kayitlar.delete(GirisFreni.anahtar(ad, adres));
  }
}

// An IPv4 peer of a dual-stack listener is reported as "::ffff:a.b.c.d".
function kaynakAdres(adres) {
  const a = String(adres ?? '');
  return a.startsWith('::ffff:') && a.includes('.') ? a.slice('::ffff:'.length) : a;
}

module.exports = { GirisFreni, kaynakAdres };
