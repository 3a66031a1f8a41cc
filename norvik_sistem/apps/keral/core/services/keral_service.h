#pragma once
// The log-in service: who is logged in, log-in and log-out with their toasts, the
// socket's user and the move between the person and member areas.

#include <apps/keral/core/services/kullanici_service.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <qqmlregistration.h>

#include <json/json.h>

#include <optional>

namespace norvik::sistem {

class KeralService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The user record as QML reads it; an empty variant when nobody is logged in.
    Q_PROPERTY(QVariant aktifKullanici READ aktifKullaniciVariant NOTIFY aktifKullaniciChanged)
    Q_PROPERTY(bool superYonetici READ superYonetici NOTIFY aktifKullaniciChanged)
    Q_PROPERTY(QString profilResmiAdresi READ profilResmiAdresi NOTIFY aktifKullaniciChanged)
    Q_PROPERTY(norvik::sistem::KullaniciService *kullaniciService READ kullaniciService CONSTANT)
public:
    // The process's one instance, made on first use.
    static KeralService *instance();
    // QML's singleton is the same instance.
    static KeralService *create(QQmlEngine *, QJSEngine *);

    // Both return at once; the outcome is handled when the answer arrives.
    Q_INVOKABLE void girisYap(const QString &kullaniciAdi, const QString &parola);
    Q_INVOKABLE void cikisYap();

    // The raw record (null when nobody is logged in).
    [[nodiscard]] const Json &aktifKullanici() const { return m_aktifKullanici; }
    [[nodiscard]] QVariant aktifKullaniciVariant() const;
    [[nodiscard]] bool superYonetici() const { return superYoneticiMi(m_aktifKullanici); }
    [[nodiscard]] QString profilResmiAdresi() const { return profilResmiAdresiOf(m_aktifKullanici); }
    [[nodiscard]] KullaniciService *kullaniciService() const { return m_kullaniciService; }

    // True when "yetkiler" is a list holding exactly the text "Süper Yönetici".
    [[nodiscard]] static bool superYoneticiMi(const Json &kullanici);
    // The profile picture address of the user with this record (its "_id"; "null" when absent).
    [[nodiscard]] static QString profilResmiAdresiOf(const Json &kullanici);
    // The same for the text form of an "_id" ("null" when there is none).
    [[nodiscard]] static QString profilResmiAdresiIcin(const std::optional<QString> &id);
    // For QML: the same two on a record QML holds (a user of the list, for example).
    Q_INVOKABLE bool superYoneticiMi(const QVariant &kullanici) const;
    Q_INVOKABLE QString profilResmiAdresiOf(const QVariant &kullanici) const;

Q_SIGNALS:
    void aktifKullaniciChanged();

private:
    // Private: QML would otherwise build a second instance of its own with it rather
    // than ask create(), and pages and the side menu would see different users.
    KeralService();
    void setAktifKullanici(Json kullanici);
    static void kullaniciyiDuyur(const Json &kimlik);

    KullaniciService *m_kullaniciService = nullptr;
    Json m_aktifKullanici; // null: nobody
};

} // namespace norvik::sistem
