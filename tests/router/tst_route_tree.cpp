// Addresses to the chain of layouts and page they show.
#include <router/route_tree.h>
#include <routes.h>
#include <uygulama.h>
#include <widgets/norvik_app/norvik_app.h>

#include <QFileInfo>
#include <QTest>

using norvik::NorvikAppSettings;
using norvik::NorvikAppState;
using norvik::router::RouteElement;
using norvik::router::RouteTree;

namespace {

// "qrc:/.../keral/uye/Uye.qml" -> "uye/Uye": enough to tell the two AnaSayfa pages apart.
QStringList names(const QList<QUrl> &chain)
{
    QStringList out;
    for (const QUrl &url : chain) {
        // Only the URL's text is taken apart, so the view need not exist. The path keeps its last
        // folder and the file name without its extension; two views that shared both would look
        // the same here.
        const QFileInfo info(url.path());
        out.append(info.dir().dirName() + QLatin1Char('/') + info.completeBaseName());
    }
    return out;
}

// The application's own settings: its route tree, with its window layout around the
// kit's pages.
NorvikAppSettings applicationSettings()
{
    return norvik::sistem::uygulamaAyarlari().appSettings;
}

} // namespace

// The tests are mostly tables: Qt Test calls the function ending in _data once, then the test of
// the same name for each row. Each test builds its own tree, so no row depends on another and
// their order is free.
class TstRouteTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void applicationTree_data()
    {
        // QFETCH finds a column by its name and type, so both must agree with the test below, and
        // each row streams its values in this order.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("chain");
        // The kit's pages and the unknown-route page sit in the window layout too.
        const auto kit = [](const char *page) {
            return QStringList{QStringLiteral("base_window/BaseWindow"), QLatin1String(page)};
        };
        const QStringList unknown = kit("pages/BilinmeyenRota");
        const auto uye = [](const char *page) {
            return QStringList{QStringLiteral("base_window/BaseWindow"), QStringLiteral("uye/Uye"),
                               QLatin1String(page)};
        };
        const auto admin = [](const char *page) {
            return QStringList{QStringLiteral("base_window/BaseWindow"), QStringLiteral("admin/Admin"),
                               QLatin1String(page)};
        };

        QTest::newRow("log-in page") << "/keral/kisi/ana-sayfa"
                                     << QStringList{"base_window/BaseWindow", "kisi/Kisi", "ana_sayfa/AnaSayfa"};
        QTest::newRow("member home") << "/keral/uye/ana-sayfa" << uye("ana_sayfa/AnaSayfa");
        QTest::newRow("stock list inside stocks layout")
            << "/keral/uye/stoklar/liste"
            << QStringList{"base_window/BaseWindow", "uye/Uye", "stoklar/Stoklar", "stoklar/StoklarListe"};
        // Four segments give only three views: "kullanici" lengthens the address but adds nothing
        // to the chain. The "admin" in /keral/uye/admin/kullanicilar does the same.
        QTest::newRow("nested element without layout") << "/keral/uye/kullanici/mesajlar" << uye("kullanici/Mesajlar");
        QTest::newRow("settings update page")
            << "/keral/uye/ayarlar/guncelleme"
            << QStringList{"base_window/BaseWindow", "uye/Uye", "ayarlar/Ayarlar", "ayarlar/AyarlarGuncelleme"};
        // One page hangs under two parents, and the address alone decides which layout surrounds
        // it: uye/Uye in this row, admin/Admin in the next.
        QTest::newRow("users page beside member menu")
            << "/keral/uye/admin/kullanicilar" << uye("kullanicilar/AdminKullanicilar");
        QTest::newRow("users page beside admin menu")
            << "/keral/admin/kullanicilar" << admin("kullanicilar/AdminKullanicilar");
        QTest::newRow("server status under member admin")
            << "/keral/uye/admin/sunucu-durumu" << uye("sunucu_durumu/AdminSunucuDurumu");
        // A closing slash and a query must not change the match, whereas one more segment, as in
        // /keral/uye/pdks/fazla below, leads to the unknown page.
        QTest::newRow("trailing slash") << "/keral/uye/pdks/" << uye("pdks/PDKS");
        QTest::newRow("query string") << "/keral/uye/iletisim?sekme=2" << uye("iletisim/Iletisim");
        // A nested element matches only through a child.
        QTest::newRow("stocks alone") << "/keral/uye/stoklar" << unknown;
        QTest::newRow("member area alone") << "/keral/uye" << unknown;
        QTest::newRow("root alone") << "/keral" << unknown;
        QTest::newRow("server status only under member admin") << "/keral/admin/sunucu-durumu" << unknown;
        QTest::newRow("unknown under admin") << "/keral/admin/yok" << unknown;
        QTest::newRow("admin alone") << "/keral/admin" << unknown;
        QTest::newRow("page with extra segment") << "/keral/uye/pdks/fazla" << unknown;
        QTest::newRow("case matters") << "/keral/UYE/ana-sayfa" << unknown;
        QTest::newRow("slash") << "/" << unknown;
        QTest::newRow("kit samples") << "/norvik_ui_ornekler" << kit("norvik_ui_ornekler/NorvikUiOrnekler");
        QTest::newRow("kit log-in") << "/norvik-login" << kit("norvik_login/NorvikLoginScreen");
        QTest::newRow("kit sign-up") << "/norvik-signup" << kit("norvik_login/NorvikSignUpScreen");
        // Even an empty address must give a chain, so that navigation always has a view to show.
        QTest::newRow("empty") << "" << unknown;
    }
    void applicationTree()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, chain);
        const RouteTree tree(NorvikAppState::routeList(applicationSettings()));
        const auto match = tree.match(address);
        QVERIFY(match.matched); // the catch-all takes whatever the tree does not
        // The lists must agree in length and order, outermost layout first, so a missing or
        // doubled layout fails as well as a wrong page.
        QCOMPARE(names(match.chain), chain);
    }

    void catchAllIsLastAndCapturesTheAddress()
    {
        const RouteTree tree(NorvikAppState::routeList(applicationSettings()));
        // The pattern accepts every address, so it belongs after all the others, where it cannot
        // take an address that a real route would match.
        QCOMPARE(tree.patterns().constLast(), QStringLiteral(":_(.*)"));
        const auto match = tree.match(QStringLiteral("/hic/yok"));
        // The parameter's name is what stands between the colon and the bracket, here "_". The
        // pattern has no slash of its own, so the captured value keeps the leading one.
        QCOMPARE(match.params.value(QStringLiteral("_")), QStringLiteral("/hic/yok"));
    }

    void defaultSettingsOpenUnknownRoute()
    {
        const NorvikAppSettings defaults;
        QCOMPARE(defaults.firstRouteUrl, QStringLiteral("/"));
        const RouteTree tree(NorvikAppState::routeList(defaults));
        // The chain has a single entry because the window layout comes from the application's
        // settings, which are absent here.
        QCOMPARE(names(tree.match(defaults.firstRouteUrl).chain), QStringList{"pages/BilinmeyenRota"});
    }

    void applicationRouteHidesKitRoute()
    {
        // The URL is only compared, never loaded, so no such view has to exist.
        const QUrl mine(QStringLiteral("qrc:/test/Benim.qml"));
        NorvikAppSettings settings;
        settings.routes = {RouteElement::page(QStringLiteral("/norvik-login"), mine)};
        const RouteTree tree(NorvikAppState::routeList(settings));
        QCOMPARE(tree.match(QStringLiteral("/norvik-login")).chain, QList<QUrl>{mine});
        // indexOf gives the first occurrence: the application's route stands ahead of the kit's,
        // and the kit's own entry for the same address may still follow.
        QCOMPARE(tree.patterns().indexOf(QStringLiteral("/norvik-login")), 0);
    }

    void patternsAndParameters_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("captured");
        QTest::newRow("plain segment parameter") << "/u/:id"
                                                 << "/u/42" << true << "42";
        // A plain parameter covers one segment. The row also needs the expression anchored at its
        // end, or "/u/4" would be found inside "/u/4/2".
        QTest::newRow("parameter stops at slash") << "/u/:id"
                                                  << "/u/4/2" << false << "";
        QTest::newRow("regex parameter") << "/u/:id(\\d+)"
                                         << "/u/42" << true << "42";
        QTest::newRow("regex parameter rejects") << "/u/:id(\\d+)"
                                                 << "/u/ab" << false << "";
        // The outer brackets delimit the parameter's expression and the inner pair only repeats
        // "ab". The capture must be the whole "abab", not the last "ab".
        QTest::newRow("regex with inner group") << "/f/:ad((ab)+)"
                                                << "/f/abab" << true << "abab";
        // Escaped brackets are plain characters: they must neither count towards finding the
        // parameter's closing bracket nor be treated as groups.
        QTest::newRow("inner group beside escaped brackets") << "/f/:ad(x(\\(y\\))?)"
                                                             << "/f/x(y)" << true << "x(y)";
        QTest::newRow("inner group beside escaped brackets, left out") << "/f/:ad(x(\\(y\\))?)"
                                                                       << "/f/x" << true << "x";
        QTest::newRow("brackets in a character class") << "/f/:ad([()]+)"
                                                       << "/f/()" << true << "()";
        // Were the bracket inside the class rewritten to "(?:" like a real group, the class would
        // also accept "?" and ":", and this address would wrongly match.
        QTest::newRow("brackets in a character class, nothing else") << "/f/:ad([()]+)"
                                                                     << "/f/?:" << false << "";
        // Groups that already begin with "(?" must stay as they are. The lookahead takes no
        // characters, so the capture is still "abab".
        QTest::newRow("a group that says what it is") << "/f/:ad((?:ab)+(?=$))"
                                                      << "/f/abab" << true << "abab";
        QTest::newRow("literal dots are literal") << "/a.b"
                                                  << "/aXb" << false << "";
        QTest::newRow("catch-all") << ":_(.*)"
                                   << "/x/y" << true << "/x/y";
    }
    void patternsAndParameters()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, address);
        QFETCH(bool, matches);
        QFETCH(QString, captured);
        QStringList params;
        const auto re = RouteTree::compile(pattern, &params);
        // Checked first because an invalid expression never matches, which would let the rows that
        // expect no match pass for the wrong reason.
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        const auto m = re.match(address);
        QCOMPARE(m.hasMatch(), matches);
        // Capture 0 is the whole match, so the first parameter is capture 1. Rows without a match
        // leave "captured" empty and it is not compared.
        if (matches)
            QCOMPARE(m.captured(1), captured);
        // One capture per parameter: inner groups do not capture.
        QCOMPARE(re.captureCount(), params.size());
    }

    void joiningSegments_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("joined");
        QTest::newRow("relative") << "/keral"
                                  << "uye"
                                  << "/keral/uye";
        // A segment with a leading slash replaces the parent's path instead of extending it.
        QTest::newRow("absolute stays") << "/keral"
                                        << "/baska"
                                        << "/baska";
        // The parent's own slash serves as the separator; a second one would give "//uye".
        QTest::newRow("parent with slash") << "/"
                                           << "uye"
                                           << "/uye";
        // With no parent the segment stays untouched. A slash put before the catch-all would keep
        // the address's leading slash out of its capture.
        QTest::newRow("top level") << ""
                                   << ":_(.*)"
                                   << ":_(.*)";
    }
    void joiningSegments()
    {
        QFETCH(QString, parent);
        QFETCH(QString, segment);
        QFETCH(QString, joined);
        QCOMPARE(RouteTree::joinPath(parent, segment), joined);
    }
};

// Routes are only computed and compared as text and URLs, so a core application without a display
// is enough.
QTEST_GUILESS_MAIN(TstRouteTree)
#include "tst_route_tree.moc"
