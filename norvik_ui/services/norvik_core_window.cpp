#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>
#include <window/window_placement.h>

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>

namespace norvik {

namespace {

// The root view's engine and the windows it made. They live until the application object
// goes: then the windows go first, while the engine that runs their QML still exists, and
// the engine after them, with everything it holds.
QQmlEngine *rootEngine = nullptr;
QList<QPointer<QQuickWindow>> rootWindows;

// How long connections wait for the window's first frame at most.
constexpr std::chrono::milliseconds firstFrameWait{1000};

void releaseRootView()
{
    for (const QPointer<QQuickWindow> &window : std::as_const(rootWindows))
        delete window.data();
    rootWindows.clear();
    delete rootEngine;
    rootEngine = nullptr;
}

} // namespace

QCoro::Task<> NorvikCoreService::uygulamaCalistir()
{
    // The window effect: a translucent window background. The scene graph needs an alpha
    // channel before the window exists.
    QQuickWindow::setDefaultAlphaBuffer(true);

    // Mount the root view (lives for the process). A plain engine: the application engine
    // would add a file selector that looks every loaded file and picture up for
    // "+selector" variants (this program has none) and Qt's own translations (none of its
    // texts appear here), a few milliseconds of the start-up for nothing.
    if (!rootEngine) {
        rootEngine = new QQmlEngine;
        rootEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(rootEngine, &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QObject::connect(rootEngine, &QQmlEngine::exit, qApp, &QCoreApplication::exit, Qt::QueuedConnection);
        // Run while the application object is being destroyed, before the platform goes.
        qAddPostRoutine(releaseRootView);
    }
    QQmlComponent component(rootEngine, QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
    QObject *root = component.isReady() ? component.create() : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        delete root;
        std::string reason = "the root view could not be mounted";
        if (component.isError())
            reason +=
                ": " + component.errorString().trimmed().replace(QLatin1Char('\n'), QStringLiteral("; ")).toStdString();
        throw ServiceError(reason);
    }
    rootWindows << window;
    state()->setNavigatorWindow(window);

    // What only connections need loads once the window has drawn its first frame, or
    // after a while when it does not draw (shown minimised, on a hidden desktop).
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp, [] { detail::connectionsMayLoad(); }, Qt::SingleShotConnection);
    QTimer::singleShot(firstFrameWait, qApp, [] { detail::connectionsMayLoad(); });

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
