'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const https = require('node:https');
const sharp = require('sharp');
const {
  sunucuBaslat, girisYap, formIstek, jsonIstek, istek, zarfHatasi, pngYap, ONEK, testSertifikalari,
} = require('./yardimci');

const EKLE = '/keral/admin/kullanicilar/ekle';
const RESIM_KIMLIK = '65a1b2c3d4e5f60718293a4b';

const yeniKullanici = (ek = {}) => ({
  isim: 'Ali',
  soyisim: 'Yılmaz',
  kullaniciAdi: 'ali.yilmaz',
  parola: 'guclu-parola-9',
  parolaTekrar: 'guclu-parola-9',
  telefon: '+90 555 000 00 00',
  eposta: 'ali@example.com',
  uygulamalar: ['Keral Döküm'],
  profilResmi: null,
  ...ek,
});

function depoDurumu(depo) {
  return {
    kullanicilar: depo.db.prepare('SELECT COUNT(*) AS n FROM kullanicilar').get().n,
    resimler: depo.db.prepare('SELECT COUNT(*) AS n FROM resimler').get().n,
  };
}

async function yoneticiVeUye(t, ek) {
  const s = await sunucuBaslat(t, ek);
  const yonetici = (await girisYap(s.url, 'admin', s.adminParola)).cerez;
  assert.equal((await formIstek(`${s.url}${EKLE}`, yeniKullanici({ kullaniciAdi: 'uye1' }), [], { Cookie: yonetici })).status, 200);
  const uye = (await girisYap(s.url, 'uye1', 'guclu-parola-9')).cerez;
  assert.ok(uye);
  return { ...s, yonetici, uye };
}

test('administrator requests are refused with 403 without a session or without the right, and nothing changes', async (t) => {
  const s = await yoneticiVeUye(t);
  const once = depoDurumu(s.depo);
  const istekler = [
    ['/keral/admin/kullanicilar/liste', () => ({ x: 1 })],
    ['/keral/admin/kullanicilar/toplamlar', () => ({ x: 1 })],
    [EKLE, () => yeniKullanici({ kullaniciAdi: 'izinsiz' })],
  ];
  for (const [yol, govde] of istekler) {
    for (const [kim, cerez] of [['no session', null], ['member', s.uye], ['forged cookie', 'norvik_oturum=uydurma']]) {
      const y = await formIstek(`${s.url}${yol}`, govde(), [], cerez ? { Cookie: cerez } : {});
      zarfHatasi(assert, y, 403);
      assert.ok(!Array.isArray(y.json), `${yol} ${kim}`);
    }
  }
  assert.deepEqual(depoDurumu(s.depo), once);
  assert.equal(s.depo.kullaniciAdla('izinsiz'), null);
});

