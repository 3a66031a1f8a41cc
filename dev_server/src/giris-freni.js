'use strict';
// Slows down guessing: after a few wrong passwords for one user name, that
// name is locked for a time that doubles with every further failure.
class GirisFreni {
  constructor({ serbestDeneme = 5, ilkBeklemeMs = 1000, enUzunBeklemeMs = 5 * 60 * 1000, enFazlaKayit = 10000 } = {}) {
    Object.assign(this, { serbestDeneme, ilkBeklemeMs, enUzunBeklemeMs, enFazlaKayit });
    this.kayitlar = new Map();
  }

  static anahtar(ad) {
    return String(ad).trim().toLowerCase();
  }

  // Milliseconds until the name may try again; 0 when it may try now.
  kalan(ad, simdi = Date.now()) {
    const k = this.kayitlar.get(GirisFreni.anahtar(ad));
    return k ? Math.max(0, k.kilitSonu - simdi) : 0;
  }

  basarisiz(ad, simdi = Date.now()) {
    const anahtar = GirisFreni.anahtar(ad);
    const k = this.kayitlar.get(anahtar) ?? { hata: 0, kilitSonu: 0 };
    k.hata += 1;
    if (k.hata >= this.serbestDeneme) {
      const bekleme = Math.min(this.enUzunBeklemeMs, this.ilkBeklemeMs * 2 ** (k.hata - this.serbestDeneme));
      k.kilitSonu = simdi + bekleme;
    }
    this.kayitlar.delete(anahtar);
    this.kayitlar.set(anahtar, k);
    // Bounded memory: forget the names that failed longest ago.
    while (this.kayitlar.size > this.enFazlaKayit) this.kayitlar.delete(this.kayitlar.keys().next().value);
  }

  basarili(ad) {
    this.kayitlar.delete(GirisFreni.anahtar(ad));
  }
}

module.exports = { GirisFreni };
