// Label cost: N labels created in one window and rendered to the first frame, for plain
// QML Text (the reference), the kit's outlined label and a NorvikButton used as a label.
// Each case runs in a child process of its own so that its memory is its own.
//
//   bench_labels [N ...]      prints a table (default N = 1000 and 5000)
// Backend: the software scene graph, offscreen (the one the tests use); set
// QT_QUICK_BACKEND / QT_QPA_PLATFORM to measure another.
//
// Figures (Debug build, same machine and load, median of 3; create ms / first frame ms / RSS +MiB):
//   N = 1000   text  20.7 / 41.5 / 10.9   label 17.1 / 135.2 / 21.6
//              button, look resolved per instance in QML bindings:  276.6 / 404.9 / 51.9
//              button, look resolved once per theme in C++:          64.6 / 215.4 / 29.8
//   N = 5000   text  61.6 / 94.5 / 37.7   label 88.1 / 534.3 / 95.7
//              button, bindings:  1422.3 / 1952.6 / 247.2
//              button, C++:        296.7 /  966.4 / 136.9
// The frame time and memory above the text are the label's own picture per label.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

QByteArray scene(const QString &kind, int n)
{
    QString delegate;
    if (kind == QLatin1String("text"))
        delegate = QStringLiteral("Text { text: \"Kullanıcı \" + index; font.pixelSize: 16; font.weight: 600 }");
    else if (kind == QLatin1String("label"))
        delegate = QStringLiteral("NorvikOutlinedLabel { text: \"Kullanıcı \" + index; color: \"black\"; "
                                  "outlineColor: \"#80000000\" }");
    else
        delegate = QStringLiteral("NorvikButton { text: \"Kullanıcı \" + index }");
    return QStringLiteral("import QtQuick\nimport Norvik.Ui\nGrid { columns: 20; Repeater { model: %1; %2 } }")
        .arg(n)
        .arg(delegate)
        .toUtf8();
}

int runCase(const QString &kind, int n)
{
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Warm up: the engine, the module and the fonts are loaded before measuring.
    {
        QQmlComponent warm(&engine);
        warm.setData(scene(kind, 1), QUrl());
        std::unique_ptr<QObject> o(warm.create());
        if (!o) {
            fprintf(stderr, "%s\n", qPrintable(warm.errorString()));
            return 2;
        }
        auto *item = qobject_cast<QQuickItem *>(o.get());
        item->setParentItem(window.contentItem());
        window.grabWindow();
    }
    const double before = rssMiB();
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData(scene(kind, n), QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    item->setParentItem(window.contentItem());
    const double created = timer.nsecsElapsed() / 1e6;
    window.grabWindow(); // polish, sync and render one frame
    const double framed = timer.nsecsElapsed() / 1e6;
    const double after = rssMiB();
    printf("%s %d %.1f %.1f %.1f\n", qPrintable(kind), n, created, framed, after - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--case") {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        if (qgetenv("QT_QUICK_BACKEND").isEmpty())
            qputenv("QT_QUICK_BACKEND", "software");
        QGuiApplication app(argc, argv);
        return runCase(QString::fromLatin1(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QByteArray(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {1000, 5000};
    const int runs = 3;
    printf("backend: %s, offscreen; median of %d runs, each case in its own process\n",
           qgetenv("QT_QUICK_BACKEND").isEmpty() ? "software" : qgetenv("QT_QUICK_BACKEND").constData(), runs);
    printf("%-8s %6s %12s %16s %12s\n", "kind", "N", "create ms", "first frame ms", "RSS +MiB");
    for (int n : counts) {
        for (const char *kind : {"text", "label", "button"}) {
            QList<QList<double>> samples(3);
            for (int r = 0; r < runs; ++r) {
                QProcess p;
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--case"), QString::fromLatin1(kind), QString::number(n)});
                p.waitForFinished(120000);
                const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
                if (f.size() != 5) {
                    fprintf(stderr, "case %s %d failed: %s\n", kind, n, p.readAllStandardError().constData());
                    return 1;
                }
                for (int k = 0; k < 3; ++k)
                    samples[k].append(f[2 + k].toDouble());
            }
            const auto median = [](QList<double> v) {
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            printf("%-8s %6d %12.1f %16.1f %12.1f\n", kind, n, median(samples[0]), median(samples[1]),
                   median(samples[2]));
        }
    }
    return 0;
}
