#include "norvik_core_service.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace norvik {

QCoro::Task<> NorvikCoreService::uygulamaCalistir()
{
    // 1. and 2. The window effect: a translucent window background. The scene graph needs
    //    an alpha channel before the window exists.
    QQuickWindow::setDefaultAlphaBuffer(true);

    // 4. Mount the root view (lives for the process). A plain engine: the application
    //    engine would add a file selector that looks every loaded file and picture up for
    //    "+selector" variants (this program has none) and Qt's own translations (none of
    //    its texts appear here), a few milliseconds of the start-up for nothing.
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

    // 3. Once the native window exists: centre it on its screen, then show it.
    window->create();
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    co_return;
}

} // namespace norvik
