// One measurement of the users page: starts the development server seeded with N users,
// logs in as the administrator in the real shell, opens the users page and prints
//   stage-ms <stage> <time from opening the page>   for each stage of the list request:
//            sent (the request engine posts it), last-byte (the last piece of the reply
//            arrives), parsed (the list is read), filled (the model holds it), busy-over
//            (the busy flag falls, a fixed second after the end) and cards (the first
//            frame showing user cards)
//   server-ms <query> <written>   the development server's own share, from its log
//   reply-bytes <size of the reply>
//   frame-ms <pass> <cost of each frame while scrolling, in order>   (frames > 0)
//   peak-mib <the page's: peak resident memory up to here>
//   reference-ms <simdjson's DOM parse of the same bytes> <the list reader on them>
//   peak-mib-all <the whole run's, with the reference's copies of the reply and their parses>
// Frames are rendered on this thread (basic render loop): a frame's cost runs from the
// scroll step that asks for it to its buffer swap, so delegate creation, bindings,
// layout, synchronisation and drawing all count.
#include "dev_server.h"
#include "server_connection.h"
#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>
#include <router/router.h>
#include <routes.h>
#include <services/norvik_core_service.h>

#include <simdjson.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>

using norvik::NorvikCoreService;
using norvik::router::Router;
using norvik::sistem::KeralService;
using norvik::sistem::KullaniciService;

namespace {

QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, name))
            return found;
    return nullptr;
}

bool shown(const QQuickItem *i)
{
    for (; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() == 0)
            return false;
    return true;
}

// Whether a user card under `root` is drawn on screen.
bool cardShown(QQuickItem *root)
{
    if (!root)
        return false;
    if (root->objectName().startsWith(QLatin1String("KullaniciKarti:")) && shown(root))
        return true;
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.begin(), children.end(), [](QQuickItem *c) { return cardShown(c); });
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Scrolls `flick` through `steps` frames, the i-th frame at `position(i)`, and prints
// the cost of each frame.
void scroll(QQuickWindow *window, QQuickItem *flick, const char *pass, int steps,
            const std::function<double(int)> &position)
{
    std::printf("frame-ms %s", pass);
    QElapsedTimer clock;
    int done = -1;
    QEventLoop loop;
    // Steps are queued on the loop object: one still queued when the pass ends goes with
    // it instead of running on this function's gone locals.
    auto step = [&] {
        if (++done == steps)
            return loop.quit();
        clock.start();
        flick->setProperty("contentY", position(done));
        window->update();
    };
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (done >= 0 && clock.isValid()) {
            std::printf(" %.2f", double(clock.nsecsElapsed()) / 1e6);
            clock.invalidate();
        }
        QTimer::singleShot(0, &loop, step);
    });
    QTimer::singleShot(0, &loop, step);
    loop.exec();
    QObject::disconnect(swapped);
    std::printf("\n");
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

void pause(int ms)
{
    QTest::qWait(ms);
}

// Why no card showed: the list's state as the page and the service hold it, and the
// requests the server received.
void explain(QQuickWindow *window, DevServer &server)
{
    KullaniciService *service = KeralService::instance()->kullaniciService();
    std::fprintf(stderr, "  users in the list %d, list request busy %d, totals request busy %d, totals %s\n",
                 service->kullaniciSayisi(), service->listeIstek()->busy(), service->toplamlarIstek()->busy(),
                 service->toplamlar().dump().c_str());
    for (QQuickItem *i = find(window->contentItem(), QStringLiteral("Izgara")); i; i = i->parentItem())
        std::fprintf(stderr, "  %s \"%s\" visible %d opacity %.2f y %.0f height %.0f\n", i->metaObject()->className(),
                     qPrintable(i->objectName()), i->isVisible(), i->opacity(), i->y(), i->height());
    for (const QString &line : server.lines())
        std::fprintf(stderr, "  server: %s\n", qPrintable(line));
}

} // namespace

