'use strict';
// Reading request bodies: a multipart form whose text field "req_body" holds
// the JSON request (files travel as further parts), or a plain JSON body.
const express = require('express');
const multer = require('multer');
const { hatalar, HataYaniti } = require('./hata');

// A form without files (log-in, log-out, the admin lists) is read whole up to this size.
const DOSYASIZ_SINIR = 256 * 1024 + 16 * 1024;

function multipartMi(req) {
  return /^multipart\/form-data\b/i.test(req.headers['content-type'] ?? '');
}

function sinir(req) {
  const e = /boundary=(?:"([^"]+)"|([^;\s]+))/i.exec(req.headers['content-type'] ?? '');
  return e ? e[1] ?? e[2] : null;
}

// The parts of a multipart body read so far, each with its header block and,
// once its end has arrived, its data (null before).
function* parcalar(govde, sinirMetni) {
  const ayrac = Buffer.from(`--${sinirMetni}`);
  const sonrakiAyrac = Buffer.from(`\r\n--${sinirMetni}`);
  let i = govde.indexOf(ayrac);
  while (i !== -1) {
    const bas = i + ayrac.length;
    if (govde.subarray(bas, bas + 2).toString('latin1') !== '\r\n') return; // the closing "--", or not yet here
    const son = govde.indexOf('\r\n\r\n', bas);
    if (son === -1) return;
    const basliklar = {};
    for (const satir of govde.subarray(bas + 2, son).toString('utf8').split('\r\n')) {
      const iki = satir.indexOf(':');
      if (iki > 0) basliklar[satir.slice(0, iki).trim().toLowerCase()] = satir.slice(iki + 1).trim();
    }
    const disp = basliklar['content-disposition'] ?? '';
    const ad = /\bname="([^"]*)"/i.exec(disp)?.[1];
    const dosya = /\bfilename\*?=/i.test(disp);
    const veriSonu = govde.indexOf(sonrakiAyrac, son + 4);
    yield { ad, dosya, basliklar, veri: veriSonu === -1 ? null : govde.subarray(son + 4, veriSonu) };
    if (veriSonu === -1) return;
    i = veriSonu + 2;
  }
}

// The add-user form sends extra headers with its picture part ("realpath",
// "mime", "kullanici", "cihazid"). The multipart parser does not hand those
// out, so the raw body is kept alongside (bounded) and the part header blocks
// are read from it afterwards.
function parcaBasliklari(govde, sinirMetni) {
  const sonuc = new Map();
  for (const p of parcalar(govde, sinirMetni)) {
    if (p.ad !== undefined && !sonuc.has(p.ad)) sonuc.set(p.ad, p.basliklar);
  }
  return sonuc;
}

// What the request log tells of a multipart body: its parts in order, the keys of
// "req_body" in order with those left null, and the picture part's headers. No value
// typed by a person is written (passwords among them), except the picture's field name
// in "profilResmi" and the list "uygulamalar".
function govdeOzeti(req, nesne) {
  const anahtarlar = Object.keys(nesne);
  return {
    yol: req.path,
    parcalar: [
      'req_body',
      ...(req.files ?? []).map((d) => {
        const b = req.parcaBasliklari?.get(d.fieldname) ?? {};
        const ek = {};
        for (const ad of ['realpath', 'mime', 'kullanici', 'cihazid']) if (ad in b) ek[ad] = b[ad];
        return { ad: d.fieldname, dosyaAdi: d.originalname, tur: d.mimetype, boyut: d.size, basliklar: ek };
      }),
    ],
    anahtarlar,
    bos: anahtarlar.filter((a) => nesne[a] === null),
    profilResmi: nesne.profilResmi ?? null,
    uygulamalar: nesne.uygulamalar ?? null,
  };
}

// Ends the exchange after the error answer instead of reading the rest of the
// body: what was refused is not read.
function kalaniOkuma(res) {
  res.set('Connection', 'close');
}

