'use strict';
// Shared by the tests: a server on port 0 with a temporary data folder, an
// HTTPS client that trusts the test authority, and a multipart builder that
// can also write the extra part headers the client sends.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const https = require('node:https');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const { sunucuOlustur, PAROLA_DOSYASI } = require('../src/sunucu');

const DEPO_KOKU = path.resolve(__dirname, '..', '..');

let sertifikalar = null;
function testSertifikalari() {
  if (!sertifikalar) {
    const klasor = fs.mkdtempSync(path.join(os.tmpdir(), 'norvik-certs-'));
    execFileSync(path.join(DEPO_KOKU, 'scripts', 'make-dev-certs.sh'), [klasor], { stdio: 'ignore' });
    sertifikalar = {
      klasor,
      ca: fs.readFileSync(path.join(klasor, 'ca.pem')),
      sertifika: path.join(klasor, 'server.pem'),
      anahtar: path.join(klasor, 'server.key'),
    };
  }
  return sertifikalar;
}

const geciciKlasor = (ad) => fs.mkdtempSync(path.join(os.tmpdir(), `norvik-${ad}-`));

async function sunucuBaslat(t, ek = {}) {
  const s = testSertifikalari();
  const veriKlasoru = ek.veriKlasoru ?? geciciKlasor('data');
  const ciktilar = [];
  const sunucu = sunucuOlustur({
    port: 0,
    veriKlasoru,
    sertifika: s.sertifika,
    anahtar: s.anahtar,
    yaz: (satir) => ciktilar.push(satir),
    hataYaz: (satir) => ciktilar.push(satir),
    ...ek,
  });
  const { port, adres } = await sunucu.dinle();
  t.after(() => sunucu.kapat());
  const adminParola = fs.readFileSync(path.join(veriKlasoru, PAROLA_DOSYASI), 'utf8').trim();
  // ipUrl: the IPv4 loopback itself, for requests sent from another loopback address.
  return {
    sunucu,
    port,
    adres,
    veriKlasoru,
    adminParola,
    ciktilar,
    depo: sunucu.depo,
    url: `https://localhost:${port}`,
    ipUrl: `https://127.0.0.1:${port}`,
  };
}

// `yerelAdres`: the source address to send from (another loopback address such as
// 127.0.0.2 stands for another machine).
function istek(url, { method = 'GET', headers = {}, body, yerelAdres } = {}) {
  const { ca } = testSertifikalari();
  return new Promise((coz, reddet) => {
    const r = https.request(url, { method, headers, ca, agent: false, localAddress: yerelAdres }, (yanit) => {
      const parcalar = [];
      yanit.on('data', (p) => parcalar.push(p));
      yanit.on('end', () => {
        const veri = Buffer.concat(parcalar);
        let json;
        if (/json/.test(yanit.headers['content-type'] ?? '')) json = JSON.parse(veri.toString('utf8'));
        coz({ status: yanit.statusCode, headers: yanit.headers, veri, json });
      });
    });
    r.on('error', reddet);
    if (body !== undefined) r.write(body);
    r.end();
  });
}

// parts: { name, value } for text fields, { name, filename, data, type, headers } for files.
function multipart(parcalar) {
  const sinir = `----norvik${crypto.randomBytes(8).toString('hex')}`;
  const bloklar = [];
  for (const p of parcalar) {
    let bas = `--${sinir}\r\nContent-Disposition: form-data; name="${p.name}"`;
    if (p.data !== undefined) {
      bas += `; filename="${p.filename ?? p.name}"\r\nContent-Type: ${p.type ?? 'application/octet-stream'}`;
      for (const [ad, deger] of Object.entries(p.headers ?? {})) bas += `\r\n${ad}: ${deger}`;
    }
    bloklar.push(Buffer.from(`${bas}\r\n\r\n`, 'utf8'), p.data ?? Buffer.from(String(p.value), 'utf8'), Buffer.from('\r\n'));
  }
  bloklar.push(Buffer.from(`--${sinir}--\r\n`));
  return { headers: { 'Content-Type': `multipart/form-data; boundary=${sinir}` }, body: Buffer.concat(bloklar) };
}

const formIstek = (url, reqBody, dosyalar = [], headers = {}, ek = {}) => {
  const m = multipart([
    ...(reqBody === undefined ? [] : [{ name: 'req_body', value: typeof reqBody === 'string' ? reqBody : JSON.stringify(reqBody) }]),
    ...dosyalar,
  ]);
  return istek(url, { method: 'POST', headers: { ...m.headers, ...headers }, body: m.body, ...ek });
};

const jsonIstek = (url, nesne, headers = {}) =>
  istek(url, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(nesne) });

const ONEK = '/fapiv1/keral.';

async function girisYap(url, kullaniciAdi, parola, ek = {}) {
  const y = await formIstek(`${url}${ONEK}Norvik.sistem.giris.yap`, { kullaniciAdi, parola }, [], {}, ek);
  const cerez = (y.headers['set-cookie'] ?? [])[0]?.split(';')[0];
  return { ...y, cerez };
}

// Checks the failure envelope and returns its first item.
function zarfHatasi(assert, y, status) {
  assert.equal(y.status, status, JSON.stringify(y.json));
  assert.equal(y.json?.durum?.hata, true);
  assert.ok(Array.isArray(y.json.durum.hatalar) && y.json.durum.hatalar.length >= 1);
  const h = y.json.durum.hatalar[0];
  assert.equal(typeof h.baslik, 'string');
  assert.equal(typeof h.mesaj, 'string');
  assert.ok(h.baslik.length > 0 && h.mesaj.length > 0);
  return h;
}

// A small real PNG made with the same library the server decodes with.
async function pngYap(genislik = 40, yukseklik = 30) {
  const sharp = require('sharp');
  return sharp({ create: { width: genislik, height: yukseklik, channels: 3, background: { r: 200, g: 30, b: 60 } } })
    .png()
    .toBuffer();
}

module.exports = {
  DEPO_KOKU,
  ONEK,
  testSertifikalari,
  geciciKlasor,
  sunucuBaslat,
  istek,
  multipart,
  formIstek,
  jsonIstek,
  girisYap,
  zarfHatasi,
  pngYap,
};
