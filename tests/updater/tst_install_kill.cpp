// The install is all or nothing: the installing process is killed after every step that
// reaches the disk (and some recoveries are killed in turn), and after each the next
// start's recovery must leave the folder holding exactly the old release or exactly
// the new one. A download that went missing, or changed after it was checked, makes it
// roll back instead. A recovery that can go neither way keeps its backup and blocks new
// installs. One running copy at a time holds the folder's update lock, and only a
// folder whose install marker says "self-update" is installed into. A folder this user
// cannot write makes the download refuse before it fetches anything.
#include "release_fixture.h"

#include <updater/file_ops.h>
#include <updater/hash_list.h>
#include <updater/install_marker.h>
#include <updater/installed_files.h>
#include <updater/release_path.h>
#include <updater/update_lock.h>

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

Run probe(const QStringList &args, const QStringList &wrapper = {}, const QProcessEnvironment &env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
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
        release_fixture::mark(app);
        QFile::setPermissions(app + QStringLiteral("/norvik-keral"),
                              QFile::permissions(app + QStringLiteral("/norvik-keral")) | QFile::ExeOwner);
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

    // The step number at which the install reaches `name`, counted on an uninterrupted run.
    int stepOf(const QString &name)
    {
        QString list;
        const Run whole =
            probe({QStringLiteral("install"), prepare(QStringLiteral("count"), &list), list, QStringLiteral("0")});
        return int(whole.steps.indexOf(name)) + 1;
    }

    // Another running copy holding the folder's lock until it is stopped.
    struct Holder
    {
        QProcess process;
        ~Holder()
        {
            process.kill();
            process.waitForFinished(5000);
        }
    };
    static bool hold(Holder &holder, const QString &app)
    {
        holder.process.start(kProbe, {QStringLiteral("hold"), app});
        return holder.process.waitForReadyRead(10000) && holder.process.readLine().trimmed() == "held";
    }

    // The folder holds one whole release and nothing of an install in progress.
    void verifyWhole(const QString &app, const QString &where, bool *isNew)
    {
        const auto now = release_fixture::state(app);
        const bool whollyOld = now == m_old;
        auto expectedNew = m_new;
        expectedNew.insert(QStringLiteral("data/only-old.dat"), m_old.value(QStringLiteral("data/only-old.dat")));
        const bool whollyNew = now == expectedNew;
        QVERIFY2(whollyOld || whollyNew, qPrintable(where + QStringLiteral(": a mix of releases")));
        QVERIFY2(!norvik::updater::files::present(app + QStringLiteral("/update/.updater/journal.json")),
                 qPrintable(where));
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
        const Run whole =
            probe({QStringLiteral("install"), prepare(QStringLiteral("count"), &list), list, QStringLiteral("0")});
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
            QVERIFY2(recovered.exitCode == 0 && !recovered.crashed,
                     qPrintable(where + QLatin1Char('\n') + recovered.output));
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
        const Run whole =
            probe({QStringLiteral("install"), prepare(QStringLiteral("count"), &list), list, QStringLiteral("0")});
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

    // A file changed in the update folder after prepare() checked it, keeping its length,
    // is caught before it moves, whether the install had moved nothing or half of it.
    void changedAfterTheCheckIsNotInstalled_data()
    {
        QTest::addColumn<QString>("killedAfter");
        QTest::newRow("nothing moved yet") << "journal written";
        QTest::newRow("half moved") << "new in: lib/lib2.so";
    }

    void changedAfterTheCheckIsNotInstalled()
    {
        QFETCH(QString, killedAfter);
        const int at = stepOf(killedAfter);
        QVERIFY(at > 0);
        QString list;
        const QString app = prepare(QStringLiteral("changed"), &list);
        QVERIFY(probe({QStringLiteral("install"), app, list, QString::number(at)}).crashed);
        const QString staged = app + QStringLiteral("/update/plugins/new/plugin.so");
        QFile file(staged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes[100] = char(bytes[100] ^ 0x01);
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();

        const Run recovered = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
        QVERIFY2(recovered.output.contains(QLatin1String("outcome: 2")), qPrintable(recovered.output)); // rolled back
        QVERIFY2(recovered.output.contains(QLatin1String("plugins/new/plugin.so: the downloaded file changed")),
                 qPrintable(recovered.output));
        bool isNew = true;
        verifyWhole(app, QStringLiteral("changed after the check"), &isNew);
        QVERIFY(!isNew);
    }

    // A recovery that can neither finish nor undo the install (here a folder stands where
    // an old file must go back) keeps the journal and the old file's backup; a new
    // install is refused, saying why, and leaves both alone. Once the obstacle is gone
    // the next recovery puts the old release back from that backup.
    void failedRecoveryKeepsItsBackupAndBlocks()
    {
        const int at = stepOf(QStringLiteral("old aside: lib/lib0.so"));
        QVERIFY(at > 0);
        QString list;
        const QString app = prepare(QStringLiteral("blocked"), &list);
        QVERIFY(probe({QStringLiteral("install"), app, list, QString::number(at)}).crashed);
        const QString backup = app + QStringLiteral("/update/.updater/backup/lib/lib0.so");
        const QString journal = app + QStringLiteral("/update/.updater/journal.json");
        QVERIFY(QFileInfo(backup).isFile());
        const QString obstacle = app + QStringLiteral("/lib/lib0.so");
        QVERIFY(release_fixture::write(obstacle + QStringLiteral("/in-the-way"), "x"));

        const Run failed = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
        QVERIFY2(failed.exitCode == 1 && failed.output.contains(QLatin1String("outcome: 3")),
                 qPrintable(failed.output));
        QVERIFY(QFileInfo(journal).isFile());
        QCOMPARE(release_fixture::state(QFileInfo(backup).path()).value(QStringLiteral("lib0.so")),
                 m_old.value(QStringLiteral("lib/lib0.so")));

        // The next install, of the files that the obstacle does not stand in for.
        QFile full(list);
        QVERIFY(full.open(QIODevice::ReadOnly));
        nlohmann::json others = nlohmann::json::array();
        for (const auto &entry : nlohmann::json::parse(full.readAll().toStdString())) {
            if (entry["path"] != "lib\\lib0.so")
                others.push_back(entry);
        }
        const QString otherList = m_work.filePath(QStringLiteral("others.json"));
        QVERIFY(release_fixture::write(otherList, QByteArray::fromStdString(others.dump())));
        const Run next = probe({QStringLiteral("install"), app, otherList, QStringLiteral("0")});
        QCOMPARE(next.exitCode, 1);
        QVERIFY2(next.output.contains(QLatin1String("no new install starts until it is resolved")),
                 qPrintable(next.output));
        QVERIFY(QFileInfo(journal).isFile());
        QCOMPARE(release_fixture::state(QFileInfo(backup).path()).value(QStringLiteral("lib0.so")),
                 m_old.value(QStringLiteral("lib/lib0.so")));

        QVERIFY(norvik::updater::files::removeTree(obstacle));
        const Run resolved = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
        QVERIFY2(resolved.exitCode == 0, qPrintable(resolved.output));
        bool isNew = true;
        verifyWhole(app, QStringLiteral("resolved"), &isNew);
        QVERIFY(!isNew);
    }

    // While another running copy holds the lock, this one may neither take it, nor
    // install, nor carry out an interrupted install; the lock goes with the copy that
    // held it, even when that copy is killed. Inside one process the lock is shared.
    void secondCopyIsRefusedTheLock()
    {
        using norvik::updater::UpdateLock;
        const int decided = stepOf(QStringLiteral("journal written"));
        QString list;
        const QString app = prepare(QStringLiteral("locked"), &list);
        const norvik::updater::AppFolder folder(app);
        {
            Holder other;
            QVERIFY(hold(other, app));
            const UpdateLock mine = UpdateLock::take(folder);
            QVERIFY(!mine.held());
            QCOMPARE(mine.refusal(), UpdateLock::Refusal::Busy);
            QVERIFY2(mine.error().contains(QLatin1String("in progress in another running copy")),
                     qPrintable(mine.error()));

            const Run install = probe({QStringLiteral("install"), app, list, QStringLiteral("0")});
            QCOMPARE(install.exitCode, 1);
            QVERIFY2(
                install.output.contains(QLatin1String("refused: an update is in progress in another running copy")),
                qPrintable(install.output));
            QCOMPARE(release_fixture::state(app), m_old);
            other.process.kill(); // a copy that dies lets go of the lock
            QVERIFY(other.process.waitForFinished(5000));
        }
        {
            // An install decided by a copy that was then killed waits while another holds the lock.
            QVERIFY(probe({QStringLiteral("install"), app, list, QString::number(decided)}).crashed);
            Holder other;
            QVERIFY(hold(other, app));
            const Run waiting = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
            QVERIFY2(waiting.output.contains(QLatin1String("outcome: 4")), qPrintable(waiting.output)); // busy
            QCOMPARE(release_fixture::state(app), m_old);
            QVERIFY(norvik::updater::files::present(app + QStringLiteral("/update/.updater/journal.json")));
        }
        const UpdateLock first = UpdateLock::take(folder);
        const UpdateLock second = UpdateLock::take(folder);
        QVERIFY(first.held() && second.held());
        Holder other;
        other.process.start(kProbe, {QStringLiteral("hold"), app});
        QVERIFY(other.process.waitForFinished(10000));
        QVERIFY(other.process.readAll().startsWith("refused: an update is in progress"));
    }

    // The install marker decides whether the updater works in a folder at all: only
    // "self-update" is locked and installed into; a release may not replace the marker.
    void markerDecidesWhoUpdates_data()
    {
        QTest::addColumn<QByteArray>("marker"); // "<none>", "<folder>", "<link>" or the content
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("why");
        using K = norvik::updater::InstallKind;
        QTest::newRow("self-update") << QByteArray("self-update\n") << int(K::SelfUpdate) << QString();
        QTest::newRow("self-update, no new line") << QByteArray("self-update") << int(K::SelfUpdate) << QString();
        QTest::newRow("package") << QByteArray("package\n") << int(K::Package) << "the system's package manager";
        QTest::newRow("no marker") << QByteArray("<none>") << int(K::Foreign) << "holds no \"norvik-keral.install\"";
        QTest::newRow("another word") << QByteArray("selfupdate\n") << int(K::Foreign) << "holds no";
        QTest::newRow("a folder") << QByteArray("<folder>") << int(K::Foreign) << "holds no";
        QTest::newRow("a link to a marker") << QByteArray("<link>") << int(K::Foreign) << "holds no";
    }

    void markerDecidesWhoUpdates()
    {
        QFETCH(QByteArray, marker);
        QFETCH(int, kind);
        QFETCH(QString, why);
        QString list;
        const QString app = prepare(QStringLiteral("marker"), &list);
        const QString path = app + QStringLiteral("/norvik-keral.install");
        QVERIFY(QFile::remove(path));
        if (marker == "<folder>") {
            QVERIFY(QDir().mkpath(path));
        } else if (marker == "<link>") {
            QVERIFY(release_fixture::write(m_work.filePath(QStringLiteral("elsewhere.install")), "self-update\n"));
            QVERIFY(QFile::link(m_work.filePath(QStringLiteral("elsewhere.install")), path));
        } else if (marker != "<none>") {
            QVERIFY(release_fixture::write(path, marker));
        }
        const norvik::updater::AppFolder folder(app);
        QCOMPARE(int(norvik::updater::readInstallKind(folder)), kind);
        auto lock = norvik::updater::UpdateLock::take(folder);
        const bool selfUpdating = kind == int(norvik::updater::InstallKind::SelfUpdate);
        QCOMPARE(lock.held(), selfUpdating);
        QVERIFY2(lock.error().contains(why), qPrintable(lock.error()));
        lock.release(); // the probe below is another process: it would find the folder busy

        const Run install = probe({QStringLiteral("install"), app, list, QStringLiteral("0")});
        QCOMPARE(install.exitCode == 0, selfUpdating);
        QCOMPARE(release_fixture::state(app) == m_old, !selfUpdating);
        if (!selfUpdating)
            QVERIFY2(install.output.contains(why), qPrintable(install.output));
    }

    // A release made with `cmake --install` lists its own install marker (in any case:
    // the Windows folder does not tell them apart): it is left out, so that the folder
    // keeps saying who updates it, and the rest of the release stays.
    void releaseLeavesTheMarkerAlone()
    {
        QString list;
        const norvik::updater::AppFolder folder(prepare(QStringLiteral("replace"), &list));
        for (const char *path : {"norvik-keral.install", "NORVIK-KERAL.INSTALL"}) {
            const std::vector<norvik::updater::HashEntry> entries{
                {"lib\\lib0.so", release_fixture::digest("a").toStdString(), 1},
                {path, release_fixture::digest("package\n").toStdString(), 8}};
            const auto confined = norvik::updater::confineToFolder(folder, entries);
            QVERIFY2(confined, confined.error().c_str());
            QCOMPARE(confined.value().size(), 1);
            QCOMPARE(confined.value().first().relative, QStringLiteral("lib/lib0.so"));
        }
    }

    // An OpenSSL that offers no BLAKE2b-512 (here one whose configuration loads no
    // digest at all) is named as the reason: the waiting files are not taken for
    // damaged, the interrupted install is left as it is, and nothing is compared.
    void missingDigestIsSaidAsSuch()
    {
        const int decided = stepOf(QStringLiteral("journal written"));
        QString list;
        const QString app = prepare(QStringLiteral("nodigest"), &list);
        QVERIFY(probe({QStringLiteral("install"), app, list, QString::number(decided)}).crashed);
        const QString conf = m_work.filePath(QStringLiteral("no-digests.cnf"));
        QVERIFY(release_fixture::write(conf, "openssl_conf = init\n[init]\nproviders = providers\n"
                                             "[providers]\nnull = null\n[null]\nactivate = 1\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OPENSSL_CONF"), conf);

        const Run recover = probe({QStringLiteral("recover"), app, QStringLiteral("0")}, {}, env);
        QVERIFY2(recover.output.contains(QLatin1String("outcome: 3 OpenSSL offers no BLAKE2b-512 digest")),
                 qPrintable(recover.output));
        QCOMPARE(release_fixture::state(app), m_old);
        QVERIFY(norvik::updater::files::present(app + QStringLiteral("/update/.updater/journal.json")));
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/update/lib/lib0.so")));

        const Run compare = probe({QStringLiteral("download-check"), app, list}, {}, env);
        QVERIFY2(compare.output.contains(QLatin1String("release list refused: OpenSSL offers no BLAKE2b-512 digest")),
                 qPrintable(compare.output));

        // With the system's configuration the same journal goes through.
        const Run normal = probe({QStringLiteral("recover"), app, QStringLiteral("0")});
        QVERIFY2(normal.output.contains(QLatin1String("outcome: 1")), qPrintable(normal.output));
    }

    void unwritableFolderRefusesTheDownload()
    {
        QString list;
        const QString app = prepare(QStringLiteral("readonly"), &list);
        norvik::updater::files::removeTree(app + QStringLiteral("/update"));
        QStringList wrapper;
        if (::geteuid() == 0) {
            // Root writes anywhere: the download runs as a user who may only read.
            QFile::setPermissions(m_work.path(),
                                  QFile::permissions(m_work.path()) | QFile::ReadOther | QFile::ExeOther);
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
