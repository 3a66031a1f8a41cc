'use strict';
// Generated members for benchmarks and screenshots: --seed-users N fills the store up
// to N of them, a tenth with a picture and every 25th a super administrator. Nobody can
// log in as one: they share the hash of a random password that is thrown away.
const crypto = require('node:crypto');
const sharp = require('sharp');
const { yeniKimlik } = require('./nesne-kimlik');
const { parolaOzeti } = require('./parola');
const { SUPER_YONETICI } = require('./depo');

const ISIMLER = ['Ayşe', 'Mehmet', 'Zeynep', 'Ahmet', 'Elif', 'Mustafa', 'Fatma', 'Emre', 'Selin', 'Burak',
  'Deniz', 'Can', 'Ece', 'Kerem', 'Derya', 'Onur', 'Gül', 'Serkan', 'İrem', 'Oğuz'];
const SOYISIMLER = ['Yılmaz', 'Kaya', 'Demir', 'Çelik', 'Şahin', 'Yıldız', 'Aydın', 'Öztürk', 'Arslan', 'Doğan',
  'Kılıç', 'Aslan', 'Çetin', 'Koç', 'Kurt', 'Özdemir', 'Erdoğan', 'Güneş', 'Polat', 'Tekin'];
const RENKLER = ['#1E88E5', '#43A047', '#E53935', '#8E24AA', '#FB8C00', '#00897B', '#3949AB', '#6D4C41'];
const AD_ONEKI = 'uretilen.';
const RESIMLI_HER = 10;
const YONETICI_HER = 25;

// A few pictures, drawn once and shared: a pale figure on a coloured ground.
async function resimler() {
  const sonuc = [];
  for (const renk of RENKLER) {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 256 256">
      <rect width="256" height="256" fill="${renk}"/>
      <circle cx="128" cy="104" r="52" fill="#ffffff" fill-opacity="0.85"/>
      <ellipse cx="128" cy="236" rx="92" ry="72" fill="#ffffff" fill-opacity="0.85"/></svg>`;
    sonuc.push(await sharp(Buffer.from(svg)).png().toBuffer());
  }
  return sonuc;
}

async function kullanicilariUret(depo, toplam, yaz) {
  const mevcut = depo.uretilenSayisi(AD_ONEKI);
  if (mevcut >= toplam) return 0;
  const parolaOzetiOrtak = await parolaOzeti(crypto.randomBytes(18).toString('base64url'));
  const gorseller = await resimler();
  const olusturma = new Date().toISOString();
  const kayitlar = [];
  for (let i = mevcut; i < toplam; i++) {
    const isim = ISIMLER[i % ISIMLER.length];
    const soyIsim = SOYISIMLER[Math.floor(i / ISIMLER.length) % SOYISIMLER.length];
    const ad = `${AD_ONEKI}${String(i + 1).padStart(6, '0')}`;
    const id = yeniKimlik();
    const resimli = i % RESIMLI_HER === 0;
    kayitlar.push({
      kullanici: {
        id,
        kullaniciAdi: ad,
        isim,
        soyIsim,
        eposta: `${ad}@example.com`,
        telefon: null,
        yetkiler: i % YONETICI_HER === YONETICI_HER - 1 ? ['Üye', SUPER_YONETICI] : ['Üye'],
        uygulamalar: ['Keral Döküm'],
        aktif: true,
        parolaOzeti: parolaOzetiOrtak,
        profilResmi: resimli ? id : null,
        olusturma,
      },
      resim: resimli ? { resimKimlik: id, mime: 'image/png', veri: gorseller[i % gorseller.length] } : null,
    });
  }
  depo.topluKullaniciEkle(kayitlar);
  yaz(`${kayitlar.length} generated member(s) added (${toplam} in all); nobody can log in as them`);
  return kayitlar.length;
}

module.exports = { kullanicilariUret, AD_ONEKI };
