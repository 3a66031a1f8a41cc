#pragma once

#include <apps/keral/core/services/kullanici_service.h>
#include <apps/keral/core/services/olay_aboneligi.h>

#include <QObject>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

namespace norvik::sistem {

// The users page's state. Before the page is first drawn it asks for the totals, then
// for the list, then listens to the server's totals event, asking for the totals once
// per event; it stops listening when the page goes.
class AdminKullanicilarDurumu : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(norvik::sistem::KullaniciService *kullaniciService READ kullaniciService CONSTANT FINAL)
    Q_PROPERTY(bool dinliyor READ dinliyor NOTIFY dinliyorChanged FINAL)
public:
    explicit AdminKullanicilarDurumu(QObject *parent = nullptr);

    [[nodiscard]] KullaniciService *kullaniciService() const { return m_kullaniciService; }
    [[nodiscard]] bool dinliyor() const { return m_abonelik.dinliyor(); }

    // The start; once only.
    Q_INVOKABLE void baslat();
    // Stops listening to the totals event.
    Q_INVOKABLE void bitir();

    void classBegin() override {}
    void componentComplete() override { baslat(); }

Q_SIGNALS:
    void dinliyorChanged();

private:
    KullaniciService *m_kullaniciService;
    OlayAboneligi m_abonelik;
    bool m_basladi = false;
};

} // namespace norvik::sistem
