// The translation manager: every lookup case of one entry as a table over a small
// translations object, then the packaged files and the replace rule of a later file on
// the process's one instance, and the same functions as QML reaches them.
#include <core/translate/norvik_translation_manager.h>

#include <QCoro/QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using norvik::NorvikTranslationManager;
using Tables = NorvikTranslationManager::Tables;

namespace {

// One entry under the key "Anahtar", beside the formats every case may name.
Tables withEntry(const Tables &entry)
{
    // In these nested braces a text followed by a value becomes an object member, so the result
    // reads tr → translations → Anahtar → entry, with the formats beside "translations". The left
    // names are what an entry's "format" may say, the right ones the operations. "tuhaf" maps to
    // an operation that leaves the text alone, and "yok" is kept out of the map; rows in
    // lookup_data() need both.
    return Tables{{"tr",
                   {{"translations", {{"Anahtar", entry}}},
                    {"formatting",
                     {{"string_formats",
                       {{"buyuk", "toUpperCase"},
                        {"kucuk", "toLowerCase"},
                        {"bas", "capitalize"},
                        {"yilan", "snake_case"},
                        {"kebap", "kebab-case"},
                        {"baslik", "titleCase"},
                        {"deve", "camelCase"},
                        {"tuhaf", "reverse"}}}}}}}};
}

// Loads the files as the start-up does; the failure's message, or "" when it loaded.
QCoro::Task<QString> tryLoad(QStringList paths)
{
    // Only a TranslationLoadError becomes a message; another exception is not caught here, so it
    // cannot pass for an expected load failure.
    try {
        // The list was taken by value, so it lives in the coroutine's own frame and can be moved
        // on, even if the caller's list goes away while the load is suspended.
        co_await NorvikTranslationManager::loadFromFiles(std::move(paths));
    } catch (const norvik::TranslationLoadError &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

QString load(const QStringList &paths)
{
    // Runs an event loop until the task ends, so the test slots can stay ordinary functions and
    // use the new tables on their next line.
    return QCoro::waitFor(tryLoad(paths));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and nothing resets the process's instance
// between them. beforeLoading() holds only while no slot above it has loaded a file, so a new test
// that loads one belongs below it.
class TstTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        // Kept as raw JSON so that a row can also hold an entry of the wrong type, such as a
        // number for "value" or a bare text.
        QTest::addColumn<QByteArray>("entry"); // JSON of the entry under "Anahtar"
        QTest::addColumn<QString>("expected");

        QTest::newRow("value") << QByteArray(R"({"value": "Çeviri"})") << "Çeviri";
        QTest::newRow("no value: the key") << QByteArray(R"({})") << "Anahtar";
        QTest::newRow("same placeholder twice, named once")
            << QByteArray(R"({"value": "{a} ve yine {a}", "variables": ["a"], "default": "Norvik"})")
            << "Norvik ve yine Norvik";
        // Only the placeholder itself goes: the space before {b} stays, hence "Merhaba !".
        QTest::newRow("variables without default remove the placeholders")
            << QByteArray(R"({"value": "{a}Merhaba {b}!", "variables": ["a", "b"]})") << "Merhaba !";
        QTest::newRow("a placeholder not named stays")
            << QByteArray(R"({"value": "{a} {b}", "variables": ["a"], "default": "x"})") << "x {b}";
        // "yok" is no key of string_formats, so the search ends before an operation is found.
        QTest::newRow("unmapped format: unformatted")
            << QByteArray(R"({"value": "İki Kelime", "format": "yok"})") << "İki Kelime";
        // "tuhaf" is found and gives "reverse", so this row gets one step further than the one
        // above before the text is left as it is.
        QTest::newRow("unknown operation: unformatted")
            << QByteArray(R"({"value": "İki Kelime", "format": "tuhaf"})") << "İki Kelime";
        QTest::newRow("snake_case") << QByteArray(R"({"value": "Kiosk PANELI", "format": "yilan"})") << "kiosk_paneli";
        QTest::newRow("kebab-case") << QByteArray(R"({"value": "Kiosk Paneli", "format": "kebap"})") << "kiosk-paneli";
        // Locale-independent: a dotted small i becomes I, a dotless ı becomes I too.
        QTest::newRow("toUpperCase, dotted i")
            << QByteArray(R"({"value": "istanbul ılık", "format": "buyuk"})") << "ISTANBUL ILIK";
        QTest::newRow("toLowerCase") << QByteArray(R"({"value": "KAPI", "format": "kucuk"})") << "kapi";
        // Only the text's first letter is raised and all the rest is lowered, the second word
        // included: "kAPISI" ends as "kapisi".
        QTest::newRow("capitalize") << QByteArray(R"({"value": "iSTANBUL kAPISI", "format": "bas"})")
                                    << "Istanbul kapisi";
        // The emoji takes two UTF-16 units and has no upper case. It still counts as the first
        // character, so the A after it is lowered with the rest.
        QTest::newRow("capitalize, emoji first") << QByteArray(R"({"value": "😀ABC", "format": "bas"})") << "😀abc";
        // Split at each space, the text gives "", "kiosk", "", "PANELI" and "". The empty pieces
        // must survive the joining, or the outer and double spaces would be lost.
        QTest::newRow("titleCase keeps empty pieces")
            << QByteArray(R"({"value": " kiosk  PANELI ", "format": "baslik"})") << " Kiosk  Paneli ";
        QTest::newRow("camelCase starts with a capital")
            << QByteArray(R"({"value": "ilk ikinci üçüncü", "format": "deve"})") << "IlkIkinciÜçüncü";
        // Shows the order: with the format applied first, "{u} Paneli" would take in the default
        // afterwards and end as "kiosk Paneli".
        QTest::newRow("placeholders, then the format")
            << QByteArray(R"({"value": "{u} paneli", "variables": ["u"], "default": "kiosk", "format": "baslik"})")
            << "Kiosk Paneli";
        // Values of other types than the structure's count as absent.
        QTest::newRow("value not a text") << QByteArray(R"({"value": 5})") << "Anahtar";
        QTest::newRow("variables not a list")
            << QByteArray(R"({"value": "{a}", "variables": "a", "default": "x"})") << "{a}";
        // The number in the list is passed over without ending the walk: {1} stays, while "a"
        // after it is still replaced.
        QTest::newRow("a variable not a text")
            << QByteArray(R"({"value": "{a}{1}", "variables": [1, "a"], "default": "x"})") << "x{1}";
        // A default of the wrong type acts like a missing one, so {a} is replaced by nothing; the
        // angle brackets make the empty result visible.
        QTest::newRow("default not a text")
            << QByteArray(R"({"value": "<{a}>", "variables": ["a"], "default": 7})") << "<>";
        QTest::newRow("format not a text") << QByteArray(R"({"value": "Kapı", "format": ["buyuk"]})") << "Kapı";
        QTest::newRow("entry not an object") << QByteArray(R"("Çeviri")") << "Anahtar";
    }
    void lookup()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, expected);
        // The tables are handed to translate() directly, so the rows need nothing loaded into the
        // process's instance.
        const Tables translations = withEntry(Tables::parse(entry.toStdString()));
        QCOMPARE(NorvikTranslationManager::translate(translations, QStringLiteral("Anahtar")), expected);
        // Any other key has no entry.
        QCOMPARE(NorvikTranslationManager::translate(translations, QStringLiteral("Parola")), QStringLiteral("Parola"));
    }

