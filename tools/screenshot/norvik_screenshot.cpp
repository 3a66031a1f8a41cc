// Saves a picture of the program's window at an address, for the README:
//   norvik-screenshot <address> <out.png> [--server=URL] [--user=NAME --password=TEXT]
//                     [--height=PX] [--press=OBJECT-NAME]
// It starts as the program does (init, then the window) with the program's own
// settings, pointed at the given server; logs in when a user is given, goes to the
// address, lets the page settle, presses the named button if one is given (to show a
// dialog it opens) and saves the window as it is drawn, made taller when a height is
// given (to show a long page whole).
#include <apps/keral/core/services/keral_service.h>
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <uygulama.h>

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(50);
    loop.exec();
    return done();
}

// The item of that name in the visual tree under `root` (pages' items are not all
// QObject children of the window's content).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

struct Options
{
    QString address, out, server, user, password, press;
    int height = 0;
};

QCoro::Task<int> run(Options o)
{
    norvik::NorvikServiceSettings settings = norvik::sistem::uygulamaAyarlari();
    if (!o.server.isEmpty()) {
        settings.norvikServerUrl = o.server;
        settings.norvikWebSocketUrl = o.server;
    }
    try {
        co_await norvik::NorvikCoreService::init(std::move(settings));
        co_await norvik::NorvikCoreService::uygulamaCalistir();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "norvik-screenshot: start-up failed: %s\n", error.what());
        co_return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::topLevelWindows().value(0));
    if (!window)
        co_return 1;
    if (o.height > 0)
        window->resize(window->width(), o.height);
    if (!o.user.isEmpty()) {
        auto *service = norvik::sistem::KeralService::instance();
        service->girisYap(o.user, o.password);
        if (!waitUntil([service] { return !service->aktifKullanici().is_null(); }, 15000)) {
            std::fprintf(stderr, "norvik-screenshot: the log-in did not go through\n");
            co_return 1;
        }
        settle(4500); // the success toast closes after four seconds
    }
    norvik::router::Router::instance()->go(o.address);
    // The entry animation, the pictures, the socket's first totals, and a list page's
    // busy tail (1 s) with its cross-fade (1 s).
    settle(3500);
    if (!o.press.isEmpty()) {
        QQuickItem *button = findItem(window->contentItem(), o.press);
        if (!button || !QMetaObject::invokeMethod(button, "pressed")) {
            std::fprintf(stderr, "norvik-screenshot: no button named %s\n", qPrintable(o.press));
            co_return 1;
        }
        settle(1500); // a dialog's opening takes a second
    }
    const QImage shot = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || !shot.save(o.out)) {
        std::fprintf(stderr, "norvik-screenshot: cannot save %s\n", qPrintable(o.out));
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // As the program names itself: the preferences store is found by these names.
    QGuiApplication::setApplicationName(QStringLiteral("Norvik Keral"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvik"));
    Options o;
    QStringList positional;
    const QStringList args = QGuiApplication::arguments().mid(1);
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("--server=")))
            o.server = a.section(QLatin1Char('='), 1);
        else if (a.startsWith(QLatin1String("--user=")))
            o.user = a.section(QLatin1Char('='), 1);
        else if (a.startsWith(QLatin1String("--password=")))
            o.password = a.section(QLatin1Char('='), 1);
        else if (a.startsWith(QLatin1String("--press=")))
            o.press = a.section(QLatin1Char('='), 1);
        else if (a.startsWith(QLatin1String("--height=")))
            o.height = a.section(QLatin1Char('='), 1).toInt();
        else
            positional << a;
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: norvik-screenshot <address> <out.png> [--server=URL] [--user=NAME "
                             "--password=TEXT] [--height=PX] [--press=OBJECT-NAME]\n");
        return 2;
    }
    o.address = positional.at(0);
    o.out = positional.at(1);
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        [](Options options, int *s) -> QCoro::Task<> {
            *s = co_await run(std::move(options));
            QCoreApplication::exit(*s);
        }(o, &status);
    });
    app.exec();
    return status;
}