// Reads a form that may hold no file: whole, up to DOSYASIZ_SINIR, and refused
// as soon as a file part's header arrives, before its content is read.
function dosyasizFormOku(req, res) {
  const s = sinir(req);
  if (!s) return Promise.reject(new HataYaniti(400, 'Geçersiz İstek', 'Çok parçalı form okunamadı.'));
  return new Promise((coz, reddet) => {
    const parcalar_ = [];
    let toplam = 0;
    let bitti = false;
    const reddetVeKes = (hata) => {
      if (bitti) return;
      bitti = true;
      hata.kesildi = true;
      req.off('data', veri);
      req.pause();
      kalaniOkuma(res);
      reddet(hata);
    };
    const veri = (parca) => {
      toplam += parca.length;
      if (toplam > DOSYASIZ_SINIR) return reddetVeKes(hatalar.cokParca());
      parcalar_.push(parca);
      const govde = Buffer.concat(parcalar_);
      for (const p of parcalar(govde, s)) {
        if (p.dosya) return reddetVeKes(hatalar.beklenmeyenParca(p.ad ?? ''));
      }
    };
    req.on('data', veri);
    req.once('end', () => {
      if (bitti) return;
      bitti = true;
      const alanlar = {};
      for (const p of parcalar(Buffer.concat(parcalar_), s)) {
        if (p.ad !== undefined && p.veri !== null && !(p.ad in alanlar)) alanlar[p.ad] = p.veri.toString('utf8');
      }
      coz(alanlar);
    });
    req.once('error', reddetVeKes);
  });
}

function reqBodyNesnesi(metin) {
  if (metin === undefined) throw hatalar.govdeEksik();
  if (typeof metin !== 'string') throw hatalar.govdeBozuk();
  let nesne;
  try {
    nesne = JSON.parse(metin);
  } catch {
    throw hatalar.govdeBozuk();
  }
  if (nesne === null || typeof nesne !== 'object' || Array.isArray(nesne)) throw hatalar.govdeBozuk();
  return nesne;
}

function govdeOkuyucu({ enBuyukDosya, govdeGunlugu = null }) {
  const yukleme = multer({
    storage: multer.memoryStorage(),
    limits: { fileSize: enBuyukDosya, files: 2, fields: 16, fieldSize: 256 * 1024, parts: 20, fieldNameSize: 200 },
  }).any();
  const json = express.json({ limit: '256kb', strict: true });
  const hamSinir = enBuyukDosya + 512 * 1024;

  function multipartOku(req, res) {
    return new Promise((coz, reddet) => {
      const parcalar_ = [];
      let toplam = 0;
      // Attached in the same turn as the parser's pipe, so both see every chunk.
      req.on('data', (parca) => {
        toplam += parca.length;
        if (toplam <= hamSinir) parcalar_.push(parca);
      });
      yukleme(req, res, (hata) => {
        if (hata) return reddet(hata);
        const s = sinir(req);
        req.parcaBasliklari = s && toplam <= hamSinir ? parcaBasliklari(Buffer.concat(parcalar_), s) : new Map();
        coz();
      });
    });
  }

  // The request object of the body. `dosyaAlir: false` for requests that take no
  // file: a file part is refused before it is read. `gerekli: false` for requests
  // that read nothing of their body: a missing or malformed one gives null.
  return async function istekGovdesi(req, res, { dosyaAlir = true, gerekli = true } = {}) {
    req.dosyalar = [];
    const gunluge = (nesne) => {
      if (govdeGunlugu) govdeGunlugu(govdeOzeti(req, nesne));
      return nesne;
    };
    try {
      if (multipartMi(req)) {
        if (!dosyaAlir) return gunluge(reqBodyNesnesi((await dosyasizFormOku(req, res)).req_body));
        try {
          await multipartOku(req, res);
        } catch (hata) {
          if (hata instanceof multer.MulterError) {
            if (hata.code === 'LIMIT_FILE_SIZE') throw hatalar.resimBuyuk(Math.round(enBuyukDosya / (1024 * 1024)));
            throw hatalar.cokParca();
          }
          throw new HataYaniti(400, 'Geçersiz İstek', 'Çok parçalı form okunamadı.');
        }
        req.dosyalar = req.files ?? [];
        return gunluge(reqBodyNesnesi(req.body?.req_body));
      }
      if (/^application\/json\b/i.test(req.headers['content-type'] ?? '')) {
        await new Promise((coz, reddet) => json(req, res, (hata) => (hata ? reddet(hata) : coz()))).catch(() => {
          throw hatalar.govdeBozuk();
        });
        const nesne = req.body;
        if (nesne === null || typeof nesne !== 'object' || Array.isArray(nesne)) throw hatalar.govdeBozuk();
        return nesne;
      }
      throw hatalar.govdeEksik();
    } catch (hata) {
      // A file part is refused whether or not the body is needed.
      if (gerekli || hata.kesildi) throw hata;
      return null;
    }
  };
}

module.exports = { govdeOkuyucu, parcaBasliklari };
