/*
 * Joins the address from literals at compile time, so both build macros must be string literals;
 * create() hands QML a fresh object.
 */
#include <apps/keral/uye/ayarlar/guncelleme_adresi.h>

#include "deployment.h"

namespace norvik::sistem {

GuncellemeAdresi *GuncellemeAdresi::create(QQmlEngine *, QJSEngine *)
{
    return new GuncellemeAdresi();
}

QUrl GuncellemeAdresi::bilgi()
{
    return QUrl(QStringLiteral("https://" NORVIK_SERVER_HOST ":9000/fapiv1/" NORVIK_SERVICE_DOMAIN
                               ".Norvik.sistem.windows.guncelleme.bilgi"));
}

} // namespace norvik::sistem
