#include "kullanici_ekle_form_durumu.h"

#include "service_registry.h"

#include <QJSEngine>

namespace norvik::sistem {

KullaniciEkleFormDurumu::KullaniciEkleFormDurumu(QObject *parent)
    : QObject(parent), m_formService(registry::put(new KullaniciEkleFormService))
{
    // The registry owns it, not QML.
    QJSEngine::setObjectOwnership(m_formService, QJSEngine::CppOwnership);
}

KullaniciEkleFormDurumu::~KullaniciEkleFormDurumu()
{
    // Only our own holder: a later form's may have taken its place.
    if (m_formService && registry::find<KullaniciEkleFormService>() == m_formService)
        registry::remove<KullaniciEkleFormService>();
}

} // namespace norvik::sistem
