/*
 * Builds the application's route tree and the resource URLs of its QML files. Small helpers turn
 * short literals into route elements, and routes() nests them, so a page's address is its own
 * segment joined to those of the elements around it. The tree is built anew on each call and keeps
 * no state here.
 */
#include <routes.h>

namespace norvik::sistem {

namespace {
using router::RouteElement;

QUrl view(const char *relative)
{
    // Relative paths must not start with a slash, as the prefix already ends in one.
    return QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Sistem/apps/") + QLatin1String(relative));
}
RouteElement page(const char *path, const char *relative)
{
    return RouteElement::page(QLatin1String(path), view(relative));
}
RouteElement nested(const char *path, const char *layout, QList<RouteElement> children)
{
    // A null layout means a group that adds a path segment but no layout of its own. It must not
    // go through view(), which would return the bare folder URL instead of an empty one.
    return RouteElement::nested(QLatin1String(path), layout ? view(layout) : QUrl(), std::move(children));
}
} // namespace

QUrl windowLayout()
{
    // This is already a complete URL, which is why the root element below calls
    // RouteElement::nested directly: the local helper would prefix it a second time.
    return view("core/base_window/BaseWindow.qml");
}

QList<router::RouteElement> routes()
{
    // For example "/keral", "kisi" and "ana-sayfa" give "/keral/kisi/ana-sayfa", which
    // uygulamaAyarlari() uses as the first route, so renaming a segment here means changing it
    // there. Segments and file names are written separately: "ana-sayfa" lives in the folder
    // "ana_sayfa". Two admin pages appear twice, under "admin" and under "uye/admin", with the
    // same QML file.
    return {
        RouteElement::nested(
            QStringLiteral("/keral"), windowLayout(),
            {
                nested("admin", "keral/admin/Admin.qml",
                       {
                           page("ana-sayfa", "keral/admin/ana_sayfa/AdminAnaSayfa.qml"),
                           page("kullanicilar", "keral/admin/kullanicilar/AdminKullanicilar.qml"),
                       }),
                nested("uye", "keral/uye/Uye.qml",
                       {
                           page("ana-sayfa", "keral/uye/ana_sayfa/AnaSayfa.qml"),
                           nested("kullanici", nullptr,
                                  {
                                      page("arkadaslar", "keral/uye/kullanici/Arkadaslar.qml"),
                                      page("mesajlar", "keral/uye/kullanici/Mesajlar.qml"),
                                      page("bildirimler", "keral/uye/kullanici/Bildirimler.qml"),
                                  }),
                           nested("stoklar", "keral/uye/stoklar/Stoklar.qml",
                                  {
                                      page("ana-sayfa", "keral/uye/stoklar/StoklarAnaSayfa.qml"),
                                      page("liste", "keral/uye/stoklar/StoklarListe.qml"),
                                  }),
                           page("pdks", "keral/uye/pdks/PDKS.qml"),
                           page("projeler", "keral/uye/projeler/Projeler.qml"),
                           nested("ayarlar", "keral/uye/ayarlar/Ayarlar.qml",
                                  {
                                      page("ana-sayfa", "keral/uye/ayarlar/AyarlarAnaSayfa.qml"),
                                      page("guncelleme", "keral/uye/ayarlar/AyarlarGuncelleme.qml"),
                                  }),
                           page("iletisim", "keral/uye/iletisim/Iletisim.qml"),
                           nested("admin", nullptr,
                                  {
                                      page("ana-sayfa", "keral/admin/ana_sayfa/AdminAnaSayfa.qml"),
                                      page("kullanicilar", "keral/admin/kullanicilar/AdminKullanicilar.qml"),
                                      page("sunucu-durumu", "keral/admin/sunucu_durumu/AdminSunucuDurumu.qml"),
                                  }),
                       }),
                nested("kisi", "keral/kisi/Kisi.qml",
                       {
                           page("ana-sayfa", "keral/kisi/ana_sayfa/AnaSayfa.qml"),
                       }),
            }),
    };
}

} // namespace norvik::sistem
