/*
 * Keeps the current user's record and moves the application between logged in and logged out.
 * girisYap() and cikisYap() send a request and return; on a successful answer their listeners
 * store the record, announce the device again, show a toast and change the route, in that order.
 * setAktifKullanici() replaces the record, and its signal refreshes the properties derived from
 * it. The remaining methods work out rights and picture addresses from a given record and change
 * nothing.
 */
#include <apps/keral/core/services/keral_service.h>

#include <apps/keral/core/services/kullanici_service.h>
#include <core/coro/start_detached.h>
#include <core/request/istek_yap.h>
#include <json/json_variant.h>
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>
#include <toast/toast_service.h>

namespace norvik::sistem {

using istek::NorvikRequestType;
using toast::ToastService;

namespace {

// Gives empty text for a non-object, a missing key or a value that is not text, so callers can
// join the result without checks.
QString textOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

ToastService *toasts()
{
    // The window is passed on at each use, so toasts follow the navigator window of the moment.
    ToastService *service = ToastService::instance();
    service->setWindow(NorvikCoreService::state()->navigatorWindow());
    return service;
}

} // namespace

KeralService::KeralService() : m_kullaniciService(KullaniciService::instance()) {}

KeralService *KeralService::instance()
{
    static KeralService *const service = new KeralService; // lives for the process
    return service;
}

KeralService *KeralService::create(QQmlEngine *, QJSEngine *)
{
    // Without C++ ownership the QML engine could delete an object that C++ code still uses.
    auto *service = instance();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

QVariant KeralService::aktifKullaniciVariant() const
{
    return m_aktifKullanici.is_null() ? QVariant() : json::toVariant(m_aktifKullanici);
}

void KeralService::setAktifKullanici(Json kullanici)
{
    m_aktifKullanici = std::move(kullanici);
    Q_EMIT aktifKullaniciChanged();
}

// The device announcement carries the user from now on: a new connection announces the
// device again, so the server learns the change at once.
void KeralService::kullaniciyiDuyur(const Json &kimlik)
{
    // Set before reconnecting, since the new connection announces with these extras. With no
    // socket the extras just stay in the settings.
    NorvikCoreService::serviceSettings().deviceEventExtras = Json{{"kullanici_kimlik", kimlik}};
    if (socketio::Client *socket = NorvikCoreService::socket()) {
        socket->disconnectFromServer();
        socket->connectToServer();
    }
}

void KeralService::girisYap(const QString &kullaniciAdi, const QString &parola)
{
    NorvikFormData form;
    form.reqBody = Json{{"kullaniciAdi", kullaniciAdi.toStdString()}, {"parola", parola.toStdString()}};
    auto stream = istek::istek_yap(QStringLiteral("Norvik.sistem.giris.yap"), std::move(form));

    auto basarisiz = [] {
        ToastService *t = toasts();
        t->dismissAll();
        t->show(ToastService::Error, QStringLiteral("Girilen Bilgileri Kontrol Ediniz."));
    };

    stream.listen(
        [this, basarisiz](const istek::NorvikRequestResponse<> &item) {
            if (item.type != NorvikRequestType::RESPONDED)
                return;
            // An answer without a user record is no log-in: opening the member area with
            // an empty user would only leave a session nobody can see.
            const Json *sonuc = nullptr;
            if (item.result && item.result->is_object()) {
                const auto it = item.result->find("sonuc");
                if (it != item.result->end() && it->is_object())
                    sonuc = &*it;
            }
            if (!sonuc) {
                basarisiz();
                return;
            }
            // sonuc points into the item's result; the copy keeps the record independent of it.
            const Json kullanici = *sonuc;

            toasts()->dismissAll();
            setAktifKullanici(kullanici);
            // The record is const, and indexing a const JSON object by a missing key is undefined,
            // so contains() comes first; without an "_id" null is announced.
            kullaniciyiDuyur(kullanici.contains("_id") ? kullanici["_id"] : Json());
            toasts()->show(ToastService::Success, QStringLiteral("Sn. ") + textOf(kullanici, "isim") + QLatin1Char(' ')
                                                      + textOf(kullanici, "soyIsim")
                                                      + QStringLiteral(" Girişiniz Yapıldı."));
            router::Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        },
        [basarisiz](const NorvikErrors &) { basarisiz(); });
}

void KeralService::cikisYap()
{
    // Shared by success and failure: emits an empty object when there is a socket, without waiting
    // for it to finish.
    auto duyur = [] {
        if (NorvikCoreService::socket())
            startDetached(NorvikCoreService::ioEmit(Json::object()));
    };
    auto stream = istek::istek_yap(QStringLiteral("Norvik.sistem.cikis.yap"));
    stream.listen(
        [this, duyur](const istek::NorvikRequestResponse<> &item) {
            if (item.type != NorvikRequestType::RESPONDED)
                return;
            toasts()->dismissAll();
            // The record is cleared before the route changes, so the page opened below already
            // finds nobody logged in.
            setAktifKullanici(Json());
            kullaniciyiDuyur(Json());
            toasts()->show(ToastService::Info, QStringLiteral("Çıkışınız Yapıldı."));
            router::Router::instance()->go(QStringLiteral("/keral/kisi/ana-sayfa"));
            duyur();
        },
        [duyur](const NorvikErrors &) {
            // A failed log-out keeps the user record and the current page.
            toasts()->dismissAll();
            duyur();
        });
}

bool KeralService::superYoneticiMi(const Json &kullanici)
{
    if (!kullanici.is_object())
        return false;
    const auto it = kullanici.find("yetkiler");
    if (it == kullanici.end() || !it->is_array())
        return false;
    // The match is exact: ["Editör", "Süper Yönetici"] gives true at its second entry, "süper
    // yönetici" does not match, and entries that are not text are skipped.
    for (const Json &yetki : *it)
        if (yetki.is_string() && yetki.get<std::string>() == "Süper Yönetici")
            return true;
    return false;
}

QString KeralService::profilResmiAdresiOf(const Json &kullanici)
{
    // A text "_id" is used as it is and another kind as its JSON text, so the number 42 becomes
    // "42". A missing or null one stays unset, and the address then carries "null".
    std::optional<QString> id;
    if (kullanici.is_object()) {
        const auto it = kullanici.find("_id");
        if (it != kullanici.end() && !it->is_null())
            id = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    }
    return profilResmiAdresiIcin(id);
}

QString KeralService::profilResmiAdresiIcin(const std::optional<QString> &kimlik)
{
    // The id becomes one piece of the path: "a/b" is written as "a%2Fb", and a "?" as "%3F", so it
    // cannot start the query early.
    const QString id = kimlik.value_or(QStringLiteral("null"));
    const NorvikServiceSettings &settings = NorvikCoreService::serviceSettings();
    // The id travels in the path: escape what would end or split it.
    return settings.norvikServerUrl + settings.norvikServerIstekOnEk + QStringLiteral("Norvik.sistem.kullanici.")
           + QString::fromUtf8(QUrl::toPercentEncoding(id))
           + QStringLiteral(".profilResmi?boyut=128x?&t=0.8143431303498987");
}

bool KeralService::superYoneticiMi(const QVariant &kullanici) const
{
    return superYoneticiMi(json::fromVariant(kullanici));
}

QString KeralService::profilResmiAdresiOf(const QVariant &kullanici) const
{
    return profilResmiAdresiOf(json::fromVariant(kullanici));
}

} // namespace norvik::sistem
