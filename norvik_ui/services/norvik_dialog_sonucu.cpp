/*
 * Carries a dialog's result from its closing to whoever waits for it. kapat only emits a request;
 * tamamla does the completing, storing the value, then emitting bitti, which resumes bekle, and
 * last running the callbacks that then queued.
 */
#include <services/norvik_dialog_sonucu.h>

#include <QJSEngine>

namespace norvik {

namespace {
bool hicbiri(const QVariant &deger)
{
    return !deger.isValid() || deger.isNull();
}
} // namespace

NorvikDialogSonucu::NorvikDialogSonucu(QObject *parent) : QObject(parent) {}

// A dialog that goes without closing (its window went) completes with none: nobody is
// left waiting.
NorvikDialogSonucu::~NorvikDialogSonucu()
{
    tamamla({});
}

void NorvikDialogSonucu::cagir(QJSValue callback) const
{
    // Null when no QML engine knows this object; the callback then gets undefined even if a value
    // is held.
    QJSEngine *engine = qjsEngine(this);
    callback.call({m_deger.isValid() && engine ? engine->toScriptValue(m_deger) : QJSValue(QJSValue::UndefinedValue)});
}

void NorvikDialogSonucu::then(const QJSValue &callback)
{
    if (!callback.isCallable())
        return;
    if (!m_tamamlandi) {
        m_bekleyenler.append(callback);
        return;
    }
    cagir(callback);
}

void NorvikDialogSonucu::kapat(const QVariant &deger)
{
    if (!m_tamamlandi)
        Q_EMIT kapatmaIstendi(hicbiri(deger) ? QVariant() : deger);
}

void NorvikDialogSonucu::tamamla(const QVariant &deger)
{
    if (m_tamamlandi)
        return;
    // Set before anyone is told, so a listener that calls then has its callback run at once and a
    // nested tamamla returns early.
    m_tamamlandi = true;
    m_deger = hicbiri(deger) ? QVariant() : deger;
    Q_EMIT bitti(m_deger);
    const QList<QJSValue> bekleyenler = std::exchange(m_bekleyenler, {});
    for (const QJSValue &callback : bekleyenler)
        cagir(callback);
}

QCoro::Task<std::optional<QVariant>> NorvikDialogSonucu::bekle()
{
    // bitti is emitted once, so waiting for it after completion would never end.
    if (!m_tamamlandi)
        co_await qCoro(this, &NorvikDialogSonucu::bitti);
    co_return m_deger.isValid() ? std::optional<QVariant>(m_deger) : std::nullopt;
}

} // namespace norvik