test('the administrator lists users, reads totals and adds a user with a picture and its part headers', async (t) => {
  const s = await yoneticiVeUye(t);
  const png = await pngYap(300, 200);
  const y = await formIstek(
    `${s.url}${EKLE}`,
    yeniKullanici({ profilResmi: RESIM_KIMLIK }),
    [
      {
        name: RESIM_KIMLIK,
        filename: 'foto.png',
        data: png,
        headers: { realpath: 'C:\\Users\\ali\\Pictures\\foto.png', mime: '', kullanici: 'x', cihazid: 'cihaz-42' },
      },
    ],
    { Cookie: s.yonetici },
  );
  assert.equal(y.status, 200, JSON.stringify(y.json));
  const yeni = y.json.sonuc;
  assert.equal(yeni.soyIsim, 'Yılmaz');
  assert.equal(yeni.profilResmi, RESIM_KIMLIK);
  assert.equal(yeni.aktif, true);

  const resimSatiri = s.depo.db.prepare('SELECT * FROM resimler WHERE kullanici_id = ?').get(yeni._id);
  assert.equal(resimSatiri.cihaz_kimlik, 'cihaz-42');
  assert.equal(resimSatiri.asil_ad, 'foto.png');
  assert.equal(resimSatiri.yukleyen, (await girisYap(s.url, 'admin', s.adminParola)).json.sonuc._id);

  const l = await jsonIstek(`${s.url}/keral/admin/kullanicilar/liste`, { x: 1 }, { Cookie: s.yonetici });
  assert.deepEqual(
    l.json.map((k) => k.kullaniciAdi),
    ['admin', 'uye1', 'ali.yilmaz'],
  );
  for (const k of l.json) {
    assert.match(k._id, /^[0-9a-f]{24}$/);
    assert.ok(Array.isArray(k.yetkiler));
  }

  const tp = await jsonIstek(`${s.url}/keral/admin/kullanicilar/toplamlar`, { x: 1 }, { Cookie: s.yonetici });
  assert.deepEqual(Object.keys(tp.json), ['kullanici', 'aktif_kullanici', 'deaktif_kullanici', 'sistem_kullanici', 'soket_sayisi']);
  assert.equal(tp.json.kullanici, 3);
  assert.equal(tp.json.sistem_kullanici, 1);
  assert.equal(tp.json.deaktif_kullanici, 0);
  assert.equal(tp.json.soket_sayisi, 0);

  // The profile image address of the client, with "boyut" honoured.
  const adres = (id, boyut) =>
    `${s.url}${ONEK}Norvik.sistem.kullanici.${id}.profilResmi?boyut=${boyut}&t=0.8143431303498987`;
  const r = await istek(adres(yeni._id, '128x?'));
  assert.equal(r.status, 200);
  assert.equal(r.headers['content-type'], 'image/png');
  const bilgi = await sharp(r.veri).metadata();
  assert.deepEqual([bilgi.width, bilgi.height], [128, 85]);
  const kare = await sharp((await istek(adres(yeni._id, '64x64'))).veri).metadata();
  assert.deepEqual([kare.width, kare.height], [64, 64]);

  // Users without a picture, and the "null" identifier, get a generated avatar.
  for (const id of [l.json[0]._id, 'null']) {
    const a = await istek(adres(id, '128x?'));
    assert.equal(a.status, 200);
    const m = await sharp(a.veri).metadata();
    assert.deepEqual([m.format, m.width, m.height], ['png', 128, 128]);
  }
  zarfHatasi(assert, await istek(adres('null', '5000x5000')), 400);
});

