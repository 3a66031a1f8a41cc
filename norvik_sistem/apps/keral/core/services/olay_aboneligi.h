#pragma once

#include <socketio/socketio_client.h>

#include <QPointer>
#include <QString>

#include <functional>

namespace norvik::sistem {

// A page's subscription to one event of the core service's socket. It ends at bitir()
// or when the object goes, so that a page that was removed hears no later event.
class OlayAboneligi
{
public:
    OlayAboneligi() = default;
    OlayAboneligi(const OlayAboneligi &) = delete;
    OlayAboneligi &operator=(const OlayAboneligi &) = delete;
    ~OlayAboneligi() { bitir(); }

    // Subscribes (ending an earlier subscription first); false when there is no socket.
    bool baslat(const QString &olay, socketio::Client::Listener dinleyici);
    void bitir();
    [[nodiscard]] bool dinliyor() const { return bool(m_iptal); }

private:
    socketio::Client::Unsubscribe m_iptal;
    QPointer<socketio::Client> m_soket; // the socket the cancel action belongs to
};

} // namespace norvik::sistem
