// List and totals answers a server may send that the development server never does,
// from the HTTPS fixture: how each list is read into the user service's list (the four
// values per record the pages use), and that an answer that is not a list leaves the
// previous list as it was, with the busy flag back one second after the run.
#include "http_test_support.h"
#include "test_home.h"
#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

using norvik::NorvikCoreService;
using norvik::sistem::KullaniciListesi;
using norvik::sistem::KullaniciService;

namespace {
constexpr int kWait = 20000;
const QString kListe = QStringLiteral("/keral/admin/kullanicilar/liste");
const QString kToplamlar = QStringLiteral("/keral/admin/kullanicilar/toplamlar");

// JSON written with single quotes, which keeps the tables readable.
QByteArray q(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// "id|isim|soyIsim|super" per record; "<none>" for a record without an id.
QStringList satirlar(const KullaniciListesi &liste)
{
    QStringList out;
    for (qsizetype i = 0; i < liste.size(); ++i)
        out << http_test::text(liste.id(i)) + u'|' + liste.isim(i) + u'|' + liste.soyIsim(i) + u'|'
                   + (liste.superYonetici(i) ? u'1' : u'0');
    return out;
}
} // namespace

class TstKullaniciYanitlari : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    HttpsFixture m_server;
    KullaniciService *m_service = nullptr;

