#include <apps/keral/core/services/kullanici_listesi.h>

#include <json/json.h>

#include <QLatin1StringView>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norvik::sistem {

namespace {

// Nesting deeper than this is not a user list: refused, as the request layer refuses
// any reply that nests deeper.
constexpr int kEnDerin = 256;

constexpr std::string_view kSuperYonetici = "Süper Yönetici";

bool bosluk(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool rakam(char c)
{
    return c >= '0' && c <= '9';
}

int onaltilik(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void utf8Yaz(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Reads the list in one pass over the reply's text: it checks the JSON grammar, UTF-8
// and the nesting depth as it goes, captures the four values the pages use per record
// and only steps over everything else. No tree of JSON values is built.
class KullaniciListesiOkuyucu
{
public:
    KullaniciListesiOkuyucu(std::string_view metin, KullaniciListesi &liste)
        : m_p(metin.data()), m_son(metin.data() + metin.size()), m_liste(liste)
    {
    }

    bool oku()
    {
        bosluklariAtla();
        if (!bak('['))
            return false;
        ++m_p;
        bosluklariAtla();
        if (bak(']')) {
            ++m_p;
        } else {
            for (bool ilk = true;; ilk = false) {
                const char *bas = m_p;
                if (!eleman())
                    return false;
                if (ilk)
                    yerAyir(m_p - bas);
                bosluklariAtla();
                if (bak(',')) {
                    ++m_p;
                    bosluklariAtla();
                    continue;
                }
                if (!bak(']'))
                    return false;
                ++m_p;
                break;
            }
        }
        bosluklariAtla();
        return m_p == m_son;
    }

private:
    // A text's place in the reply, and whether it holds escapes or bytes beyond ASCII.
    struct Dize
    {
        const char *bas = nullptr;
        const char *son = nullptr;
        bool kacisli = false;
        bool asciiDisi = false;
    };

    struct Kayit
    {
        Dize id, isim, soyIsim;
        const char *idDegerBas = nullptr; // an "_id" that is neither a text nor null
        const char *idDegerSon = nullptr;
        bool idVar = false;
        bool superYonetici = false;
    };

    // Room for the whole list, guessed from its first record, so that neither buffer is
    // moved while it grows; what goes unused is given back at the end.
    void yerAyir(std::ptrdiff_t ilkKayitBaytlari)
    {
        const std::ptrdiff_t kalan = m_son - m_p;
        if (kalan < (1 << 16) || ilkKayitBaytlari <= 0)
            return;
        const double kayitlar = 1.1 * double(kalan) / double(ilkKayitBaytlari + 1) + 1;
        m_liste.m_kayitlar.reserve(qsizetype(kayitlar));
        m_liste.m_metin.reserve(qsizetype(kayitlar * double(m_liste.m_metin.size() + 1)));
    }

    [[nodiscard]] bool bak(char c) const { return m_p < m_son && *m_p == c; }

    // Inlined: it runs between every two tokens, and compact JSON mostly has no space.
    [[gnu::always_inline]] void bosluklariAtla()
    {
        while (m_p < m_son && bosluk(*m_p))
            ++m_p;
    }

    // One element of the list: a record when it is an object, a record without values
    // otherwise.
    bool eleman()
    {
        Kayit kayit;
        if (bak('{')) {
            if (!kayitOku(kayit))
                return false;
        } else if (!degerAtla(2)) {
            return false;
        }
        kayitBitti(kayit);
        return true;
    }

    bool kayitOku(Kayit &kayit)
    {
        ++m_p; // '{'
        bosluklariAtla();
        if (bak('}')) {
            ++m_p;
            return true;
        }
        std::string anahtarMetni;
        for (;;) {
            Dize anahtar;
            if (!bak('"') || !dizeOku(anahtar))
                return false;
            bosluklariAtla();
            if (!bak(':'))
                return false;
            ++m_p;
            bosluklariAtla();
            const std::string_view ad = metin(anahtar, anahtarMetni);
            // A key given twice keeps its last value, as a parsed record would.
            if (ad == "_id") {
                kayit.idDegerBas = kayit.idDegerSon = nullptr;
                kayit.id = {};
                if (bak('"')) {
                    kayit.idVar = true;
                    if (!dizeOku(kayit.id))
                        return false;
                } else {
                    const char *bas = m_p;
                    if (!degerAtla(3))
                        return false;
                    kayit.idVar = !(m_p - bas == 4 && std::memcmp(bas, "null", 4) == 0);
                    if (kayit.idVar) {
                        kayit.idDegerBas = bas;
                        kayit.idDegerSon = m_p;
                    }
                }
            } else if (ad == "isim" || ad == "soyIsim") {
                Dize &hedef = ad == "isim" ? kayit.isim : kayit.soyIsim;
                hedef = {};
                if (bak('"')) {
                    if (!dizeOku(hedef))
                        return false;
                } else if (!degerAtla(3)) {
                    return false;
                }
            } else if (ad == "yetkiler") {
                kayit.superYonetici = false;
                if (bak('[')) {
                    if (!yetkileriOku(kayit.superYonetici))
                        return false;
                } else if (!degerAtla(3)) {
                    return false;
                }
            } else if (!degerAtla(3)) {
                return false;
            }
            bosluklariAtla();
            if (bak(',')) {
                ++m_p;
                bosluklariAtla();
                continue;
            }
            if (!bak('}'))
                return false;
            ++m_p;
            return true;
        }
    }

    // The rights of a record (an array at depth 3): whether one is the super
    // administrator's, written exactly so.
    bool yetkileriOku(bool &superYonetici)
    {
        ++m_p; // '['
        bosluklariAtla();
        if (bak(']')) {
            ++m_p;
            return true;
        }
        std::string yetkiMetni;
        for (;;) {
            if (bak('"')) {
                Dize yetki;
                if (!dizeOku(yetki))
                    return false;
                if (metin(yetki, yetkiMetni) == kSuperYonetici)
                    superYonetici = true;
            } else if (!degerAtla(4)) {
                return false;
            }
            bosluklariAtla();
            if (bak(',')) {
                ++m_p;
                bosluklariAtla();
                continue;
            }
            if (!bak(']'))
                return false;
            ++m_p;
            return true;
        }
    }

    // Steps over any value; `derinlik` is the depth a container here would have.
    bool degerAtla(int derinlik)
    {
        if (m_p >= m_son)
            return false;
        switch (*m_p) {
        case '"': {
            Dize d;
            return dizeOku(d);
        }
        case '{':
        case '[': {
            if (derinlik > kEnDerin)
                return false;
            const bool nesne = *m_p == '{';
            const char kapanis = nesne ? '}' : ']';
            ++m_p;
            bosluklariAtla();
            if (bak(kapanis)) {
                ++m_p;
                return true;
            }
            for (;;) {
                if (nesne) {
                    Dize anahtar;
                    if (!bak('"') || !dizeOku(anahtar))
                        return false;
                    bosluklariAtla();
                    if (!bak(':'))
                        return false;
                    ++m_p;
                    bosluklariAtla();
                }
                if (!degerAtla(derinlik + 1))
                    return false;
                bosluklariAtla();
                if (bak(',')) {
                    ++m_p;
                    bosluklariAtla();
                    continue;
                }
                if (!bak(kapanis))
                    return false;
                ++m_p;
                return true;
            }
        }
        case 't': return sozcuk("true");
        case 'f': return sozcuk("false");
        case 'n': return sozcuk("null");
        default: return sayiAtla();
        }
    }

    bool sozcuk(std::string_view s)
    {
        if (size_t(m_son - m_p) < s.size() || std::memcmp(m_p, s.data(), s.size()) != 0)
            return false;
        m_p += s.size();
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, within a double's range as the JSON
    // library requires.
    bool sayiAtla()
    {
        const char *bas = m_p;
        if (!sayiDeseni())
            return false;
        double deger = 0;
        const std::from_chars_result r = std::from_chars(bas, m_p, deger);
        if (r.ec != std::errc::result_out_of_range)
            return r.ec == std::errc() && r.ptr == m_p;
        // Out of range: too large is refused, too small reads as zero. A number of one or
        // more before its exponent is too large.
        const char *e = std::find_if(bas, m_p, [](char c) { return c == 'e' || c == 'E'; });
        const char *tam = bas + (*bas == '-' ? 1 : 0);
        long ondalik = *tam == '0' ? 0 : long(std::find(tam, e, '.') - tam);
        if (e != m_p) {
            const char *u = e + 1;
            const bool eksi = *u == '-';
            if (*u == '+' || *u == '-')
                ++u;
            long us = 0;
            for (; u < m_p && us < 100000; ++u)
                us = us * 10 + (*u - '0');
            ondalik += eksi ? -us : us;
        }
        return ondalik <= 0;
    }

    bool sayiDeseni()
    {
        if (bak('-'))
            ++m_p;
        if (bak('0')) {
            ++m_p;
        } else if (m_p < m_son && *m_p >= '1' && *m_p <= '9') {
            while (m_p < m_son && rakam(*m_p))
                ++m_p;
        } else {
            return false;
        }
        if (bak('.')) {
            ++m_p;
            if (m_p >= m_son || !rakam(*m_p))
                return false;
            while (m_p < m_son && rakam(*m_p))
                ++m_p;
        }
        if (bak('e') || bak('E')) {
            ++m_p;
            if (bak('+') || bak('-'))
                ++m_p;
            if (m_p >= m_son || !rakam(*m_p))
                return false;
            while (m_p < m_son && rakam(*m_p))
                ++m_p;
        }
        return true;
    }

    // A text from its opening quote: checked (escapes, no raw control characters, valid
    // UTF-8) and placed; its content is decoded only when it is used.
    bool dizeOku(Dize &d)
    {
        // A local cursor: the member would be written back to memory at every step.
        const char *p = m_p + 1; // past '"'
        const char *const son = m_son;
        d.bas = p;
        for (;;) {
#if defined(__SSE2__)
            // Sixteen bytes at a time up to the first quote, backslash, control character
            // or byte beyond ASCII (a signed compare below 0x20 catches both of the last).
            const __m128i tirnak = _mm_set1_epi8('"');
            const __m128i ters = _mm_set1_epi8('\\');
            const __m128i sinir = _mm_set1_epi8(0x20);
            while (son - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const __m128i ozel = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tirnak), _mm_cmpeq_epi8(v, ters)),
                                                  _mm_cmplt_epi8(v, sinir));
                const int maske = _mm_movemask_epi8(ozel);
                if (maske != 0) {
                    p += __builtin_ctz(unsigned(maske));
                    break;
                }
                p += 16;
            }
#endif
            if (p >= son)
                return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                d.son = p;
                m_p = p + 1;
                return true;
            }
            if (c == '\\') {
                d.kacisli = true;
                m_p = p;
                if (!kacisAtla())
                    return false;
                p = m_p;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                d.asciiDisi = true;
                m_p = p;
                if (!utf8Atla())
                    return false;
                p = m_p;
            } else {
                ++p;
            }
        }
    }

    bool kacisAtla()
    {
        ++m_p; // '\\'
        if (m_p >= m_son)
            return false;
        const char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': return true;
        case 'u': {
            char32_t birim = 0;
            if (!dortHane(birim))
                return false;
            if (birim >= 0xDC00 && birim <= 0xDFFF)
                return false; // a low surrogate alone
            if (birim >= 0xD800 && birim <= 0xDBFF) {
                char32_t ikinci = 0;
                if (m_son - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    return false;
                m_p += 2;
                return dortHane(ikinci) && ikinci >= 0xDC00 && ikinci <= 0xDFFF;
            }
            return true;
        }
        default: return false;
        }
    }

    bool dortHane(char32_t &birim)
    {
        if (m_son - m_p < 4)
            return false;
        birim = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = onaltilik(m_p[i]);
            if (h < 0)
                return false;
            birim = birim * 16 + char32_t(h);
        }
        m_p += 4;
        return true;
    }

