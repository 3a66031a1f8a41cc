/*
 * Drives the shared user service for one page: a single start requests the data and subscribes,
 * and dinliyorChanged follows only a subscription that succeeded or ended.
 */
#include <apps/keral/admin/kullanicilar/admin_kullanicilar_durumu.h>

#include <apps/keral/core/services/keral_service.h>

#include <QPointer>

namespace norvik::sistem {

AdminKullanicilarDurumu::AdminKullanicilarDurumu(QObject *parent)
    : QObject(parent), m_kullaniciService(KeralService::instance()->kullaniciService())
{
}

void AdminKullanicilarDurumu::baslat()
{
    if (m_basladi)
        return;
    m_basladi = true;
    m_kullaniciService->toplamlariAl();
    m_kullaniciService->kullanicilariAl();
    // The event's data is not used: it only says that connections changed.
    QPointer<KullaniciService> kullanicilar = m_kullaniciService;
    // The callback holds a guarded pointer to the service, so an event arriving after its
    // destruction does nothing.
    if (m_abonelik.baslat(KullaniciService::kToplamlarOlayi, [kullanicilar](const Json &) {
            if (kullanicilar)
                kullanicilar->toplamlariAl();
        }))
        Q_EMIT dinliyorChanged();
}

void AdminKullanicilarDurumu::bitir()
{
    // Without a live subscription nothing is signalled. m_basladi stays set, so baslat() will not
    // subscribe again afterwards.
    if (!m_abonelik.dinliyor())
        return;
    m_abonelik.bitir();
    Q_EMIT dinliyorChanged();
}

} // namespace norvik::sistem