test('bad input gets a Turkish error envelope and leaves the store unchanged', async (t) => {
  const s = await yoneticiVeUye(t, { enBuyukResimMb: 0.05 });
  const png = await pngYap();
  const buyuk = Buffer.alloc(80 * 1024, 7);
  const resimli = (data, ek = {}) => [yeniKullanici({ profilResmi: RESIM_KIMLIK, ...ek }), [{ name: RESIM_KIMLIK, data }]];
  const uyeOl = (ek = {}) => ({
    kullaniciAdi: 'uye.ol',
    ePosta: 'u@example.com',
    parola: 'uzun-parola-1',
    parolaTekrar: 'uzun-parola-1',
    isim: 'U',
    soyIsim: 'O',
    profilResmi: null,
    anlasma: true,
    ...ek,
  });

  const durumlar = [
    // [name, path, req_body (undefined: none), files, status]
    ['no req_body', EKLE, undefined, [], 400],
    ['req_body not JSON', EKLE, '{"isim": "Ali"', [], 400],
    ['req_body an array', EKLE, '[1, 2]', [], 400],
    ['missing first name', EKLE, yeniKullanici({ isim: null }), [], 400],
    ['missing user name', EKLE, yeniKullanici({ kullaniciAdi: '  ' }), [], 400],
    ['missing password', EKLE, yeniKullanici({ parola: null }), [], 400],
    ['first name of a wrong type', EKLE, yeniKullanici({ isim: 42 }), [], 400],
    ['over-long first name', EKLE, yeniKullanici({ isim: 'a'.repeat(65) }), [], 400],
    ['over-long e-mail', EKLE, yeniKullanici({ eposta: `${'a'.repeat(250)}@example.com` }), [], 400],
    ['over-long password', EKLE, yeniKullanici({ parola: 'p'.repeat(129), parolaTekrar: 'p'.repeat(129) }), [], 400],
    ['user name with a space', EKLE, yeniKullanici({ kullaniciAdi: 'ali veli' }), [], 400],
    ['passwords differ', EKLE, yeniKullanici({ parolaTekrar: 'baska-parola-9' }), [], 400],
    ['user name taken (other case)', EKLE, yeniKullanici({ kullaniciAdi: 'UYE1' }), [], 409],
    ['upload that is not an image', EKLE, ...resimli(Buffer.from('<html>no image</html>')), 415],
    ['upload over the size limit', EKLE, ...resimli(buyuk), 413],
    ['picture part missing', EKLE, yeniKullanici({ profilResmi: RESIM_KIMLIK }), [], 400],
    ['file part not named in req_body', EKLE, yeniKullanici(), [{ name: RESIM_KIMLIK, data: png }], 400],
    ['picture id not an object id', EKLE, ...resimli(png, { profilResmi: '../etc' }), 400],
    ['sign-up without the agreement', `${ONEK}Norvik.sistem.Uye.Ol`, uyeOl({ anlasma: false }), [], 400],
    ['sign-up with a taken name', `${ONEK}Norvik.sistem.Uye.Ol`, uyeOl({ kullaniciAdi: 'admin' }), [], 409],
    ['sign-up with an empty form', `${ONEK}Norvik.sistem.Uye.Ol`, uyeOl({ kullaniciAdi: '', parola: '', parolaTekrar: '' }), [], 400],
    ['sign-up with a non-image picture', `${ONEK}Norvik.sistem.Uye.Ol`, uyeOl({ profilResmi: RESIM_KIMLIK }), [{ name: RESIM_KIMLIK, data: Buffer.from('GIF89a-not-really') }], 415],
  ];

  const once = depoDurumu(s.depo);
  const turkce = /[çğıöşüÇĞİÖŞÜ]/;
  for (const [ad, yol, govde, dosyalar, status] of durumlar) {
    const y = await formIstek(`${s.url}${yol}`, govde, dosyalar, { Cookie: s.yonetici });
    const h = zarfHatasi(assert, y, status);
    assert.ok(turkce.test(h.baslik + h.mesaj), `${ad}: ${h.baslik} / ${h.mesaj}`);
    assert.deepEqual(depoDurumu(s.depo), once, ad);
  }
  // A JSON body that is not an object, sent without a form.
  zarfHatasi(assert, await jsonIstek(`${s.url}${EKLE}`, ['x'], { Cookie: s.yonetici }), 400);
  assert.deepEqual(depoDurumu(s.depo), once);

  // The same add with a good picture then goes through: the refusals above were about the input.
  const ok = await formIstek(`${s.url}${EKLE}`, ...resimli(png), { Cookie: s.yonetici });
  assert.equal(ok.status, 200, JSON.stringify(ok.json));
  assert.deepEqual(depoDurumu(s.depo), { kullanicilar: once.kullanicilar + 1, resimler: once.resimler + 1 });
});

test('the user list is every record as the store gives it, oldest first, keys in order', async (t) => {
  const s = await sunucuBaslat(t);
  const { kullaniciKaydi } = require('../src/depo');
  // Texts JSON must escape, text beyond the BMP, a deactivated account, nulls. Created
  // after the administrator, always: made in the same millisecond, the two would be
  // ordered by id, and this id sorts first.
  s.depo.topluKullaniciEkle([{
    kullanici: {
      id: '0123456789abcdef01234567', kullaniciAdi: 'tırnak"ve\\ters', isim: 'Satır\nsonu\t\u0001',
      soyIsim: 'Ünlü 😀', yetkiler: ['Üye'], uygulamalar: [], aktif: false, parolaOzeti: 'x',
      olusturma: '2100-01-01T00:00:00.000Z',
    },
  }]);
  const yonetici = (await girisYap(s.url, 'admin', s.adminParola)).cerez;
  const l = await jsonIstek(`${s.url}/keral/admin/kullanicilar/liste`, { x: 1 }, { Cookie: yonetici });
  assert.equal(l.status, 200);
  assert.match(l.headers['content-type'], /^application\/json; charset=utf-8$/);
  const beklenen = s.depo.db.prepare('SELECT * FROM kullanicilar ORDER BY olusturma, id').all().map(kullaniciKaydi);
  assert.equal(l.json.length, 2);
  assert.equal(JSON.stringify(l.json), JSON.stringify(beklenen));
  assert.equal(l.json[1].aktif, false);
  assert.equal(l.json[1].eposta, null);
});

