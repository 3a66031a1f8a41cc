/*
 * Holds at most one listener: baslat() drops the earlier one before looking for a socket, so a
 * false return leaves nothing subscribed.
 */
#include <apps/keral/core/services/olay_aboneligi.h>

#include <services/norvik_core_service.h>

namespace norvik::sistem {

bool OlayAboneligi::baslat(const QString &olay, socketio::Client::Listener dinleyici)
{
    bitir();
    socketio::Client *soket = NorvikCoreService::socket();
    if (!soket)
        return false;
    m_soket = soket;
    m_iptal = soket->on(olay, std::move(dinleyici));
    return true;
}

void OlayAboneligi::bitir()
{
    // Emptied first, so a repeated bitir() does nothing.
    auto iptal = std::exchange(m_iptal, nullptr);
    if (iptal && m_soket)
        iptal();
}

} // namespace norvik::sistem
