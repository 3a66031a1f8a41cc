// The settings pages in the real shell and route tree, against the development server:
// the settings card that goes on the pointer going down, the update page's check button
// and its console line, the update card with its texts, release notes, skip (kept across
// pages), a mandatory offer, the download's progress line, and the restart question
// whose "Başlat" hands a verified install to the host; and the page of a copy that does
// not update itself, or whose folder another running copy is updating.
#include "dev_server.h"
#include "release_fixture.h"
#include "test_home.h"

#include <router/router.h>
#include <routes.h>
#include <services/norvik_core_service.h>
#include <tls/trusted_authority.h>
#include <updater/file_ops.h>
#include <updater/installer.h>
#include <updater/update_check_runner.h>
#include <updater/update_controller.h>
#include <updater/update_host.h>

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace norvik::updater;
using norvik::NorvikCoreService;
using norvik::router::Router;
using release_fixture::Files;

namespace {
// Milliseconds, used as the upper limit where a check, a download or a restart goes over the
// network or works on files. The waits return as soon as their condition holds, so a high value
// costs time only when something fails.
constexpr int kWait = 30000;
const QString kHome = QStringLiteral("/keral/uye/ayarlar/ana-sayfa");
const QString kUpdate = QStringLiteral("/keral/uye/ayarlar/guncelleme");
} // namespace

// Qt Test runs the slots in the order they are declared, and they share one window, one server,
// one installed folder and the version counter. What one test leaves behind is what the next one
// starts from: after offerDownloadAndRestart the folder holds that release's program, although
// later hosts still claim build 100.
class TstAyarlarPages : public QObject
{
    Q_OBJECT

    DevServer m_server;
    QTemporaryDir m_work;
    QTemporaryDir m_home;
    // Replaced whenever a test needs another build version or a host on which no restart was
    // requested. The program path is carried over, so each host works on the same installed
    // folder.
    std::unique_ptr<UpdateHost> m_host;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    // Raised by the endEventLoop callback. It is not reset between tests, so a test after the
    // first restart compares it with the value it started from.
    int m_restarts = 0;
    // The short version the next publish() takes. It only grows, so each release is newer than the
    // ones before it and than build 100; the last one published is m_nextVersion - 1.
    int m_nextVersion = 200;

