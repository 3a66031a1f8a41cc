// The install is all or nothing: the installing process is killed after every step that
// reaches the disk (and some recoveries are killed in turn), and after each the next
// start's recovery must leave the folder holding exactly the old release or exactly
// the new one. A download that went missing makes it roll back instead. A folder this
// user cannot write makes the download refuse before it fetches anything.
#include "release_fixture.h"

#include "file_ops.h"
#include "release_path.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <unistd.h>

using release_fixture::Files;

namespace {

const QString kProbe = QStringLiteral(UPDATER_PROBE);

struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QStringList steps;
    QString output;
};

Run probe(const QStringList &args, const QStringList &wrapper = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (wrapper.isEmpty())
        p.start(kProbe, args);
    else
        p.start(wrapper.first(), wrapper.mid(1) + QStringList{kProbe} + args);
    p.waitForFinished(30000);
    Run run;
    run.output = QString::fromUtf8(p.readAll());
    run.crashed = p.exitStatus() == QProcess::CrashExit;
    run.exitCode = p.exitCode();
    for (const QString &line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("step: ")))
            run.steps << line.mid(6);
    }
    return run;
}

// The old release, installed; the new one, which changes six files, adds two (one in a
// folder that does not exist yet) and leaves two alone. A file of the old release that
// the new one lacks stays.
Files oldRelease()
{
    Files f;
    f[QStringLiteral("norvik-keral")] = release_fixture::bytes(1, 9000);
    for (int i = 0; i < 7; ++i)
        f[QStringLiteral("lib/lib%1.so").arg(i)] = release_fixture::bytes(10 + i, 1000 + 100 * i);
    f[QStringLiteral("data/same.dat")] = release_fixture::bytes(30, 700);
    f[QStringLiteral("data/only-old.dat")] = release_fixture::bytes(31, 300);
    return f;
}

Files newRelease()
{
    Files f = oldRelease();
    f.remove(QStringLiteral("data/only-old.dat"));
    f[QStringLiteral("norvik-keral")] = release_fixture::bytes(101, 9500);
    for (int i = 0; i < 5; ++i)
        f[QStringLiteral("lib/lib%1.so").arg(i)] = release_fixture::bytes(110 + i, 1200);
    f[QStringLiteral("lib/new.so")] = release_fixture::bytes(120, 800);
    f[QStringLiteral("plugins/new/plugin.so")] = release_fixture::bytes(121, 600);
    return f;
}

} // namespace

