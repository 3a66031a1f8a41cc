// The application's own start-up. Prints on standard output, as each frame is swapped:
//   first-frame        the window's first frame, whatever it holds (the first page is
//                      built by then, but its fade may not have left 0)
//   first-page-frame   the first frame in which the first route's page is drawn (the
//                      page and every item above it visible, their opacity above zero:
//                      the page fades in from 0, and an item below 0.001 is not drawn),
//                      followed by the peak resident memory so far in KiB
//   fade-end-frame     the first frame in which its entry fade has ended (opacity 1)
// and exits after the second.
#include "peak_resident.h"

#include <services/norvik_core_service.h>
#include <single_instance/single_instance.h>
#include <uygulama.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

// The root outlet's view: the outermost item the route transition fades in.
QQuickItem *firstView(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (QByteArray(item->metaObject()->className()).startsWith("RouteOutlet") && item->property("depth").toInt() == 0)
        return item->property("view").value<QQuickItem *>();
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = firstView(child))
            return found;
    return nullptr;
}

// The opacity the page is drawn with: the product of its own and every ancestor's, zero
// when one of them is hidden.
double drawnOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->isVisible() ? item->opacity() : 0;
    return opacity;
}

// Read when a frame is synchronised (the GUI thread waits meanwhile), printed when that
// same frame is swapped: both happen on the render thread, in that order.
std::atomic<double> syncedOpacity{0};
bool drawn = false;
// Frames go on being swapped until the exit is handled: the end is reported once.
bool ended = false;
bool windowDrawn = false;

QCoro::Task<> probe()
{
    try {
        co_await norvik::sistem::baslat();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "probe: %s\n", error.what());
        QCoreApplication::exit(1);
        co_return;
    }
    QQuickWindow *window = norvik::NorvikCoreService::state()->navigatorWindow();
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window] {
            // Found once: the first route's page stays while the probe runs.
            static const QQuickItem *view = nullptr;
            if (!view)
                view = firstView(window->contentItem());
            syncedOpacity = view ? drawnOpacity(view) : 0.0;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            const double opacity = syncedOpacity;
            if (!windowDrawn) {
                windowDrawn = true;
                std::printf("first-frame\n");
                std::fflush(stdout);
            }
            if (!drawn && opacity > 0) {
                drawn = true;
                std::printf("first-page-frame %ld\n", peakResidentKiB());
                std::fflush(stdout);
            }
            if (drawn && !ended && opacity >= 1) {
                ended = true;
                std::printf("fade-end-frame\n");
                std::fflush(stdout);
                QMetaObject::invokeMethod(
                    qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
}
} // namespace

int main(int argc, char **argv)
{
    // The program's single-copy check, so that its cost counts.
    norvik::SingleInstance single(QStringLiteral("norvik-keral-probe"));
    if (single.claim() != norvik::SingleInstance::Outcome::Run)
        return 1;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Norvik Keral"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvik"));
    single.listen();
    QTimer::singleShot(0, &app, [] { probe(); });
    return app.exec();
}
