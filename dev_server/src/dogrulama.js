'use strict';
// Checks of the request bodies that create users. Every rule that refuses
// input throws an envelope error, so nothing is stored from a bad body.
const { hatalar } = require('./hata');
const { gecerliKimlik } = require('./nesne-kimlik');

// Control characters would break the client's one-line labels and logs.
const KONTROL = /[\u0000-\u001f\u007f]/;

function metin(govde, anahtar, etiket, { zorunlu = true, en = 1, enFazla, desen, desenNedeni } = {}) {
  const deger = govde[anahtar];
  if (deger === undefined || deger === null || (typeof deger === 'string' && deger.trim() === '')) {
    if (zorunlu) throw hatalar.alanEksik(etiket);
    return null;
  }
  if (typeof deger !== 'string') throw hatalar.alanTuru(etiket);
  const s = deger.trim();
  if ([...s].length > enFazla) throw hatalar.cokUzun(etiket, enFazla);
  if ([...s].length < en) throw hatalar.cokKisa(etiket, en);
  if (KONTROL.test(s)) throw hatalar.alanGecersiz(etiket, 'kontrol karakteri içeriyor.');
  if (desen && !desen.test(s)) throw hatalar.alanGecersiz(etiket, desenNedeni);
  return s;
}

function parolalar(govde) {
  const parola = govde.parola;
  if (parola === undefined || parola === null || parola === '') throw hatalar.alanEksik('Parola');
  if (typeof parola !== 'string') throw hatalar.alanTuru('Parola');
  if ([...parola].length < 8) throw hatalar.cokKisa('Parola', 8);
  // scrypt over a huge text would cost the server; 128 is plenty for people.
  if ([...parola].length > 128) throw hatalar.cokUzun('Parola', 128);
  const tekrar = govde.parolaTekrar;
  if (tekrar === undefined || tekrar === null || tekrar === '') throw hatalar.alanEksik('Parola Tekrar');
  if (typeof tekrar !== 'string') throw hatalar.alanTuru('Parola Tekrar');
  if (tekrar !== parola) throw hatalar.parolalarFarkli();
  return parola;
}

const KULLANICI_ADI = {
  en: 3,
  enFazla: 32,
  desen: /^[A-Za-z0-9._-]+$/,
  desenNedeni: 'yalnızca İngilizce harf, rakam, nokta, alt çizgi ve tire kullanılabilir.',
};
const EPOSTA = { enFazla: 254, desen: /^[^\s@]+@[^\s@]+\.[^\s@]+$/, desenNedeni: 'geçerli bir e-posta adresi değil.' };
const TELEFON = { enFazla: 32, desen: /^\+?[0-9 ()-]{3,}$/, desenNedeni: 'yalnızca rakam, boşluk, +, ( ) ve - kullanılabilir.' };
const AD = { enFazla: 64 };

function profilResmiKimligi(govde) {
  const deger = govde.profilResmi;
  if (deger === undefined || deger === null) return null;
  if (!gecerliKimlik(deger)) throw hatalar.alanGecersiz('profilResmi', '24 küçük onaltılık rakam olmalıdır.');
  return deger;
}

function uygulamalar(govde) {
  const deger = govde.uygulamalar;
  if (deger === undefined || deger === null) return ['Keral Döküm'];
  if (!Array.isArray(deger) || deger.length > 16) throw hatalar.alanTuru('uygulamalar');
  return deger.map((u) => metin({ u }, 'u', 'uygulamalar', { enFazla: 64 }));
}

// Body of "Norvik.sistem.Uye.Ol": kullaniciAdi, ePosta, parola, parolaTekrar,
// isim, soyIsim, profilResmi, anlasma.
function uyeOlGovdesi(govde) {
  const sonuc = {
    kullaniciAdi: metin(govde, 'kullaniciAdi', 'Kullanıcı Adı', KULLANICI_ADI),
    eposta: metin(govde, 'ePosta', 'E-Posta', { ...EPOSTA, zorunlu: false }),
    isim: metin(govde, 'isim', 'İsmi', AD),
    soyIsim: metin(govde, 'soyIsim', 'Soy İsmi', AD),
    parola: parolalar(govde),
    profilResmi: profilResmiKimligi(govde),
  };
  if (govde.anlasma !== true) throw hatalar.anlasmaYok();
  return sonuc;
}

// Body of the administrator's add-user request: isim, soyisim, kullaniciAdi,
// parola, parolaTekrar, telefon, eposta, uygulamalar, profilResmi.
function kullaniciEkleGovdesi(govde) {
  return {
    isim: metin(govde, 'isim', 'İsim', AD),
    soyIsim: metin(govde, 'soyisim', 'Soyisim', AD),
    kullaniciAdi: metin(govde, 'kullaniciAdi', 'Kullanıcı Adı', KULLANICI_ADI),
    eposta: metin(govde, 'eposta', 'E-Posta', { ...EPOSTA, zorunlu: false }),
    parola: parolalar(govde),
    telefon: metin(govde, 'telefon', 'Telefon', { ...TELEFON, zorunlu: false }),
    uygulamalar: uygulamalar(govde),
    profilResmi: profilResmiKimligi(govde),
  };
}

// Log-in takes texts as they are: the stored name decides, not a pattern.
function girisGovdesi(govde) {
  const { kullaniciAdi, parola } = govde;
  if (typeof kullaniciAdi !== 'string' || typeof parola !== 'string') return null;
  if (kullaniciAdi.length > 64 || parola.length > 256) return null;
  return { kullaniciAdi: kullaniciAdi.trim(), parola };
}

module.exports = { uyeOlGovdesi, kullaniciEkleGovdesi, girisGovdesi };
