'use strict';
// The server's one SQLite file: users, their pictures, sessions, the devices
// that announced themselves and the published releases.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const Database = require('better-sqlite3');

const SUPER_YONETICI = 'Süper Yönetici';
const DOSYA_ADI = 'norvik.sqlite';

const SEMA = `
CREATE TABLE IF NOT EXISTS kullanicilar (
  id            TEXT PRIMARY KEY,
  kullanici_adi TEXT NOT NULL UNIQUE COLLATE NOCASE,
  isim          TEXT NOT NULL,
  soy_isim      TEXT NOT NULL,
  eposta        TEXT,
  telefon       TEXT,
  yetkiler      TEXT NOT NULL,
  uygulamalar   TEXT NOT NULL,
  aktif         INTEGER NOT NULL,
  parola_ozeti  TEXT NOT NULL,
  profil_resmi  TEXT,
  olusturan     TEXT,
  olusturma     TEXT NOT NULL
);
-- The user list's order: read through this, the list needs no sort.
CREATE INDEX IF NOT EXISTS kullanicilar_sirasi ON kullanicilar (olusturma, id);
CREATE TABLE IF NOT EXISTS resimler (
  kullanici_id  TEXT PRIMARY KEY REFERENCES kullanicilar(id) ON DELETE CASCADE,
  resim_kimlik  TEXT NOT NULL,
  mime          TEXT NOT NULL,
  veri          BLOB NOT NULL,
  yukleyen      TEXT,
  cihaz_kimlik  TEXT,
  asil_ad       TEXT,
  olusturma     TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS oturumlar (
  ozet          TEXT PRIMARY KEY,
  kullanici_id  TEXT NOT NULL REFERENCES kullanicilar(id) ON DELETE CASCADE,
  olusturma     INTEGER NOT NULL,
  bitis         INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cihazlar (
  cihaz_kimlik     TEXT PRIMARY KEY,
  cihaz_tipi       TEXT NOT NULL,
  kullanici_kimlik TEXT,
  uygulama         TEXT,
  cihaz_bilgi      TEXT,
  son_gorulme      TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS surumler (
  platform      TEXT NOT NULL,
  short_version INTEGER NOT NULL,
  version       TEXT NOT NULL,
  changes       TEXT NOT NULL,
  date          TEXT NOT NULL,
  mandatory     INTEGER NOT NULL,
  klasor        TEXT NOT NULL,
  PRIMARY KEY (platform, short_version)
);
`;

// Only the session token's hash is stored: a copy of the database file does
// not let anybody take over a session.
const jetonOzeti = (jeton) => crypto.createHash('sha256').update(jeton).digest('hex');

function kullaniciKaydi(satir) {
  if (!satir) return null;
  return {
    _id: satir.id,
    kullaniciAdi: satir.kullanici_adi,
    isim: satir.isim,
    soyIsim: satir.soy_isim,
    eposta: satir.eposta,
    telefon: satir.telefon,
    yetkiler: JSON.parse(satir.yetkiler),
    uygulamalar: JSON.parse(satir.uygulamalar),
    aktif: satir.aktif === 1,
    profilResmi: satir.profil_resmi,
    olusturma: satir.olusturma,
  };
}

class Depo {
  constructor(veriKlasoru) {
    this.dosya = path.join(veriKlasoru, DOSYA_ADI);
    this.db = new Database(this.dosya);
    // It holds password hashes: readable by the server's owner only.
    fs.chmodSync(this.dosya, 0o600);
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('foreign_keys = ON');
    this.db.pragma('busy_timeout = 5000');
    this.db.exec(SEMA);
    this._hazirla();
  }

