'use strict';
// The reply envelope that the client reads as a failure:
//   {"durum": {"hata": true, "hatalar": [{"baslik", "mesaj"}]}}
// The first item is repeated at the top level because the client reads only
// the top-level "baslik"/"mesaj" of a reply whose status is not a success.

class HataYaniti extends Error {
  constructor(status, baslik, mesaj, ekBasliklar = {}) {
    super(`${baslik}: ${mesaj}`);
    this.status = status;
    this.baslik = baslik;
    this.mesaj = mesaj;
    this.ekBasliklar = ekBasliklar;
  }
}

function zarf(hatalar) {
  return {
    durum: { hata: true, hatalar },
    baslik: hatalar[0]?.baslik ?? null,
    mesaj: hatalar[0]?.mesaj ?? null,
  };
}

function hataGonder(res, status, baslik, mesaj, ekBasliklar = {}) {
  for (const [ad, deger] of Object.entries(ekBasliklar)) res.set(ad, String(deger));
  res.status(status).json(zarf([{ baslik, mesaj }]));
}

const hatalar = {
  govdeEksik: () => new HataYaniti(400, 'Geçersiz İstek', 'İstek gövdesi ("req_body") eksik.'),
  govdeBozuk: () => new HataYaniti(400, 'Geçersiz İstek', 'İstek gövdesi ("req_body") geçerli bir JSON nesnesi değil.'),
  alanEksik: (etiket) => new HataYaniti(400, 'Eksik Bilgi', `"${etiket}" alanı boş bırakılamaz.`),
  alanTuru: (etiket) => new HataYaniti(400, 'Geçersiz Bilgi', `"${etiket}" alanının türü geçersiz.`),
  alanGecersiz: (etiket, neden) => new HataYaniti(400, 'Geçersiz Bilgi', `"${etiket}" geçersiz: ${neden}`),
  cokUzun: (etiket, en) => new HataYaniti(400, 'Çok Uzun Metin', `"${etiket}" en fazla ${en} karakter olabilir.`),
  cokKisa: (etiket, en) => new HataYaniti(400, 'Çok Kısa Metin', `"${etiket}" en az ${en} karakter olmalıdır.`),
  parolalarFarkli: () => new HataYaniti(400, 'Parolalar Uyuşmuyor', 'Parola ile Parola Tekrar aynı olmalıdır.'),
  anlasmaYok: () => new HataYaniti(400, 'Anlaşma Onaylanmadı', 'Üye olmak için anlaşmayı onaylamanız gerekir.'),
  adAlinmis: () => new HataYaniti(409, 'Kullanıcı Adı Alınmış', 'Bu kullanıcı adı zaten kullanılıyor.'),
  resimDegil: () => new HataYaniti(415, 'Geçersiz Resim', 'Yüklenen dosya bir resim değil (PNG, JPEG, WebP veya GIF olmalıdır).'),
  resimBuyuk: (mb) => new HataYaniti(413, 'Dosya Çok Büyük', `Resim en fazla ${mb} MB olabilir.`),
  beklenmeyenParca: (ad) => new HataYaniti(400, 'Geçersiz İstek', `Beklenmeyen dosya parçası: "${ad}".`),
  resimParcasiEksik: () => new HataYaniti(400, 'Eksik Bilgi', '"profilResmi" ile adlandırılan dosya parçası istekte yok.'),
  cokParca: () => new HataYaniti(400, 'Geçersiz İstek', 'İstekte çok fazla alan veya dosya var.'),
  girisHatali: () => new HataYaniti(401, 'Giriş Başarısız', 'Kullanıcı adı veya parola hatalı.'),
  hesapPasif: () => new HataYaniti(403, 'Hesap Etkin Değil', 'Hesabınız henüz bir yönetici tarafından etkinleştirilmedi.'),
  cokDeneme: (saniye) =>
    new HataYaniti(429, 'Çok Fazla Deneme', `Çok fazla hatalı giriş denemesi. Lütfen ${saniye} saniye sonra tekrar deneyin.`, {
      'Retry-After': saniye,
    }),
  mesgul: () =>
    new HataYaniti(503, 'Sunucu Meşgul', 'Şu anda çok fazla giriş isteği işleniyor. Lütfen biraz sonra tekrar deneyin.', {
      'Retry-After': 1,
    }),
  oturumYok: () => new HataYaniti(403, 'Yetkisiz İşlem', 'Bu işlem için oturum açmanız gerekiyor.'),
  yetkiYok: () => new HataYaniti(403, 'Yetkisiz İşlem', 'Bu işlem için "Süper Yönetici" yetkisi gerekiyor.'),
  bulunamadi: () => new HataYaniti(404, 'Bulunamadı', 'İstenen adres bu sunucuda yok.'),
  boyutGecersiz: () =>
    new HataYaniti(400, 'Geçersiz İstek', '"boyut" GENİŞLİKxYÜKSEKLİK biçiminde olmalı (ör. 128x128, 128x?), 1 ile 1024 arasında.'),
  sunucu: () => new HataYaniti(500, 'Sunucu Hatası', 'Beklenmeyen bir hata oluştu. Lütfen daha sonra tekrar deneyin.'),
};

module.exports = { HataYaniti, zarf, hataGonder, hatalar };
