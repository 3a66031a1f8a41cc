'use strict';
// Runs at most `esZamanli` jobs at once and lets at most `kuyruk` more wait;
// a job beyond that is refused at once. The password checks go through one:
// each is slow and memory-hungry on purpose, and a flood of them must neither
// grow without bound nor starve everything else.
class IsSiniriDolu extends Error {}

class IsSiniri {
  constructor({ esZamanli = 4, kuyruk = 64 } = {}) {
    Object.assign(this, { esZamanli, kuyruk });
    this.calisan = 0;
    this.bekleyenler = [];
  }

  // Resolves with what `is` resolves to; rejects with IsSiniriDolu when full.
  async calistir(is) {
    if (this.calisan >= this.esZamanli) {
      if (this.bekleyenler.length >= this.kuyruk) throw new IsSiniriDolu('too many jobs waiting');
      await new Promise((coz) => this.bekleyenler.push(coz));
    } else {
      this.calisan += 1;
    }
    try {
      return await is();
    } finally {
      // The place passes straight to the next in line, so a newcomer cannot overtake it.
      const sonraki = this.bekleyenler.shift();
      if (sonraki) sonraki();
      else this.calisan -= 1;
    }
  }
}

module.exports = { IsSiniri, IsSiniriDolu };
