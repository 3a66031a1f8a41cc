'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { io: baglan } = require('socket.io-client');
const { sunucuBaslat, testSertifikalari, girisYap, jsonIstek } = require('./yardimci');

const TOPLAMLAR = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
const DUYURU = 'Norvik.sistem.io.cihaz.baglandi';
const SIFIR = { desktop: 0, machine: 0, mobile: 0, tablet: 0, tv: 0 };

// A client socket as the desktop client opens it, recording every totals event.
function istemci(t, url, cihazUuid) {
  const soket = baglan(url, {
    transports: ['websocket'],
    ca: testSertifikalari().ca,
    extraHeaders: { uygulama: 'Norvik Keral', cihaz_uuid: cihazUuid },
    reconnection: false,
    forceNew: true,
  });
  const olaylar = [];
  const bekleyenler = [];
  soket.on(TOPLAMLAR, (...args) => {
    olaylar.push(args);
    for (const b of bekleyenler.splice(0)) b();
  });
  t.after(() => soket.close());
  // Resolves with the first totals event, from now on, that satisfies the check.
  const bekle = (kosul, ms = 5000) =>
    new Promise((coz, reddet) => {
      const baslangic = olaylar.length;
      const zaman = setTimeout(() => reddet(new Error(`no matching totals event; got ${JSON.stringify(olaylar)}`)), ms);
      const bak = () => {
        const bulunan = olaylar.slice(baslangic).find((a) => kosul(a[0]));
        if (bulunan) {
          clearTimeout(zaman);
          coz(bulunan);
        } else bekleyenler.push(bak);
      };
      bak();
    });
  return { soket, olaylar, bekle };
}

const duyuru = (kimlik, tip, kullanici = null) => ({
  Norvik: {
    kullanici_kimlik: kullanici,
    cihaz_kimlik: kimlik,
    cihaz_tipi: tip,
    uygulama: 'Norvik Keral',
    cihaz_bilgi: { numberOfCores: 2, computerName: 'PC-1', digitalProductId: [1, 2, 3] },
  },
});

const esit = (beklenen) => (t) => JSON.stringify(t) === JSON.stringify(beklenen);

test('totals are broadcast on connect, on announce and on disconnect', async (t) => {
  const s = await sunucuBaslat(t);
  const a = istemci(t, s.url, '0000000000000000000000aa');
  const [ilk] = await a.bekle(esit(SIFIR));
  assert.deepEqual(Object.keys(ilk), ['desktop', 'machine', 'mobile', 'tablet', 'tv']);

  // Another socket connecting is an event for everybody already connected.
  const b = istemci(t, s.url, '0000000000000000000000bb');
  await Promise.all([a.bekle(esit(SIFIR)), b.bekle(esit(SIFIR))]);

  const admin = (await girisYap(s.url, 'admin', s.adminParola)).json.sonuc._id;
  const ack = await a.soket.timeout(5000).emitWithAck(DUYURU, {}, duyuru('0000000000000000000000aa', 'desktop', admin));
  assert.equal(ack.sonuc.cihaz_tipi, 'desktop');
  await b.bekle(esit({ ...SIFIR, desktop: 1 }));

  b.soket.emit(DUYURU, {}, duyuru('0000000000000000000000bb', 'mobile'));
  await a.bekle(esit({ ...SIFIR, desktop: 1, mobile: 1 }));

  // The announcement is stored, and the announced user counts as online.
  const cihaz = s.depo.cihaz('0000000000000000000000aa');
  assert.equal(cihaz.cihaz_tipi, 'desktop');
  assert.equal(cihaz.kullanici_kimlik, admin);
  assert.equal(JSON.parse(cihaz.cihaz_bilgi).computerName, 'PC-1');
  const { cerez } = await girisYap(s.url, 'admin', s.adminParola);
  const tp = (await jsonIstek(`${s.url}/keral/admin/kullanicilar/toplamlar`, { x: 1 }, { Cookie: cerez })).json;
  assert.equal(tp.soket_sayisi, 2);
  assert.equal(tp.aktif_kullanici, 1);

  a.soket.close();
  await b.bekle(esit({ ...SIFIR, mobile: 1 }));
});

test('a malformed announcement is refused in the acknowledgement and counts nothing', async (t) => {
  const s = await sunucuBaslat(t);
  const a = istemci(t, s.url, '0000000000000000000000cc');
  await a.bekle(esit(SIFIR));
  const kotuler = [
    ['unknown kind', {}, duyuru('0000000000000000000000cc', 'toaster')],
    ['no "Norvik" object', {}, { baska: 1 }],
    ['no second argument', {}],
    ['over-sized device information', {}, { Norvik: { ...duyuru('x', 'tv').Norvik, cihaz_bilgi: 'x'.repeat(70_000) } }],
  ];
  for (const [ad, ...args] of kotuler) {
    const ack = await a.soket.timeout(5000).emitWithAck(DUYURU, ...args);
    assert.equal(ack?.durum?.hata, true, ad);
  }
  assert.equal(s.depo.cihaz('0000000000000000000000cc'), null);
  assert.equal(s.depo.cihaz('x'), null);
  // Still counted as connected but of no kind; a good announcement afterwards works.
  a.soket.emit(DUYURU, {}, duyuru('0000000000000000000000cc', 'tablet'));
  await a.bekle(esit({ ...SIFIR, tablet: 1 }));
});
