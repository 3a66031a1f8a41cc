'use strict';
// Socket.IO side: device announcements and the live totals of connected
// devices per kind.
const { oturumJetonu } = require('./oturum-cerezi');
const { AdresSayaci, PencereSayaci, birlestirici } = require('./sinirlar');
const { kaynakAdres } = require('./giris-freni');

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
  const anonimCihazlar = new PencereSayaci(sinirlar.anonimCihaz);
  const oturumluCihazlar = new PencereSayaci(sinirlar.oturumluCihaz);
  // Device id → { soket: the id of the socket that announced it first in this run, kaynak: its
  // source, bitis: when the ownership ends (never while the socket is open) }. Were a closed
  // owner's record handed to the next socket naming the device, a copy-cat would only have
  // to wait for the real device's connection to drop; only the device itself may take it
  // over (`ayniCihaz`).
  const sahipler = new Map();
  let sonSahiplikTemizligi = 0;

  function sahibi(kimlik, simdi) {
    const s = sahipler.get(kimlik);
    if (s && s.bitis <= simdi) {
      sahipler.delete(kimlik);
      return null;
    }
    return s ?? null;
  }

  // Ownerships that ended are dropped now and then, not only when their device is named.
  function sahiplikleriTemizle(simdi) {
    if (simdi - sonSahiplikTemizligi < sinirlar.cihazSahipligiMs) return;
    sonSahiplikTemizligi = simdi;
    for (const [kimlik, s] of sahipler) if (s.bitis <= simdi) sahipler.delete(kimlik);
  }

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

  // Whether the socket is the device whose closed owner still holds its record. The client
  // opens a new socket for every log-in and log-out and announces again on it, so its own
  // new socket must get the record; a copy-cat must not. The new socket has to name the
  // device in its handshake, as the client does, and come either from the owner's source
  // or with the session of the user the record was announced with (a device that changed
  // networks while logged in). While the owner is open, nobody else takes the record.
  function ayniCihaz(socket, sahip, cihazKimlik, oturumKullanici) {
    if (sahip.bitis === Infinity || socket.data.cihazUuid !== cihazKimlik) return false;
    if (kaynakAdres(socket.handshake.address) === sahip.kaynak) return true;
    return oturumKullanici !== null && depo.cihaz(cihazKimlik)?.kullanici_kimlik === oturumKullanici;
  }

  // Stores the announcement unless another socket owns the device. A new record counts
  // against the limit of the socket's user, or of its source address without a session.
  function kaydet(socket, duyuru, oturumKullanici) {
    const simdi = Date.now();
    sahiplikleriTemizle(simdi);
    const sahip = sahibi(duyuru.cihazKimlik, simdi);
    if (sahip && sahip.soket !== socket.id) {
      // Counted on this socket; the owner's record stays unless this is the device itself.
      if (!ayniCihaz(socket, sahip, duyuru.cihazKimlik, oturumKullanici)) return;
      sahiplikAl(socket, duyuru.cihazKimlik);
    }
    if (!sahip) {
      if (!depo.cihaz(duyuru.cihazKimlik)) {
        const izin =
          oturumKullanici === null
            ? anonimCihazlar.al(kaynakAdres(socket.handshake.address), simdi)
            : oturumluCihazlar.al(oturumKullanici, simdi);
        if (!izin) {
          throw new DuyuruReddi(
            oturumKullanici === null ? 'Bu adresten çok fazla yeni cihaz duyuruldu.' : 'Bu oturumla çok fazla yeni cihaz duyuruldu.',
          );
        }
      }
      sahiplikAl(socket, duyuru.cihazKimlik);
    }
    depo.cihazKaydet(duyuru);
  }

  function sahiplikAl(socket, cihazKimlik) {
    sahipler.set(cihazKimlik, { soket: socket.id, kaynak: kaynakAdres(socket.handshake.address), bitis: Infinity });
    socket.data.sahipOlunanlar.add(cihazKimlik);
  }

  // The records a closing socket owned stay its own for a while yet.
  function sahiplikleriBitir(socket) {
    const bitis = Date.now() + sinirlar.cihazSahipligiMs;
    for (const kimlik of socket.data.sahipOlunanlar) {
      const s = sahipler.get(kimlik);
      if (s?.soket === socket.id) s.bitis = bitis;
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
    socket.data.sahipOlunanlar = new Set();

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
      sahiplikleriBitir(socket);
      yayinla();
    });
    yayinla();
  });

  return { toplamlar, cevrimiciKullanicilar, soketSayisi: () => nsp.sockets.size, durdur: () => yayinla.durdur() };
}

module.exports = { soketleriBagla, OLAY_DUYURU, OLAY_TOPLAMLAR, CIHAZ_TIPLERI };
