'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { io: baglan } = require('socket.io-client');
const { GirisFreni, kaynakAdres } = require('../src/giris-freni');
const { IsSiniri, IsSiniriDolu } = require('../src/is-siniri');
const { PencereSayaci } = require('../src/sinirlar');
const { sunucuBaslat, girisYap, zarfHatasi, testSertifikalari } = require('./yardimci');

const DUYURU = 'Norvik.sistem.io.cihaz.baglandi';
const T0 = 1_000_000;

// A job that finishes when told to.
function elleBiten() {
  let bitir;
  const bitti = new Promise((coz) => {
    bitir = coz;
  });
  return { bitir, bitti };
}

const durumlar = [
  [
    'flooding other names, from the same source or from many, does not clear a live lock',
    async () => {
      const fren = new GirisFreni({ serbestDeneme: 2, ilkBeklemeMs: 60_000, enFazlaKayit: 50, kaynakBasina: 10 });
      fren.ayir('admin', '10.0.0.1', T0);
      fren.ayir('admin', '10.0.0.1', T0);
      let reddedilen = 0;
      for (let n = 0; n < 100; n++) {
        if (fren.ayir(`ad-${n}`, '10.0.0.1', T0 + n) > 0) reddedilen += 1;
        if (fren.ayir(`ad-${n}`, `10.1.${n}.1`, T0 + n) > 0) reddedilen += 1;
      }
      assert.ok(fren.ayir('admin', '10.0.0.1', T0 + 200) > 0, 'the lock survived the flood');
      assert.ok(reddedilen >= 150, `the flood met the bounds: ${reddedilen} of 200 refused`);
      assert.ok(fren.kayitlar.size <= 50);
      // A source's own cap leaves room for everybody else while the table has some.
      const f2 = new GirisFreni({ enFazlaKayit: 50, kaynakBasina: 10 });
      for (let n = 0; n < 30; n++) f2.ayir(`ad-${n}`, '10.0.0.1', T0);
      assert.equal(f2.ayir('sahibi', '10.0.0.2', T0), 0);
    },
  ],
  [
    'pairs are forgotten only once their lock is over and their time has passed, and the per-source counts with them',
    async () => {
      const fren = new GirisFreni({ serbestDeneme: 1, ilkBeklemeMs: 1000, enUzunBeklemeMs: 5000, unutmaMs: 10_000 });
      fren.ayir('admin', '10.0.0.1', T0);
      assert.equal(fren.bekleme('admin', '10.0.0.1', T0 + 2000), 0, 'the first lock is 1 s');
      // Still remembered after the lock: the next failure doubles it.
      fren.ayir('admin', '10.0.0.1', T0 + 2000);
      assert.equal(fren.bekleme('admin', '10.0.0.1', T0 + 2000), 2000);
      fren.ayir('baska', '10.0.0.2', T0 + 4000);
      fren.unut(T0 + 11_999);
      assert.deepEqual([...fren.kaynakSayilari.keys()], ['10.0.0.1', '10.0.0.2']);
      fren.unut(T0 + 12_000);
      assert.deepEqual([...fren.kaynakSayilari.keys()], ['10.0.0.2']);
      fren.unut(T0 + 14_000);
      assert.equal(fren.kayitlar.size, 0);
      assert.equal(fren.kaynakSayilari.size, 0);
    },
  ],
  [
    'an IPv6 source counts by its /64, an IPv4 one as itself however written',
    async () => {
      const ayni = [
        ['2001:db8:1:2::1', '2001:db8:1:2:ffff:ffff:ffff:ffff'],
        ['2001:DB8:1:2::1', '2001:0db8:0001:0002:0:0:0:7'],
        ['fe80::1%eth0', 'fe80::2'],
        ['2001:db8:1:2::1.2.3.4', '2001:db8:1:2::'],
        ['::ffff:10.0.0.1', '10.0.0.1'],
        ['::ffff:a00:1', '10.0.0.1'],
      ];
      for (const [a, b] of ayni) assert.equal(kaynakAdres(a), kaynakAdres(b), `${a} ~ ${b}`);
      const farkli = [
        ['2001:db8:1:2::1', '2001:db8:1:3::1'],
        ['::1', '::2:0:0:0:1'],
        ['10.0.0.1', '10.0.0.2'],
      ];
      for (const [a, b] of farkli) assert.notEqual(kaynakAdres(a), kaynakAdres(b), `${a} / ${b}`);
      // The log-in slow-down locks the whole /64.
      const fren = new GirisFreni({ serbestDeneme: 2, ilkBeklemeMs: 60_000 });
      fren.ayir('admin', '2001:db8:1:2::1', T0);
      fren.ayir('admin', '2001:db8:1:2::2', T0);
      assert.ok(fren.ayir('admin', '2001:db8:1:2:abcd::9', T0) > 0);
      assert.equal(fren.ayir('admin', '2001:db8:1:3::1', T0), 0);
    },
  ],
  [
    'jobs run at most so many at once, so many wait, the rest are refused, and a failed job frees its place',
    async () => {
      const sinir = new IsSiniri({ esZamanli: 2, kuyruk: 3 });
      let calisan = 0;
      let enCok = 0;
      const isler = Array.from({ length: 8 }, () => elleBiten());
      const sonuclar = isler.map((is, n) =>
        sinir
          .calistir(async () => {
            calisan += 1;
            enCok = Math.max(enCok, calisan);
            await is.bitti;
            calisan -= 1;
            if (n === 0) throw new Error('bozuk');
            return n;
          })
          .then(
            (d) => ['bitti', d],
            (h) => [h instanceof IsSiniriDolu ? 'dolu' : 'hata', null],
          ),
      );
      await new Promise((coz) => setImmediate(coz));
      assert.equal(calisan, 2);
      for (const is of isler) is.bitir();
      const s = await Promise.all(sonuclar);
      assert.deepEqual(
        s.map((x) => x[0]),
        ['hata', 'bitti', 'bitti', 'bitti', 'bitti', 'dolu', 'dolu', 'dolu'],
      );
      assert.equal(enCok, 2);
      assert.equal(sinir.calisan, 0, 'every place was given back');
      assert.equal(await sinir.calistir(async () => 'yine'), 'yine');
    },
  ],
  [
    'a key of the window counter is dropped once its window has passed',
    async () => {
      const sayac = new PencereSayaci({ adet: 2, sureMs: 1000 });
      for (let n = 0; n < 50; n++) assert.equal(sayac.al(`adres-${n}`, T0), true);
      assert.equal(sayac.al('adres-0', T0 + 10), true);
      assert.equal(sayac.al('adres-0', T0 + 20), false);
      sayac.al('yeni', T0 + 1500);
      assert.deepEqual([...sayac.zamanlar.keys()], ['yeni']);
      // Its limit starts afresh once the window has passed.
      assert.equal(sayac.al('adres-0', T0 + 1600), true);
    },
  ],
  [
    'log-ins beyond the running and waiting password checks are refused as busy, and the places come back',
    async (t) => {
      const s = await sunucuBaslat(t, {
        parolaKontrolu: { esZamanli: 1, kuyruk: 1 },
        girisFreni: { serbestDeneme: 1000 },
      });
      const yanitlar = await Promise.all(Array.from({ length: 30 }, (_, n) => girisYap(s.url, `ad-${n}`, 'x')));
      const durum = yanitlar.map((y) => y.status);
      assert.deepEqual([...new Set(durum)].sort(), [401, 503], durum.join(' '));
      const mesgul = yanitlar.find((y) => y.status === 503);
      assert.equal(zarfHatasi(assert, mesgul, 503).baslik, 'Sunucu Meşgul');
      assert.equal(mesgul.headers['retry-after'], '1');
      assert.equal((await girisYap(s.url, 'admin', s.adminParola)).status, 200);
    },
  ],
  [
    'a socket with a session is bounded in the new device records it creates',
    async (t) => {
      const s = await sunucuBaslat(t, { sinirlar: { oturumluCihaz: { adet: 2, sureMs: 60_000 } } });
      const { cerez } = await girisYap(s.url, 'admin', s.adminParola);
      const soket = baglan(s.url, {
        transports: ['websocket'],
        ca: testSertifikalari().ca,
        extraHeaders: { Cookie: cerez },
        reconnection: false,
        forceNew: true,
      });
      t.after(() => soket.close());
      const duyur = (kimlik) =>
        soket.timeout(5000).emitWithAck(DUYURU, {}, { Norvik: { cihaz_kimlik: kimlik, cihaz_tipi: 'desktop' } });
      const beklenen = [
        ['oturumlu-1', true],
        ['oturumlu-2', true],
        ['oturumlu-3', false],
        ['oturumlu-1', true], // a record of its own is no new one
      ];
      for (const [kimlik, kaydedilir] of beklenen) {
        const ack = await duyur(kimlik);
        assert.equal(ack?.durum?.hata === true, !kaydedilir, `${kimlik}: ${JSON.stringify(ack)}`);
        assert.equal(s.depo.cihaz(kimlik) !== null, kaydedilir, kimlik);
      }
    },
  ],
];

test("the development server's limits", async (t) => {
  for (const [ad, dene] of durumlar) await t.test(ad, dene);
});
