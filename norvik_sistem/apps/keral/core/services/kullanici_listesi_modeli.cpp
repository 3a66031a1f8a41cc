/*
 * Answers views straight from the user service's current list, keeping no copy of it: rowCount()
 * gives its size and data() reads one role of one row. Since the rows live in the service, they
 * may change only between the two reset calls in degistir().
 */
#include <apps/keral/core/services/kullanici_listesi_modeli.h>

#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>

namespace norvik::sistem {

KullaniciListesiModeli::KullaniciListesiModeli(KullaniciService *service)
    : QAbstractListModel(service), m_service(service)
{
}

void KullaniciListesiModeli::degistir(const std::function<void()> &degistir)
{
    beginResetModel();
    degistir();
    endResetModel();
}

int KullaniciListesiModeli::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_service->kullanicilar().size());
}

QVariant KullaniciListesiModeli::data(const QModelIndex &index, int role) const
{
    const KullaniciListesi &liste = m_service->kullanicilar();
    // A valid index has a row of at least 0, so only the upper end needs testing: with 3 users,
    // row 3 gives an empty value.
    if (!index.isValid() || index.row() >= liste.size())
        return {};
    const int i = index.row();
    switch (role) {
    case IsimSatiri: return liste.isim(i) + QLatin1Char(' ') + liste.soyIsim(i);
    case ProfilResmi: return KeralService::profilResmiAdresiIcin(liste.id(i));
    case SuperYonetici: return liste.superYonetici(i);
    default: return {};
    }
}

QHash<int, QByteArray> KullaniciListesiModeli::roleNames() const
{
    return {{IsimSatiri, "isimSatiri"}, {ProfilResmi, "profilResmi"}, {SuperYonetici, "superYonetici"}};
}

} // namespace norvik::sistem
