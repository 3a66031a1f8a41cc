'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const https = require('node:https');
const { sunucuBaslat, girisYap, formIstek, jsonIstek, zarfHatasi, multipart, testSertifikalari, ONEK } = require('./yardimci');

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

test('wrong passwords sent in parallel get no more checks than allowed', async (t) => {
  const s = await sunucuBaslat(t, { girisFreni: { serbestDeneme: 5, ilkBeklemeMs: 60_000 } });
  const yanitlar = await Promise.all(
    Array.from({ length: 40 }, (_, i) => girisYap(s.url, 'admin', `yanlis-${i}`)),
  );
  const durumlar = yanitlar.map((y) => y.status);
  // A 401 is an answer after the password check; every other attempt met the lock.
  assert.ok(durumlar.filter((d) => d === 401).length <= 5, durumlar.join(' '));
  assert.deepEqual([...new Set(durumlar)].sort(), [401, 429]);
});

test('one address slowed down does not lock the name for another address', async (t) => {
  const s = await sunucuBaslat(t, { girisFreni: { serbestDeneme: 3, ilkBeklemeMs: 60_000 } });
  const saldirgan = { yerelAdres: '127.0.0.1' };
  const sahibi = { yerelAdres: '127.0.0.2' };
  for (let i = 0; i < 3; i++) zarfHatasi(assert, await girisYap(s.ipUrl, 'admin', `yanlis-${i}`, saldirgan), 401);
  zarfHatasi(assert, await girisYap(s.ipUrl, 'admin', s.adminParola, saldirgan), 429);
  // The owner of the name, elsewhere, logs in with the right password.
  const y = await girisYap(s.ipUrl, 'admin', s.adminParola, sahibi);
  assert.equal(y.status, 200, JSON.stringify(y.json));
  assert.ok(y.cerez);
  // And the address that was slowed down stays slowed down.
  zarfHatasi(assert, await girisYap(s.ipUrl, 'admin', s.adminParola, saldirgan), 429);
});

// Sends the head of a form whose file part has begun but whose body never ends, and
// resolves with the answer: one that comes is given before the file was read.
function yarimFormGonder(url, cerez) {
  const m = multipart([
    { name: 'req_body', value: '{"kullaniciAdi":"admin","parola":"x"}' },
    { name: 'profilResmi', filename: 'profilResmi', data: Buffer.alloc(64 * 1024, 1) },
  ]);
  const { ca } = testSertifikalari();
  return new Promise((coz, reddet) => {
    const headers = { ...m.headers, 'Content-Length': m.body.length + 10 * 1024 * 1024 };
    if (cerez) headers.Cookie = cerez;
    const r = https.request(url, { method: 'POST', headers, ca, agent: false }, (yanit) => {
      const parcalar = [];
      yanit.on('data', (p) => parcalar.push(p));
      yanit.on('end', () => {
        r.destroy();
        coz({ status: yanit.statusCode, json: JSON.parse(Buffer.concat(parcalar).toString('utf8')) });
      });
    });
    r.on('error', reddet);
    r.write(m.body.subarray(0, m.body.length - 8)); // the closing boundary never comes
    setTimeout(() => {
      r.destroy();
      reddet(new Error(`no answer while the body was still coming: ${url}`));
    }, 5000).unref();
  });
}

test('requests that take no file refuse a file part before reading it', async (t) => {
  const s = await sunucuBaslat(t);
  const { cerez } = await girisYap(s.url, 'admin', s.adminParola);
  const istekler = [
    ['log-in', `${ONEK}Norvik.sistem.giris.yap`, null],
    ['log-out', `${ONEK}Norvik.sistem.cikis.yap`, cerez],
    ['user list', '/keral/admin/kullanicilar/liste', cerez],
    ['user totals', '/keral/admin/kullanicilar/toplamlar', cerez],
  ];
  for (const [ad, yol, c] of istekler) {
    const y = await yarimFormGonder(`${s.url}${yol}`, c);
    assert.equal(y.status, 400, `${ad}: ${JSON.stringify(y.json)}`);
    assert.match(y.json.mesaj, /Beklenmeyen dosya parçası/, ad);
  }
  // The session was not ended by the refused log-out.
  assert.equal((await liste(s.url, cerez)).status, 200);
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

test('a signed-up member is inactive and cannot log in yet, answered as a wrong password is', async (t) => {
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
  const yanlis = await girisYap(s.url, 'yeni.uye', 'baska-parola-1');
  zarfHatasi(assert, g, 401);
  // Nothing in the answer tells the right password of an inactive account from a wrong one.
  assert.deepEqual(g.json, yanlis.json);
  assert.equal(g.status, yanlis.status);
  assert.equal(g.headers['set-cookie'], undefined);
});