    void missingLevels_data()
    {
        // The rows break the path to an entry at different levels, and each must end in the key
        // itself, without an error.
        QTest::addColumn<QByteArray>("translations");
        QTest::newRow("nothing loaded") << QByteArray("{}");
        QTest::newRow("only another language")
            << QByteArray(R"({"us": {"translations": {"Anahtar": {"value": "Key"}}}})");
        QTest::newRow("no translations") << QByteArray(R"({"tr": {}})");
        // The list does contain the text "Anahtar", which must not be taken for an entry of that
        // name.
        QTest::newRow("translations not an object") << QByteArray(R"({"tr": {"translations": ["Anahtar"]}})");
        // The entry names a format but there is no "formatting" section to find it in;
        // upper-casing would show as "ANAHTAR".
        QTest::newRow("no formats") << QByteArray(R"({"tr": {"translations": {"Anahtar": {"format": "buyuk"}}}})");
    }
    void missingLevels()
    {
        QFETCH(QByteArray, translations);
        QCOMPARE(
            NorvikTranslationManager::translate(Tables::parse(translations.toStdString()), QStringLiteral("Anahtar")),
            QStringLiteral("Anahtar"));
    }

    // The process's instance, in the order the program goes through: lookups before the
    // start-up loads anything, the packaged files, then later files on top.
    void beforeLoading() { QCOMPARE(norvik::tr(QStringLiteral("Parola")), QStringLiteral("Parola")); }