class TstInstallKill : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    QMap<QString, QByteArray> m_old;
    QMap<QString, QByteArray> m_new;

    // A fresh application folder holding the old release, with the new release's changed
    // files downloaded into its update folder, and the list of those files.
    QString prepare(const QString &name, QString *list)
    {
        const QString app = m_work.filePath(name);
        files_removeTree(app);
        const Files old = oldRelease();
        const Files next = newRelease();
        release_fixture::writeAll(app, old);
        QFile::setPermissions(app + QStringLiteral("/norvik-keral"), QFile::permissions(app + QStringLiteral("/norvik-keral"))
                                                                      | QFile::ExeOwner);
        nlohmann::json hashes = nlohmann::json::array();
        for (auto it = next.cbegin(); it != next.cend(); ++it) {
            if (old.value(it.key()) == it.value() && old.contains(it.key()))
                continue;
            release_fixture::write(app + QStringLiteral("/update/") + it.key(), it.value());
            hashes.push_back({{"path", QString(it.key()).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString()},
                              {"calculatedHash", release_fixture::digest(it.value()).toStdString()},
                              {"length", it.value().size()}});
        }
        *list = m_work.filePath(name + QStringLiteral(".json"));
        release_fixture::write(*list, QByteArray::fromStdString(hashes.dump()));
        return app;
    }

    static void files_removeTree(const QString &path) { norvik::updater::files::removeTree(path); }

    // The folder holds one whole release and nothing of an install in progress.
    void verifyWhole(const QString &app, const QString &where, bool *isNew)
    {
        const auto now = release_fixture::state(app);
        const bool whollyOld = now == m_old;
        auto expectedNew = m_new;
        expectedNew.insert(QStringLiteral("data/only-old.dat"), m_old.value(QStringLiteral("data/only-old.dat")));
        const bool whollyNew = now == expectedNew;
        QVERIFY2(whollyOld || whollyNew, qPrintable(where + QStringLiteral(": a mix of releases")));
        QVERIFY2(!norvik::updater::files::present(app + QStringLiteral("/update/.updater/journal.json")), qPrintable(where));
        QVERIFY2(!norvik::updater::files::present(app + QStringLiteral("/update/.updater/backup")), qPrintable(where));
        *isNew = whollyNew;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(QFileInfo(kProbe).isExecutable());
        m_old = release_fixture::digests(oldRelease());
        m_new = release_fixture::digests(newRelease());
    }

    void uninterruptedInstall()
    {
        QString list;
        const QString app = prepare(QStringLiteral("whole"), &list);
        const Run run = probe({QStringLiteral("install"), app, list, QStringLiteral("0")});
        QVERIFY2(run.exitCode == 0 && !run.crashed, qPrintable(run.output));
        bool isNew = false;
        verifyWhole(app, QStringLiteral("uninterrupted"), &isNew);
        QVERIFY(isNew);
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/update")));
        // The program keeps the permissions of the one it replaced.
        QVERIFY(QFileInfo(app + QStringLiteral("/norvik-keral")).isExecutable());
        QVERIFY2(run.steps.size() >= 20, qPrintable(run.steps.join(QLatin1Char('\n'))));
    }

    void killedAtEveryStep()
    {
        QString list;
        const Run whole = probe({QStringLiteral("install"), prepare(QStringLiteral("count"), &list), list, QStringLiteral("0")});
        const int steps = int(whole.steps.size());
        QVERIFY(steps >= 20);
        const int decided = int(whole.steps.indexOf(QStringLiteral("journal written"))) + 1;
        QVERIFY(decided > 0);

        for (int k = 1; k <= steps; ++k) {
            const QString app = prepare(QStringLiteral("kill"), &list);
            const Run killed = probe({QStringLiteral("install"), app, list, QString::number(k)});
            QVERIFY2(killed.crashed, qPrintable(QStringLiteral("step %1 did not kill: %2").arg(k).arg(killed.output)));
            QCOMPARE(killed.steps.size(), k);

            // Every third time the recovery itself is killed once, early or late.
            if (k % 3 == 0) {
                const Run cut = probe({QStringLiteral("recover"), app, QString::number(k % 2 ? 1 : 3)});
                Q_UNUSED(cut);
            }
            const Run recovered = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
            const QString where = QStringLiteral("killed after step %1 (%2)").arg(k).arg(whole.steps[k - 1]);
            QVERIFY2(recovered.exitCode == 0 && !recovered.crashed, qPrintable(where + QLatin1Char('\n') + recovered.output));
            bool isNew = false;
            verifyWhole(app, where, &isNew);
            if (QTest::currentTestFailed())
                return;
            // Once the journal is written the install is decided: it is finished.
            QCOMPARE(isNew, k >= decided);
        }
    }

    // A downloaded file gone missing mid-install: the old release comes back whole.
    void missingDownloadRollsBack()
    {
        QString list;
        const Run whole = probe({QStringLiteral("install"), prepare(QStringLiteral("count"), &list), list, QStringLiteral("0")});
        const int mid = int(whole.steps.indexOf(QStringLiteral("new in: lib/lib2.so"))) + 1;
        QVERIFY(mid > 0);
        const QString app = prepare(QStringLiteral("rollback"), &list);
        QVERIFY(probe({QStringLiteral("install"), app, list, QString::number(mid)}).crashed);
        QVERIFY(QFile::remove(app + QStringLiteral("/update/plugins/new/plugin.so")));
        const Run recovered = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
        QVERIFY2(recovered.output.contains(QLatin1String("outcome: 2")), qPrintable(recovered.output)); // rolled back
        bool isNew = true;
        verifyWhole(app, QStringLiteral("rolled back"), &isNew);
        QVERIFY(!isNew);
        // The new files wait in the update folder again, for the next attempt.
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/update/lib/lib0.so")));
    }

    void unwritableFolderRefusesTheDownload()
    {
        QString list;
        const QString app = prepare(QStringLiteral("readonly"), &list);
        norvik::updater::files::removeTree(app + QStringLiteral("/update"));
        QStringList wrapper;
        if (::geteuid() == 0) {
            // Root writes anywhere: the download runs as a user who may only read.
            QFile::setPermissions(m_work.path(), QFile::permissions(m_work.path()) | QFile::ReadOther | QFile::ExeOther);
            QFile::setPermissions(list, QFile::permissions(list) | QFile::ReadOther);
            wrapper = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")};
        } else {
            QFile::setPermissions(app, QFile::ReadOwner | QFile::ExeOwner);
        }
        const auto before = release_fixture::state(app, {});
        const Run run = probe({QStringLiteral("download-check"), app, list}, wrapper);
        QFile::setPermissions(app, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(run.exitCode == 3, qPrintable(run.output));
        QVERIFY2(run.output.contains(app), qPrintable(run.output)); // names the folder
        QCOMPARE(release_fixture::state(app, {}), before);
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/update")));
    }
};

QTEST_GUILESS_MAIN(TstInstallKill)
#include "tst_install_kill.moc"