    // One UTF-8 sequence beyond ASCII: no overlong forms, surrogates or values past
    // U+10FFFF.
    bool utf8Atla()
    {
        const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(m_p[i]); };
        const auto devam = [&](std::ptrdiff_t i) { return (b(i) & 0xC0) == 0x80; };
        const std::ptrdiff_t kalan = m_son - m_p;
        const unsigned char c = b(0);
        if (c >= 0xC2 && c <= 0xDF) {
            if (kalan < 2 || !devam(1))
                return false;
            m_p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (kalan < 3 || !devam(1) || !devam(2))
                return false;
            if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F))
                return false;
            m_p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (kalan < 4 || !devam(1) || !devam(2) || !devam(3))
                return false;
            if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F))
                return false;
            m_p += 4;
        } else {
            return false;
        }
        return true;
    }

    // A checked text's content as UTF-8: the reply's bytes as they are, or decoded into
    // `tampon` when it holds escapes.
    static std::string_view metin(const Dize &d, std::string &tampon)
    {
        if (!d.kacisli)
            return {d.bas, size_t(d.son - d.bas)};
        tampon.clear();
        for (const char *p = d.bas; p < d.son;) {
            if (*p != '\\') {
                tampon += *p++;
                continue;
            }
            ++p;
            const char c = *p++;
            switch (c) {
            case 'b': tampon += '\b'; break;
            case 'f': tampon += '\f'; break;
            case 'n': tampon += '\n'; break;
            case 'r': tampon += '\r'; break;
            case 't': tampon += '\t'; break;
            case 'u': {
                const auto hane = [&p] {
                    char32_t v = 0;
                    for (int i = 0; i < 4; ++i)
                        v = v * 16 + char32_t(onaltilik(*p++));
                    return v;
                };
                char32_t cp = hane();
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    p += 2; // "\u", checked when read
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (hane() - 0xDC00);
                }
                utf8Yaz(tampon, cp);
                break;
            }
            default: tampon += c; break; // '"', '\\' and '/'
            }
        }
        return tampon;
    }

    // Appends a text to the list's buffer; returns its length there.
    quint32 ekle(const Dize &d)
    {
        QString &hedef = m_liste.m_metin;
        const qsizetype once = hedef.size();
        if (d.bas) {
            if (!d.kacisli && !d.asciiDisi) {
                hedef.append(QLatin1StringView(d.bas, d.son - d.bas));
            } else {
                const std::string_view s = metin(d, m_tampon);
                hedef.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
            }
        }
        return quint32(hedef.size() - once);
    }

    void kayitBitti(const Kayit &kayit)
    {
        KullaniciListesi::Kayit k;
        k.bas = m_liste.m_metin.size();
        if (kayit.idDegerBas) {
            // An id that is neither a text nor null shows as its JSON text, written as
            // the JSON library writes it (already checked: it parses).
            const std::string yazi = Json::parse(kayit.idDegerBas, kayit.idDegerSon).dump();
            const qsizetype once = m_liste.m_metin.size();
            m_liste.m_metin.append(QString::fromStdString(yazi));
            k.idUzunluk = quint32(m_liste.m_metin.size() - once);
        } else {
            k.idUzunluk = ekle(kayit.id);
        }
        k.isimUzunluk = ekle(kayit.isim);
        k.soyIsimUzunluk = ekle(kayit.soyIsim);
        k.idVar = kayit.idVar;
        k.superYonetici = kayit.superYonetici;
        m_liste.m_kayitlar.append(k);
    }

    const char *m_p;
    const char *const m_son;
    KullaniciListesi &m_liste;
    std::string m_tampon;
};

std::optional<KullaniciListesi> KullaniciListesi::oku(std::string_view json)
{
    KullaniciListesi liste;
    KullaniciListesiOkuyucu okuyucu(json, liste);
    if (!okuyucu.oku())
        return std::nullopt;
    // Given back only when much of it went unused: shrinking copies the whole buffer.
    if (liste.m_metin.capacity() > liste.m_metin.size() + liste.m_metin.size() / 4)
        liste.m_metin.squeeze();
    if (liste.m_kayitlar.capacity() > liste.m_kayitlar.size() + liste.m_kayitlar.size() / 4)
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
