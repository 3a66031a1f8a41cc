#pragma once
// The member side menu's state: the log-in service, the connected-device counts kept
// up to date by the server's totals event, and the device announcement on start.

#include <apps/keral/core/services/keral_service.h>
#include <json/json.h>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <functional>
#include <optional>

namespace norvik::socketio {
class Client;
}

namespace norvik::sistem {

class SolMenuState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(norvik::sistem::KeralService *keralService READ keralService CONSTANT)
    // Device kind to count; told on every totals event, even when nothing changed.
    Q_PROPERTY(QVariantMap deviceCounts READ deviceCounts NOTIFY deviceCountsChanged)
    Q_PROPERTY(bool dinliyor READ dinliyor NOTIFY dinliyorChanged)
public:
    static inline const QString kToplamlarOlayi = QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar");

    explicit SolMenuState(QObject *parent = nullptr);
    ~SolMenuState() override;

    [[nodiscard]] KeralService *keralService() const { return m_keralService; }
    [[nodiscard]] QVariantMap deviceCounts() const { return m_deviceCounts; }
    [[nodiscard]] bool dinliyor() const { return bool(m_totalsListenerCancel); }

    // Subscribes to the totals event and announces the device; once only.
    Q_INVOKABLE void baslat();
    // Unsubscribes; later totals events reach nothing.
    Q_INVOKABLE void bitir();

    // The counts carried by a totals event's arguments, or nothing when its first
    // argument is not a map of kinds to whole numbers.
    [[nodiscard]] static std::optional<QVariantMap> sayilarOf(const Json &args);

    void classBegin() override {}
    void componentComplete() override { baslat(); }

Q_SIGNALS:
    void deviceCountsChanged();
    void dinliyorChanged();

private:
    void toplamlarGeldi(const Json &args);

    KeralService *m_keralService = nullptr;
    QVariantMap m_deviceCounts;
    std::function<void()> m_totalsListenerCancel;
    QPointer<socketio::Client> m_socket; // the socket the cancel action belongs to
    bool m_basladi = false;
};

} // namespace norvik::sistem
