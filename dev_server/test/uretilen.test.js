'use strict';
// The generated members of --seed-users and the request log of --log-requests.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { sunucuBaslat, girisYap, formIstek, jsonIstek, istek, pngYap, geciciKlasor, ONEK } = require('./yardimci');

const LISTE = '/keral/admin/kullanicilar/liste';

test('--seed-users fills the store up to N once, a tenth with pictures, every 25th a super administrator', async (t) => {
  const veriKlasoru = geciciKlasor('seed');
  const ilk = await sunucuBaslat(t, { veriKlasoru, uretilecekUye: 60 });
  const cerez = (await girisYap(ilk.url, 'admin', ilk.adminParola)).cerez;
  const liste = (await jsonIstek(`${ilk.url}${LISTE}`, { x: 1 }, { Cookie: cerez })).json;
  const uretilen = liste.filter((k) => k.kullaniciAdi.startsWith('uretilen.'));
  assert.equal(uretilen.length, 60);
  assert.equal(uretilen.filter((k) => k.profilResmi !== null).length, 6);
  assert.deepEqual(
    uretilen.filter((k) => k.yetkiler.includes('Süper Yönetici')).map((k) => k.kullaniciAdi),
    ['uretilen.000025', 'uretilen.000050'],
  );
  // A stored picture is served as it is, not as the generated avatar.
  const resimli = uretilen.find((k) => k.profilResmi !== null);
  const resim = await istek(`${ilk.url}${ONEK}Norvik.sistem.kullanici.${resimli._id}.profilResmi?boyut=128x?`);
  assert.equal(resim.status, 200);
  assert.equal(resim.headers['content-type'], 'image/png');
  // Nobody can log in as one of them.
  assert.equal((await girisYap(ilk.url, uretilen[0].kullaniciAdi, '')).status, 401);
  await ilk.sunucu.kapat();

  // A second start on the same data adds only what is missing.
  const ikinci = await sunucuBaslat(t, { veriKlasoru, uretilecekUye: 70 });
  assert.match(ikinci.ciktilar.join('\n'), /10 generated member\(s\) added \(70 in all\)/);
  assert.equal(ikinci.depo.uretilenSayisi('uretilen.'), 70);
});

test('--log-requests writes each request and the shape of each form, never a typed value', async (t) => {
  const s = await sunucuBaslat(t, { istekGunlugu: true });
  const cerez = (await girisYap(s.url, 'admin', s.adminParola)).cerez;
  const resim = await pngYap();
  const kimlik = '65a1b2c3d4e5f60718293a4b';
  const y = await formIstek(
    `${s.url}/keral/admin/kullanicilar/ekle`,
    { isim: 'Gizli İsim', soyisim: 'Saklı', kullaniciAdi: 'log.deneme', parola: 'cok-gizli-parola', parolaTekrar: 'cok-gizli-parola',
      telefon: null, eposta: 'log@example.com', uygulamalar: ['Keral Döküm'], profilResmi: kimlik },
    [{ name: kimlik, filename: 'yuz.png', data: resim, headers: { realpath: '/ev/yuz.png', mime: '', kullanici: 'k1', cihazid: 'c1' } }],
    { Cookie: cerez },
  );
  assert.equal(y.status, 200);
  const satirlar = s.ciktilar.join('\n');
  assert.match(satirlar, /^istek POST \/keral\/admin\/kullanicilar\/ekle$/m);
  const govde = JSON.parse(s.ciktilar.find((l) => l.startsWith('govde ') && l.includes('/ekle')).slice(6));
  assert.deepEqual(govde.anahtarlar, ['isim', 'soyisim', 'kullaniciAdi', 'parola', 'parolaTekrar', 'telefon', 'eposta', 'uygulamalar', 'profilResmi']);
  assert.deepEqual(govde.bos, ['telefon']);
  assert.equal(govde.profilResmi, kimlik);
  assert.deepEqual(govde.parcalar[0], 'req_body');
  assert.deepEqual(govde.parcalar[1].basliklar, { realpath: '/ev/yuz.png', mime: '', kullanici: 'k1', cihazid: 'c1' });
  assert.equal(govde.parcalar[1].ad, kimlik);
  for (const gizli of ['cok-gizli-parola', 'Gizli İsim', 'Saklı', 'log@example.com']) assert.ok(!satirlar.includes(gizli), gizli);
});
