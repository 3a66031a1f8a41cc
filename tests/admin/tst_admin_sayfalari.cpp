// The users page and the add-user form in the real shell, against the development server,
// which counts the requests and shows what each form carried: the start order and one
// totals and one list request per visit, the busy and empty-list cards while the first
// list loads, "➕ Hemen Ekle" reloading without opening anything, totals events heard
// only while the page is shown, the crown only on super administrators' cards, only the
// cards on screen made, the column centred and the focus kept on "♻" (Return reloading)
// whatever the window did first, the form's request with and without a picture, the busy lock, a
// picture that went away, a reopened form starting empty, and a failed list keeping the
// cards.
#include "dev_server.h"
#include "server_connection.h"
#include "test_home.h"
#include <apps/keral/admin/kullanici_ekle/kullanici_ekle_form_service.h>
#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>
#include <core/request_manager/norvik_request_manager.h>
#include <router/router.h>
#include <routes.h>
#include <socketio/socketio_client.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

using norvik::NorvikCoreService;
using norvik::router::Router;
using norvik::sistem::KeralService;
using norvik::sistem::KullaniciEkleFormService;
using norvik::sistem::KullaniciService;
using Engine = norvik::request_manager::NorvikRequestEngine;

namespace {
constexpr int kWait = 20000;
const QString kListe = QStringLiteral("/keral/admin/kullanicilar/liste");
const QString kToplamlar = QStringLiteral("/keral/admin/kullanicilar/toplamlar");
const QString kEkle = QStringLiteral("/keral/admin/kullanicilar/ekle");
const QString kSayfa = QStringLiteral("/keral/admin/kullanicilar");

void collect(QQuickItem *root, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &out)
{
    if (match(root))
        out << root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        collect(child, match, out);
}
} // namespace

