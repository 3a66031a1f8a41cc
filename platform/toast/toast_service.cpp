/*
 * Keeps the process's list of toasts and creates the QML item that hosts them in a window. Showing
 * a toast adds it to the model and starts a timer that dismisses it by id. The host is made on
 * demand, when the window is set or a toast is shown, and a toast is listed even if no host can be
 * made.
 */
#include <toast/toast_service.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QTimer>

namespace norvik::toast {

ToastService::ToastService(QObject *parent) : QObject(parent) {}

ToastService *ToastService::instance()
{
    static auto *s = new ToastService;
    return s;
}

ToastService *ToastService::create(QQmlEngine *, QJSEngine *)
{
    // One service for the process: QML must not take it over and delete it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QColor ToastService::colorOf(Kind kind)
{
    switch (kind) {
    case Success: return QColor::fromRgba(0xFF32BC32);
    case Error: return QColor::fromRgba(0xFFFF3A30);
    case Info: break;
    }
    // Info and any value outside the enum end here.
    return QColor::fromRgba(0xFF47AFFF);
}

QString ToastService::iconOf(Kind kind)
{
    switch (kind) {
    case Success: return QString(QChar(0xE86C)); // check_circle
    case Error: return QString(QChar(0xE000));   // error
    case Info: break;
    }
    return QString(QChar(0xE88E)); // info
}

void ToastService::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_host)
        m_host->deleteLater();
    // Cleared at once, as deleteLater() runs later and ensureHost() returns early while a host is
    // set.
    m_host = nullptr;
    m_window = window;
    ensureHost();
}

void ToastService::ensureHost()
{
    if (m_host || !m_window || !m_window->contentItem())
        return;
    QQmlEngine *engine = qmlEngine(m_window);
    if (!engine)
        engine = qmlEngine(m_window->contentItem());
    // A window made in C++ may have no engine of its own, so the first direct child that has one
    // supplies it.
    if (!engine) {
        const auto children = m_window->contentItem()->childItems();
        for (QQuickItem *child : children)
            if ((engine = qmlEngine(child)))
                break;
    }
    if (!engine)
        return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Toast/ToastHost.qml")));
    QObject *object = component.create();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning("toast host: %s", qPrintable(component.errorString()));
        delete object;
        return;
    }
    // Above every page, popup and dialog of the window.
    item->setParentItem(m_window->contentItem());
    // setParentItem() only places the item in the scene; this parent owns it and deletes it with
    // the content item, which resets m_host.
    item->setParent(m_window->contentItem());
    item->setZ(1e6);
    m_host = item;
}

int ToastService::show(Kind kind, const QString &title)
{
    ensureHost();
    // Ids count up from 1 and are not reused, so the timer of a toast dismissed early finds
    // nothing to remove.
    const int id = m_nextId++;
    m_model.append(Toast{id, int(kind), title, colorOf(kind), iconOf(kind)});
    QTimer::singleShot(kAutoCloseMs, this, [this, id] { dismiss(id); });
    return id;
}

void ToastService::dismiss(int id)
{
    m_model.remove(id);
}

void ToastService::dismissAll()
{
    m_model.clear();
}

} // namespace norvik::toast
