#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace norvik::sistem {

// The user list as the administrator pages read it: for each record the text form of
// its "_id", its "isim" and "soyIsim", and whether it holds the super-administrator
// right. Other keys of the records are not kept. Read straight from the reply's JSON
// text, without a tree of JSON values, and kept in one buffer of text: a hundred
// thousand users take about ten megabytes rather than a few hundred.
class KullaniciListesi
{
public:
    // The list of a reply body; nothing when the text is not a JSON array.
    [[nodiscard]] static std::optional<KullaniciListesi> oku(std::string_view json);

    [[nodiscard]] qsizetype size() const { return m_kayitlar.size(); }
    [[nodiscard]] bool isEmpty() const { return m_kayitlar.isEmpty(); }

    // The text form of "_id" (a text as it is, another value as its JSON text); nothing
    // when the record has none (or it is null) or is not an object.
    [[nodiscard]] std::optional<QString> id(qsizetype i) const;
    // "isim" and "soyIsim" as texts; a missing or null value is the empty text.
    [[nodiscard]] QString isim(qsizetype i) const;
    [[nodiscard]] QString soyIsim(qsizetype i) const;
    [[nodiscard]] bool superYonetici(qsizetype i) const { return m_kayitlar.at(i).superYonetici; }

private:
    friend class KullaniciListesiOkuyucu;
    struct Kayit
    {
        qsizetype bas = 0; // where its texts start in m_metin: id, isim, soyIsim in a row
        quint32 idUzunluk = 0, isimUzunluk = 0, soyIsimUzunluk = 0;
        bool idVar = false;
        bool superYonetici = false;
    };
    [[nodiscard]] QStringView parca(qsizetype bas, quint32 uzunluk) const
    {
        return QStringView(m_metin).mid(bas, uzunluk);
    }

    QString m_metin;
    QList<Kayit> m_kayitlar;
};

} // namespace norvik::sistem