class TstAdminSayfalari : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    DevServer m_server;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    KullaniciService *m_kullanicilar = nullptr;
    QString m_adminId;
    int m_olaylar = 0; // totals events this process heard

    QList<QQuickItem *> items(const std::function<bool(QQuickItem *)> &match) const
    {
        QList<QQuickItem *> out;
        collect(m_window->contentItem(), match, out);
        return out;
    }
    // The values of the add-user form on screen, or null when the form is closed.
    KullaniciEkleFormService *formService() const
    {
        QQuickItem *form = item(QStringLiteral("KullaniciEkleForm"));
        return form ? form->property("formService").value<KullaniciEkleFormService *>() : nullptr;
    }

    QQuickItem *item(const QString &name) const
    {
        const auto found = items([&](QQuickItem *i) { return i->objectName() == name; });
        return found.isEmpty() ? nullptr : found.first();
    }
    // Shown: visible all the way up, and not faded out.
    static bool shown(const QQuickItem *i)
    {
        for (; i; i = i->parentItem())
            if (!i->isVisible() || i->opacity() == 0)
                return false;
        return true;
    }
    void click(QQuickItem *i) const
    {
        QVERIFY(i);
        const QPoint p = i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, p);
    }
    QList<QQuickItem *> cards() const
    {
        return items([](QQuickItem *i) {
            return i->objectName().startsWith(QLatin1String("KullaniciKarti:")) && i->isVisible();
        });
    }
    bool cardsShown() const
    {
        // Cards the grid has let go of may linger, hidden, until they are deleted.
        const auto all = cards();
        return std::any_of(all.begin(), all.end(), [](QQuickItem *c) { return shown(c) && c->opacity() == 1; });
    }
    // The forms the server received at the add-user address, as the log shows them.
    QList<QJsonObject> forms()
    {
        QList<QJsonObject> out;
        for (const QString &line : m_server.lines()) {
            if (!line.startsWith(QLatin1String("govde ")))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line.mid(6).toUtf8()).object();
            if (o.value(QStringLiteral("yol")).toString() == kEkle)
                out << o;
        }
        return out;
    }
    // Types ASCII text key by key into the item with the keyboard focus.
    void keys(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    void type(const QString &kutu, const QString &text)
    {
        QQuickItem *box = item(QStringLiteral("Kutu:") + kutu);
        QVERIFY2(box, qPrintable(kutu));
        click(box);
        keys(text);
    }
    void go(const QString &path)
    {
        Router::instance()->go(path);
        QCOMPARE(Router::instance()->currentPath(), path);
    }
    // The users page's own scrolling view (the grid of cards, the rest of the page its
    // header), or else the area's scrolling frame.
    QQuickItem *scroller() const
    {
        if (QQuickItem *grid = item(QStringLiteral("Izgara")))
            return grid;
        auto *frame = item(QStringLiteral("contentFrame"));
        return frame ? frame->childItems().value(0) : nullptr;
    }
    // The first and the last place of a scrolling view (a grid view's content starts above
    // zero, at its header).
    static qreal top(QQuickItem *flick)
    {
        return flick->property("originY").toReal() - flick->property("topMargin").toReal();
    }
    static qreal bottom(QQuickItem *flick)
    {
        return std::max(top(flick), flick->property("originY").toReal() + flick->property("contentHeight").toReal()
                                        + flick->property("bottomMargin").toReal() - flick->height());
    }
    void openForm()
    {
        scroller()->setProperty("contentY", top(scroller()));
        click(item(QStringLiteral("EkleDugmesi")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("KullaniciEkleForm")) && item(QStringLiteral("Kutu:isim")), kWait);
        QTRY_VERIFY(formService());
        QTest::qWait(1100); // the opening
    }
    void closeForm()
    {
        QPointer<KullaniciEkleFormService> values(formService());
        QVERIFY(values);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("KullaniciEkleForm")), 3000);
        QTRY_VERIFY(!values); // the form's values went with it
    }
    // Presses "Ekle" and waits for the run to end (busy on, then off).
    void submit(bool expectRequest = true)
    {
        Engine *istek = m_kullanicilar->ekleIstek();
        QSignalSpy busy(istek, &Engine::busyChanged);
        click(item(QStringLiteral("GonderDugmesi")));
        if (!expectRequest)
            return;
        while (busy.size() < 2 || istek->busy())
            QVERIFY(busy.wait(kWait));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        test_home::useHome(m_home, QStringLiteral("tst_admin_sayfalari"));
        // A picture in the Pictures folder, where the image picker opens.
        QDir().mkpath(m_home.filePath(QStringLiteral("Pictures")));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 60));
        QVERIFY(picture.save(m_home.filePath(QStringLiteral("Pictures/yuz.png"))));

        const QString started =
            m_server.start({QStringLiteral("--log-requests"), QStringLiteral("--seed-users"), QStringLiteral("200")});
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(norvik::test::connectToServer(m_server.url()));
        auto &app = NorvikCoreService::serviceSettings().appSettings;
        app.routes = norvik::sistem::routes();
        app.firstRouteUrl = QStringLiteral("/keral/kisi/ana-sayfa");

        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        NorvikCoreService::state()->setNavigatorWindow(m_window);
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        KeralService *keral = KeralService::instance();
        QSignalSpy loggedIn(keral, &KeralService::aktifKullaniciChanged);
        keral->girisYap(QStringLiteral("admin"), m_server.adminPassword());
        QVERIFY(loggedIn.wait(kWait));
        m_adminId = QString::fromStdString(keral->aktifKullanici()["_id"].get<std::string>());
        m_kullanicilar = keral->kullaniciService();
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        NorvikCoreService::socket()->on(KullaniciService::kToplamlarOlayi,
                                        [this](const norvik::Json &) { ++m_olaylar; });
    }

    void cleanupTestCase() { m_server.stop(); }

    // The first visit: totals, then the list, then the subscription; while the list is
    // on its way the busy card and the empty-list card show together, and "➕ Hemen
    // Ekle" asks for the list again (the queue folds it into the one under way) without
    // opening anything; the answer's cards fade in.
    void firstVisit()
    {
        go(QStringLiteral("/keral/uye/pdks"));
        const QStringList before = m_server.requestPaths();
        // The order the page starts its requests in, as the client starts them: once the
        // paused server goes on, requests on separate connections may reach it in any order.
        QStringList started;
        // The watches end with this function, also when a check ends it early: they write
        // to `started`, which goes with it.
        QObject watching;
        const auto startedAs = [&](Engine *engine, const QString &path) {
            return connect(engine, &Engine::busyChanged, &watching, [&started, engine, path] {
                if (engine->busy())
                    started << path;
            });
        };
        const auto totalsStart = startedAs(m_kullanicilar->toplamlarIstek(), kToplamlar);
        const auto listStart = startedAs(m_kullanicilar->listeIstek(), kListe);
        m_server.pause();
        go(kSayfa);
        QTRY_VERIFY_WITH_TIMEOUT(m_kullanicilar->listeIstek()->busy(), kWait);
        QTRY_VERIFY(shown(item(QStringLiteral("MesgulKarti")))
                    && item(QStringLiteral("MesgulKatmani"))->opacity() == 1);
        QVERIFY(shown(item(QStringLiteral("BosListeKarti"))));
        QVERIFY(cards().isEmpty());
        auto *state = item(QStringLiteral("AdminKullanicilar"))->property("durum").value<QObject *>();
        QVERIFY(state && state->property("dinliyor").toBool());

        QSignalSpy dropped(&norvik::request_manager::NorvikRequestQueue::instance(),
                           &norvik::request_manager::NorvikRequestQueue::taskDropped);
        click(item(QStringLiteral("HemenEkleDugmesi")));
        QTRY_COMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().first().toString(), QStringLiteral("kullanicilarListe"));
        QTest::qWait(300);
        QVERIFY(!item(QStringLiteral("KullaniciEkleForm")));

        m_server.resume();
        QTRY_VERIFY_WITH_TIMEOUT(!shown(item(QStringLiteral("BosListeKarti"))), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), 5000);
        disconnect(totalsStart);
        disconnect(listStart);
        QCOMPARE(started.mid(0, 2), (QStringList{kToplamlar, kListe}));
        // One list request, and the totals; later totals requests only follow totals
        // events (the sockets notice the pause).
        const QStringList after = m_server.requestPaths().mid(before.size());
        QVERIFY(after.contains(kToplamlar));
        QCOMPARE(after.count(kListe), 1);
    }

    // Each visit one totals and one list request; totals events bring one totals request
    // each while the page is shown and none once it is gone.
    void visitsAndTotalsEvents()
    {
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        auto heardAnEvent = [this](const std::function<void()> &cause) {
            const int seen = m_olaylar;
            cause();
            return QTest::qWaitFor([&] { return m_olaylar > seen; }, kWait);
        };
        // Another device connects and goes: the server tells every socket, twice.
        norvik::socketio::ClientOptions options;
        options.url = QUrl(m_server.url());
        options.reconnection = false;
        options.autoConnect = false;
        auto *other = new norvik::socketio::Client(options);
        int totals = m_server.requests(kToplamlar);
        QVERIFY(heardAnEvent([&] { other->connectToServer(); }));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kToplamlar), totals + 1, kWait);

        go(QStringLiteral("/keral/uye/pdks"));
        totals = m_server.requests(kToplamlar);
        QVERIFY(heardAnEvent([&] { other->disconnectFromServer(); }));
        QTest::qWait(500);
        QCOMPARE(m_server.requests(kToplamlar), totals);
        delete other;

        const QStringList before = m_server.requestPaths();
        go(kSayfa);
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        // The cards wait for the list only: the totals request may still be on its way.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestPaths().size() >= before.size() + 2, kWait);
        QTest::qWait(300);
        // One of each (their order on arrival is the network's; firstVisit checks the start).
        QStringList requested = m_server.requestPaths().mid(before.size());
        requested.sort();
        QCOMPARE(requested, (QStringList{kListe, kToplamlar}));
    }

    // Only cards on screen (and a row either side) exist; each has the crown exactly
    // when its user holds the super-administrator right, as the server keeps it.
    void cardsAndCrowns()
    {
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        const QStringList supers =
            m_server.rows(QStringLiteral("SELECT isim || ' ' || soy_isim FROM kullanicilar WHERE EXISTS "
                                         "(SELECT 1 FROM json_each(yetkiler) WHERE value = 'Süper Yönetici')"));
        QCOMPARE(supers.size(), 9); // the admin and every 25th generated
        const int total = m_kullanicilar->kullaniciSayisi();
        QCOMPARE(total, 201);

        QQuickItem *flick = scroller();
        QVERIFY(flick);
        QSet<int> seen;
        int crowns = 0;
        for (qreal y = top(flick);; y += 400) {
            flick->setProperty("contentY", y);
            QTest::qWait(50);
            const auto now = cards();
            // The rows on screen, a row either side and the rows on their way out: some
            // ten rows of cards, whatever the length of the list.
            QVERIFY2(now.size() <= 4 * 10, qPrintable(QString::number(now.size())));
            for (QQuickItem *card : now) {
                const int index = card->objectName().section(u':', 1).toInt();
                const QString name = card->property("isimSatiri").toString();
                const bool crown =
                    !items([&](QQuickItem *i) {
                         return i->objectName() == QStringLiteral("RotaButonu:👑") && card->isAncestorOf(i);
                     }).isEmpty();
                QCOMPARE(crown, supers.contains(name));
                if (!seen.contains(index) && crown)
                    ++crowns;
                seen.insert(index);
            }
            if (y > bottom(flick))
                break;
        }
        QCOMPARE(seen.size(), total);
        QCOMPARE(crowns, 9);
        flick->setProperty("contentY", top(flick));
    }

    // From the top to the end in one step (End, a scroll bar dragged): only the cards
    // about the new place are made, not every card in between, and the last one shows.
    void aLongJumpMakesOnlyTheCardsAtItsEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        QQuickItem *flick = scroller();
        QQuickItem *grid = item(QStringLiteral("Izgara"));
        QVERIFY(flick && grid);
        auto *holder = grid->property("contentItem").value<QQuickItem *>();
        QVERIFY(holder);
        flick->setProperty("contentY", top(flick));
        QTest::qWait(100);
        QSet<QString> before;
        for (QQuickItem *c : holder->childItems())
            before.insert(c->objectName());
        QSet<QString> made;
        const auto counting = connect(holder, &QQuickItem::childrenChanged, this, [&] {
            for (QQuickItem *c : holder->childItems())
                if (!before.contains(c->objectName()))
                    made.insert(c->objectName());
        });
        flick->setProperty("contentY", bottom(flick));
        QTest::qWait(100);
        disconnect(counting);
        const int last = m_kullanicilar->kullaniciSayisi() - 1;
        const auto lastShown = [&] {
            const auto now = cards();
            return std::any_of(now.begin(), now.end(), [&](QQuickItem *c) {
                return c->objectName() == QStringLiteral("KullaniciKarti:%1").arg(last) && shown(c);
            });
        };
        QTRY_VERIFY(lastShown());
        // Some ten rows at the most, whatever lies between; all of the 201 before.
        QVERIFY2(made.size() <= 4 * 10, qPrintable(QString::number(made.size())));
        flick->setProperty("contentY", top(flick));
    }

    // The page's header as a person without a mouse meets it. Shown first in a narrower
    // window, the column is centred once the window is wide, and stays so when the
    // keyboard brings a control into view; the cards coming in leave the focus on "♻",
    // and Return or Space there asks for the list again.
    void keyboardOnTheHeaderAndACentredColumn()
    {
        go(QStringLiteral("/keral/uye/pdks"));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("AdminKullanicilar")), kWait); // the last visit's page faded out
        const QSize wide = m_window->size();
        m_window->resize(520, wide.height());
        QTRY_COMPARE(m_window->width(), 520);
        go(kSayfa);
        QTRY_VERIFY_WITH_TIMEOUT(!m_kullanicilar->listeIstek()->busy() && cardsShown(), kWait);
        QQuickItem *yenile = item(QStringLiteral("YenileDugmesi"));
        QVERIFY(yenile);
        yenile->forceActiveFocus(Qt::TabFocusReason);
        m_window->resize(wide);
        QTRY_COMPARE(m_window->width(), wide.width());

        QQuickItem *grid = item(QStringLiteral("Izgara"));
        QVERIFY(grid);
        // The column (the grid's header) as far from the page's left edge as from its right.
        const auto columnGaps = [&] {
            auto *header = grid->property("headerItem").value<QQuickItem *>();
            const qreal left = header->mapToItem(grid, QPointF(0, 0)).x();
            return QString::asprintf("%.0f %.0f", left, grid->width() - left - header->width());
        };
        const auto centred = [&] {
            const QStringList gaps = columnGaps().split(u' ');
            return gaps.first() == gaps.last() && gaps.first().toInt() > 100;
        };
        QTRY_VERIFY2(centred(), qPrintable(columnGaps()));
        // What a person sees of it: "➕" ends where the column does.
        QQuickItem *ekle = item(QStringLiteral("EkleDugmesi"));
        const qreal ekleSag = ekle->mapToItem(grid, QPointF(ekle->width(), 0)).x();
        QCOMPARE(qRound(ekleSag), qRound(grid->width() - columnGaps().split(u' ').last().toDouble()));

        Engine *istek = m_kullanicilar->listeIstek();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            QTest::qWait(300);
            const QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY2(yenile->hasActiveFocus(), qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
            QSignalSpy busy(istek, &Engine::busyChanged);
            m_server.pause();
            QTest::keyClick(m_window, key);
            QTRY_VERIFY_WITH_TIMEOUT(istek->busy(), 3000);
            m_server.resume();
            while (busy.size() < 2 || istek->busy())
                QVERIFY(busy.wait(kWait));
            QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
            QVERIFY2(centred(), qPrintable(columnGaps()));
        }
        QTest::qWait(300);
        QVERIFY(yenile->hasActiveFocus());

        // Tab to "➕": the grid brings it into view without moving the column aside.
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(ekle->hasActiveFocus());
        QTest::qWait(100);
        QVERIFY2(centred(), qPrintable(columnGaps()));
    }

    // Without a picture: only "req_body", its keys in order, nulls where nothing was
    // typed; the busy lock lets one submission through.
    void formWithoutPicture()
    {
        go(kSayfa);
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        openForm();
        QVERIFY(!m_window->activeFocusItem()
                || !item(QStringLiteral("Kutu:isim"))->isAncestorOf(m_window->activeFocusItem()));
        type(QStringLiteral("isim"), QStringLiteral("Deniz"));
        type(QStringLiteral("soyisim"), QStringLiteral("Ak"));
        type(QStringLiteral("kullaniciAdi"), QStringLiteral("deniz.ak"));
        type(QStringLiteral("eposta"), QStringLiteral("deniz@example.com"));
        type(QStringLiteral("parola"), QStringLiteral("guclu-parola-1"));
        type(QStringLiteral("parolaTekrar"), QStringLiteral("guclu-parola-1"));
        const int sent = m_server.requests(kEkle);
        const int formsBefore = forms().size();

        // The second press comes while the first is busy: nothing more is sent.
        Engine *istek = m_kullanicilar->ekleIstek();
        QSignalSpy busy(istek, &Engine::busyChanged);
        submit(false);
        QTRY_VERIFY_WITH_TIMEOUT(istek->busy(), kWait);
        submit(false);
        while (istek->busy())
            QVERIFY(busy.wait(kWait));
        QCOMPARE(m_server.requests(kEkle), sent + 1);

        QTRY_COMPARE(forms().size(), formsBefore + 1);
        const QJsonObject form = forms().last();
        QCOMPARE(form.value(QStringLiteral("parcalar")).toArray(), QJsonArray{QStringLiteral("req_body")});
        QCOMPARE(form.value(QStringLiteral("anahtarlar")).toArray(),
                 (QJsonArray{"isim", "soyisim", "kullaniciAdi", "parola", "parolaTekrar", "telefon", "eposta",
                             "uygulamalar", "profilResmi"}));
        QCOMPARE(form.value(QStringLiteral("bos")).toArray(), (QJsonArray{"telefon", "profilResmi"}));
        QCOMPARE(form.value(QStringLiteral("uygulamalar")).toArray(), QJsonArray{QStringLiteral("Keral Döküm")});
        QCOMPARE(m_server.rows(QStringLiteral(
                     "SELECT isim, soy_isim, eposta, profil_resmi FROM kullanicilar WHERE kullanici_adi = 'deniz.ak'")),
                 QStringList{QStringLiteral("Deniz|Ak|deniz@example.com|")});
        // Nothing else happens: the dialog stays open with its values.
        QVERIFY(item(QStringLiteral("KullaniciEkleForm")));
        QCOMPARE(item(QStringLiteral("Kutu:isim"))->property("text").toString(), QStringLiteral("Deniz"));
        closeForm();
    }

    // With a picture chosen in the real file dialog: a file part named by a fresh object
    // identifier, which "profilResmi" repeats, with its four part headers; two
    // submissions use identifiers whose counters are one apart. A reopened form is empty.
    void formWithPicture()
    {
        openForm();
        QCOMPARE(item(QStringLiteral("FormResmi"))->property("imageUrl").toString(), QStringLiteral("👨🏻‍💼"));
        QCOMPARE(item(QStringLiteral("Kutu:isim"))->property("text").toString(), QString());
        QVERIFY(shown(item(QStringLiteral("ResimSec"))));
        click(item(QStringLiteral("ResimSec")));
        QTRY_VERIFY_WITH_TIMEOUT(!items([](QQuickItem *i) {
                                      return i->objectName() == QLatin1String("fileDialogListView") && i->isVisible()
                                             && i->property("currentItem").value<QQuickItem *>();
                                  }).isEmpty(),
                                 kWait);
        QTest::keyClick(m_window, Qt::Key_Return);
        const QString path = m_home.filePath(QStringLiteral("Pictures/yuz.png"));
        QTRY_COMPARE(item(QStringLiteral("FormResmi"))->property("imageUrl").toString(),
                     QUrl::fromLocalFile(path).toString());
        QTRY_VERIFY(shown(item(QStringLiteral("ResimSil"))) && !item(QStringLiteral("ResimSec"))->isVisible());

        QStringList ids;
        for (const QString &ad : {QStringLiteral("resimli.bir"), QStringLiteral("resimli.iki")}) {
            auto *box = item(QStringLiteral("Kutu:kullaniciAdi"));
            click(box);
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_window, Qt::Key_Backspace);
            keys(ad);
            for (const char *k : {"isim", "soyisim", "eposta"})
                if (item(QStringLiteral("Kutu:") + QLatin1String(k))->property("text").toString().isEmpty())
                    type(QLatin1String(k), QLatin1String(k) == QLatin1String("eposta") ? QStringLiteral("r@example.com")
                                                                                       : QStringLiteral("Resim"));
            for (const char *k : {"parola", "parolaTekrar"})
                if (item(QStringLiteral("Kutu:") + QLatin1String(k))->property("text").toString().isEmpty())
                    type(QLatin1String(k), QStringLiteral("guclu-parola-2"));
            const int before = forms().size();
            submit();
            QTRY_COMPARE(forms().size(), before + 1);
            const QJsonObject form = forms().last();
            const QJsonArray parts = form.value(QStringLiteral("parcalar")).toArray();
            QCOMPARE(parts.size(), 2);
            const QJsonObject file = parts.at(1).toObject();
            const QString id = file.value(QStringLiteral("ad")).toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(id).hasMatch(), qPrintable(id));
            QCOMPARE(form.value(QStringLiteral("profilResmi")).toString(), id);
            QCOMPARE(file.value(QStringLiteral("dosyaAdi")).toString(), QStringLiteral("yuz.png"));
            QCOMPARE(file.value(QStringLiteral("tur")).toString(), QStringLiteral("image/png"));
            const QJsonObject headers = file.value(QStringLiteral("basliklar")).toObject();
            QCOMPARE(headers.keys(), (QStringList{"cihazid", "kullanici", "mime", "realpath"}));
            QCOMPARE(headers.value(QStringLiteral("realpath")).toString(), path);
            QCOMPARE(headers.value(QStringLiteral("mime")).toString(), QString());
            QCOMPARE(headers.value(QStringLiteral("kullanici")).toString(), m_adminId);
            QCOMPARE(headers.value(QStringLiteral("cihazid")).toString(),
                     QSettings().value(QStringLiteral("device_id")).toString());
            QCOMPARE(
                m_server.rows(
                    QStringLiteral("SELECT r.resim_kimlik FROM resimler r JOIN kullanicilar k ON k.id = r.kullanici_id "
                                   "WHERE k.kullanici_adi = '%1'")
                        .arg(ad)),
                QStringList{id});
            ids << id;
        }
        // Same time-independent random part, counters one apart.
        QCOMPARE(ids[0].mid(8, 10), ids[1].mid(8, 10));
        QCOMPARE((ids[1].mid(18).toUInt(nullptr, 16) - ids[0].mid(18).toUInt(nullptr, 16)) & 0xFFFFFF, 1u);

        // A picture that went away since it was picked stops the submission, and says why.
        QVERIFY(QFile::copy(path, m_home.filePath(QStringLiteral("gecici.png"))));
        KullaniciEkleFormService *form = formService();
        QVERIFY(form);
        form->setSecilenResim(m_home.filePath(QStringLiteral("gecici.png")));
        QVERIFY(QFile::remove(m_home.filePath(QStringLiteral("gecici.png"))));
        const int sent = m_server.requests(kEkle);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "the user was not sent: the picture .*gecici.png.* cannot be read")));
        submit(false);
        QTest::qWait(500);
        QCOMPARE(m_server.requests(kEkle), sent);
        QVERIFY(!m_kullanicilar->ekleIstek()->busy());

        // "📸 Resim Sil" takes the picture away again.
        click(item(QStringLiteral("ResimSil")));
        QTRY_COMPARE(item(QStringLiteral("FormResmi"))->property("imageUrl").toString(),
                     QStringLiteral("👨🏻‍💼"));
        closeForm();
        openForm();
        for (const char *k : {"isim", "soyisim", "kullaniciAdi", "eposta", "parola", "parolaTekrar", "telefon"})
            QCOMPARE(item(QStringLiteral("Kutu:") + QLatin1String(k))->property("text").toString(), QString());
        QCOMPARE(item(QStringLiteral("FormResmi"))->property("imageUrl").toString(), QStringLiteral("👨🏻‍💼"));
        closeForm();
    }

    // The boxes show the form's values as they are now, not as they were when the boxes
    // were made: a value set after opening reaches its box, and typing in one box leaves
    // the others and the holder in step.
    void formBoxesFollowTheValues()
    {
        openForm();
        KullaniciEkleFormService *values = formService();
        QVERIFY(values);
        values->degistir(QStringLiteral("telefon"), QStringLiteral("05551234567"));
        values->degistir(QStringLiteral("eposta"), QStringLiteral("ece@example.com"));
        QTRY_COMPARE(item(QStringLiteral("Kutu:telefon"))->property("text").toString(), QStringLiteral("05551234567"));
        QCOMPARE(item(QStringLiteral("Kutu:eposta"))->property("text").toString(), QStringLiteral("ece@example.com"));

        type(QStringLiteral("isim"), QStringLiteral("Ece"));
        QCOMPARE(values->degerler().value(QStringLiteral("isim")).toString(), QStringLiteral("Ece"));
        QCOMPARE(item(QStringLiteral("Kutu:isim"))->property("text").toString(), QStringLiteral("Ece"));
        QCOMPARE(item(QStringLiteral("Kutu:telefon"))->property("text").toString(), QStringLiteral("05551234567"));
        // Sent as the boxes show them.
        QCOMPARE(QString::fromStdString(values->formVerisi().at("telefon").get<std::string>()),
                 QStringLiteral("05551234567"));
        closeForm();
    }

    // The administrator menu follows the address; the home asks for the totals each time
    // it is opened and shows the total; the power button only goes to the log-in page.
    void menuAndHome()
    {
        go(QStringLiteral("/keral/admin/kullanicilar"));
        QTRY_VERIFY(item(QStringLiteral("AdminSolMenu")));
        auto white = [](QQuickItem *b) {
            return b->property("resolved").toMap().value(QStringLiteral("backgroundColor")).value<QColor>()
                   == QColor(Qt::white);
        };
        QTRY_VERIFY(item(QStringLiteral("SolMenuItem:Kullanıcılar"))->property("isSelected").toBool());
        QVERIFY(!item(QStringLiteral("SolMenuItem:Ana pencere"))->property("isSelected").toBool());
        QVERIFY(white(item(QStringLiteral("RotaButonu:👑"))));
        QVERIFY(!white(item(QStringLiteral("RotaButonu:🏠"))));

        const int before = m_server.requests(kToplamlar);
        for (int visit = 0; visit < 2; ++visit) {
            go(QStringLiteral("/keral/admin/ana-sayfa"));
            QTRY_VERIFY(item(QStringLiteral("AdminAnaSayfa")));
            QTRY_VERIFY(item(QStringLiteral("SolMenuItem:Ana pencere"))->property("isSelected").toBool());
            go(QStringLiteral("/keral/uye/pdks"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kToplamlar), before + 2, kWait);
        go(QStringLiteral("/keral/admin/ana-sayfa"));
        QTRY_COMPARE_WITH_TIMEOUT(
            item(QStringLiteral("KullanicilarKarti"))
                ? item(QStringLiteral("KullanicilarKarti"))->property("yazi").toString()
                : QString(),
            QStringLiteral("Toplam %1 Kullanıcı").arg(m_kullanicilar->toplamlar()["kullanici"].get<int>()), kWait);

        QTest::qWait(1100); // the page's entry
        click(item(QStringLiteral("GucButonu")));
        QTRY_COMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
        QCOMPARE(QString::fromStdString(KeralService::instance()->aktifKullanici()["_id"].get<std::string>()),
                 m_adminId);
        go(kSayfa);
    }

    // Last: stops the server. A list that cannot be had keeps the cards.
    void failedListKeepsTheCards()
    {
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), kWait);
        const int total = m_kullanicilar->kullaniciSayisi();
        m_server.kill();
        Engine *istek = m_kullanicilar->listeIstek();
        QSignalSpy busy(istek, &Engine::busyChanged);
        click(item(QStringLiteral("YenileDugmesi")));
        QTRY_VERIFY_WITH_TIMEOUT(istek->busy(), kWait);
        QTRY_VERIFY(shown(item(QStringLiteral("MesgulKarti"))));
        while (istek->busy())
            QVERIFY(busy.wait(kWait));
        QTRY_VERIFY_WITH_TIMEOUT(cardsShown(), 3000);
        QCOMPARE(m_kullanicilar->kullaniciSayisi(), total);
        QVERIFY(!shown(item(QStringLiteral("BosListeKarti"))));
    }
};

QTEST_MAIN(TstAdminSayfalari)
#include "tst_admin_sayfalari.moc"
