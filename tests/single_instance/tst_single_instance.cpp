// One running copy per user session. This test is the first copy (a SingleInstance with a
// window of its own); the real program, or a probe, is the second start.
#include <single_instance/single_instance.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using norvik::SingleInstance;

namespace {

// Runs a program with the runtime folder `runtime` and waits for it (with the event loop
// turning, so the first copy can answer); its exit code and standard output.
struct Run
{
    int exitCode = -1;
    QByteArray output;
    qint64 milliseconds = 0;
};
Run start(const QString &program, const QStringList &arguments, const QString &runtime)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    QSignalSpy finished(&process, &QProcess::finished);
    if (!finished.wait(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput().trimmed(), timer.elapsed()};
}

// Holds "<name>.lock" in `folder` the way a copy that has not started listening does.
int holdLock(const QString &folder, const QString &name)
{
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The real program started while a copy runs: the running copy's minimised window comes
    // back and the new process ends at once with success.
    void secondStartOfTheProgramRaisesTheFirst()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        SingleInstance first(QStringLiteral("norvik-keral"), runtime.path());
        QCOMPARE(first.claim(), SingleInstance::Outcome::Run);
        QVERIFY(first.isFirst());
        QVERIFY(first.listen());

        QWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowStates(Qt::WindowMinimized);
        QVERIFY(window.windowStates() & Qt::WindowMinimized);

        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        const Run second = start(QStringLiteral(NORVIK_KERAL_BINARY), {}, runtime.path());
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.milliseconds < 5000, qPrintable(QString::number(second.milliseconds)));
        QTRY_COMPARE(raised.count(), 1);
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
        QVERIFY(window.isVisible());

        // The first copy goes on answering.
        QCOMPARE(start(QStringLiteral(PROBE_BINARY), {QStringLiteral("norvik-keral"), runtime.path()}, runtime.path())
                     .output,
                 QByteArray("raised"));
        QTRY_COMPARE(raised.count(), 2);
    }

    // A first copy that holds the lock but listens only a moment later (it is still
    // starting) is waited for; one that never answers lets the second start end with
    // failure instead of opening a second window.
    void firstThatIsStillStarting()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        SingleInstance first(QStringLiteral("app"), runtime.path());
        QCOMPARE(first.claim(), SingleInstance::Outcome::Run);
        QTimer::singleShot(600, &first, [&first] { first.listen(); });
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        const Run second = start(QStringLiteral(PROBE_BINARY), {QStringLiteral("app"), runtime.path()}, runtime.path());
        QCOMPARE(second.output, QByteArray("raised"));
        QCOMPARE(raised.count(), 1);
    }
    void firstThatNeverAnswers()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const int lock = holdLock(runtime.path(), QStringLiteral("app"));
        QVERIFY(lock >= 0);
        SingleInstance second(QStringLiteral("app"), runtime.path());
        QCOMPARE(second.claim(std::chrono::milliseconds(400)), SingleInstance::Outcome::NoAnswer);
        QVERIFY(!second.isFirst());
        ::close(lock);
    }

    // A copy that ends while a second start waits for it leaves the lock to that start,
    // which then runs as the first copy; and a first copy that ended without cleaning up
    // (its socket file left behind) is no obstacle.
    void firstThatEndsMeanwhile()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const int lock = holdLock(runtime.path(), QStringLiteral("app"));
        QVERIFY(lock >= 0);
        std::thread ends([lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(lock);
        });
        SingleInstance second(QStringLiteral("app"), runtime.path());
        const auto outcome = second.claim(std::chrono::seconds(5));
        ends.join();
        QCOMPARE(outcome, SingleInstance::Outcome::Run);
        QVERIFY(second.isFirst());
        QVERIFY(second.listen());
    }
    void staleSocketFile()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile stale(runtime.filePath(QStringLiteral("app.socket")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance first(QStringLiteral("app"), runtime.path());
        QCOMPARE(first.claim(), SingleInstance::Outcome::Run);
        QVERIFY(first.listen());
        QCOMPARE(start(QStringLiteral(PROBE_BINARY), {QStringLiteral("app"), runtime.path()}, runtime.path()).output,
                 QByteArray("raised"));
    }

    // The runtime folder is used only when it is this user's alone; otherwise the program
    // runs without the check rather than meet other users' copies there.
    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        QTest::newRow("private folder") << "private" << true;
        QTest::newRow("open to the group") << "group" << false;
        QTest::newRow("open to everybody") << "everybody" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void runtimeFolder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("run"));
        QString folder = target;
        if (kind != QLatin1String("missing"))
            QVERIFY(QDir().mkdir(target));
        const mode_t modes[] = {0700, 0750, 0777};
        if (kind == QLatin1String("private") || kind == QLatin1String("link"))
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), modes[0]), 0);
        if (kind == QLatin1String("group"))
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), modes[1]), 0);
        if (kind == QLatin1String("everybody"))
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), modes[2]), 0);
        if (kind == QLatin1String("link")) {
            folder = dir.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(target, folder));
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        QCOMPARE(SingleInstance::runtimeFolder(), used ? folder : QString());
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Another user's start finds the first copy's folder closed to it: it neither reaches
    // the first copy nor takes its place (it runs alone). Needs root, to be somebody else.
    void anotherUserCannotTakeOver()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to start a process as another user");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("needs setpriv");
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        SingleInstance first(QStringLiteral("app"), runtime.path());
        QCOMPARE(first.claim(), SingleInstance::Outcome::Run);
        QVERIFY(first.listen());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        // The probe file must be readable to the other user: run a copy of it from /tmp.
        QTemporaryDir probeDir(QDir::tempPath() + QStringLiteral("/probe-XXXXXX"));
        QVERIFY(probeDir.isValid());
        QVERIFY(::chmod(QFile::encodeName(probeDir.path()).constData(), 0755) == 0);
        const QString probe = probeDir.filePath(QStringLiteral("probe"));
        QVERIFY(QFile::copy(QStringLiteral(PROBE_BINARY), probe));
        const QStringList asNobody{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups"), probe, QStringLiteral("app")};
        // Pointed at the folder directly, and through its runtime folder setting.
        QCOMPARE(start(setpriv, asNobody + QStringList{runtime.path()}, runtime.path()).output, QByteArray("run"));
        QCOMPARE(start(setpriv, asNobody, runtime.path()).output, QByteArray("run"));
        QTest::qWait(200);
        QCOMPARE(raised.count(), 0);
        QVERIFY(first.isFirst());
        QCOMPARE(start(QStringLiteral(PROBE_BINARY), {QStringLiteral("app"), runtime.path()}, runtime.path()).output,
                 QByteArray("raised"));
    }
};

QTEST_MAIN(TstSingleInstance)
#include "tst_single_instance.moc"