    void packagedFiles()
    {
        QCOMPARE(load({QStringLiteral("packages/norvik_ui/assets/translate/app_tr.json"),
                       QStringLiteral("packages/norvik_ui/assets/translate/app_us.json")}),
                 QString());
        // app_us.json holds only "us": the Turkish section stays in force.
        QCOMPARE(norvik::tr(QStringLiteral("Giriş Yapmak İçin Bilgilerinizi Giriniz")),
                 QStringLiteral("Norvik Hesabınıza Giriş Yapmak İçin Bilgilerinizi Giriniz"));
        QCOMPARE(norvik::tr(QStringLiteral("Kiosk Paneli Olarak Ayarla")),
                 QStringLiteral("Kiosk Paneli Olarak Ayarla"));
        QCOMPARE(norvik::tr(QStringLiteral("Kullanıcı Adı")), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(norvik::tr(QStringLiteral("Lütfen Anlaşmayı Onaylayın")),
                 QStringLiteral("Lütfen Anlaşmayı Onaylayın"));
    }

    void laterFileReplacesTopLevelEntriesWhole()
    {
        QCOMPARE(load({QStringLiteral("tests/translate/fixtures/birinci.json")}), QString());
        QCOMPARE(norvik::tr(QStringLiteral("Parola")), QStringLiteral("Gizli Söz"));
        // A file with only another top-level key leaves "tr" as it was.
        QCOMPARE(load({QStringLiteral("tests/translate/fixtures/yalniz_us.json")}), QString());
        QCOMPARE(norvik::tr(QStringLiteral("Parola")), QStringLiteral("Gizli Söz"));
        // A file with "tr" replaces the whole section: "Parola" is gone, not merged.
        QCOMPARE(load({QStringLiteral("tests/translate/fixtures/ikinci_tr.json")}), QString());
        // Found only in the file just loaded, which proves that the load took effect before the
        // next check looks for what is gone.
        QCOMPARE(norvik::tr(QStringLiteral("Kapı")), QStringLiteral("Giriş Kapısı"));
        // Getting the key back is the sign of a missing entry; a merge would still give "Gizli
        // Söz".
        QCOMPARE(norvik::tr(QStringLiteral("Parola")), QStringLiteral("Parola"));
        // Replacement goes by top-level key, so "us" from the earlier files outlives the new "tr".
        QVERIFY(NorvikTranslationManager::instance()->translations().contains("us"));
    }

    void unreadableOrNotAnObjectFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "tests/translate/fixtures/yok.json"
                                 << "cannot read";
        QTest::newRow("a list") << "tests/translate/fixtures/liste.json"
                                << "does not hold a JSON object";
    }
    void unreadableOrNotAnObjectFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // A good file comes first, so the failure of the second must still be reported. Had both
        // loaded, the empty message would not contain the reason.
        const QString error = load({QStringLiteral("tests/translate/fixtures/birinci.json"), path});
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void reachableFromQml()
    {
        QQmlEngine engine;
        // Must be set before setData(), which compiles the text and resolves its imports.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Norvik.Ui
            QtObject {
                readonly property string ceviri: NorvikTranslationManager.tr("Kapı")
                readonly property string yok: NorvikTranslationManager.tr("Bilinmeyen")
                readonly property string bas: NorvikTranslationManager.capitalize("ıSPARTA")
            })",
                          QUrl(QStringLiteral("qrc:/tests/translate/Ceviri.qml")));
        // Declared after the engine and the component, so it is destroyed before them. create()
        // gives null when the text did not compile, and errorString() then says why.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Compared with the C++ lookup, not a fixed text, so it holds whichever "tr" section the
        // earlier slots left in force.
        QCOMPARE(object->property("ceviri").toString(), norvik::tr(QStringLiteral("Kapı")));
        QCOMPARE(object->property("yok").toString(), QStringLiteral("Bilinmeyen"));
        QCOMPARE(object->property("bas").toString(), QStringLiteral("Isparta"));
        QCOMPARE(norvik::capitalize(QStringLiteral("ıSPARTA")), QStringLiteral("Isparta"));
    }
};

// Creates the application object that the event loop in load() and the QML engine need, then runs
// the slots.
QTEST_MAIN(TstTranslation)
#include "tst_translation.moc"
