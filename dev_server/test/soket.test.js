'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { io: baglan } = require('socket.io-client');
const { sunucuBaslat, testSertifikalari, girisYap, jsonIstek, ONEK } = require('./yardimci');

const TOPLAMLAR = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
const DUYURU = 'Norvik.sistem.io.cihaz.baglandi';
const SIFIR = { desktop: 0, machine: 0, mobile: 0, tablet: 0, tv: 0 };

// A client socket as the desktop client opens it, recording every totals event;
// `cerez` goes with the upgrade request, `yerelAdres` is the address it comes from.
function istemci(t, url, cihazUuid, { cerez, yerelAdres } = {}) {
  const soket = baglan(url, {
    transports: ['websocket'],
    ca: testSertifikalari().ca,
    extraHeaders: { uygulama: 'Norvik Keral', cihaz_uuid: cihazUuid, ...(cerez ? { Cookie: cerez } : {}) },
    localAddress: yerelAdres,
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
  const giris = await girisYap(s.url, 'admin', s.adminParola);
  const admin = giris.json.sonuc._id;
  const a = istemci(t, s.url, '0000000000000000000000aa', { cerez: giris.cerez });
  const [ilk] = await a.bekle(esit(SIFIR));
  assert.deepEqual(Object.keys(ilk), ['desktop', 'machine', 'mobile', 'tablet', 'tv']);

  // Another socket connecting is an event for everybody already connected.
  const b = istemci(t, s.url, '0000000000000000000000bb');
  await Promise.all([a.bekle(esit(SIFIR)), b.bekle(esit(SIFIR))]);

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

// Waits until the check holds, looking every 20 ms.
async function bekleKosul(kosul, ms = 5000) {
  const son = Date.now() + ms;
  for (;;) {
    if (await kosul()) return;
    if (Date.now() > son) throw new Error(`condition not met within ${ms} ms: ${kosul}`);
    await new Promise((coz) => setTimeout(coz, 20));
  }
}

const toplamlariAl = async (s, cerez) =>
  (await jsonIstek(`${s.url}/keral/admin/kullanicilar/toplamlar`, { x: 1 }, { Cookie: cerez })).json;

test("an announced user is taken from the socket's session, never as merely claimed", async (t) => {
  const s = await sunucuBaslat(t);
  const yonetici = await girisYap(s.url, 'admin', s.adminParola);
  const admin = yonetici.json.sonuc._id;
  const biten = await girisYap(s.url, 'admin', s.adminParola);
  await jsonIstek(`${s.url}${ONEK}Norvik.sistem.cikis.yap`, {}, { Cookie: biten.cerez });
  const durumlar = [
    // name, cookie of the socket, claimed user, stored user
    ['session and claim agree', yonetici.cerez, admin, admin],
    ['no session claims the administrator', null, admin, null],
    ['a session claims another user', yonetici.cerez, '0123456789abcdef01234567', null],
    ['an ended session claims its user', biten.cerez, admin, null],
  ];
  let n = 0;
  for (const [ad, cerez, iddia, beklenen] of durumlar) {
    const kimlik = `00000000000000000000${String(++n).padStart(4, '0')}`;
    const a = istemci(t, s.url, kimlik, { cerez });
    await a.bekle(() => true);
    const ack = await a.soket.timeout(5000).emitWithAck(DUYURU, {}, duyuru(kimlik, 'desktop', iddia));
    assert.equal(ack.sonuc?.cihaz_tipi, 'desktop', ad);
    assert.equal(s.depo.cihaz(kimlik).kullanici_kimlik, beklenen, ad);
    assert.equal((await toplamlariAl(s, yonetici.cerez)).aktif_kullanici, beklenen ? 1 : 0, ad);
    a.soket.close();
    await bekleKosul(async () => (await toplamlariAl(s, yonetici.cerez)).soket_sayisi === 0);
  }
});

test('a device record belongs to the socket that announced it first, also a while after it closed', async (t) => {
  const SAHIPLIK = 400;
  const s = await sunucuBaslat(t, { sinirlar: { cihazSahipligiMs: SAHIPLIK } });
  const kimlik = '0000000000000000000000dd';
  const bilgi = (ad) => ({ Norvik: { ...duyuru(kimlik, 'desktop').Norvik, cihaz_bilgi: { computerName: ad } } });
  const a = istemci(t, s.url, kimlik);
  const b = istemci(t, s.url, 'baska');
  await Promise.all([a.bekle(() => true), b.bekle(() => true)]);
  await a.soket.timeout(5000).emitWithAck(DUYURU, {}, bilgi('sahibi'));
  // Another socket naming the same device is counted, but does not overwrite the record.
  const ack = await b.soket.timeout(5000).emitWithAck(DUYURU, {}, bilgi('taklit'));
  assert.equal(ack.sonuc?.cihaz_tipi, 'desktop');
  assert.equal(JSON.parse(s.depo.cihaz(kimlik).cihaz_bilgi).computerName, 'sahibi');
  await b.bekle(esit({ ...SIFIR, desktop: 2 }));
  // The owner's connection dropping hands the record to nobody at once.
  a.soket.close();
  await b.bekle(esit({ ...SIFIR, desktop: 1 })); // the server has seen it close
  await b.soket.timeout(5000).emitWithAck(DUYURU, {}, bilgi('taklit'));
  assert.equal(JSON.parse(s.depo.cihaz(kimlik).cihaz_bilgi).computerName, 'sahibi');
  // Once the ownership has run out, the next announcement takes the record.
  await new Promise((coz) => setTimeout(coz, SAHIPLIK + 50));
  await b.soket.timeout(5000).emitWithAck(DUYURU, {}, bilgi('taklit'));
  assert.equal(JSON.parse(s.depo.cihaz(kimlik).cihaz_bilgi).computerName, 'taklit');
});

test("a closed first announcer's record passes to the device itself, to nobody else, until its time is over", async (t) => {
  const KIMLIK = '0000000000000000000000ff';
  // name, first socket, whether it closes, newcomer, whether the newcomer takes the record.
  // A socket is { kaynak: source address, uuid: handshake device id, oturum: whose session
  // it carries and announces }; by default 127.0.0.1, the device's own id, no session.
  const durumlar = [
    ['the same device after a log-in', {}, true, { oturum: 'admin' }, true],
    ['the same device after a log-out', { oturum: 'admin' }, true, {}, true],
    ["the same device from another network, with the session of the record's user", { oturum: 'admin' }, true,
      { kaynak: '127.0.0.2', oturum: 'admin' }, true],
    ['another source without a session', {}, true, { kaynak: '127.0.0.2' }, false],
    ['another source with the session of another user', { oturum: 'admin' }, true, { kaynak: '127.0.0.2', oturum: 'uye' }, false],
    ['another source with a session, the record having no user', {}, true, { kaynak: '127.0.0.2', oturum: 'admin' }, false],
    ['the same source naming another device in its handshake', {}, true, { uuid: 'baska', oturum: 'admin' }, false],
    ['the same device while the first socket is still open', {}, false, { oturum: 'admin' }, false],
    ['anybody once the time after the close is over', {}, true, { kaynak: '127.0.0.2', uuid: 'baska', sahiplikMs: 300 }, true],
  ];
  for (const [ad, ilk, kapanir, yeni, alir] of durumlar) {
    await t.test(ad, async (t) => {
      const s = await sunucuBaslat(t, { demoUyeler: true, sinirlar: { cihazSahipligiMs: yeni.sahiplikMs ?? 60_000 } });
      const [uyeAdi, uyeParola] = fs.readFileSync(path.join(s.veriKlasoru, 'demo-passwords.txt'), 'utf8').split('\n')[0].split(' ');
      const oturumlar = {};
      for (const [rol, kullaniciAdi, parola] of [['admin', 'admin', s.adminParola], ['uye', uyeAdi, uyeParola]]) {
        const g = await girisYap(s.url, kullaniciAdi, parola);
        oturumlar[rol] = { cerez: g.cerez, kimlik: g.json.sonuc._id };
      }
      const kullanici = (o) => (o.oturum ? oturumlar[o.oturum].kimlik : null);
      const duyur = async (o, bilgiAdi) => {
        const i = istemci(t, s.ipUrl, o.uuid ?? KIMLIK, {
          yerelAdres: o.kaynak ?? '127.0.0.1',
          cerez: o.oturum ? oturumlar[o.oturum].cerez : undefined,
        });
        const ozel = { ...duyuru(KIMLIK, 'desktop', kullanici(o)).Norvik, cihaz_bilgi: { computerName: bilgiAdi } };
        const ack = await i.soket.timeout(5000).emitWithAck(DUYURU, {}, { Norvik: ozel });
        // Refused or not, the announcement is acknowledged and counted.
        assert.equal(ack.sonuc?.cihaz_tipi, 'desktop', JSON.stringify(ack));
        return i;
      };
      const kayit = () => {
        const c = s.depo.cihaz(KIMLIK);
        return { bilgi: JSON.parse(c.cihaz_bilgi).computerName, kullanici: c.kullanici_kimlik };
      };

      const a = await duyur(ilk, 'ilk');
      assert.deepEqual(kayit(), { bilgi: 'ilk', kullanici: kullanici(ilk) });
      if (kapanir) {
        a.soket.close();
        await bekleKosul(async () => (await toplamlariAl(s, oturumlar.admin.cerez)).soket_sayisi === 0);
      }
      if (yeni.sahiplikMs) await new Promise((coz) => setTimeout(coz, yeni.sahiplikMs + 100));
      await duyur(yeni, 'yeni');
      assert.deepEqual(kayit(), alir ? { bilgi: 'yeni', kullanici: kullanici(yeni) } : { bilgi: 'ilk', kullanici: kullanici(ilk) });
    });
  }
});

test('device records that sockets without a session may create are limited per address', async (t) => {
  const s = await sunucuBaslat(t, { sinirlar: { anonimCihaz: { adet: 2, sureMs: 60_000 } } });
  const { cerez } = await girisYap(s.url, 'admin', s.adminParola);
  const soketler = {
    yerel: istemci(t, s.ipUrl, 'yerel', { yerelAdres: '127.0.0.1' }),
    baska: istemci(t, s.ipUrl, 'baska', { yerelAdres: '127.0.0.2' }),
    oturumlu: istemci(t, s.ipUrl, 'oturumlu', { yerelAdres: '127.0.0.1', cerez }),
  };
  await Promise.all(Object.values(soketler).map((i) => i.bekle(() => true)));
  const durumlar = [
    // socket, device, stored
    ['yerel', 'cihaz-1', true],
    ['yerel', 'cihaz-2', true],
    ['yerel', 'cihaz-3', false], // the address's third new record
    ['yerel', 'cihaz-1', true], // a known device is no new record
    ['baska', 'cihaz-4', true], // another address counts on its own
    ['oturumlu', 'cihaz-5', true], // a socket with a session is not limited
    ['oturumlu', 'cihaz-6', true],
  ];
  for (const [soket, kimlik, kaydedilir] of durumlar) {
    const ack = await soketler[soket].soket.timeout(5000).emitWithAck(DUYURU, {}, duyuru(kimlik, 'desktop'));
    assert.equal(ack?.durum?.hata === true, !kaydedilir, `${soket} ${kimlik}: ${JSON.stringify(ack)}`);
    assert.equal(s.depo.cihaz(kimlik) !== null, kaydedilir, `${soket} ${kimlik}`);
  }
});

test('open sockets are limited per source address', async (t) => {
  const s = await sunucuBaslat(t, { sinirlar: { soketAdresBasina: 3 } });
  const ac = (yerelAdres) =>
    new Promise((coz) => {
      const i = istemci(t, s.ipUrl, 'x', { yerelAdres });
      i.soket.once('connect', () => coz({ i, baglandi: true }));
      i.soket.once('connect_error', () => coz({ i, baglandi: false }));
    });
  const ilkler = [];
  for (let n = 0; n < 3; n++) ilkler.push(await ac('127.0.0.1'));
  assert.deepEqual(ilkler.map((a) => a.baglandi), [true, true, true]);
  assert.equal((await ac('127.0.0.1')).baglandi, false);
  assert.equal((await ac('127.0.0.2')).baglandi, true);
  // A closed socket frees its place.
  ilkler[0].i.soket.close();
  await bekleKosul(async () => (await ac('127.0.0.1')).baglandi);
});

test('totals broadcasts are coalesced into one per interval', async (t) => {
  const ARALIK = 200;
  const s = await sunucuBaslat(t, { sinirlar: { toplamAraligiMs: ARALIK } });
  const dinleyiciler = Array.from({ length: 5 }, (_, n) => istemci(t, s.url, `dinleyici-${n}`));
  await Promise.all(dinleyiciler.map((d) => d.bekle(esit(SIFIR))));
  const duyuran = istemci(t, s.url, 'duyuran');
  const kalabalik = [];
  const durumlar = [
    ['60 announcements', esit({ ...SIFIR, mobile: 1 }), async () => {
      for (let n = 0; n < 60; n++) duyuran.soket.emit(DUYURU, {}, duyuru('0000000000000000000000ee', n % 2 ? 'mobile' : 'tv'));
    }],
    ['15 sockets connecting and announcing', esit({ ...SIFIR, mobile: 1, tablet: 15 }), async () => {
      for (let n = 0; n < 15; n++) {
        const k = istemci(t, s.url, `k-${n}`);
        k.soket.on('connect', () => k.soket.emit(DUYURU, {}, duyuru(`kalabalik-${n}`, 'tablet')));
        kalabalik.push(k);
      }
    }],
    ['15 sockets leaving', esit({ ...SIFIR, mobile: 1 }), async () => {
      for (const k of kalabalik) k.soket.close();
    }],
  ];
  for (const [ad, sonDurum, yap] of durumlar) {
    await new Promise((coz) => setTimeout(coz, 2 * ARALIK)); // nothing pending from before
    const once = dinleyiciler.map((d) => d.olaylar.length);
    const basla = Date.now();
    await yap();
    await Promise.all(dinleyiciler.map((d) => d.bekle(sonDurum)));
    const sure = Date.now() - basla;
    await new Promise((coz) => setTimeout(coz, 2 * ARALIK)); // a late one would show now
    const enFazla = Math.ceil(sure / ARALIK) + 1;
    dinleyiciler.forEach((d, n) => {
      const gelen = d.olaylar.length - once[n];
      assert.ok(gelen >= 1 && gelen <= enFazla, `${ad}: ${gelen} broadcasts in ${sure} ms, at most ${enFazla}`);
      assert.ok(sonDurum(d.olaylar.at(-1)[0]), `${ad}: last totals ${JSON.stringify(d.olaylar.at(-1)[0])}`);
    });
  }
});
