'use strict';
// Profile pictures: uploads are decoded and encoded again (so only real images
// are stored, without their metadata), and served at the size asked for.
const crypto = require('node:crypto');
const sharp = require('sharp');
const { hatalar } = require('./hata');

const KABUL_EDILEN = new Set(['jpeg', 'png', 'webp', 'gif']);
const SAKLAMA_KENARI = 1024;
const EN_BUYUK_KENAR = 1024;
const VARSAYILAN_KENAR = 128;

sharp.cache(false);
sharp.concurrency(1);

async function yuklemeyiHazirla(veri) {
  let bilgi;
  try {
    // Pixel limit: a tiny file must not expand into gigabytes of pixels.
    bilgi = await sharp(veri, { failOn: 'error', limitInputPixels: 40_000_000 }).metadata();
  } catch {
    throw hatalar.resimDegil();
  }
  if (!KABUL_EDILEN.has(bilgi.format)) throw hatalar.resimDegil();
  try {
    let islem = sharp(veri, { failOn: 'error', limitInputPixels: 40_000_000 })
      .rotate()
      .resize(SAKLAMA_KENARI, SAKLAMA_KENARI, { fit: 'inside', withoutEnlargement: true });
    const jpeg = bilgi.format === 'jpeg' && !bilgi.hasAlpha;
    islem = jpeg ? islem.jpeg({ quality: 88 }) : islem.png();
    return { mime: jpeg ? 'image/jpeg' : 'image/png', veri: await islem.toBuffer() };
  } catch {
    throw hatalar.resimDegil();
  }
}

// "boyut" is WIDTHxHEIGHT, either side may be "?" (keep the proportions), or a
// single number for a square. The client asks for "128x?".
function boyutCoz(boyut) {
  if (boyut === undefined) return { genislik: null, yukseklik: null };
  if (typeof boyut !== 'string') throw hatalar.boyutGecersiz();
  const e = /^(\d{1,4}|\?)?x(\d{1,4}|\?)?$/i.exec(boyut) ?? /^(\d{1,4})()$/.exec(boyut);
  if (!e) throw hatalar.boyutGecersiz();
  const sayi = (s) => (s && s !== '?' ? Number(s) : null);
  const genislik = sayi(e[1]);
  const yukseklik = e[2] === '' && e[0] === e[1] ? genislik : sayi(e[2]);
  for (const k of [genislik, yukseklik]) {
    if (k !== null && (k < 1 || k > EN_BUYUK_KENAR)) throw hatalar.boyutGecersiz();
  }
  return { genislik, yukseklik };
}

async function boyutlandir({ mime, veri }, { genislik, yukseklik }) {
  if (genislik === null && yukseklik === null) return { mime, veri };
  let islem = sharp(veri).resize(genislik, yukseklik, { fit: 'cover' });
  islem = mime === 'image/jpeg' ? islem.jpeg({ quality: 88 }) : islem.png();
  return { mime, veri: await islem.toBuffer() };
}

function hslRgb(h, s, l) {
  const k = (n) => (n + h / 30) % 12;
  const a = s * Math.min(l, 1 - l);
  const f = (n) => l - a * Math.max(-1, Math.min(k(n) - 3, Math.min(9 - k(n), 1)));
  return [f(0), f(8), f(4)].map((v) => Math.round(v * 255));
}

// The default avatar: a symmetric 5x5 pattern in a colour taken from the
// user's identifier, so every user without a picture is still recognisable.
async function varsayilanAvatar(tohum, { genislik, yukseklik }) {
  const ozet = crypto.createHash('sha256').update(String(tohum)).digest();
  const renk = hslRgb((ozet.readUInt16BE(0) % 360), 0.55, 0.5);
  const zemin = [238, 240, 244];
  const KENAR = 7;
  const ham = Buffer.alloc(KENAR * KENAR * 3);
  for (let y = 0; y < KENAR; y++) {
    for (let x = 0; x < KENAR; x++) {
      let dolu = false;
      if (x > 0 && x < 6 && y > 0 && y < 6) {
        const sutun = Math.min(x - 1, 5 - x);
        const bit = (y - 1) * 3 + sutun;
        dolu = ((ozet[2 + (bit >> 3)] >> (bit & 7)) & 1) === 1;
      }
      (dolu ? renk : zemin).forEach((v, i) => (ham[(y * KENAR + x) * 3 + i] = v));
    }
  }
  const g = genislik ?? yukseklik ?? VARSAYILAN_KENAR;
  const h = yukseklik ?? genislik ?? VARSAYILAN_KENAR;
  const veri = await sharp(ham, { raw: { width: KENAR, height: KENAR, channels: 3 } })
    .resize(g, h, { kernel: 'nearest', fit: 'fill' })
    .png()
    .toBuffer();
  return { mime: 'image/png', veri };
}

module.exports = { yuklemeyiHazirla, boyutCoz, boyutlandir, varsayilanAvatar };
