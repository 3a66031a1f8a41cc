'use strict';
// What one source address may take of the server, so that nobody can fill its
// database or its sockets: the defaults, and the counters that enforce them.
const { kaynakAdres } = require('./giris-freni');

const VARSAYILAN_SINIRLAR = Object.freeze({
  // Open Socket.IO connections of one source address.
  soketAdresBasina: 32,
  // New device records announced by sockets without a session, per source
  // address within the window.
  anonimCihaz: Object.freeze({ adet: 20, sureMs: 60 * 60 * 1000 }),
  // New device records announced by sockets with a session, per user within the window.
  oturumluCihaz: Object.freeze({ adet: 200, sureMs: 60 * 60 * 1000 }),
  // How long a device record stays with the socket that announced it first once that
  // socket has closed: nobody else may rewrite it meanwhile.
  cihazSahipligiMs: 10 * 60 * 1000,
  // Totals are broadcast at most once per this interval, with the state at its end.
  toplamAraligiMs: 200,
});

function sinirlariBirlestir(ek = {}) {
  return {
    ...VARSAYILAN_SINIRLAR,
    ...ek,
    anonimCihaz: { ...VARSAYILAN_SINIRLAR.anonimCihaz, ...(ek.anonimCihaz ?? {}) },
    oturumluCihaz: { ...VARSAYILAN_SINIRLAR.oturumluCihaz, ...(ek.oturumluCihaz ?? {}) },
  };
}

// How many of something each address holds now (open sockets).
class AdresSayaci {
  constructor() {
    this.sayilar = new Map();
  }

  sayi(adres) {
    return this.sayilar.get(kaynakAdres(adres)) ?? 0;
  }

  ekle(adres) {
    const a = kaynakAdres(adres);
    this.sayilar.set(a, this.sayi(a) + 1);
  }

  cikar(adres) {
    const a = kaynakAdres(adres);
    const n = this.sayi(a) - 1;
    if (n > 0) this.sayilar.set(a, n);
    else this.sayilar.delete(a);
  }
}

// How many of something each key (a source, a user) did within the last window
// (new device records). Keys whose window has passed are dropped, so that the
// map holds only those that did something lately.
class PencereSayaci {
  constructor({ adet, sureMs }) {
    Object.assign(this, { adet, sureMs });
    this.zamanlar = new Map();
    this.sonTemizlik = 0;
  }

  // Counts one more when the key is under its limit; false when it is not.
  al(anahtar, simdi = Date.now()) {
    this.temizle(simdi);
    const taze = (this.zamanlar.get(anahtar) ?? []).filter((z) => z > simdi - this.sureMs);
    if (taze.length >= this.adet) {
      this.zamanlar.set(anahtar, taze);
      return false;
    }
    taze.push(simdi);
    this.zamanlar.set(anahtar, taze);
    return true;
  }

  // At most once a window, so that the sweep costs little per call.
  temizle(simdi) {
    if (simdi - this.sonTemizlik < this.sureMs) return;
    this.sonTemizlik = simdi;
    for (const [anahtar, z] of this.zamanlar) {
      if (z.length === 0 || z[z.length - 1] <= simdi - this.sureMs) this.zamanlar.delete(anahtar);
    }
  }
}

// Runs `is` at most once per `araMs`, at the end of the interval in which it
// was asked for, so that a burst of changes becomes one broadcast of the result.
function birlestirici(araMs, is) {
  let zamanlayici = null;
  const iste = () => {
    if (zamanlayici) return;
    zamanlayici = setTimeout(() => {
      zamanlayici = null;
      is();
    }, araMs);
  };
  iste.durdur = () => {
    clearTimeout(zamanlayici);
    zamanlayici = null;
  };
  return iste;
}

module.exports = { VARSAYILAN_SINIRLAR, sinirlariBirlestir, AdresSayaci, PencereSayaci, birlestirici };
