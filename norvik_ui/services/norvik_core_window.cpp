#include "norvik_core_service.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

namespace norvik {

QCoro::Task<> NorvikCoreService::uygulamaCalistir()
{
    // 1. and 2. The window effect: a translucent window background. The scene graph needs
    //    an alpha channel before the window exists.
    QQuickWindow::setDefaultAlphaBuffer(true);

    // 4. Mount the root view (lives for the process).
    static QQmlApplicationEngine *engine = nullptr;
    if (!engine) {
        engine = new QQmlApplicationEngine;
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
    auto *window = engine->rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!window)
        throw StartupError("the root view could not be mounted");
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
