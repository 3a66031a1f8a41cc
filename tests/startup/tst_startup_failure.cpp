// A start-up that cannot finish ends with no window, a non-zero status and one line on
// standard error.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstStartupFailure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unusableDocumentsFolderStopsStartUp()
    {
        // HOME is a plain file, so the documents folder (and the cookie store in it)
        // cannot be created.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fakeHome = dir.filePath(QStringLiteral("home-is-a-file"));
        QFile file(fakeHome);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), fakeHome);
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), fakeHome + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        // A runtime folder of its own: a copy of the program running on this machine
        // would otherwise be asked to come to the front, and this start end there.
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(NORVIK_KERAL_BINARY), {});
        QVERIFY(process.waitForStarted());
        QVERIFY2(process.waitForFinished(30000), "the program must end by itself");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY(process.exitCode() != 0);

        const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
        QByteArrayList ours;
        for (const QByteArray &line : lines) {
            if (line.startsWith("norvik-keral:"))
                ours.append(line);
        }
        QCOMPARE(ours.size(), 1);
        QVERIFY2(ours.constFirst().contains("start-up failed"), ours.constFirst().constData());
    }
};

QTEST_GUILESS_MAIN(TstStartupFailure)
#include "tst_startup_failure.moc"