    // Asks for the list once and waits for the run's end (busy back to false).
    bool listeyiAl(const QByteArray &reply)
    {
        m_server.reset();
        m_server.script(kListe, nlohmann::json::array({nlohmann::json::parse(reply.toStdString())}));
        auto *istek = m_service->listeIstek();
        QSignalSpy busy(istek, &norvik::request_manager::NorvikRequestEngine::busyChanged);
        m_service->kullanicilariAl();
        // Busy on at the start, off a second after the end.
        while (busy.size() < 2 || istek->busy()) {
            if (!busy.wait(kWait))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        test_home::useTestIdentity(QStringLiteral("tst_kullanici_yanitlari"));
        const QString started = m_server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/fapiv1/keral."), m_home));
        NorvikCoreService::setSocket(http_test::idleSocket());
        m_service = norvik::sistem::KeralService::instance()->kullaniciService();
        QVERIFY(m_service && m_service->listeIstek());
    }

    void cleanupTestCase() { m_server.stop(); }

    void lists_data()
    {
        QTest::addColumn<QByteArray>("reply"); // the fixture's scripted reply
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("records") << q("{'body':[{'_id':'a1','isim':'Ada','soyIsim':'Kaya','yetkiler':['Süper "
                                      "Yönetici'],'eposta':'a@b'},{'_id':'b2','isim':'Can'}]}")
                                 << QStringList{"a1|Ada|Kaya|1", "b2|Can||0"};
        QTest::newRow("ids that are not texts")
            << q("{'body':[{'_id':5},{'_id':{'$oid':'x','n':[1,2]}},{'_id':null},{}]}")
            << QStringList{"5|||0", QString::fromUtf8(q("{'$oid':'x','n':[1,2]}|||0")), "<none>|||0", "<none>|||0"};
        QTest::newRow("elements that are not records")
            << q("{'body':[1,'x',null,[1,[2]],true]}")
            << QStringList{"<none>|||0", "<none>|||0", "<none>|||0", "<none>|||0", "<none>|||0"};
        QTest::newRow("keys inside other values do not count")
            << q("{'body':[{'isim':'A','ek':{'isim':'B','_id':'x','yetkiler':['Süper Yönetici']},'soyIsim':'C'}]}")
            << QStringList{"<none>|A|C|0"};
        QTest::newRow("a key given twice keeps the last")
            << q("{'body':[{'isim':'A','isim':'B'}]}") << QStringList{"<none>|B||0"};
        QTest::newRow("names that are not texts")
            << q("{'body':[{'isim':5,'soyIsim':['x']}]}") << QStringList{"<none>|||0"};
        QTest::newRow("rights: lower case, a text, among others")
            << q("{'body':[{'yetkiler':['süper yönetici']},{'yetkiler':'Süper Yönetici'},{'yetkiler':['Üye',1,'Süper "
                 "Yönetici']}]}")
            << QStringList{"<none>|||0", "<none>|||0", "<none>|||1"};
        QTest::newRow("other scripts and emoji")
            << q("{'body':[{'_id':'ç1','isim':'Ayşe','soyIsim':'Çelik 👩🏻‍💼'}]}")
            << QStringList{"ç1|Ayşe|Çelik 👩🏻‍💼|0"};
        QTest::newRow("an empty list") << q("{'body':[]}") << QStringList{};
    }
    void lists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, rows);
        QSignalSpy changed(m_service, &KullaniciService::kullanicilarChanged);
        QVERIFY(listeyiAl(reply));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(satirlar(m_service->kullanicilar()), rows);
        QCOMPARE(m_service->kullaniciModeli()->rowCount(), rows.size());
    }

    // The list is checked in the same pass that reads it: what the JSON grammar, UTF-8
    // or the depth limit refuses is no list at all, and what they allow is read in full.
    void readerChecksAsItReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("rows"); // "<refused>" alone when it is no list
        const QStringList refused{"<refused>"};
        const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        QTest::newRow("256 levels, the limit") << nested(256) << QStringList{"<none>|||0"};
        QTest::newRow("257 levels") << nested(257) << refused;
        QTest::newRow("too deep inside a record") << "[{\"ek\":" + nested(255) + "}]" << refused;
        QTest::newRow("space around and between")
            << q(" \n[ { '_id' : 'a' , 'isim':'B' } ,\t{} ]\r\n") << QStringList{"a|B||0", "<none>|||0"};
        QTest::newRow("escapes, a key written with one")
            << q("[{'\\u0069sim':'\\u00c7a\\\"\\\\\\/\\n','soyIsim':'\\ud83d\\ude00'}]")
            << QStringList{QStringLiteral("<none>|Ça\"\\/\n|😀|0")};
        QTest::newRow("rights written with an escape")
            << q("[{'yetkiler':['S\\u00fcper Y\\u00f6netici']}]") << QStringList{"<none>|||1"};
        QTest::newRow("a number id as the JSON library writes it")
            << q("[{'_id':-1.5e2},{'_id':1e-400}]") << QStringList{"-150.0|||0", "0.0|||0"};
        QTest::newRow("text after the list") << q("[] x") << refused;
        QTest::newRow("two lists") << q("[][]") << refused;
        QTest::newRow("a comma too many") << q("[{'_id':'a'},]") << refused;
        QTest::newRow("a key without a value") << q("[{'_id'}]") << refused;
        QTest::newRow("a key that is no text") << q("[{1:'a'}]") << refused;
        QTest::newRow("single quotes") << QByteArray("[{'_id':'a'}]") << refused;
        QTest::newRow("a leading zero") << q("[{'_id':01}]") << refused;
        QTest::newRow("a bare point") << q("[1.]") << refused;
        QTest::newRow("a number too large for a double") << q("[{'_id':1e400}]") << refused;
        QTest::newRow("a word cut short") << q("[tru]") << refused;
        QTest::newRow("a control character in a text") << QByteArray("[\"a\tb\"]") << refused;
        QTest::newRow("an unknown escape") << q("['\\x41']") << refused;
        QTest::newRow("a lone high surrogate") << q("[{'isim':'\\ud83d'}]") << refused;
        QTest::newRow("a lone low surrogate") << q("[{'isim':'\\ude00'}]") << refused;
        QTest::newRow("UTF-8 cut short") << QByteArray("[{\"isim\":\"\xc3\"}]") << refused;
        QTest::newRow("an overlong UTF-8 form") << QByteArray("[{\"isim\":\"\xc0\xaf\"}]") << refused;
        QTest::newRow("a surrogate in UTF-8") << QByteArray("[{\"isim\":\"\xed\xa0\x80\"}]") << refused;
        QTest::newRow("bad UTF-8 in a skipped value") << QByteArray("[{\"eposta\":\"\xff\"}]") << refused;
        QTest::newRow("a text not closed") << q("[{'isim':'Ada}]") << refused;
        QTest::newRow("nothing") << QByteArray() << refused;
    }
    void readerChecksAsItReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, rows);
        const std::optional<KullaniciListesi> liste =
            KullaniciListesi::oku(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(liste ? satirlar(*liste) : QStringList{"<refused>"}, rows);
    }

    // A long list in one go: its texts are kept whole past the reader's first guess of
    // their room, which it takes from the first record.
    void aLongListIsReadWhole()
    {
        QByteArray text = "[";
        const int n = 5000;
        for (int i = 0; i < n; ++i) {
            // The first record is the shortest, so the rest outgrow the room guessed from it.
            const QByteArray isim = i == 0 ? QByteArray("A") : "Ayşe Nur " + QByteArray::number(i) + " Çelik";
            text += (i ? "," : "") + q("{'_id':'") + QByteArray::number(i) + q("','isim':'") + isim
                    + q("','eposta':'u@x.y','yetkiler':[") + (i % 7 == 0 ? q("'Süper Yönetici'") : QByteArray()) + "]}";
        }
        text += "]";
        const std::optional<KullaniciListesi> liste =
            KullaniciListesi::oku(std::string_view(text.constData(), size_t(text.size())));
        QVERIFY(liste);
        QCOMPARE(liste->size(), n);
        QCOMPARE(liste->isim(0), QStringLiteral("A"));
        for (int i : {1, 777, n - 1}) {
            QCOMPARE(liste->id(i), std::optional<QString>(QString::number(i)));
            QCOMPARE(liste->isim(i), QStringLiteral("Ayşe Nur %1 Çelik").arg(i));
            QCOMPARE(liste->superYonetici(i), i % 7 == 0);
        }
    }

    // Whatever is not a JSON list leaves the list as it was; the run still ends with the
    // busy flag back a second later.
    void notAListKeepsThePrevious_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("an object") << q("{'body':{'liste':[{'_id':'z'}]}}");
        QTest::newRow("null") << q("{'body':null}");
        QTest::newRow("a text") << q("{'body':'\\\"liste\\\"'}");
        QTest::newRow("a number") << q("{'body':3}");
        QTest::newRow("an empty body") << q("{'body':''}");
        QTest::newRow("not JSON") << q("{'body':'[{\\\"_id\\\": oops}]'}");
        QTest::newRow("cut short") << q("{'body':'[{\\\"_id\\\":\\\"a\\\"},'}");
        QTest::newRow("a failure status") << q("{'status':500,'body':[{'_id':'z'}]}");
    }
    void notAListKeepsThePrevious()
    {
        QFETCH(QByteArray, reply);
        QVERIFY(listeyiAl(q("{'body':[{'_id':'once','isim':'Önceki'}]}")));
        QCOMPARE(satirlar(m_service->kullanicilar()), QStringList{"once|Önceki||0"});

        QSignalSpy changed(m_service, &KullaniciService::kullanicilarChanged);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(listeyiAl(reply));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(satirlar(m_service->kullanicilar()), QStringList{"once|Önceki||0"});
        QVERIFY2(timer.elapsed() >= 1000, "the busy flag stays a second after the end");
    }

    // The totals answer replaces the map whatever it holds.
    void totals_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toplamlar");
        QTest::newRow("only kullanici") << q("{'body':{'kullanici':7}}") << QString::fromUtf8(q("{'kullanici':7}"));
        QTest::newRow("a list") << q("{'body':[1,2]}") << QStringLiteral("[1,2]");
    }
    void totals()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, toplamlar);
        m_server.reset();
        m_server.script(kToplamlar, nlohmann::json::array({nlohmann::json::parse(reply.toStdString())}));
        QSignalSpy changed(m_service, &KullaniciService::toplamlarChanged);
        m_service->toplamlariAl();
        QVERIFY(changed.wait(kWait));
        QCOMPARE(QString::fromStdString(m_service->toplamlar().dump()), toplamlar);
    }
};

QTEST_MAIN(TstKullaniciYanitlari)
#include "tst_kullanici_yanitlari.moc"
