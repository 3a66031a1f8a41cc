'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { testSertifikalari, geciciKlasor, girisYap, formIstek, jsonIstek, istek, pngYap, zarfHatasi } = require('./yardimci');

const ANA = path.resolve(__dirname, '..', 'src', 'main.js');

// Starts the server as the client's tests do and waits for its "listening on" line.
function baslat(t, veriKlasoru, env = {}, argv = []) {
  const { sertifika, anahtar } = testSertifikalari();
  const surec = spawn(process.execPath, [ANA, '--port', '0', '--data', veriKlasoru, '--cert', sertifika, '--key', anahtar, ...argv], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let cikti = '';
  let hata = '';
  surec.stderr.on('data', (p) => (hata += p));
  const bitti = new Promise((coz) => surec.once('exit', coz));
  t.after(async () => {
    if (surec.exitCode === null) {
      surec.kill('SIGTERM');
      await bitti;
    }
  });
  const hazir = new Promise((coz, reddet) => {
    surec.stdout.on('data', (p) => {
      cikti += p;
      const e = /listening on (https:\/\/localhost:(\d+))\n/.exec(cikti);
      if (e) coz({ url: e[1], port: Number(e[2]) });
    });
    bitti.then((kod) => reddet(new Error(`server exited with ${kod}: ${hata}`)));
  });
  return {
    surec,
    hazir,
    cikti: () => cikti,
    durdur: async () => {
      surec.kill('SIGTERM');
      return bitti;
    },
  };
}

test('first start prints the administrator password once; users and pictures survive a restart', async (t) => {
  const veri = geciciKlasor('proc');
  const ilk = baslat(t, veri);
  const { url, port } = await ilk.hazir;
  assert.ok(port > 0);
  const dosya = path.join(veri, 'admin-password.txt');
  assert.equal(fs.statSync(dosya).mode & 0o777, 0o600);
  const parola = fs.readFileSync(dosya, 'utf8').trim();
  assert.ok(parola.length >= 20);
  assert.ok(ilk.cikti().includes(parola), 'printed at first start');

  const { cerez } = await girisYap(url, 'admin', parola);
  const kimlik = '65a1b2c3d4e5f60718293a4c';
  const ekle = await formIstek(
    `${url}/keral/admin/kullanicilar/ekle`,
    { isim: 'Ece', soyisim: 'Şahin', kullaniciAdi: 'ece', parola: 'ece-parolasi', parolaTekrar: 'ece-parolasi', telefon: null, eposta: null, uygulamalar: ['Keral Döküm'], profilResmi: kimlik },
    [{ name: kimlik, data: await pngYap() }],
    { Cookie: cerez },
  );
  assert.equal(ekle.status, 200, JSON.stringify(ekle.json));
  const resimAdresi = (u) => `${u}/fapiv1/keral.Norvik.sistem.kullanici.${ekle.json.sonuc._id}.profilResmi`;
  const resimOnce = (await istek(resimAdresi(url))).veri;
  assert.equal(await ilk.durdur(), 0);

  // Second start on the same data, with the domain changed through the environment.
  const ikinci = baslat(t, veri, { NORVIK_DOMAIN: 'baska' });
  const yeni = await ikinci.hazir;
  assert.ok(!ikinci.cikti().includes(parola), 'not printed again');
  assert.ok(!/password/i.test(ikinci.cikti()));
  assert.equal(fs.readFileSync(dosya, 'utf8').trim(), parola);

  const g = await formIstek(`${yeni.url}/fapiv1/baska.Norvik.sistem.giris.yap`, { kullaniciAdi: 'ece', parola: 'ece-parolasi' });
  assert.equal(g.status, 200);
  assert.equal(g.json.sonuc.soyIsim, 'Şahin');
  zarfHatasi(assert, await formIstek(`${yeni.url}/fapiv1/keral.Norvik.sistem.giris.yap`, { kullaniciAdi: 'ece', parola: 'ece-parolasi' }), 404);
  const resimSonra = (await istek(resimAdresi(yeni.url).replace('/keral.', '/baska.'))).veri;
  assert.ok(resimOnce.equals(resimSonra));

  // Both loopback addresses answer on the one port.
  for (const adres of [`https://127.0.0.1:${yeni.port}`, `https://[::1]:${yeni.port}`]) {
    const ipv6Yok = adres.includes('::1') && !require('node:os').networkInterfaces().lo?.some((a) => a.address === '::1');
    if (ipv6Yok) continue;
    const y = await jsonIstek(`${adres}/keral/admin/kullanicilar/liste`, { x: 1 });
    zarfHatasi(assert, y, 403);
  }
});

test('a bad option stops the server with a message instead of starting', async (t) => {
  for (const argv of [['--port', 'abc'], ['--nope'], ['--domain', 'a/b']]) {
    const s = baslat(t, geciciKlasor('bad'), {}, argv);
    await assert.rejects(s.hazir, /exited with 2/);
  }
});
