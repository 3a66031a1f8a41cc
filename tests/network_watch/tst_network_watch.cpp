// The network watch against a real network that the test owns: the process moves into a
// network namespace of its own before anything else runs, and a veth pair in it is
// brought up, dropped and removed with ip(8). The namespace, and all in it, ends with the
// process.
#include <network_watch/network_watch.h>

#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <unistd.h>

namespace {

constexpr int kWait = 10000; // above the interfaces' 3 s periodic look, with room

// Empty once this process is alone in a network namespace, else why it is not. Runs
// before any thread exists, as a user namespace requires.
QString isolationFailure;

bool writeProcFile(const char *path, const std::string &text)
{
    std::FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    const bool written = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && written;
}

void enterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) == 0)
        return;
    const QString asIs = QString::fromLocal8Bit(std::strerror(errno));
    // Without the privilege, a user namespace makes this process root over a network
    // namespace of its own (what `unshare -rn` does).
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        isolationFailure = QStringLiteral("no network namespace can be made here (%1; with a user namespace: %2)")
                               .arg(asIs, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (!writeProcFile("/proc/self/setgroups", "deny")
        || !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
        || !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        isolationFailure = QStringLiteral("the user namespace's identity maps cannot be written");
}

} // namespace

class TstNetworkWatch : public QObject
{
    Q_OBJECT

    QString ipTool;
    norvik::NetworkWatch watch;
    QList<bool> seen; // every value the watch took, in order

    // Runs ip(8) with these arguments; empty when it succeeded, else its complaint.
    QString ip(const QStringList &args) const
    {
        QProcess p;
        p.start(ipTool, args);
        if (!p.waitForFinished(5000))
            return QStringLiteral("ip %1: did not finish").arg(args.join(u' '));
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("ip %1: %2").arg(args.join(u' '), QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!isolationFailure.isEmpty())
            QSKIP(qPrintable(isolationFailure));
        ipTool = QStandardPaths::findExecutable(QStringLiteral("ip"));
        if (ipTool.isEmpty())
            ipTool = QStandardPaths::findExecutable(QStringLiteral("ip"),
                                                    {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        QVERIFY2(!ipTool.isEmpty(), "ip(8) is missing (package iproute2)");
        QObject::connect(&watch, &norvik::NetworkWatch::onlineChanged, this, [this](bool online) {
            QCOMPARE(online, watch.isOnline());
            seen << online;
        });
    }

    // The watch starts with nothing but a working loopback: not connected. Then a link
    // with a default route, its drop, its return and its removal.
    void followsTheLink()
    {
        QCOMPARE(ip({"link", "set", "lo", "up"}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!QNetworkInterface::interfaceFromName(QStringLiteral("lo")).addressEntries().isEmpty(),
                                 kWait);

        watch.start();
        QCOMPARE(watch.isOnline(), false);

        QCOMPARE(ip({"link", "add", "nkv0", "type", "veth", "peer", "name", "nkv1"}), QString());
        QCOMPARE(ip({"addr", "add", "10.77.0.1/24", "dev", "nkv0"}), QString());
        QCOMPARE(ip({"addr", "add", "10.77.0.2/24", "dev", "nkv1"}), QString());
        QCOMPARE(ip({"link", "set", "nkv1", "up"}), QString());
        QCOMPARE(ip({"link", "set", "nkv0", "up"}), QString());
        QCOMPARE(ip({"route", "add", "default", "via", "10.77.0.2", "dev", "nkv0"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(watch.isOnline(), true, kWait);

        // The drop: nkv0 goes down, and its peer loses its carrier with it.
        QCOMPARE(ip({"link", "set", "nkv0", "down"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(watch.isOnline(), false, kWait);

        QCOMPARE(ip({"link", "set", "nkv0", "up"}), QString());
        QCOMPARE(ip({"route", "replace", "default", "via", "10.77.0.2", "dev", "nkv0"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(watch.isOnline(), true, kWait);

        // Back to the loopback alone.
        QCOMPARE(ip({"link", "del", "nkv0"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(watch.isOnline(), false, kWait);

        // Each change shows once: no flicker on the way.
        QCOMPARE(seen, (QList<bool>{true, false, true, false}));
    }
};

int main(int argc, char *argv[])
{
    enterPrivateNetwork();
    // NetworkManager, where the machine runs one, describes the machine's network, not
    // this namespace's: out of reach, the watch is on the namespace's own interfaces.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/norvik-test-bus");
    QCoreApplication app(argc, argv);
    TstNetworkWatch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_network_watch.moc"
