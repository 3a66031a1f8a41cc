'use strict';
// Socket.IO side: device announcements and the live totals of connected
// devices per kind.
const { oturumJetonu } = require('./oturum-cerezi');
const { AdresSayaci, PencereSayaci, birlestirici } = require('./sinirlar');

const OLAY_DUYURU = 'Norvik.sistem.io.cihaz.baglandi';
const OLAY_TOPLAMLAR = 'Norvik.sistem.cihaz.bağlandı.toplamlar';
const CIHAZ_TIPLERI = ['desktop', 'machine', 'mobile', 'tablet', 'tv'];
const EN_BUYUK_BILGI = 64 * 1024;

function hataAck(mesaj) {
  return { durum: { hata: true, hatalar: [{ baslik: 'Geçersiz Cihaz Duyurusu', mesaj }] } };
}

const kisaMetin = (v, en) => typeof v === 'string' && v.length > 0 && v.length <= en;

// An announcement refused with this message in the acknowledgement.
class DuyuruReddi extends Error {}

function duyuruyuOku(args, socket) {
  const sarmal = args[1];
  const d = sarmal && typeof sarmal === 'object' ? sarmal.Norvik : undefined;
  if (!d || typeof d !== 'object' || Array.isArray(d)) throw new DuyuruReddi('İkinci argüman "Norvik" nesnesini taşımalıdır.');
  if (!CIHAZ_TIPLERI.includes(d.cihaz_tipi)) {
    throw new DuyuruReddi(`"cihaz_tipi" şunlardan biri olmalıdır: ${CIHAZ_TIPLERI.join(', ')}.`);
  }
  // An installation without an identifier still counts; it is only not stored.
  const cihazKimlik = kisaMetin(d.cihaz_kimlik, 128) ? d.cihaz_kimlik : socket.data.cihazUuid;
  const kullanici = d.kullanici_kimlik ?? null;
  if (kullanici !== null && !kisaMetin(String(kullanici), 64)) throw new DuyuruReddi('"kullanici_kimlik" geçersiz.');
  const uygulama = kisaMetin(d.uygulama, 128) ? d.uygulama : socket.data.uygulama;
  const bilgi = d.cihaz_bilgi === undefined ? null : JSON.stringify(d.cihaz_bilgi);
  if (bilgi !== null && bilgi.length > EN_BUYUK_BILGI) throw new DuyuruReddi('"cihaz_bilgi" çok büyük.');
  return {
    cihazKimlik,
    cihazTipi: d.cihaz_tipi,
    kullaniciKimlik: kullanici === null ? null : String(kullanici),
    uygulama: uygulama ?? null,
    cihazBilgi: bilgi,
  };
}

function soketleriBagla(io, depo, gunluk, sinirlar) {
  const nsp = io.of('/');
  const acikSoketler = new AdresSayaci();
  const yeniCihazlar = new PencereSayaci(sinirlar.anonimCihaz);
  // Device id → the socket that announced it first in this run, while that socket is open.
  const sahipler = new Map();

  function toplamlar() {
    const t = Object.fromEntries(CIHAZ_TIPLERI.map((k) => [k, 0]));
    for (const s of nsp.sockets.values()) {
      if (s.connected && s.data.cihazTipi) t[s.data.cihazTipi] += 1;
    }
    return t;
  }

  const yayinla = birlestirici(sinirlar.toplamAraligiMs, () => nsp.emit(OLAY_TOPLAMLAR, toplamlar()));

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

  // The user whose session the socket's upgrade request carried, if it is still open.
  const oturumSahibi = (socket) => depo.oturumKullanicisi(socket.data.jeton)?.id ?? null;

  // Stores the announcement unless another open socket owns the device; a new record
  // of a socket without a session counts against its address's limit.
  function kaydet(socket, duyuru, oturumKullanici) {
    const sahip = sahipler.get(duyuru.cihazKimlik);
    if (sahip && sahip !== socket) return; // counted on this socket, the owner's record stays
    if (!sahip) {
      if (oturumKullanici === null && !depo.cihaz(duyuru.cihazKimlik) && !yeniCihazlar.al(socket.handshake.address)) {
        throw new DuyuruReddi('Bu adresten çok fazla yeni cihaz duyuruldu.');
      }
      sahipler.set(duyuru.cihazKimlik, socket);
    }
    depo.cihazKaydet(duyuru);
  }

  // The devices a closing socket owned pass to another open socket that announced them.
  function sahiplikleriBirak(socket) {
    for (const [kimlik, sahip] of sahipler) {
      if (sahip !== socket) continue;
      sahipler.delete(kimlik);
      const devralan = [...nsp.sockets.values()].find(
        (s) => s !== socket && s.connected && s.data.duyuru?.cihazKimlik === kimlik,
      );
      if (!devralan) continue;
      sahipler.set(kimlik, devralan);
      try {
        depo.cihazKaydet(devralan.data.duyuru);
      } catch (hata) {
        gunluk.error(`device announcement not stored: ${hata.message}`);
      }
    }
  }

  nsp.use((socket, next) => {
    const adres = socket.handshake.address;
    if (acikSoketler.sayi(adres) >= sinirlar.soketAdresBasina) {
      next(new Error('Bu adresten çok fazla bağlantı var.'));
      return;
    }
    acikSoketler.ekle(adres);
    socket.conn.once('close', () => acikSoketler.cikar(adres));
    next();
  });

  nsp.on('connection', (socket) => {
    socket.data.uygulama = baslik(socket, 'uygulama');
    socket.data.cihazUuid = baslik(socket, 'cihaz_uuid');
    socket.data.jeton = oturumJetonu(socket.handshake.headers);

    socket.on(OLAY_DUYURU, (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      try {
        const duyuru = duyuruyuOku(args, socket);
        // A user is taken only from the socket's session, never as merely claimed.
        const oturumKullanici = oturumSahibi(socket);
        if (duyuru.kullaniciKimlik !== oturumKullanici) duyuru.kullaniciKimlik = null;
        if (duyuru.cihazKimlik) kaydet(socket, duyuru, oturumKullanici);
        socket.data.duyuru = duyuru;
        socket.data.cihazTipi = duyuru.cihazTipi;
        socket.data.kullaniciKimlik = duyuru.kullaniciKimlik;
        ack?.({ sonuc: { cihaz_kimlik: duyuru.cihazKimlik ?? null, cihaz_tipi: duyuru.cihazTipi } });
        yayinla();
      } catch (hata) {
        if (!(hata instanceof DuyuruReddi)) gunluk.error(`device announcement not stored: ${hata.message}`);
        ack?.(hataAck(hata instanceof DuyuruReddi ? hata.message : 'Cihaz kaydedilemedi.'));
      }
    });

    socket.on('disconnect', () => {
      sahiplikleriBirak(socket);
      yayinla();
    });
    yayinla();
  });

  return { toplamlar, cevrimiciKullanicilar, soketSayisi: () => nsp.sockets.size, durdur: () => yayinla.durdur() };
}

module.exports = { soketleriBagla, OLAY_DUYURU, OLAY_TOPLAMLAR, CIHAZ_TIPLERI };
