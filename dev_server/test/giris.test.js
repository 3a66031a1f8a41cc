'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { sunucuBaslat, girisYap, formIstek, jsonIstek, zarfHatasi, ONEK } = require('./yardimci');

const liste = (url, cerez) =>
  jsonIstek(`${url}/keral/admin/kullanicilar/liste`, { x: 1 }, cerez ? { Cookie: cerez } : {});

test('log-in of the administrator answers the user record and starts a strict session cookie', async (t) => {
  const s = await sunucuBaslat(t);
  const y = await girisYap(s.url, 'admin', s.adminParola);
  assert.equal(y.status, 200);
  const kayit = y.json.sonuc;
  assert.match(kayit._id, /^[0-9a-f]{24}$/);
  assert.equal(kayit.kullaniciAdi, 'admin');
  assert.equal(typeof kayit.isim, 'string');
  assert.equal(typeof kayit.soyIsim, 'string');
  assert.deepEqual(kayit.yetkiler, ['Süper Yönetici']);
  assert.ok(!JSON.stringify(y.json).includes('scrypt'), 'no password hash in the reply');

  const cerez = y.headers['set-cookie'];
  assert.equal(cerez.length, 1);
  const nitelikler = cerez[0].split(';').map((p) => p.trim().toLowerCase());
  for (const n of ['httponly', 'secure', 'samesite=strict']) assert.ok(nitelikler.includes(n), `${n} in ${cerez[0]}`);

  // The cookie is what authorises the administrator requests.
  const l = await liste(s.url, y.cerez);
  assert.equal(l.status, 200);
  assert.deepEqual(
    l.json.map((k) => k.kullaniciAdi),
    ['admin'],
  );
});

test('wrong credentials get the error envelope and no cookie', async (t) => {
  const s = await sunucuBaslat(t);
  const durumlar = [
    ['wrong password', 'admin', 'yanlis-parola'],
    ['unknown user', 'kimse', s.adminParola],
    ['empty fields', '', ''],
    ['user name in other case, wrong password', 'ADMIN', 'x'],
  ];
  for (const [ad, kullaniciAdi, parola] of durumlar) {
    const y = await girisYap(s.url, kullaniciAdi, parola);
    const h = zarfHatasi(assert, y, 401);
    assert.equal(h.baslik, 'Giriş Başarısız', ad);
    assert.equal(y.headers['set-cookie'], undefined, ad);
  }
  // A log-in body that is not a JSON object is refused the same way as other bad bodies.
  const bozuk = await formIstek(`${s.url}${ONEK}Norvik.sistem.giris.yap`, '{"kullaniciAdi":');
  zarfHatasi(assert, bozuk, 400);
});

test('repeated failed log-ins for one name are slowed down, also for the right password', async (t) => {
  const s = await sunucuBaslat(t, { girisFreni: { serbestDeneme: 3, ilkBeklemeMs: 60_000 } });
  for (let i = 0; i < 3; i++) zarfHatasi(assert, await girisYap(s.url, 'admin', `yanlis-${i}`), 401);
  const y = await girisYap(s.url, 'Admin', s.adminParola);
  const h = zarfHatasi(assert, y, 429);
  assert.equal(h.baslik, 'Çok Fazla Deneme');
  assert.ok(Number(y.headers['retry-after']) > 0);
  assert.equal(y.headers['set-cookie'], undefined);
  // Other names are not affected.
  zarfHatasi(assert, await girisYap(s.url, 'baska', 'x'), 401);
});

test('log-out ends the session', async (t) => {
  const s = await sunucuBaslat(t);
  const { cerez } = await girisYap(s.url, 'admin', s.adminParola);
  assert.equal((await liste(s.url, cerez)).status, 200);
  const c = await jsonIstek(`${s.url}${ONEK}Norvik.sistem.cikis.yap`, {}, { Cookie: cerez });
  assert.equal(c.status, 200);
  assert.notEqual(c.json?.durum?.hata, true);
  assert.match(c.headers['set-cookie'][0], /Max-Age=0/);
  zarfHatasi(assert, await liste(s.url, cerez), 403);
});

test('a signed-up member is inactive and cannot log in yet', async (t) => {
  const s = await sunucuBaslat(t);
  const uye = {
    kullaniciAdi: 'yeni.uye',
    ePosta: 'yeni@example.com',
    parola: 'uzun-parola-1',
    parolaTekrar: 'uzun-parola-1',
    isim: 'Yeni',
    soyIsim: 'Üye',
    profilResmi: null,
    anlasma: true,
  };
  const y = await formIstek(`${s.url}${ONEK}Norvik.sistem.Uye.Ol`, uye);
  assert.equal(y.status, 200);
  assert.equal(y.json.sonuc.aktif, false);
  assert.equal(y.json.sonuc.soyIsim, 'Üye');
  const g = await girisYap(s.url, 'yeni.uye', 'uzun-parola-1');
  assert.equal(zarfHatasi(assert, g, 403).baslik, 'Hesap Etkin Değil');
  assert.equal(g.headers['set-cookie'], undefined);
});
