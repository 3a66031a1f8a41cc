#include "kullanici_listesi.h"

#include "keral_service.h"

#include "json.h"

#include <vector>

namespace norvik::sistem {

namespace {

// Nesting deeper than this is not a user list; it would only cost stack when a captured
// value is written out.
constexpr int kEnDerin = 256;
} // namespace

// Reads the list in one pass over the text (nlohmann's SAX interface): the four values
// the pages use are captured per record, everything else is only checked and skipped.
class KullaniciListesiOkuyucu : public nlohmann::json_sax<Json>
{
public:
    explicit KullaniciListesiOkuyucu(KullaniciListesi &liste) : m_liste(liste) {}

    [[nodiscard]] bool diziMi() const { return m_diziMi; }

    bool null() override { return deger(Json()); }
    bool boolean(bool v) override { return deger(v); }
    bool number_integer(number_integer_t v) override { return deger(v); }
    bool number_unsigned(number_unsigned_t v) override { return deger(v); }
    bool number_float(number_float_t v, const string_t &) override { return deger(v); }
    bool string(string_t &v) override { return deger(std::move(v)); }
    bool binary(binary_t &) override { return false; } // never in JSON text
    bool start_object(std::size_t) override { return ac(Json::object()); }
    bool start_array(std::size_t) override { return ac(Json::array()); }
    bool end_object() override { return kapa(); }
    bool end_array() override { return kapa(); }
    bool key(string_t &k) override
    {
        if (!m_yigin.empty())
            m_icAnahtar = std::move(k);
        else if (m_derinlik == 2)
            m_anahtar = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    // A value opens: the list itself, a record, or something inside a record.
    bool ac(Json kap)
    {
        if (++m_derinlik > kEnDerin)
            return false;
        if (m_derinlik == 1) {
            m_diziMi = kap.is_array();
            return m_diziMi; // anything else is not a list: stop
        }
        if (m_derinlik == 2) {
            m_kayit = {};
            m_kayitNesne = kap.is_object();
            m_anahtar.clear();
            return true;
        }
        if (!m_yigin.empty() || (m_derinlik == 3 && yakalanir())) {
            Json *yeni = yerlestir(std::move(kap));
            m_yigin.push_back(yeni);
        }
        return true;
    }

    bool kapa()
    {
        if (!m_yigin.empty()) {
            m_yigin.pop_back();
            if (m_yigin.empty())
                alanaKoy(m_yakalanan);
        }
        if (m_derinlik == 2)
            kayitBitti();
        --m_derinlik;
        return true;
    }

    // A value without children.
    bool deger(Json v)
    {
        if (m_derinlik == 0) {
            m_diziMi = false;
            return false;
        }
        if (m_derinlik == 1) {
            // An element that is no record: a card without a name or a picture.
            m_kayitNesne = false;
            m_kayit = {};
            kayitBitti();
        } else if (!m_yigin.empty()) {
            yerlestir(std::move(v));
        } else if (m_derinlik == 2 && yakalanir()) {
            alanaKoy(v);
        }
        return true;
    }

    [[nodiscard]] bool yakalanir() const
    {
        return m_kayitNesne && (m_anahtar == "_id" || m_anahtar == "isim" || m_anahtar == "soyIsim" || m_anahtar == "yetkiler");
    }

    // Puts a value into the capture under way, or starts one; returns where it went.
    Json *yerlestir(Json v)
    {
        if (m_yigin.empty()) {
            m_yakalanan = std::move(v);
            return &m_yakalanan;
        }
        Json &ust = *m_yigin.back();
        if (ust.is_object())
            return &(ust[m_icAnahtar] = std::move(v));
        ust.push_back(std::move(v));
        return &ust.back();
    }

    // The whole value of one of the four keys of a record. A key given twice keeps its
    // last value, as a parsed record would.
    void alanaKoy(const Json &v)
    {
        const auto metin = [](const Json &j) { return j.is_string() ? j.get<std::string>() : std::string(); };
        if (m_anahtar == "_id") {
            m_kayit.idVar = !v.is_null();
            m_kayit.id = v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
        } else if (m_anahtar == "isim") {
            m_kayit.isim = metin(v);
        } else if (m_anahtar == "soyIsim") {
            m_kayit.soyIsim = metin(v);
        } else if (m_anahtar == "yetkiler") {
            m_kayit.superYonetici = KeralService::superYoneticiMi(Json{{"yetkiler", v}});
        }
    }

    void kayitBitti()
    {
        KullaniciListesi::Kayit k;
        k.bas = m_liste.m_metin.size();
        const auto ekle = [this](const std::string &s) {
            const qsizetype once = m_liste.m_metin.size();
            m_liste.m_metin.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
            return quint32(m_liste.m_metin.size() - once);
        };
        k.idUzunluk = ekle(m_kayit.id);
        k.isimUzunluk = ekle(m_kayit.isim);
        k.soyIsimUzunluk = ekle(m_kayit.soyIsim);
        k.idVar = m_kayit.idVar;
        k.superYonetici = m_kayit.superYonetici;
        m_liste.m_kayitlar.append(k);
    }

    struct Kayit
    {
        std::string id, isim, soyIsim;
        bool idVar = false;
        bool superYonetici = false;
    };

    KullaniciListesi &m_liste;
    int m_derinlik = 0;
    bool m_diziMi = false;
    bool m_kayitNesne = false;
    std::string m_anahtar;   // the key of the record now being read
    std::string m_icAnahtar; // a key inside a captured value
    Kayit m_kayit;
    Json m_yakalanan;
    std::vector<Json *> m_yigin; // the open containers of the capture, innermost last
};

std::optional<KullaniciListesi> KullaniciListesi::oku(std::string_view json)
{
    KullaniciListesi liste;
    KullaniciListesiOkuyucu okuyucu(liste);
    const bool tamam = Json::sax_parse(json.begin(), json.end(), &okuyucu);
    if (!tamam || !okuyucu.diziMi())
        return std::nullopt;
    liste.m_metin.squeeze();
    liste.m_kayitlar.squeeze();
    return liste;
}

std::optional<QString> KullaniciListesi::id(qsizetype i) const
{
    const Kayit &k = m_kayitlar.at(i);
    if (!k.idVar)
        return std::nullopt;
    return parca(k.bas, k.idUzunluk).toString();
}

QString KullaniciListesi::isim(qsizetype i) const
{
    const Kayit &k = m_kayitlar.at(i);
    return parca(k.bas + k.idUzunluk, k.isimUzunluk).toString();
}

QString KullaniciListesi::soyIsim(qsizetype i) const
{
    const Kayit &k = m_kayitlar.at(i);
    return parca(k.bas + k.idUzunluk + k.isimUzunluk, k.soyIsimUzunluk).toString();
}

} // namespace norvik::sistem
