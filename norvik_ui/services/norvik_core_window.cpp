#include "norvik_core_service.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace norvik {

QCoro::Task<> NorvikCoreService::uygulamaCalistir()
{
    // The window effect: a translucent window background. The scene graph needs an alpha
    // channel before the window exists.
    QQuickWindow::setDefaultAlphaBuffer(true);

    // Mount the root view (lives for the process). A plain engine: the application engine
    // would add a file selector that looks every loaded file and picture up for
    // "+selector" variants (this program has none) and Qt's own translations (none of its
    // texts appear here), a few milliseconds of the start-up for nothing.
    static QQmlEngine *engine = nullptr;
    if (!engine) {
        engine = new QQmlEngine;
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(engine, &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QObject::connect(engine, &QQmlEngine::exit, qApp, &QCoreApplication::exit, Qt::QueuedConnection);
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
    QObject *root = component.isReady() ? component.create() : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        delete root;
        std::string reason = "the root view could not be mounted";
        if (component.isError())
            reason += ": " + component.errorString().trimmed().replace(QLatin1Char('\n'), QStringLiteral("; ")).toStdString();
        throw StartupError(reason);
    }
    state()->setNavigatorWindow(window);

    // Once the native window exists: fit it into the room its screen leaves and centre it
    // there, then show it. It takes the keyboard at once, so that the first page's box
    // with the focus gets what a person types before touching the mouse.
    window->create();
    window::placeOnScreen(window);
    window->show();
    window->requestActivate();
    co_return;
}

} // namespace norvik
