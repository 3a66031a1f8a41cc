'use strict';
// The development server: one HTTPS address serving the JSON requests, the
// profile pictures, the update documents and Socket.IO.
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const https = require('node:https');
const express = require('express');
const { Server: SocketIoSunucusu } = require('socket.io');

const { Depo, kullaniciKaydi, SUPER_YONETICI } = require('./depo');
const { HataYaniti, hataGonder, hatalar } = require('./hata');
const { yeniKimlik, gecerliKimlik } = require('./nesne-kimlik');
const { parolaOzeti, parolaDogrula, sahteDogrulama, rastgeleParola } = require('./parola');
const { uyeOlGovdesi, kullaniciEkleGovdesi, girisGovdesi } = require('./dogrulama');
const { govdeOkuyucu } = require('./istek-govdesi');
const { yuklemeyiHazirla, boyutCoz, boyutlandir, varsayilanAvatar } = require('./resim');
const { guncellemeBilgisi, surumDosyasi } = require('./surum');
const { soketleriBagla } = require('./soket');
const { GirisFreni } = require('./giris-freni');
const { IsSiniri, IsSiniriDolu } = require('./is-siniri');
const { kullanicilariUret } = require('./uretilen-kullanicilar');
const { sinirlariBirlestir } = require('./sinirlar');
const { parcaliJsonGonder } = require('./parcali-yanit');
const { CEREZ, oturumJetonu: basliktakiJeton } = require('./oturum-cerezi');

const YONETICI_ADI = 'admin';
const PAROLA_DOSYASI = 'admin-password.txt';
const DEMO_DOSYASI = 'demo-passwords.txt';
const OTURUM_SURESI_MS = 12 * 60 * 60 * 1000;

const regexKacis = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function gizliDosyaYaz(dosya, icerik) {
  fs.rmSync(dosya, { force: true });
  fs.writeFileSync(dosya, icerik, { mode: 0o600, flag: 'wx' });
}

// First start: the administrator gets a random password, shown once and kept
// in a file only its owner can read. No password is built in anywhere.
async function yoneticiyiHazirla(depo, veriKlasoru, yaz) {
  if (depo.kullaniciAdla(YONETICI_ADI)) return null;
  const parola = rastgeleParola();
  const dosya = path.join(veriKlasoru, PAROLA_DOSYASI);
  gizliDosyaYaz(dosya, `${parola}\n`);
  try {
    depo.kullaniciOlustur({
      id: yeniKimlik(),
      kullaniciAdi: YONETICI_ADI,
      isim: 'Sistem',
      soyIsim: 'Yöneticisi',
      yetkiler: [SUPER_YONETICI],
      uygulamalar: ['Keral Döküm'],
      aktif: true,
      parolaOzeti: await parolaOzeti(parola),
    });
  } catch (hata) {
    fs.rmSync(dosya, { force: true });
    throw hata;
  }
  yaz(`administrator "${YONETICI_ADI}" created with password: ${parola}`);
  yaz(`the password is also in ${dosya} (owner-only); it is not shown again`);
  return parola;
}

const DEMO_UYELER = [
  ['ayse.demir', 'Ayşe', 'Demir'],
  ['mehmet.kaya', 'Mehmet', 'Kaya'],
  ['zeynep.celik', 'Zeynep', 'Çelik'],
];

async function demoUyeleriHazirla(depo, veriKlasoru, yaz) {
  const satirlar = [];
  for (const [ad, isim, soyIsim] of DEMO_UYELER) {
    if (depo.kullaniciAdla(ad)) continue;
    const parola = rastgeleParola();
    depo.kullaniciOlustur({
      id: yeniKimlik(),
      kullaniciAdi: ad,
      isim,
      soyIsim,
      eposta: `${ad}@example.com`,
      yetkiler: ['Üye'],
      uygulamalar: ['Keral Döküm'],
      aktif: true,
      parolaOzeti: await parolaOzeti(parola),
    });
    satirlar.push(`${ad} ${parola}`);
  }
  if (satirlar.length > 0) {
    const dosya = path.join(veriKlasoru, DEMO_DOSYASI);
    const onceki = fs.existsSync(dosya) ? fs.readFileSync(dosya, 'utf8') : '';
    gizliDosyaYaz(dosya, `${onceki}${satirlar.join('\n')}\n`);
    yaz(`${satirlar.length} demo member(s) created; their passwords are in ${dosya}`);
  }
}

