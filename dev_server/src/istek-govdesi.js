'use strict';
// Reading request bodies: a multipart form whose text field "req_body" holds
// the JSON request (files travel as further parts), or a plain JSON body.
const express = require('express');
const multer = require('multer');
const { hatalar, HataYaniti } = require('./hata');

function multipartMi(req) {
  return /^multipart\/form-data\b/i.test(req.headers['content-type'] ?? '');
}

function sinir(req) {
  const e = /boundary=(?:"([^"]+)"|([^;\s]+))/i.exec(req.headers['content-type'] ?? '');
  return e ? e[1] ?? e[2] : null;
}

// The add-user form sends extra headers with its picture part ("realpath",
// "mime", "kullanici", "cihazid"). The multipart parser does not hand those
// out, so the raw body is kept alongside (bounded) and the part header blocks
// are read from it afterwards.
function parcaBasliklari(govde, sinirMetni) {
  const sonuc = new Map();
  const ayrac = Buffer.from(`--${sinirMetni}\r\n`);
  let i = govde.indexOf(ayrac);
  while (i !== -1) {
    const bas = i + ayrac.length;
    const son = govde.indexOf('\r\n\r\n', bas);
    if (son === -1) break;
    const basliklar = {};
    for (const satir of govde.subarray(bas, son).toString('utf8').split('\r\n')) {
      const iki = satir.indexOf(':');
      if (iki > 0) basliklar[satir.slice(0, iki).trim().toLowerCase()] = satir.slice(iki + 1).trim();
    }
    const ad = /\bname="([^"]*)"/i.exec(basliklar['content-disposition'] ?? '')?.[1];
    if (ad !== undefined && !sonuc.has(ad)) sonuc.set(ad, basliklar);
    i = govde.indexOf(ayrac, son);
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

function govdeOkuyucu({ enBuyukDosya, govdeGunlugu = null }) {
  const yukleme = multer({
    storage: multer.memoryStorage(),
    limits: { fileSize: enBuyukDosya, files: 2, fields: 16, fieldSize: 256 * 1024, parts: 20, fieldNameSize: 200 },
  }).any();
  const json = express.json({ limit: '256kb', strict: true });
  const hamSinir = enBuyukDosya + 512 * 1024;

  function multipartOku(req, res) {
    return new Promise((coz, reddet) => {
      const parcalar = [];
      let toplam = 0;
      // Attached in the same turn as the parser's pipe, so both see every chunk.
      req.on('data', (parca) => {
        toplam += parca.length;
        if (toplam <= hamSinir) parcalar.push(parca);
      });
      yukleme(req, res, (hata) => {
        if (hata) return reddet(hata);
        const s = sinir(req);
        req.parcaBasliklari = s && toplam <= hamSinir ? parcaBasliklari(Buffer.concat(parcalar), s) : new Map();
        coz();
      });
    });
  }

  return async function istekGovdesi(req, res) {
    req.dosyalar = [];
    if (multipartMi(req)) {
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
      const metin = req.body?.req_body;
      if (metin === undefined) throw hatalar.govdeEksik();
      if (typeof metin !== 'string') throw hatalar.govdeBozuk();
      let nesne;
      try {
        nesne = JSON.parse(metin);
      } catch {
        throw hatalar.govdeBozuk();
      }
      if (nesne === null || typeof nesne !== 'object' || Array.isArray(nesne)) throw hatalar.govdeBozuk();
      if (govdeGunlugu) govdeGunlugu(govdeOzeti(req, nesne));
      return nesne;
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
  };
}

module.exports = { govdeOkuyucu, parcaBasliklari };
