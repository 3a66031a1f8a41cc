'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { execFile } = require('node:child_process');
const { promisify } = require('node:util');
const { sunucuBaslat, geciciKlasor, istek, ONEK } = require('./yardimci');

const calistir = promisify(execFile);
const YAYINLA = path.resolve(__dirname, '..', 'src', 'publish.js');

function surumKlasoruYap() {
  const k = geciciKlasor('release');
  const dosyalar = {
    'NorvikKeral.exe': crypto.randomBytes(70_000),
    'data/flutter_assets/AssetManifest.json': Buffer.from('{"a": 1}'),
    'data/icudtl.dat': Buffer.alloc(0),
    'lib/ğüş çalışma.dll': Buffer.from('türkçe ad'),
  };
  for (const [ad, icerik] of Object.entries(dosyalar)) {
    fs.mkdirSync(path.dirname(path.join(k, ad)), { recursive: true });
    fs.writeFileSync(path.join(k, ad), icerik);
  }
  return { k, dosyalar };
}

test('the publish command writes a hashes.json that matches the files, and the server serves the release', async (t) => {
  const s = await sunucuBaslat(t);
  const { k, dosyalar } = surumKlasoruYap();
  await calistir(process.execPath, [
    YAYINLA, '--data', s.veriKlasoru, '--from', k, '--version', '1.2.0', '--short-version', '120',
    '--change', 'fix:Giriş düzeltildi', '--change', 'Yeni tema', '--mandatory',
  ]);

  for (const sonEk of ['', '/']) {
    const y = await istek(`${s.url}${ONEK}Norvik.sistem.windows.guncelleme.bilgi${sonEk}`);
    assert.equal(y.status, 200);
    assert.deepEqual(Object.keys(y.json), ['appName', 'descriptipn', 'items']);
    assert.equal(typeof y.json.descriptipn, 'string');
    assert.equal(y.json.items.length, 1);
    const item = y.json.items[0];
    assert.deepEqual(Object.keys(item).sort(), ['changes', 'date', 'mandatory', 'platform', 'shortVersion', 'url', 'version']);
    assert.equal(item.version, '1.2.0');
    assert.equal(item.shortVersion, 120);
    assert.equal(item.mandatory, true);
    assert.equal(item.platform, 'windows');
    assert.deepEqual(item.changes, [{ type: 'fix', message: 'Giriş düzeltildi' }, { type: null, message: 'Yeni tema' }]);
    assert.ok(!item.url.endsWith('/'));
    assert.ok(item.url.startsWith(s.url));
  }

  const url = (await istek(`${s.url}${ONEK}Norvik.sistem.windows.guncelleme.bilgi`)).json.items[0].url;
  const hashes = await istek(`${url}/hashes.json`);
  assert.equal(hashes.status, 200);
  // Every file is listed once with "\" separators, its length and its BLAKE2b-512 in Base64.
  const beklenen = Object.entries(dosyalar)
    .map(([ad, icerik]) => ({
      path: ad.split('/').join('\\'),
      calculatedHash: crypto.createHash('blake2b512').update(icerik).digest('base64'),
      length: icerik.length,
    }))
    .sort((a, b) => a.path.localeCompare(b.path));
  assert.deepEqual([...hashes.json].sort((a, b) => a.path.localeCompare(b.path)), beklenen);

  // Each file at the folder address, "/" and its path, with either separator.
  for (const h of hashes.json) {
    const parcalar = h.path.split('\\').map(encodeURIComponent);
    for (const yol of [parcalar.join('/'), parcalar.join('%5C')]) {
      const f = await istek(`${url}/${yol}`);
      assert.equal(f.status, 200, yol);
      assert.equal(f.headers['content-type'], 'application/octet-stream');
      assert.equal(crypto.createHash('blake2b512').update(f.veri).digest('base64'), h.calculatedHash);
    }
  }
  for (const kacak of ['../../norvik.sqlite', '..%2F..%2Fnorvik.sqlite', '%2e%2e/%2e%2e/admin-password.txt', 'yok.dll']) {
    assert.equal((await istek(`${url}/${kacak}`)).status, 404, kacak);
  }
  assert.equal((await istek(`${s.url}/guncellemeler/windows/999/hashes.json`)).status, 404);

  // Publishing the same version again is refused and changes nothing.
  await assert.rejects(
    calistir(process.execPath, [YAYINLA, '--data', s.veriKlasoru, '--from', k, '--version', 'x', '--short-version', '120']),
    /already published/,
  );
  assert.equal((await istek(`${s.url}${ONEK}Norvik.sistem.windows.guncelleme.bilgi`)).json.items.length, 1);
  assert.deepEqual(fs.readdirSync(path.join(s.veriKlasoru, 'releases', 'windows')), ['120']);
});

test('release files are served in ranges, and every request for one is logged with its range', async (t) => {
  const s = await sunucuBaslat(t);
  const { k, dosyalar } = surumKlasoruYap();
  await calistir(process.execPath, [YAYINLA, '--data', s.veriKlasoru, '--from', k, '--version', '1.0.0', '--short-version', '100']);
  const icerik = dosyalar['NorvikKeral.exe'];
  const adres = `${s.url}/guncellemeler/windows/100/NorvikKeral.exe`;

  const tamami = await istek(adres);
  assert.equal(tamami.status, 200);
  assert.equal(tamami.headers['accept-ranges'], 'bytes');

  // The rest of the file from where an interrupted download stopped.
  const kalan = await istek(adres, { headers: { Range: 'bytes=50000-' } });
  assert.equal(kalan.status, 206);
  assert.equal(kalan.headers['content-range'], `bytes 50000-${icerik.length - 1}/${icerik.length}`);
  assert.deepEqual(kalan.veri, icerik.subarray(50000));

  // A range past the end is refused as such.
  assert.equal((await istek(adres, { headers: { Range: `bytes=${icerik.length}-` } })).status, 416);

  const satirlar = s.ciktilar.filter((c) => c.startsWith('release file '));
  assert.deepEqual(satirlar, [
    'release file /guncellemeler/windows/100/NorvikKeral.exe whole',
    'release file /guncellemeler/windows/100/NorvikKeral.exe bytes=50000-',
    `release file /guncellemeler/windows/100/NorvikKeral.exe bytes=${icerik.length}-`,
  ]);
});