    // The item of that name in the scene: a page left a moment ago may linger until its
    // deletion, outside the scene.
    QQuickItem *item(const QString &name) const
    {
        for (QQuickItem *i : m_window->findChildren<QQuickItem *>(name)) {
            if (i->window() == m_window)
                return i;
        }
        return nullptr;
    }
    QQuickItem *page() const { return item(QStringLiteral("AyarlarGuncelleme")); }
    // Null when the page is not in the scene or the property holds no controller. Fetch it again
    // after openUpdatePage(), as the pointer belongs to the page that was open before.
    UpdateController *controller() const
    {
        return page() ? page()->property("_updaterController").value<UpdateController *>() : nullptr;
    }
    // The texts shown below an item, in the order of the item tree; a button and its
    // label both carry one, so each text counts once.
    static QStringList textsBelow(QQuickItem *root)
    {
        QStringList out;
        // A std::function, because the lambda has to call itself. An invisible item ends the walk
        // for its whole subtree, and a parent's text comes before those of its children.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (!i || !i->isVisible())
                return;
            if (i->metaObject()->indexOfProperty("text") >= 0 && !i->property("text").toString().isEmpty())
                out << i->property("text").toString();
            for (QQuickItem *child : i->childItems())
                walk(child);
        };
        walk(root);
        // The first occurrence keeps its place. Two separate items with the same text also become
        // one entry, so these lists cannot show that a text appears twice.
        out.removeDuplicates();
        return out;
    }
    // A popup is not itself an item in the scene; its contentItem is. Null passes through, and
    // textsBelow() turns that into an empty list, which then fails the comparison instead of
    // crashing.
    static QQuickItem *contentOf(QObject *popup)
    {
        return popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    }

    // Null counts as not shown, so !shown(item(...)) holds both for a hidden item and for one that
    // was never created. isVisible() also takes the parents into account.
    static bool shown(QQuickItem *i) { return i && i->isVisible() && i->width() > 0 && i->height() > 0; }

    // A failed QVERIFY in here returns from this helper alone: the test is marked as failed, but
    // its next lines still run. The click lands on the centre of the target in scene coordinates,
    // so whatever lies on top there receives it.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // For example 200 gives "2.0.0" and 213 gives "2.13.0".
    static QString versionText(int shortVersion)
    {
        return QStringLiteral("%1.%2.0").arg(shortVersion / 100).arg(shortVersion % 100);
    }
    // 2 << 20 is 2097152 bytes. The version is the seed, so each release has a different program,
    // and a test can build the same bytes again to compare them with what was installed.
    static QByteArray programOf(int shortVersion) { return release_fixture::bytes(quint32(shortVersion), 2 << 20); }

    // Publishes a release with a new program file; its short version, -1 on failure.
    int publish(const QStringList &extra = {})
    {
        // The number is used up even when publishing fails, so a later release never meets a
        // half-published one of the same version.
        const int version = m_nextVersion++;
        const QString from = m_work.filePath(QStringLiteral("release%1").arg(version));
        // The library has the same content as the one initTestCase() installs, so of the two files
        // only the program differs from the installed copy.
        release_fixture::writeAll(
            from, {{QStringLiteral("norvik-keral"), programOf(version)}, {QStringLiteral("lib/libsame.so"), "same"}});
        const QString error = m_server.publish(from, versionText(version), version, extra);
        return error.isEmpty() ? version : -1;
    }

    // Opens the update page afresh, pointed at the development server, once its
    // controller's own check has ended.
    bool openUpdatePage()
    {
        // Going home first leaves an update page that may still be open from an earlier step, so
        // that the test gets a new page with a new controller.
        Router::instance()->go(kHome);
        Router::instance()->go(kUpdate);
        if (!page())
            return false;
        page()->setProperty("guncellemeAdresi", QUrl(m_server.infoAddress()));
        UpdateController *c = controller();
        // Both conditions are needed: checking() being false does not tell which address the
        // finished check was for, and the address is set only after the page exists.
        return c
               && QTest::qWaitFor([&] { return !c->checking() && c->address() == QUrl(m_server.infoAddress()); },
                                  kWait);
    }

    // A missing item yields a text naming it, so a failed QCOMPARE says which item was absent.
    QString textOf(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_work.isValid() && m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        test_home::useTestIdentity(QStringLiteral("tst_ayarlar_pages"));
        // The identity has to be set before this line: a default QSettings chooses its file by the
        // organisation and application names, and clear() empties that file. It removes a skipped
        // version left by an earlier run, which could match one of this run's numbers, since they
        // start at 200 again.
        QSettings().clear();
        // The development server is reached over https, so the authorities go in before the first
        // request.
        QVERIFY(norvik::tls::installTrustedAuthority());
        const QString error = m_server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QString app = m_work.filePath(QStringLiteral("app"));
        release_fixture::writeAll(
            app, {{QStringLiteral("norvik-keral"), "version 1"}, {QStringLiteral("lib/libsame.so"), "same"}});
        // Without this marker the page treats the folder as one that cannot update itself, as the
        // "no marker" row below shows.
        QVERIFY(release_fixture::mark(app));
        // The host is given the program path inside the temporary folder, not that of the test
        // binary, so an update replaces files there only.
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("1.0.0"), 100},
                                              app + QStringLiteral("/norvik-keral"));
        // Counts the restart instead of ending a loop, so the test goes on and can look at what
        // the restart left on disk.
        m_host->endEventLoop = [this] { ++m_restarts; };

        norvik::NorvikServiceSettings settings;
        settings.appSettings.routes = norvik::sistem::routes();
        settings.appSettings.firstRouteUrl = kHome;
        NorvikCoreService::setServiceSettings(std::move(settings));
        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
        // load() returns nothing; a QML file that fails to load shows only as an empty list of
        // root objects.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_window->show();
        // Mouse events sent before the window is exposed may not reach the items, so the tests
        // wait for it here.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // The engine goes before the host, so that pages still open can reach the host while they
        // are destroyed. Deleting it by hand also takes it out of this object's children, so it is
        // not deleted twice. m_window is one of its root objects and is gone afterwards.
        delete m_engine;
        m_engine = nullptr;
        m_host.reset();
    }

    void settingsHomeGoesOnPress()
    {
        // QML warnings start with the address of their file, so a binding error in any of the
        // program's pages fails this test. It applies to this test function only.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/.*")));
        Router::instance()->go(kHome);
        QVERIFY(item(QStringLiteral("Ayarlar")));
        QQuickItem *home = item(QStringLiteral("AyarlarAnaSayfa"));
        QVERIFY(home);
        const QStringList texts = textsBelow(home);
        QCOMPARE(texts, (QStringList{"Ayarlar", "🟢 Tüm Önerileri İncelediniz", "Güncelleme",
                                     "Sisteminizi Güncel Turun"}));

        // Pressing the title does nothing; pressing inside the card goes at once, before
        // any release, and a release elsewhere changes nothing.
        click(home->findChild<QQuickItem *>(QStringLiteral("baslik")));
        QCOMPARE(Router::instance()->currentPath(), kHome);
        QQuickItem *card = item(QStringLiteral("guncellemeKartiBasma"));
        QVERIFY(shown(card));
        // Near the bottom right corner, 10 in and 5 up, to show that the press area reaches to the
        // card's edge and not just around its texts.
        const QPoint inside = card->mapToScene(QPointF(card->width() - 10, card->height() - 5)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, inside);
        QCOMPARE(Router::instance()->currentPath(), kUpdate);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, QPoint(5, 700));
        QCOMPARE(Router::instance()->currentPath(), kUpdate);
    }

    void checkButtonBeforeAnOffer()
    {
        QVERIFY(publish() > 0);

        // Up to date: the page's check finds nothing and the button stays.
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("new"), 999}, m_host->programPath());
        // The callback belonged to the host just replaced, so each new one needs it again. Build
        // 999 is above the published release, 200 in a full run, so there is a release on the
        // server but none to offer.
        m_host->endEventLoop = [this] { ++m_restarts; };
        QVERIFY(openUpdatePage());
        QVERIFY(shown(item(QStringLiteral("kontrolButonu"))));
        QCOMPARE(textOf(QStringLiteral("kontrolButonu")), QStringLiteral("💡 Güncellemeleri Kontrol Et"));
        auto *check = page()->findChild<UpdateCheckRunner *>();
        QVERIFY(check);
        // Made before the click, because a spy records only what is emitted after its creation.
        QSignalSpy upToDate(check, &UpdateCheckRunner::checked);
        click(item(QStringLiteral("kontrolButonu")));
        QVERIFY(upToDate.wait(kWait));
        QCOMPARE(upToDate.first().first().toBool(), false);
        QVERIFY(shown(item(QStringLiteral("kontrolButonu"))));
        QVERIFY(!shown(item(QStringLiteral("guncellemeKarti"))));

        // A failed check writes its line to the console and changes nothing.
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("1.0.0"), 100}, m_host->programPath());
        // Build 100 again, so the published release would be an offer. That _updateAvailable is
        // still false at the end therefore comes from the failed check, not from a lack of
        // releases.
        m_host->endEventLoop = [this] { ++m_restarts; };
        QVERIFY(openUpdatePage());
        // Changed only after openUpdatePage() has returned, since that waits for the controller to
        // settle on the good address.
        page()->setProperty("guncellemeAdresi", QUrl(m_server.url() + QStringLiteral("/yok")));
        // Has to come before the message is printed, and the test also fails if no such message
        // appears. The pattern leaves the end open because the error's own text follows.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^Güncelleme kontrolü sırasında bir hata oluştu: ")));
        // The page was opened afresh, so the runner found earlier went with the old page.
        check = page()->findChild<UpdateCheckRunner *>();
        QVERIFY(check);
        QSignalSpy failed(check, &UpdateCheckRunner::failed);
        click(item(QStringLiteral("kontrolButonu")));
        QVERIFY(failed.wait(kWait));
        QVERIFY(shown(item(QStringLiteral("kontrolButonu"))));
        QVERIFY(!page()->property("_updateAvailable").toBool());
    }

    void offerDownloadAndRestart()
    {
        // One change carries a kind before its text, the other has none. The notes checked below
        // show both by their text alone.
        const int version = publish({QStringLiteral("--change"), QStringLiteral("fix:Giriş düzeltildi"),
                                     QStringLiteral("--change"), QStringLiteral("Yeni tema")});
        QVERIFY(version > 0);
        QVERIFY(openUpdatePage());
        UpdateController *c = controller();
        QVERIFY(c->updateAvailable());
        // The controller knows of the offer, but the page shows it only after its own check.
        QVERIFY(!shown(item(QStringLiteral("guncellemeKarti"))));
        click(item(QStringLiteral("kontrolButonu")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("guncellemeKarti"))), kWait);
        QVERIFY(!shown(item(QStringLiteral("kontrolButonu"))));

        QCOMPARE(textOf(QStringLiteral("updateCardTitle")), QStringLiteral("Güncelleme Mevcut"));
        QCOMPARE(textOf(QStringLiteral("updateCardVersion")),
                 QStringLiteral("Norvik Keral %1 Mevcut").arg(versionText(version)));
        QCOMPARE(textOf(QStringLiteral("updateCardExplanation")),
                 QStringLiteral("Yeni Versiyon İndirilmeye Hazır, İndirme Tuşuna Basarak İndirebilirsiniz."));
        QCOMPARE(textOf(QStringLiteral("downloadButton")), QStringLiteral("İndir"));
        QCOMPARE(textOf(QStringLiteral("skipButton")), QStringLiteral("Bu Versiyonu Atla"));
        QVERIFY(shown(item(QStringLiteral("skipButton"))));

        // The release notes.
        auto *sheet = m_window->findChild<QObject *>(QStringLiteral("releaseNotesSheet"));
        // Looked up through the window and not with item(), which finds only QQuickItem objects.
        QVERIFY(sheet);
        click(item(QStringLiteral("releaseNotesButton")));
        // A popup's "opened" turns true once its opening animation is over, and "visible" turns
        // false once the closing one is. Waiting for these keeps the next click from landing on a
        // popup still in motion.
        QTRY_VERIFY(sheet->property("opened").toBool());
        // The first and last texts are the heading and the button; once they are taken off,
        // exactly the notes must remain, in the order they were published.
        QStringList lines = textsBelow(contentOf(sheet));
        QCOMPARE(lines.takeFirst(), QStringLiteral("Release notes"));
        QCOMPARE(lines.takeLast(), QStringLiteral("Close"));
        QCOMPARE(lines, (QStringList{"• Giriş düzeltildi", "• Yeni tema"}));
        click(item(QStringLiteral("notesClose")));
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // The download: its progress line while it runs, then the restart button.
        QStringList progress;
        // Connected before the click so that the first progress line is caught too.
        connect(c, &UpdateController::progressChanged, this, [&] { progress << c->progressText(); });
        click(item(QStringLiteral("downloadButton")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("restartButton"))), kWait);
        QVERIFY(!progress.isEmpty());
        // The program's 2097152 bytes are 2.00 only when divided by 1048576; with a million per MB
        // the total would read 2.10. The library's four bytes would not show in two decimals.
        const QRegularExpression line(QStringLiteral("^\\d{1,3}% \\(\\d+\\.\\d\\d MB / 2\\.00 MB\\)$"));
        for (const QString &p : progress)
            QVERIFY2(line.match(p).hasMatch(), qPrintable(p));
        QCOMPARE(progress.last(), QStringLiteral("100% (2.00 MB / 2.00 MB)"));
        QCOMPARE(textOf(QStringLiteral("restartButton")), QStringLiteral("Yeniden Başlat"));
        QVERIFY(!shown(item(QStringLiteral("downloadButton"))));

        // The restart question: "Şimdi Değil" closes it, "Başlat" restarts.
        auto *question = m_window->findChild<QObject *>(QStringLiteral("restartQuestion"));
        click(item(QStringLiteral("restartButton")));
        QTRY_VERIFY(question->property("opened").toBool());
        const QStringList texts = textsBelow(contentOf(question));
        QCOMPARE(texts,
                 (QStringList{"Eminmisiniz?", "Yeniden Başlatılacaktır. Yeniden baslatmak istediginizden emin misiniz?",
                              "Şimdi Değil", "Başlat"}));
        click(item(QStringLiteral("questionRefuse")));
        QTRY_VERIFY(!question->property("visible").toBool());
        // No earlier test restarts, so the plain zero shows that refusing did nothing.
        QCOMPARE(m_restarts, 0);

        click(item(QStringLiteral("restartButton")));
        QTRY_VERIFY(question->property("opened").toBool());
        click(item(QStringLiteral("questionConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, kWait);
        QVERIFY(m_host->restartRequested());
        // What the restart then does: the release goes in.
        QVERIFY(files::present(m_host->applicationFolder().journalPath()));
        // The callback ended no process, so the install is run here on the same folder. Up to this
        // point the journal only records what is to be done; the program is compared after
        // resume() has worked through it.
        QCOMPARE(Installer(m_host->applicationFolder()).resume(), Installer::Outcome::Installed);
        QFile program(m_host->applicationFolder().installedPath(QStringLiteral("norvik-keral")));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), programOf(version));
    }

    // The server hands out a program that is not the one "hashes.json" vouches for: the
    // card says the download failed and offers "İndir" again; nothing is installed.
    void badDownloadIsRefusedOnTheCard()
    {
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("1.0.0"), 100}, m_host->programPath());
        m_host->endEventLoop = [this] { ++m_restarts; };
        // The test before has already restarted once in a full run, so only an unchanged count
        // proves anything here.
        const int restartsBefore = m_restarts;
        const QString programPath = m_host->applicationFolder().installedPath(QStringLiteral("norvik-keral"));
        QFile installed(programPath);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        // Read now instead of assumed, because the installed program depends on whether the test
        // before has run.
        const QByteArray before = installed.readAll();
        installed.close();

        const int version = publish();
        QVERIFY(version > 0);
        QByteArray bad = programOf(version);
        // One flipped bit leaves the size as it was, so a comparison of lengths cannot notice it;
        // the digest must.
        bad[4096] = char(bad[4096] ^ 0x20);
        // Written into the served folder after publish() has finished, so the published digests
        // still describe the good bytes.
        QVERIFY(release_fixture::write(m_server.releaseFiles(version) + QStringLiteral("/norvik-keral"), bad));

        QVERIFY(openUpdatePage());
        click(item(QStringLiteral("kontrolButonu")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("guncellemeKarti"))), kWait);
        click(item(QStringLiteral("downloadButton")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("updateCardFailure"))), kWait);
        QCOMPARE(textOf(QStringLiteral("updateCardFailure")),
                 QStringLiteral("İndirme başarısız oldu: indirilen dosyalar doğrulanamadı."));
        QVERIFY(shown(item(QStringLiteral("downloadButton"))));
        QCOMPARE(textOf(QStringLiteral("downloadButton")), QStringLiteral("İndir"));
        QVERIFY(!shown(item(QStringLiteral("restartButton"))));
        QVERIFY(!shown(item(QStringLiteral("progressButton"))));

        const AppFolder folder = m_host->applicationFolder();
        // Neither a staged program nor a journal may remain, otherwise a later start could find
        // something to install.
        QVERIFY(!files::present(folder.stagedPath(QStringLiteral("norvik-keral"))));
        QVERIFY(!files::present(folder.journalPath()));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), before);
        QCOMPARE(m_restarts, restartsBefore);
        QVERIFY(!m_host->restartRequested());
    }

    // The page gives a line of its own for each way a release can be refused: the card
    // never shows a refusal blank or with another reason's words.
    void pageGivesALineForEveryRefusal()
    {
        QVERIFY(openUpdatePage());
        using R = ReleaseRefused::Reason;
        // A set drops equal lines, so a size of 8 means that the eight reasons have eight
        // different texts. A reason added to the enum is not picked up by itself: it has to join
        // the list below, and the count has to go up with it.
        QSet<QString> lines;
        for (const R reason : {R::Missing, R::TooLarge, R::Malformed, R::Signature, R::OtherVersion, R::OtherPlatform,
                               R::Expired, R::OtherHashes}) {
            const QString line = controller()->releaseRefusalLine(reason);
            QVERIFY2(line.startsWith(QStringLiteral("Güncelleme reddedildi: ")), qPrintable(line));
            lines.insert(line);
        }
        QCOMPARE(lines.size(), 8);
        QCOMPARE(
            controller()->releaseRefusalLine(R::Signature),
            QStringLiteral("Güncelleme reddedildi: sürüm bildiriminin imzası bu programın anahtarıyla doğrulanamadı."));
    }

    void skipIsKeptAndMandatoryCannotBeSkipped()
    {
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("1.0.0"), 100}, m_host->programPath());
        QVERIFY(publish() > 0);
        QVERIFY(openUpdatePage());
        click(item(QStringLiteral("kontrolButonu")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("guncellemeKarti"))), kWait);
        click(item(QStringLiteral("skipButton")));
        QTRY_VERIFY(!shown(item(QStringLiteral("guncellemeKarti"))));
        // publish() raises the counter after taking a number, so this is the version just offered.
        // In a full run the stored value is 203 and the counter stands at 204.
        QCOMPARE(QSettings().value(UpdateController::kSkippedKey).toInt(), m_nextVersion - 1);

        // Opened again: the skipped version shows neither the button nor the offer.
        QVERIFY(openUpdatePage());
        // This controller is new, so it can know of the skip only through the settings.
        QVERIFY(controller()->skipped());
        click(item(QStringLiteral("kontrolButonu")));
        // Nothing visible announces the end of this check, so the test waits for the page's
        // property. Without it the card would be missing simply because the check had not
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(page()->property("_updateAvailable").toBool(), kWait);
        QVERIFY(!shown(item(QStringLiteral("kontrolButonu"))));
        QVERIFY(!shown(item(QStringLiteral("guncellemeKarti"))));

        // A mandatory release cannot be skipped.
        QVERIFY(publish({QStringLiteral("--mandatory")}) > 0);
        QVERIFY(openUpdatePage());
        // The stored skip names the release before this one, so it does not hide the new offer;
        // what is tested is that this card comes without a skip button.
        QVERIFY(controller()->mandatory());
        click(item(QStringLiteral("kontrolButonu")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(item(QStringLiteral("guncellemeKarti"))), kWait);
        QVERIFY(shown(item(QStringLiteral("downloadButton"))));
        QVERIFY(!shown(item(QStringLiteral("skipButton"))));
    }

    // A copy that the updater does not update fetches nothing, neither in the
    // controller's own check nor in the page's, and the page says who updates it in place
    // of the check button. A copy whose folder another running copy holds fetches nothing
    // either and says so under the button.
    void pageOfACopyThatDoesNotCheck_data()
    {
        QTest::addColumn<QByteArray>("marker"); // "<none>", "<held>" (self-update, locked elsewhere) or the word
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("lineName");
        QTest::newRow("package") << QByteArray("package") << int(UpdateController::Package)
                                 << "Bu kopyayı sistemin paket yöneticisi günceller."
                                 << "kurulumSatiri";
        QTest::newRow("no marker") << QByteArray("<none>") << int(UpdateController::NotUpdatable)
                                   << "Bu kopya kendini güncelleyemez: güncelleyicinin kurduğu bir klasörde çalışmıyor."
                                   << "kurulumSatiri";
        QTest::newRow("unknown word")
            << QByteArray("portable") << int(UpdateController::NotUpdatable)
            << "Bu kopya kendini güncelleyemez: güncelleyicinin kurduğu bir klasörde çalışmıyor."
            << "kurulumSatiri";
        // The kind stays SelfUpdate, as the folder itself is fine and only the lock held by
        // another process stands in the way. That is why this row alone expects the check button
        // to be shown.
        QTest::newRow("another copy updating") << QByteArray("<held>") << int(UpdateController::SelfUpdate)
                                               << "Güncelleme, programın açık olan başka bir kopyasında sürüyor."
                                               << "baskaKopyaSatiri";
    }

    void pageOfACopyThatDoesNotCheck()
    {
        QFETCH(QByteArray, marker);
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(QString, lineName);
        // With a newer release at the real address, updateAvailable() staying false below shows
        // that the controller did not fetch, not that there was nothing to find.
        QVERIFY(publish() > 0);
        const QString root = m_host->applicationFolder().root();
        const QString markerPath = root + QStringLiteral("/norvik-keral.install");
        // Runs on each way out, including a failed check, so the next row finds a self-update
        // folder again. Guards end in reverse order, so the holder is stopped before the marker is
        // rewritten.
        const auto restore = qScopeGuard([&] { release_fixture::mark(root); });
        QProcess holder;
        // Does nothing harmful in the rows that never start the holder: kill() and
        // waitForFinished() return at once for a process that is not running.
        const auto stopHolder = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished(5000);
        });
        if (marker == "<none>") {
            QVERIFY(QFile::remove(markerPath));
        } else if (marker == "<held>") {
            holder.start(QStringLiteral(UPDATER_PROBE), {QStringLiteral("hold"), root});
            // The probe prints "held" when it has the folder. Reading that line first makes sure
            // the page is not opened before the lock is in place.
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        } else {
            QVERIFY(release_fixture::mark(root, marker));
        }
        QTcpServer listener; // would see any request the page made
        // No port is given, so the system picks a free one. Nobody answers on it; a connection
        // attempt alone is enough to be noticed.
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QUrl nowhere(QStringLiteral("https://127.0.0.1:%1/bilgi").arg(listener.serverPort()));

        QVERIFY(openUpdatePage());
        page()->setProperty("guncellemeAdresi", nowhere);
        UpdateController *c = controller();
        QTRY_COMPARE(int(c->installKind()), kind);
        QTRY_VERIFY(shown(item(lineName)));
        QCOMPARE(textOf(lineName), line);
        // The button is hidden where the page names who updates the copy, and stays where only
        // another running copy is in the way.
        QCOMPARE(shown(item(QStringLiteral("kontrolButonu"))), kind == int(UpdateController::SelfUpdate));
        QVERIFY(!c->updateAvailable());

        // The page's own check refuses before it fetches.
        auto *runner = page()->findChild<UpdateCheckRunner *>();
        QVERIFY(runner);
        QSignalSpy failed(runner, &UpdateCheckRunner::failed);
        QSignalSpy checked(runner, &UpdateCheckRunner::checked);
        // Called directly, because most rows have no button to click. The refusal has to arrive as
        // failed() and never as checked().
        runner->check(nowhere);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(checked.size(), 0);
        // Gives a connection sent by mistake time to arrive, since its absence right after the
        // refusal would prove little. The two checks then look at the connections Qt has already
        // taken in and at the socket itself.
        QTest::qWait(300);
        QVERIFY(!listener.hasPendingConnections());
        QVERIFY(!listener.waitForNewConnection(0));
    }
};

QTEST_MAIN(TstAyarlarPages)
#include "tst_ayarlar_pages.moc"
