#pragma once
// The user service: the administrator area's three server requests and their latest
// results.

#include <apps/keral/core/services/kullanici_listesi.h>
#include <apps/keral/core/services/kullanici_listesi_modeli.h>
#include <core/request_manager/norvik_request_manager.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <optional>
#include <qqmlregistration.h>

#include <json/json.h>

namespace norvik::sistem {

class KullaniciService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant toplamlar READ toplamlarVariant NOTIFY toplamlarChanged)
    // The list for views, row by row; QML never receives it as one list of records.
    Q_PROPERTY(norvik::sistem::KullaniciListesiModeli *kullaniciModeli READ kullaniciModeli CONSTANT)
    Q_PROPERTY(int kullaniciSayisi READ kullaniciSayisi NOTIFY kullanicilarChanged)
    Q_PROPERTY(norvik::request_manager::NorvikRequestEngine *listeIstek READ listeIstek CONSTANT)
    Q_PROPERTY(norvik::request_manager::NorvikRequestEngine *toplamlarIstek READ toplamlarIstek CONSTANT)
    Q_PROPERTY(norvik::request_manager::NorvikRequestEngine *ekleIstek READ ekleIstek CONSTANT)
public:
    using Engine = request_manager::NorvikRequestEngine;
    // The server's totals event (first argument: device kind to number connected).
    static inline const QString kToplamlarOlayi = QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar");

    // The process's one instance, made (and started) on first use.
    static KullaniciService *instance();
    // QML's singleton is the same instance.
    static KullaniciService *create(QQmlEngine *, QJSEngine *);

    // The start hook: builds the engines. Run once, by instance().
    void onInit();

    Q_INVOKABLE void kullanicilariAl();
    Q_INVOKABLE void toplamlariAl();

    [[nodiscard]] const Json &toplamlar() const { return m_toplamlar; }
    [[nodiscard]] const KullaniciListesi &kullanicilar() const { return m_kullanicilar; }
    [[nodiscard]] QVariant toplamlarVariant() const;
    [[nodiscard]] KullaniciListesiModeli *kullaniciModeli() { return &m_model; }
    [[nodiscard]] int kullaniciSayisi() const { return int(m_kullanicilar.size()); }

    // Null until onInit() has run.
    [[nodiscard]] Engine *listeIstek() const { return m_listeIstek; }
    [[nodiscard]] Engine *toplamlarIstek() const { return m_toplamlarIstek; }
    [[nodiscard]] Engine *ekleIstek() const { return m_ekleIstek; }

Q_SIGNALS:
    void toplamlarChanged();
    void kullanicilarChanged();

private:
    // Private: QML would otherwise build a second instance of its own with it rather
    // than ask create().
    KullaniciService() = default;
    Engine *buildEngine(const QString &path);

    Json m_toplamlar = Json{{"kullanici", 0},
                            {"aktif_kullanici", 0},
                            {"deaktif_kullanici", 0},
                            {"sistem_kullanici", 0},
                            {"soket_sayisi", 0}};
    KullaniciListesi m_kullanicilar;
    // Read from a reply, until the run's response hands it to the model.
    std::optional<KullaniciListesi> m_okunanListe;
    KullaniciListesiModeli m_model{this};
    Engine *m_listeIstek = nullptr;
    Engine *m_toplamlarIstek = nullptr;
    Engine *m_ekleIstek = nullptr;
};

} // namespace norvik::sistem