// Many records sharing a creation time, their ids inserted out of order: the reply spans
// many of the writer's slices and must still be the whole list, sorted by time then id.
function uzunListe(adet) {
  const kayitlar = [];
  for (let i = 0; i < adet; i++) {
    const n = (i * 7919) % adet; // a permutation of 0..adet-1, neither sorted nor reversed
    kayitlar.push({
      kullanici: {
        id: n.toString(16).padStart(24, '0'),
        kullaniciAdi: `uzun.${i}`,
        isim: 'Çağrı',
        soyIsim: 'Öztürk',
        eposta: `uzun.${i}@example.com`,
        yetkiler: ['Üye'],
        uygulamalar: ['Keral Döküm'],
        aktif: i % 3 !== 0,
        parolaOzeti: 'x',
        olusturma: i % 10 === 0 ? '2026-01-01T00:00:00.000Z' : '2026-01-02T00:00:00.000Z',
      },
    });
  }
  return kayitlar;
}

// A reply shorter than its length would leave the client waiting: the time limit makes it a failure.
test('a long user list arrives whole with its length, ordered by creation time and then id', { timeout: 30000 }, async (t) => {
  const s = await sunucuBaslat(t);
  const { kullaniciKaydi } = require('../src/depo');
  const { DILIM } = require('../src/parcali-yanit');
  s.depo.topluKullaniciEkle(uzunListe(6000));
  const yonetici = (await girisYap(s.url, 'admin', s.adminParola)).cerez;
  const l = await jsonIstek(`${s.url}/keral/admin/kullanicilar/liste`, { x: 1 }, { Cookie: yonetici });
  assert.equal(l.status, 200);
  assert.match(l.headers['content-type'], /^application\/json; charset=utf-8$/);
  assert.ok(l.veri.length > 4 * DILIM, `${l.veri.length} bytes`);
  assert.equal(Number(l.headers['content-length']), l.veri.length);
  assert.equal(l.headers['transfer-encoding'], undefined);
  const sira = (a, b) => (a.olusturma !== b.olusturma ? (a.olusturma < b.olusturma ? -1 : 1) : a.id < b.id ? -1 : 1);
  const satirlar = s.depo.db.prepare('SELECT * FROM kullanicilar').all().sort(sira);
  assert.ok(l.veri.equals(Buffer.from(JSON.stringify(satirlar.map(kullaniciKaydi)), 'utf8')));
});

test('a client that leaves in the middle of a long list does not stop the next one from getting it', { timeout: 30000 }, async (t) => {
  const s = await sunucuBaslat(t);
  const { ca } = testSertifikalari();
  s.depo.topluKullaniciEkle(uzunListe(40000));
  const yonetici = (await girisYap(s.url, 'admin', s.adminParola)).cerez;
  const yol = `${s.url}/keral/admin/kullanicilar/liste`;
  const headers = { 'Content-Type': 'application/json', Cookie: yonetici };
  // Takes the first piece, then goes away without reading the rest.
  const alinan = await new Promise((coz, reddet) => {
    const r = https.request(yol, { method: 'POST', headers, ca, agent: false }, (yanit) => {
      yanit.once('data', (parca) => {
        r.destroy();
        coz(parca.length);
      });
    });
    r.on('error', (h) => (h.code === 'ECONNRESET' ? null : reddet(h)));
    r.end('{"x":1}');
  });
  assert.ok(alinan > 0);
  const l = await jsonIstek(yol, { x: 1 }, { Cookie: yonetici });
  assert.equal(l.status, 200);
  assert.equal(l.json.length, 40001);
  assert.equal(Number(l.headers['content-length']), l.veri.length);
  assert.deepEqual(s.ciktilar.filter((satir) => /error|hata/i.test(satir)), []);
});