  _hazirla() {
    const db = this.db;
    this.s = {
      kullaniciEkle: db.prepare(`INSERT INTO kullanicilar
        (id, kullanici_adi, isim, soy_isim, eposta, telefon, yetkiler, uygulamalar, aktif, parola_ozeti, profil_resmi, olusturan, olusturma)
        VALUES (@id, @kullaniciAdi, @isim, @soyIsim, @eposta, @telefon, @yetkiler, @uygulamalar, @aktif, @parolaOzeti, @profilResmi, @olusturan, @olusturma)`),
      resimEkle: db.prepare(`INSERT INTO resimler
        (kullanici_id, resim_kimlik, mime, veri, yukleyen, cihaz_kimlik, asil_ad, olusturma)
        VALUES (@kullaniciId, @resimKimlik, @mime, @veri, @yukleyen, @cihazKimlik, @asilAd, @olusturma)`),
      kullaniciAdla: db.prepare('SELECT * FROM kullanicilar WHERE kullanici_adi = ?'),
      kullaniciKimlikle: db.prepare('SELECT * FROM kullanicilar WHERE id = ?'),
      // The list as JSON text built by SQLite, keys in the order of kullaniciKaydi: for a
      // hundred thousand users a third of the time of building objects and writing them.
      // Handed over as bytes (a BLOB): as a JavaScript string it would be decoded from
      // UTF-8 only to be encoded again for the reply.
      kullaniciListesi: db.prepare(`SELECT CAST(json_group_array(json_object(
          '_id', id, 'kullaniciAdi', kullanici_adi, 'isim', isim, 'soyIsim', soy_isim,
          'eposta', eposta, 'telefon', telefon, 'yetkiler', json(yetkiler),
          'uygulamalar', json(uygulamalar), 'aktif', json(CASE aktif WHEN 1 THEN 'true' ELSE 'false' END),
          'profilResmi', profil_resmi, 'olusturma', olusturma)) AS BLOB) AS json
        FROM (SELECT * FROM kullanicilar ORDER BY olusturma, id)`),
      resim: db.prepare('SELECT mime, veri FROM resimler WHERE kullanici_id = ?'),
      sayilar: db.prepare(`SELECT
          COUNT(*) AS kullanici,
          COALESCE(SUM(aktif = 0), 0) AS deaktif,
          COALESCE(SUM(EXISTS (SELECT 1 FROM json_each(yetkiler) WHERE value = ?)), 0) AS sistem
        FROM kullanicilar`),
      superYoneticiVar: db.prepare(
        'SELECT 1 FROM kullanicilar WHERE EXISTS (SELECT 1 FROM json_each(yetkiler) WHERE value = ?) LIMIT 1',
      ),
      oturumEkle: db.prepare('INSERT INTO oturumlar (ozet, kullanici_id, olusturma, bitis) VALUES (?, ?, ?, ?)'),
      oturum: db.prepare(`SELECT k.* FROM oturumlar o JOIN kullanicilar k ON k.id = o.kullanici_id
        WHERE o.ozet = ? AND o.bitis > ?`),
      oturumSil: db.prepare('DELETE FROM oturumlar WHERE ozet = ?'),
      eskiOturumlariSil: db.prepare('DELETE FROM oturumlar WHERE bitis <= ?'),
      cihazKaydet: db.prepare(`INSERT INTO cihazlar (cihaz_kimlik, cihaz_tipi, kullanici_kimlik, uygulama, cihaz_bilgi, son_gorulme)
        VALUES (@cihazKimlik, @cihazTipi, @kullaniciKimlik, @uygulama, @cihazBilgi, @sonGorulme)
        ON CONFLICT (cihaz_kimlik) DO UPDATE SET cihaz_tipi = excluded.cihaz_tipi,
          kullanici_kimlik = excluded.kullanici_kimlik, uygulama = excluded.uygulama,
          cihaz_bilgi = excluded.cihaz_bilgi, son_gorulme = excluded.son_gorulme`),
      cihaz: db.prepare('SELECT * FROM cihazlar WHERE cihaz_kimlik = ?'),
      surumEkle: db.prepare(`INSERT INTO surumler (platform, short_version, version, changes, date, mandatory, klasor)
        VALUES (@platform, @shortVersion, @version, @changes, @date, @mandatory, @klasor)`),
      surum: db.prepare('SELECT * FROM surumler WHERE platform = ? AND short_version = ?'),
      surumler: db.prepare('SELECT * FROM surumler ORDER BY platform, short_version'),
    };
  }

  kapat() {
    if (this.db.open) this.db.close();
  }