int main(int argc, char **argv)
{
    // Another render loop may be chosen from outside to compare.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NorvikBench"));
    QCoreApplication::setApplicationName(QStringLiteral("users_page_probe"));
    const int users = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int frames = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    // PROBE_WAIT_MS shortens the waits when looking into a failure.
    const int wait =
        qEnvironmentVariableIntValue("PROBE_WAIT_MS") > 0 ? qEnvironmentVariableIntValue("PROBE_WAIT_MS") : 600000;

    DevServer server;
    if (const QString failed = server.start(
            {QStringLiteral("--seed-users"), QString::number(users - 1), QStringLiteral("--log-requests")});
        !failed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failed));
        return 1;
    }
    if (!norvik::test::connectToServer(server.url())) {
        std::fprintf(stderr, "no connection to the development server\n");
        return 1;
    }
    auto &settings = NorvikCoreService::serviceSettings().appSettings;
    settings.routes = norvik::sistem::routes();
    settings.firstRouteUrl = QStringLiteral("/keral/kisi/ana-sayfa");

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    NorvikCoreService::state()->setNavigatorWindow(window);
    window->show();
    if (!waitUntil([window] { return window->isExposed(); }, wait))
        return 1;

    KeralService *keral = KeralService::instance();
    QSignalSpy loggedIn(keral, &KeralService::aktifKullaniciChanged);
    keral->girisYap(QStringLiteral("admin"), server.adminPassword());
    if (!loggedIn.wait(wait))
        return 1;
    // The log-in reconnects the socket with the session; the page's requests wait for it.
    if (!waitUntil([] { return NorvikCoreService::state()->wsBagli(); }, wait))
        return 1;
    // The administrator's home first, so the area's layout and menu are made already.
    Router::instance()->go(QStringLiteral("/keral/admin/ana-sayfa"));
    pause(1500);

    // The stages of the list request, read from the engine's own callbacks: each is
    // appended after the service's, so it runs once the service's has.
    QElapsedTimer opening;
    std::map<std::string, double> stages;
    const auto mark = [&](const char *stage) { stages[stage] = double(opening.nsecsElapsed()) / 1e6; };
    KullaniciService *service = keral->kullaniciService();
    auto *istek = service->listeIstek();
    istek->onStart.append([&](auto &) { mark("sent"); });
    istek->onProgress.append([&](auto &, auto &) { mark("last-byte"); });
    const norvik::server::BodyReader reader = istek->readBody;
    istek->readBody = [&](std::string_view body) {
        const bool ok = reader(body);
        mark("parsed");
        return ok;
    };
    const auto filled =
        QObject::connect(service, &KullaniciService::kullanicilarChanged, service, [&] { mark("filled"); });
    const auto busy = QObject::connect(istek, &norvik::request_manager::NorvikRequestEngine::busyChanged, istek, [&] {
        if (!istek->busy() && stages.count("filled"))
            mark("busy-over");
    });
    bool seen = false;
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (seen)
            return;
        QQuickItem *grid = find(window->contentItem(), QStringLiteral("Izgara"));
        if (grid && grid->property("count").toInt() > 0 && cardShown(grid)) {
            mark("cards");
            seen = true;
        }
    });
    opening.start();
    Router::instance()->go(QStringLiteral("/keral/admin/kullanicilar"));
    if (!waitUntil([&] { return seen; }, wait)) {
        std::fprintf(stderr, "the users page showed no cards\n");
        explain(window, server);
        return 1;
    }
    QObject::disconnect(swapped);
    QObject::disconnect(filled);
    QObject::disconnect(busy);
    for (const char *stage : {"sent", "last-byte", "parsed", "filled", "busy-over", "cards"}) {
        if (!stages.count(stage)) {
            std::fprintf(stderr, "the list request passed no \"%s\" stage\n", stage);
            return 1;
        }
        std::printf("stage-ms %s %.1f\n", stage, stages[stage]);
    }
    // The server's share, as it logged it (one list request so far).
    for (const QString &line : server.lines()) {
        const QStringList w = line.split(u' ');
        if (w.size() >= 8 && w[0] == QLatin1String("sure") && w[1] == QLatin1String("/keral/admin/kullanicilar/liste"))
            std::printf("server-ms %s %s\n", qPrintable(w[3]), qPrintable(w[5]));
    }
    pause(1200); // the cross-fade

    if (frames > 0) {
        // The page scrolls as one view: the grid, whose header is the rest of the page.
        QQuickItem *flick = find(window->contentItem(), QStringLiteral("Izgara"));
        if (!flick)
            return 1;
        const double top = flick->property("originY").toDouble() - flick->property("topMargin").toDouble();
        const double bottom = flick->property("originY").toDouble() + flick->property("contentHeight").toDouble()
                              + flick->property("bottomMargin").toDouble() - flick->height() - top;
        const double speed = argc > 3 ? QString::fromLocal8Bit(argv[3]).toDouble() : bottom / frames;
        std::printf("rows-px %.0f\n", bottom);
        scroll(window, flick, "top-to-bottom", frames, [&](int i) { return top + bottom * (i + 1) / frames; });
        flick->setProperty("contentY", top);
        pause(300);
        scroll(window, flick, "same-speed", frames, [&](int i) { return top + std::min(bottom, speed * (i + 1)); });
    }
    // The page's peak, before the reference below adds its own copies of the reply
    // (about four times its size at 100,000 users) to the process.
    std::printf("peak-mib %.1f\n", peakMiB());

    // The reference: the same reply's bytes, asked for once more, parsed by simdjson's DOM
    // parser made afresh (as the list is read into fresh memory), and by the list reader.
    std::string bytes;
    istek->readBody = [&](std::string_view body) {
        bytes.assign(body);
        return reader(body);
    };
    service->kullanicilariAl();
    if (!waitUntil([&] { return !bytes.empty() && !istek->busy(); }, wait))
        return 1;
    istek->readBody = reader;
    std::printf("reply-bytes %zu\n", bytes.size());
    {
        QElapsedTimer clock;
        simdjson::padded_string padded(bytes);
        clock.start();
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS || !root.is_array())
            return 1;
        const double simdMs = double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        const std::optional<norvik::sistem::KullaniciListesi> ours = norvik::sistem::KullaniciListesi::oku(bytes);
        const double oursMs = double(clock.nsecsElapsed()) / 1e6;
        if (!ours || ours->size() != qsizetype(root.get_array().size()))
            return 1;
        std::printf("reference-ms %.2f %.2f\n", simdMs, oursMs);
    }
    std::printf("peak-mib-all %.1f\n", peakMiB());
    std::fflush(stdout);
    return 0;
}