function sunucuOlustur(secenekler) {
  const {
    port = 9000,
    host = 'localhost',
    veriKlasoru,
    sertifika,
    anahtar,
    alan = 'keral',
    genelAdres = null,
    enBuyukResimMb = 5,
    demoUyeler = false,
    uretilecekUye = 0,
    istekGunlugu = false,
    yaz = (satir) => process.stdout.write(`${satir}\n`),
    hataYaz = (satir) => process.stderr.write(`${satir}\n`),
    girisFreni = {},
    parolaKontrolu = {},
    sinirlar: ekSinirlar = {},
  } = secenekler;
  const sinirlar = sinirlariBirlestir(ekSinirlar);
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(alan)) throw new Error(`domain "${alan}" must match [A-Za-z0-9_-]{1,64}`);

  fs.mkdirSync(veriKlasoru, { recursive: true, mode: 0o700 });
  const tls = { cert: fs.readFileSync(sertifika), key: fs.readFileSync(anahtar) };
  const depo = new Depo(veriKlasoru);
  const fren = new GirisFreni(girisFreni);
  const parolaSiniri = new IsSiniri(parolaKontrolu);
  // Every password hash a request asks for waits for its turn here.
  const parolaIsi = async (is) => {
    try {
      return await parolaSiniri.calistir(is);
    } catch (hata) {
      if (hata instanceof IsSiniriDolu) throw hatalar.mesgul();
      throw hata;
    }
  };
  const istekGovdesi = govdeOkuyucu({
    enBuyukDosya: Math.round(enBuyukResimMb * 1024 * 1024),
    govdeGunlugu: istekGunlugu ? (ozet) => yaz(`govde ${JSON.stringify(ozet)}`) : null,
  });
  // Requests that take no file and read nothing of their body still refuse a file part.
  const dosyasizGovde = (req, res) => istekGovdesi(req, res, { dosyaAlir: false, gerekli: false });
  const gunluk = { info: yaz, error: hataYaz };

  const app = express();
  app.disable('x-powered-by');
  app.set('etag', false);
  app.set('query parser', 'simple');
  // One line per request as it arrives, for tests that count what a client sends.
  if (istekGunlugu) {
    app.use((req, res, next) => {
      yaz(`istek ${req.method} ${req.path}`);
      next();
    });
  }
  app.use((req, res, next) => {
    res.set('X-Content-Type-Options', 'nosniff');
    res.set('Cache-Control', 'no-store');
    next();
  });

  const httpsSunucu = https.createServer(tls, app);
  const io = new SocketIoSunucusu(httpsSunucu, { serveClient: false, maxHttpBufferSize: 256 * 1024 });
  const soketler = soketleriBagla(io, depo, gunluk, sinirlar);

  let gercekPort = null;
  let ipv6Sunucu = null;
  const temelAdres = () => {
    if (genelAdres) return genelAdres.replace(/\/+$/, '');
    const h = host === 'localhost' ? 'localhost' : net.isIPv6(host) ? `[${host}]` : host;
    return `https://${h}:${gercekPort}`;
  };

  const sar = (isleyici) => async (req, res) => {
    try {
      await isleyici(req, res);
    } catch (hata) {
      if (hata instanceof HataYaniti) return hataGonder(res, hata.status, hata.baslik, hata.mesaj, hata.ekBasliklar);
      hataYaz(`${req.method} ${req.path}: ${hata.stack ?? hata}`);
      const h = hatalar.sunucu();
      if (!res.headersSent) hataGonder(res, h.status, h.baslik, h.mesaj);
    }
  };

  const oturumJetonu = (req) => basliktakiJeton(req.headers);
  const oturumKullanicisi = (req) => depo.oturumKullanicisi(oturumJetonu(req));

  function yoneticiGerekli(req) {
    const satir = oturumKullanicisi(req);
    if (!satir) throw hatalar.oturumYok();
    if (!JSON.parse(satir.yetkiler).includes(SUPER_YONETICI)) throw hatalar.yetkiYok();
    return satir;
  }

  // The picture named by "profilResmi" must be the only file part, and an image.
  async function profilResmi(req, resimKimlik, yukleyen) {
    const dosyalar = req.dosyalar;
    if (resimKimlik === null) {
      if (dosyalar.length > 0) throw hatalar.beklenmeyenParca(dosyalar[0].fieldname);
      return null;
    }
    const dosya = dosyalar.find((d) => d.fieldname === resimKimlik);
    if (!dosya) throw hatalar.resimParcasiEksik();
    const fazla = dosyalar.find((d) => d !== dosya);
    if (fazla) throw hatalar.beklenmeyenParca(fazla.fieldname);
    const hazir = await yuklemeyiHazirla(dosya.buffer);
    const b = req.parcaBasliklari?.get(resimKimlik) ?? {};
    const kisa = (v, en) => (typeof v === 'string' && v.length > 0 ? v.slice(0, en) : null);
    const yol = kisa(b.realpath, 4096) ?? dosya.originalname ?? '';
    return {
      resimKimlik,
      mime: hazir.mime,
      veri: hazir.veri,
      yukleyen,
      cihazKimlik: kisa(b.cihazid, 128),
      // Only the file's own name: the full path would tell the client's folders.
      asilAd: kisa(yol.split(/[\\/]/).pop(), 255),
    };
  }

  async function kullaniciyiKaydet(veri, resim, ek) {
    if (depo.kullaniciAdla(veri.kullaniciAdi)) throw hatalar.adAlinmis();
    const kayit = {
      id: yeniKimlik(),
      kullaniciAdi: veri.kullaniciAdi,
      isim: veri.isim,
      soyIsim: veri.soyIsim,
      eposta: veri.eposta,
      telefon: veri.telefon ?? null,
      uygulamalar: veri.uygulamalar ?? ['Keral Döküm'],
      profilResmi: resim ? resim.resimKimlik : null,
      parolaOzeti: await parolaIsi(() => parolaOzeti(veri.parola)),
      ...ek,
    };
    try {
      return kullaniciKaydi(depo.kullaniciOlustur(kayit, resim));
    } catch (hata) {
      if (hata.code === 'SQLITE_CONSTRAINT_UNIQUE') throw hatalar.adAlinmis();
      throw hata;
    }
  }

  const onEk = `/fapiv1/${alan}.`;
  const postlar = new Map();

  postlar.set(`${onEk}Norvik.sistem.giris.yap`, async (req, res) => {
    const govde = girisGovdesi(await istekGovdesi(req, res, { dosyaAlir: false }));
    if (!govde) throw hatalar.girisHatali();
    const adres = req.socket.remoteAddress;
    const kilitli = (kalan) => hatalar.cokDeneme(Math.ceil(kalan / 1000));
    // A locked pair does not even queue for a check.
    const bekleme = fren.bekleme(govde.kullaniciAdi, adres);
    if (bekleme > 0) throw kilitli(bekleme);
    const { satir, dogru } = await parolaIsi(async () => {
      // The attempt is counted before the slow check, so parallel guesses meet the lock.
      const kalan = fren.ayir(govde.kullaniciAdi, adres);
      if (kalan > 0) throw kilitli(kalan);
      const s = depo.kullaniciAdla(govde.kullaniciAdi);
      return { satir: s, dogru: s ? await parolaDogrula(govde.parola, s.parola_ozeti) : await sahteDogrulama(govde.parola) };
    });
    // An inactive account answers as a wrong password does: the answer must not tell
    // which names exist with which password.
    if (!dogru || satir.aktif !== 1) throw hatalar.girisHatali();
    fren.basarili(govde.kullaniciAdi, adres);
    depo.oturumKapat(oturumJetonu(req));
    const jeton = depo.oturumAc(satir.id, OTURUM_SURESI_MS);
    res.set(
      'Set-Cookie',
      `${CEREZ}=${jeton}; Path=/; Max-Age=${OTURUM_SURESI_MS / 1000}; HttpOnly; Secure; SameSite=Strict`,
    );
    res.json({ sonuc: kullaniciKaydi(satir) });
  });

  postlar.set(`${onEk}Norvik.sistem.cikis.yap`, async (req, res) => {
    await dosyasizGovde(req, res);
    depo.oturumKapat(oturumJetonu(req));
    res.set('Set-Cookie', `${CEREZ}=; Path=/; Max-Age=0; HttpOnly; Secure; SameSite=Strict`);
    res.json({ sonuc: true });
  });

  postlar.set(`${onEk}Norvik.sistem.Uye.Ol`, async (req, res) => {
    const veri = uyeOlGovdesi(await istekGovdesi(req, res));
    const resim = await profilResmi(req, veri.profilResmi, null);
    // New members wait for an administrator before they can log in.
    const kayit = await kullaniciyiKaydet(veri, resim, { yetkiler: ['Üye'], aktif: false });
    res.json({ sonuc: kayit });
  });

  postlar.set('/keral/admin/kullanicilar/liste', async (req, res) => {
    await dosyasizGovde(req, res);
    yoneticiGerekli(req);
    // Benchmarks take the server's own share of a list from here: from the query to the
    // last byte handed to the system.
    const bas = istekGunlugu ? process.hrtime.bigint() : 0n;
    const json = depo.kullaniciListesiJson();
    if (istekGunlugu) {
      const sorgu = process.hrtime.bigint();
      res.on('finish', () => {
        const ms = (t) => (Number(t - bas) / 1e6).toFixed(1);
        yaz(`sure ${req.path} sorgu-ms ${ms(sorgu)} yazma-ms ${ms(process.hrtime.bigint())} bayt ${json.length}`);
      });
    }
    parcaliJsonGonder(res, json);
  });

  postlar.set('/keral/admin/kullanicilar/toplamlar', async (req, res) => {
    await dosyasizGovde(req, res);
    yoneticiGerekli(req);
    const s = depo.sayilar();
    const cevrimici = [...soketler.cevrimiciKullanicilar()].filter((id) => depo.kullaniciKimlikle(id)).length;
    res.json({
      kullanici: s.kullanici,
      aktif_kullanici: cevrimici,
      deaktif_kullanici: s.deaktif,
      sistem_kullanici: s.sistem,
      soket_sayisi: soketler.soketSayisi(),
    });
  });

  postlar.set('/keral/admin/kullanicilar/ekle', async (req, res) => {
    const yonetici = yoneticiGerekli(req);
    const veri = kullaniciEkleGovdesi(await istekGovdesi(req, res));
    const resim = await profilResmi(req, veri.profilResmi, yonetici.id);
    const kayit = await kullaniciyiKaydet(veri, resim, {
      yetkiler: ['Üye'],
      aktif: true,
      olusturan: yonetici.id,
    });
    res.json({ sonuc: kayit });
  });

  const guncellemeYolu = `${onEk}Norvik.sistem.windows.guncelleme.bilgi`;
  const resimDeseni = new RegExp(`^${regexKacis(onEk)}Norvik\\.sistem\\.kullanici\\.([^/]{1,64})\\.profilResmi$`);

  app.use(
    sar(async (req, res, next) => {
      if (req.method === 'POST' && postlar.has(req.path)) return postlar.get(req.path)(req, res);
      if (req.method !== 'GET' && req.method !== 'HEAD') throw hatalar.bulunamadi();

      if (req.path === guncellemeYolu || req.path === `${guncellemeYolu}/`) {
        return res.json(guncellemeBilgisi(depo, temelAdres()));
      }
      if (req.path.startsWith('/guncellemeler/')) {
        const bulunan = surumDosyasi(depo, veriKlasoru, req.path.slice('/guncellemeler'.length));
        if (!bulunan) throw hatalar.bulunamadi();
        // One line per release file asked for, with its range: how a client resumes shows here.
        yaz(`release file ${req.path} ${req.headers.range ?? 'whole'}`);
        // Release files go out as plain bytes whatever their extension.
        res.set('Content-Type', bulunan.json ? 'application/json' : 'application/octet-stream');
        await new Promise((coz, reddet) =>
          res.sendFile(bulunan.dosya, { dotfiles: 'allow', cacheControl: false }, (h) => {
            // A client that goes away mid-file (to resume it later) is no server failure.
            if (!h || req.socket.destroyed) return coz();
            // A range past the end (416) or a file gone (404) is the client's to handle,
            // not a server failure.
            if (h.status === 416 && !res.headersSent) {
              res.status(416).set('Content-Range', `bytes */${fs.statSync(bulunan.dosya).size}`).end();
              return coz();
            }
            if (h.status === 404) return reddet(hatalar.bulunamadi());
            return reddet(h);
          }),
        );
        return;
      }
      const e = resimDeseni.exec(req.path);
      if (e) {
        const boyut = boyutCoz(req.query.boyut);
        const id = e[1];
        const kayitli = gecerliKimlik(id) ? depo.resim(id) : null;
        const resim = kayitli ? await boyutlandir(kayitli, boyut) : await varsayilanAvatar(id, boyut);
        res.set('Content-Type', resim.mime);
        res.set('Cache-Control', 'no-cache');
        return res.send(resim.veri);
      }
      throw hatalar.bulunamadi();
    }),
  );

  async function hazirla() {
    await yoneticiyiHazirla(depo, veriKlasoru, yaz);
    if (demoUyeler) await demoUyeleriHazirla(depo, veriKlasoru, yaz);
    if (uretilecekUye > 0) await kullanicilariUret(depo, uretilecekUye, yaz);
  }

  const dinlemeyeBasla = (sunucu, p, h) =>
    new Promise((coz, reddet) => {
      const hataOlursa = (hata) => reddet(hata);
      sunucu.once('error', hataOlursa);
      sunucu.listen(p, h, () => {
        sunucu.off('error', hataOlursa);
        coz(sunucu.address().port);
      });
    });
  const kapanmasiniBekle = (sunucu) => new Promise((coz) => sunucu.close(() => coz()));

  // "localhost" serves both loopback addresses on one port: the TLS server
  // listens on 127.0.0.1 and a plain listener on ::1 hands its connections to
  // it, so https://localhost works whichever address a client tries first.
  async function dinle() {
    await hazirla();
    if (host !== 'localhost') {
      gercekPort = await dinlemeyeBasla(httpsSunucu, port, host);
      return { port: gercekPort, adres: temelAdres() };
    }
    for (let deneme = 1; ; deneme++) {
      gercekPort = await dinlemeyeBasla(httpsSunucu, port, '127.0.0.1');
      const aktar = net.createServer((soket) => httpsSunucu.emit('connection', soket));
      try {
        await dinlemeyeBasla(aktar, gercekPort, '::1');
        ipv6Sunucu = aktar;
        break;
      } catch (hata) {
        if (hata.code === 'EADDRNOTAVAIL' || hata.code === 'EAFNOSUPPORT') break; // no IPv6 loopback here
        if (hata.code !== 'EADDRINUSE') throw hata;
        if (port !== 0 || deneme >= 10) {
          hataYaz(`warning: [::1]:${gercekPort} is taken; serving 127.0.0.1 only`);
          break;
        }
        await kapanmasiniBekle(httpsSunucu); // the random port is free on one address only: pick another
      }
    }
    return { port: gercekPort, adres: temelAdres() };
  }

  async function kapat() {
    soketler.durdur();
    const bitti = new Promise((coz) => io.close(() => coz()));
    httpsSunucu.closeAllConnections();
    if (ipv6Sunucu) await kapanmasiniBekle(ipv6Sunucu);
    await bitti;
    depo.kapat();
  }

  return { dinle, kapat, depo, io, temelAdres };
}

module.exports = { sunucuOlustur, YONETICI_ADI, PAROLA_DOSYASI, CEREZ };