  // A user and the optional picture are stored together or not at all.
  kullaniciOlustur(kullanici, resim = null) {
    let id;
    this.db.transaction(() => {
      id = this._kullaniciEkle(kullanici, resim);
    })();
    return this.kullaniciKimlikle(id);
  }

  // Many users (and their pictures) in one transaction: a hundred thousand take seconds
  // rather than minutes. Each item is { kullanici, resim } as for kullaniciOlustur.
  topluKullaniciEkle(kayitlar) {
    this.db.transaction(() => {
      for (const { kullanici, resim } of kayitlar) this._kullaniciEkle(kullanici, resim);
    })();
  }

  _kullaniciEkle(kullanici, resim) {
    const kayit = {
      eposta: null,
      telefon: null,
      profilResmi: null,
      olusturan: null,
      olusturma: new Date().toISOString(),
      ...kullanici,
      yetkiler: JSON.stringify(kullanici.yetkiler),
      uygulamalar: JSON.stringify(kullanici.uygulamalar),
      aktif: kullanici.aktif ? 1 : 0,
    };
    this.s.kullaniciEkle.run(kayit);
    if (resim) {
      this.s.resimEkle.run({
        kullaniciId: kayit.id,
        resimKimlik: resim.resimKimlik,
        mime: resim.mime,
        veri: resim.veri,
        yukleyen: resim.yukleyen ?? null,
        cihazKimlik: resim.cihazKimlik ?? null,
        asilAd: resim.asilAd ?? null,
        olusturma: kayit.olusturma,
      });
    }
    return kayit.id;
  }

  // How many users have a name starting with this prefix.
  uretilenSayisi(onEk) {
    return this.db.prepare("SELECT COUNT(*) AS n FROM kullanicilar WHERE kullanici_adi LIKE ? ESCAPE '\\'")
      .get(`${onEk.replace(/[\\%_]/g, '\\$&')}%`).n;
  }

  kullaniciAdla(ad) {
    return this.s.kullaniciAdla.get(ad) ?? null;
  }

  kullaniciKimlikle(id) {
    return this.s.kullaniciKimlikle.get(id) ?? null;
  }

  // Every user as kullaniciKaydi gives them, oldest first, as one JSON text in UTF-8 (a Buffer).
  kullaniciListesiJson() {
    return this.s.kullaniciListesi.get().json;
  }

  resim(kullaniciId) {
    return this.s.resim.get(kullaniciId) ?? null;
  }

  sayilar() {
    return this.s.sayilar.get(SUPER_YONETICI);
  }

  superYoneticiVar() {
    return this.s.superYoneticiVar.get(SUPER_YONETICI) !== undefined;
  }

  oturumAc(kullaniciId, sureMs) {
    const jeton = crypto.randomBytes(32).toString('base64url');
    const simdi = Date.now();
    this.s.eskiOturumlariSil.run(simdi);
    this.s.oturumEkle.run(jetonOzeti(jeton), kullaniciId, simdi, simdi + sureMs);
    return jeton;
  }

  oturumKullanicisi(jeton) {
    if (!jeton) return null;
    return this.s.oturum.get(jetonOzeti(jeton), Date.now()) ?? null;
  }

  oturumKapat(jeton) {
    if (jeton) this.s.oturumSil.run(jetonOzeti(jeton));
  }

  cihazKaydet(cihaz) {
    this.s.cihazKaydet.run({ ...cihaz, sonGorulme: new Date().toISOString() });
  }

  cihaz(kimlik) {
    return this.s.cihaz.get(kimlik) ?? null;
  }

  surumEkle(surum) {
    this.s.surumEkle.run({ ...surum, changes: JSON.stringify(surum.changes), mandatory: surum.mandatory ? 1 : 0 });
  }

  surum(platform, shortVersion) {
    return this.s.surum.get(platform, shortVersion) ?? null;
  }

  surumler() {
    return this.s.surumler.all().map((s) => ({ ...s, changes: JSON.parse(s.changes), mandatory: s.mandatory === 1 }));
  }
}

module.exports = { Depo, kullaniciKaydi, SUPER_YONETICI, DOSYA_ADI };
