#include <apps/keral/core/services/kullanici_service.h>

#include <core/coro/start_detached.h>
#include <json/json_variant.h>

#include <QTimer>

namespace norvik::sistem {

using request_manager::NorvikRequestResponse;

KullaniciService *KullaniciService::instance()
{
    static KullaniciService *const service = [] {
        auto *made = new KullaniciService; // lives for the process
        made->onInit();
        return made;
    }();
    return service;
}

KullaniciService *KullaniciService::create(QQmlEngine *, QJSEngine *)
{
    auto *service = instance();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

KullaniciService::Engine *KullaniciService::buildEngine(const QString &path)
{
    auto *engine = new Engine(path, Json{{"x", 1}}, this);
    engine->onStart.append([](Engine &e) { e.setBusy(true); });
    // Pages read busy to refuse a second submission; it stays on a moment after the end.
    engine->onEnd.append([](Engine &e) { QTimer::singleShot(1000, &e, [&e] { e.setBusy(false); }); });
    return engine;
}

void KullaniciService::onInit()
{
    if (m_listeIstek)
        return;
    m_listeIstek = buildEngine(QStringLiteral("/keral/admin/kullanicilar/liste"));
    // The list is read from the reply's text into its compact form in one pass that also
    // checks it: a company's whole staff never becomes a tree of JSON values. Anything but
    // a JSON array fails the attempt as a reply that is not JSON.
    m_listeIstek->readBody = [this](std::string_view body) {
        m_okunanListe = KullaniciListesi::oku(body);
        return m_okunanListe.has_value();
    };
    m_listeIstek->onResponse.append([this](Engine &, NorvikRequestResponse &) {
        if (!m_okunanListe)
            return;
        m_model.degistir([&] { m_kullanicilar = std::move(*m_okunanListe); });
        m_okunanListe.reset();
        Q_EMIT kullanicilarChanged();
    });

    m_toplamlarIstek = buildEngine(QStringLiteral("/keral/admin/kullanicilar/toplamlar"));
    m_toplamlarIstek->onResponse.append([this](Engine &, NorvikRequestResponse &response) {
        // Taken whatever it holds; readers show 0 for whatever it lacks.
        m_toplamlar = response.result ? *response.result : Json();
        Q_EMIT toplamlarChanged();
    });

    m_ekleIstek = buildEngine(QStringLiteral("/keral/admin/kullanicilar/ekle"));
}

void KullaniciService::kullanicilariAl()
{
    if (m_listeIstek)
        m_listeIstek->startWithQueue(10, QStringLiteral("kullanicilarListe"));
}

void KullaniciService::toplamlariAl()
{
    if (!m_toplamlarIstek)
        return;
    // Not awaited: the run reports through the callbacks.
    startDetached(m_toplamlarIstek->start());
}

QVariant KullaniciService::toplamlarVariant() const
{
    return m_toplamlar.is_null() ? QVariant() : json::toVariant(m_toplamlar);
}

} // namespace norvik::sistem
