#pragma once

#include <QAbstractListModel>
#include <qqmlregistration.h>

#include <functional>

namespace norvik::sistem {

class KullaniciService;

// The user service's list as a model for views: a view asks only for the rows it shows,
// so a page of a hundred thousand users builds no list of them for QML. Reset whenever
// the service's list is replaced.
//
// Roles: isimSatiri (the "isim", a space and the "soyIsim"), profilResmi (the profile
// picture address of the record's "_id"), superYonetici (the record holds the
// super-administrator right).
class KullaniciListesiModeli : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the user service's kullaniciModeli")
public:
    enum Rol { IsimSatiri = Qt::UserRole + 1, ProfilResmi, SuperYonetici };

    explicit KullaniciListesiModeli(KullaniciService *service);

    // Runs `degistir`, which replaces the service's list, as a reset of the model.
    void degistir(const std::function<void()> &degistir);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    KullaniciService *m_service;
};

} // namespace norvik::sistem
