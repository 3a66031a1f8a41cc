'use strict';
// Socket.IO side: device announcements and the live totals of connected
// devices per kind.
const OLAY_DUYURU = 'Norvik.sistem.io.cihaz.baglandi';
const OLAY_TOPLAMLAR = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
const CIHAZ_TIPLERI = ['desktop', 'machine', 'mobile', 'tablet', 'tv'];
const EN_BUYUK_BILGI = 64 * 1024;

function hataAck(mesaj) {
  return { durum: { hata: true, hatalar: [{ baslik: 'Geçersiz Cihaz Duyurusu', mesaj }] } };
}

const kisaMetin = (v, en) => typeof v === 'string' && v.length > 0 && v.length <= en;

function duyuruyuOku(args, socket) {
  const sarmal = args[1];
  const d = sarmal && typeof sarmal === 'object' ? sarmal.Norvik : undefined;
  if (!d || typeof d !== 'object' || Array.isArray(d)) throw new Error('İkinci argüman "Norvik" nesnesini taşımalıdır.');
  if (!CIHAZ_TIPLERI.includes(d.cihaz_tipi)) {
    throw new Error(`"cihaz_tipi" şunlardan biri olmalıdır: ${CIHAZ_TIPLERI.join(', ')}.`);
  }
  // An installation without an identifier still counts; it is only not stored.
  const cihazKimlik = kisaMetin(d.cihaz_kimlik, 128) ? d.cihaz_kimlik : socket.data.cihazUuid;
  const kullanici = d.kullanici_kimlik ?? null;
  if (kullanici !== null && !kisaMetin(String(kullanici), 64)) throw new Error('"kullanici_kimlik" geçersiz.');
  const uygulama = kisaMetin(d.uygulama, 128) ? d.uygulama : socket.data.uygulama;
  const bilgi = d.cihaz_bilgi === undefined ? null : JSON.stringify(d.cihaz_bilgi);
  if (bilgi !== null && bilgi.length > EN_BUYUK_BILGI) throw new Error('"cihaz_bilgi" çok büyük.');
  return {
    cihazKimlik,
    cihazTipi: d.cihaz_tipi,
    kullaniciKimlik: kullanici === null ? null : String(kullanici),
    uygulama: uygulama ?? null,
    cihazBilgi: bilgi,
  };
}

function soketleriBagla(io, depo, gunluk) {
  const nsp = io.of('/');

  function toplamlar() {
    const t = Object.fromEntries(CIHAZ_TIPLERI.map((k) => [k, 0]));
    for (const s of nsp.sockets.values()) {
      if (s.connected && s.data.cihazTipi) t[s.data.cihazTipi] += 1;
    }
    return t;
  }

  const yayinla = () => nsp.emit(OLAY_TOPLAMLAR, toplamlar());

  // Users that announced themselves on a socket that is still open.
  function cevrimiciKullanicilar() {
    const kimlikler = new Set();
    for (const s of nsp.sockets.values()) {
      if (s.connected && s.data.kullaniciKimlik) kimlikler.add(s.data.kullaniciKimlik);
    }
    return kimlikler;
  }

  const baslik = (socket, ad) => {
    const v = socket.handshake.headers[ad];
    return typeof v === 'string' && v.length > 0 && v.length <= 128 ? v : null;
  };

  nsp.on('connection', (socket) => {
    socket.data.uygulama = baslik(socket, 'uygulama');
    socket.data.cihazUuid = baslik(socket, 'cihaz_uuid');

    socket.on(OLAY_DUYURU, (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      let duyuru;
      try {
        duyuru = duyuruyuOku(args, socket);
      } catch (hata) {
        ack?.(hataAck(hata.message));
        return;
      }
      try {
        if (duyuru.cihazKimlik) depo.cihazKaydet(duyuru);
      } catch (hata) {
        gunluk.error(`device announcement not stored: ${hata.message}`);
        ack?.(hataAck('Cihaz kaydedilemedi.'));
        return;
      }
      socket.data.cihazTipi = duyuru.cihazTipi;
      socket.data.kullaniciKimlik = duyuru.kullaniciKimlik;
      ack?.({ sonuc: { cihaz_kimlik: duyuru.cihazKimlik ?? null, cihaz_tipi: duyuru.cihazTipi } });
      yayinla();
    });

    socket.on('disconnect', yayinla);
    yayinla();
  });

  return { toplamlar, cevrimiciKullanicilar, soketSayisi: () => nsp.sockets.size };
}

module.exports = { soketleriBagla, OLAY_DUYURU, OLAY_TOPLAMLAR, CIHAZ_TIPLERI };
