// The update server's documents and the paths in them: the update-info document and
// "hashes.json" with every key required and typed, the item on offer, the hostile paths
// "hashes.json" may hold, the addresses of a release folder's files, the release
// statement's form and signature, the install journal, and the texts the card fills in.
#include "signed_release.h"
#include <updater/download_worker.h>
#include <updater/hash_list.h>
#include <updater/install_journal.h>
#include <updater/release_path.h>
#include <updater/release_statement.h>
#include <updater/update_controller.h>
#include <updater/update_info.h>
#include <updater/update_texts.h>

#include <QTest>

using namespace norvik::updater;

namespace {

// A valid item; `patch` replaces or removes ("<drop>") keys.
std::string item(const std::string &platform, std::int64_t shortVersion, const std::string &version,
                 const std::string &extra = {})
{
    // The two changes are fixed, one typed and one with a null type, because updateInfo() compares
    // them word for word for any item on offer. `extra` is spliced in after the last value, so it
    // has to bring its own leading comma, as in `,"size":5`.
    return R"({"version":")" + version + R"(","shortVersion":)" + std::to_string(shortVersion)
           + R"(,"changes":[{"type":"fix","message":"Giriş düzeltildi"},{"type":null,"message":"Yeni tema"}],)"
           + R"("date":"2026-01-02","mandatory":false,"url":"https://localhost:9000/guncellemeler/)" + platform + "/"
           + std::to_string(shortVersion) + R"(","platform":")" + platform + "\"" + extra + "}";
}

// `items` is the inside of the list: several items are joined with commas by the caller, and an
// empty text gives `"items":[]`. The key "descriptipn" is spelt as the parser demands it; a row
// below shows the usual spelling being refused.
std::string document(const std::string &items)
{
    return R"({"appName":"Norvik Keral","descriptipn":"Sürümler","items":[)" + items + "]}";
}

// The tables stand outside the test class: moc misreads some raw strings inside one.
void updateInfoRows()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("offered"); // the offered version, "-" for none, "!" refused
    QTest::addColumn<QString>("error");   // part of the refusal

    // The error text is a fragment looked for in the parser's message, so it matters for "!" rows
    // alone and stays empty for the others.
    const auto row = [](const char *name, const std::string &text, const char *offered, const char *error = "") {
        QTest::newRow(name) << QByteArray::fromStdString(text) << QString::fromUtf8(offered)
                            << QString::fromUtf8(error);
    };
    row("one windows item", document(item("windows", 120, "1.2.0")), "1.2.0");
    // The highest shortVersion stands in the middle, so neither taking the first item nor taking
    // the last one would pass.
    row("newest of several",
        document(item("windows", 110, "1.1.0") + "," + item("windows", 130, "1.3.0") + ","
                 + item("windows", 120, "1.2.0")),
        "1.3.0");
    // With 130 twice, "1.3.0-b" must win: a later item replaces an earlier one on a tie, so the
    // choice depends on the order in the document.
    row("equal numbers: the later one",
        document(item("windows", 130, "1.3.0-a") + "," + item("windows", 130, "1.3.0-b")), "1.3.0-b");
    // 900 would beat 120 if the platform were not looked at before the numbers are compared.
    row("a higher linux item is ignored", document(item("windows", 120, "1.2.0") + "," + item("linux", 900, "9.0.0")),
        "1.2.0");
    // The document itself is sound and must be read without error; it is the search for an offer
    // that comes back with nothing.
    row("no windows item", document(item("linux", 900, "9.0.0")), "-");
    row("no items", document(""), "-");
    row("extra keys are fine", document(item("windows", 1, "0.0.1", R"(,"size":5)")), "0.0.1");

    row("not JSON", "<html>502 Bad Gateway</html>", "!", "not JSON");
    // An empty text has to be reported as a refusal, not read as a document that offers nothing.
    row("empty", "", "!", "not JSON");
    row("a list", "[]", "!", "not an object");
    row("appName missing", R"({"descriptipn":"x","items":[]})", "!", "\"appName\" is missing");
    row("description spelt right is missing", R"({"appName":"a","description":"x","items":[]})", "!",
        "\"descriptipn\" is missing");
    row("items not a list", R"({"appName":"a","descriptipn":"x","items":{}})", "!", "\"items\" is not a list");
    row("appName a number", R"({"appName":5,"descriptipn":"x","items":[]})", "!", "\"appName\" is not a text");
    // The message names the element by its index, counted from 0, which is what the expected
    // "items[0]" checks.
    row("item not an object", document("5"), "!", "items[0]: is not an object");
    // The digits in quotes would convert to 120; the parser must go by the JSON type and not
    // convert.
    row("shortVersion as text",
        document(
            R"({"version":"1","shortVersion":"120","changes":[],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "\"shortVersion\" is not a whole number");
    row("shortVersion with a fraction",
        document(
            R"({"version":"1","shortVersion":1.5,"changes":[],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "\"shortVersion\" is not a whole number");
    // The number is 2^64 - 1, the largest an unsigned 64-bit integer holds. It is a whole number,
    // so it needs a range check of its own, or it could wrap to a negative or small version when
    // narrowed.
    row("shortVersion too large",
        document(
            R"({"version":"1","shortVersion":18446744073709551615,"changes":[],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "too large");
    row("mandatory as text",
        document(
            R"({"version":"1","shortVersion":1,"changes":[],"date":"d","mandatory":"no","url":"https://h/u","platform":"windows"})"),
        "!", "\"mandatory\" is not true or false");
    row("url missing",
        document(R"({"version":"1","shortVersion":1,"changes":[],"date":"d","mandatory":false,"platform":"windows"})"),
        "!", "\"url\" is missing");
    row("date missing",
        document(
            R"({"version":"1","shortVersion":1,"changes":[],"mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "\"date\" is missing");
    // Null is accepted for a change's type but not here, so the two checks cannot share one rule.
    row("platform null",
        document(
            R"({"version":"1","shortVersion":1,"changes":[],"date":"d","mandatory":false,"url":"https://h/u","platform":null})"),
        "!", "\"platform\" is not a text");
    // The null type is valid, which leaves the absent message as the reason for the refusal.
    row("change without message",
        document(
            R"({"version":"1","shortVersion":1,"changes":[{"type":null}],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "changes[0]: the key \"message\" is missing");
    // A type may be null but its key must still be there; treating an absent key like null would
    // let this pass.
    row("change without type",
        document(
            R"({"version":"1","shortVersion":1,"changes":[{"message":"m"}],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "changes[0]: the key \"type\" is missing");
    row("change type a number",
        document(
            R"({"version":"1","shortVersion":1,"changes":[{"type":3,"message":"m"}],"date":"d","mandatory":false,"url":"https://h/u","platform":"windows"})"),
        "!", "\"type\" is neither a text nor null");
    // Items are checked before they are filtered by platform. The Windows item at index 0 is good,
    // yet the error must name items[1], the Linux item that lacks its other keys.
    row("a bad item refuses the whole document, even a linux one",
        document(item("windows", 120, "1.2.0") + R"(,{"platform":"linux"})"), "!", "items[1]");
    // A hundred opening and a hundred closing brackets are well-formed JSON, so the depth limit
    // has to catch them. Without one, a parser that calls itself for each level could run out of
    // stack.
    row("nested too deep", std::string(100, '[') + std::string(100, ']'), "!", "nests too deep");
}

void hashListRows()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("entries"); // -1: refused
    QTest::addColumn<QString>("error");
    // In the raw string `\\` is a JSON escape for one backslash, so the second path is lib\a.so. A
    // length of 0 is valid: a release may hold empty files.
    QTest::newRow("two files") << QByteArray(R"([{"path":"norvik-keral","calculatedHash":"AAA=","length":5},
        {"path":"lib\\a.so","calculatedHash":"BBB=","length":0}])")
                               << 2 << QString();
    // An empty list is read, with 0 entries; that is why a refusal is marked with -1 and not with
    // 0.
    QTest::newRow("empty list") << QByteArray("[]") << 0 << QString();
    QTest::newRow("an object") << QByteArray(R"({"path":"a"})") << -1 << QStringLiteral("not a list");
    QTest::newRow("not JSON") << QByteArray("Not Found") << -1 << QStringLiteral("not JSON");
    QTest::newRow("path missing") << QByteArray(R"([{"calculatedHash":"A","length":1}])") << -1
                                  << QStringLiteral("\"path\" is missing");
    QTest::newRow("hash missing") << QByteArray(R"([{"path":"a","length":1}])") << -1
                                  << QStringLiteral("\"calculatedHash\" is missing");
    QTest::newRow("length missing") << QByteArray(R"([{"path":"a","calculatedHash":"A"}])") << -1
                                    << QStringLiteral("\"length\" is missing");
    QTest::newRow("length as text") << QByteArray(R"([{"path":"a","calculatedHash":"A","length":"1"}])") << -1
                                    << QStringLiteral("not a whole number");
    // -1 is a whole number and passes the type check, so the sign is tested separately; cast to an
    // unsigned size it would become enormous.
    QTest::newRow("negative length") << QByteArray(R"([{"path":"a","calculatedHash":"A","length":-1}])") << -1
                                     << QStringLiteral("negative");
    QTest::newRow("hash as number") << QByteArray(R"([{"path":"a","calculatedHash":1,"length":1}])") << -1
                                    << QStringLiteral("\"calculatedHash\" is not a text");
    QTest::newRow("element a text") << QByteArray(R"(["a"])") << -1 << QStringLiteral("[0]: is not an object");
}

// Journals that must not be carried out: paths that climb or are not in their confined
// form, an unknown state, a missing key, no JSON object.
std::vector<const char *> badJournals()
{
    // Each text breaks one rule and keeps the rest sound where it can: "done" comes with an empty
    // file list, for instance, so the state alone must refuse it. The pointers are to string
    // literals, which outlive the vector.
    return {
        R"({"state":"installing","version":"1","shortVersion":1,"files":[{"path":"../x","calculatedHash":"A","length":1,"existed":true}]})",
        R"({"state":"installing","version":"1","shortVersion":1,"files":[{"path":"a\\b","calculatedHash":"A","length":1,"existed":true}]})",
        R"({"state":"done","version":"1","shortVersion":1,"files":[]})",
        R"({"state":"installing","version":"1","files":[]})",
        "{",
        "[]"};
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with "_data" first
// to fill its table; the test then runs once per row. Renaming one of a pair without the other
// breaks that link. No test leaves state behind for another, so their order does not matter.
class TstUpdateDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updateInfo_data() { updateInfoRows(); }

    void updateInfo()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, offered);
        QFETCH(QString, error);
        // The view does not own its bytes; `text` has to stay alive while the parser reads. The
        // size is passed along, so nothing depends on a terminating zero.
        const Parsed<UpdateInfo> info = parseUpdateInfo(std::string_view(text.constData(), std::size_t(text.size())));
        if (offered == QLatin1String("!")) {
            QVERIFY(!info);
            QVERIFY2(QString::fromStdString(info.error()).contains(error), info.error().c_str());
            return;
        }
        QVERIFY2(info, info.error().c_str());
        // This expects the name written by document(), so a row that is meant to be read has to be
        // built with it.
        QCOMPARE(QString::fromStdString(info.value().appName), QStringLiteral("Norvik Keral"));
        // A null pointer means that no item is for Windows, which the table writes as "-".
        const ReleaseItem *newest = newestWindowsItem(info.value());
        QCOMPARE(newest ? QString::fromStdString(newest->version) : QStringLiteral("-"), offered);
        if (newest) {
            // A null type in the JSON must arrive as an empty optional, not as an empty text, and
            // the changes must keep their order.
            const std::vector<ReleaseChange> changes{{"fix", "Giriş düzeltildi"}, {std::nullopt, "Yeni tema"}};
            QVERIFY(newest->changes == changes);
            QVERIFY(!newest->mandatory);
        }
    }

    void hashList_data() { hashListRows(); }

    void hashList()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, entries);
        QFETCH(QString, error);
        const auto list = parseHashList(std::string_view(text.constData(), std::size_t(text.size())));
        if (entries < 0) {
            QVERIFY(!list);
            QVERIFY2(QString::fromStdString(list.error()).contains(error), list.error().c_str());
            return;
        }
        QVERIFY2(list, list.error().c_str());
        QCOMPARE(int(list.value().size()), entries);
        // The row with two files checks the content too. The path still has its backslash here:
        // parseHashList() hands paths on as written, and relativeReleasePath() is what converts
        // them.
        if (entries == 2) {
            QCOMPARE(list.value()[1], (HashEntry{"lib\\a.so", "BBB=", 0}));
        }
    }

    // Every one of these would reach outside the application's folder on some system,
    // or into the updater's own folders.
    void hostilePaths_data()
    {
        QTest::addColumn<QString>("path");
        // Both separators are tried because a release may be written with either. "C:x.dll" is
        // relative to a drive's current folder, and "x.dll:stream" names a stream on NTFS. Windows
        // drops dots and spaces at the end of a name, so ".. \x" could turn into a climb after a
        // check for ".." had passed it. The reserved "update" folder is refused in any letter
        // case, as Windows file names ignore case.
        for (const char *p : {"",
                              "\\",
                              "/",
                              "/etc/passwd",
                              "\\Windows\\System32\\x.dll",
                              "\\\\server\\share\\x.dll",
                              "//server/share/x.dll",
                              "C:\\Windows\\x.dll",
                              "C:x.dll",
                              "c:/x",
                              "x.dll:stream",
                              "..",
                              "..\\x.dll",
                              "../x.dll",
                              "lib\\..\\..\\x.dll",
                              "lib/../../x",
                              "a\\.\\b",
                              ".",
                              "a\\\\b",
                              "a//b",
                              "lib\\",
                              "lib/",
                              "...",
                              "...\\x",
                              ".. \\x",
                              "a. \\b",
                              "x.dll.",
                              "x ",
                              "update\\norvik-keral",
                              "UPDATE\\x",
                              "Update/x",
                              "update",
                              ".updater\\journal.json",
                              "a\tb",
                              "a\nb",
                              "a\x7f"}) {
            QTest::newRow(p) << QString::fromUtf8(p);
        }
        // The length 3 is needed: without it the text would end at the NUL and the row would test
        // the harmless path "a".
        QTest::newRow("a NUL inside") << QString::fromUtf8("a\0b", 3);
    }

    void hostilePaths()
    {
        QFETCH(QString, path);
        // The std::string keeps a NUL inside the path, so that row reaches the check whole.
        const std::string text = path.toStdString();
        const Parsed<std::string> relative = relativeReleasePath(text);
        // The value is read for the message only if there is one, since the message may be built
        // even when the check holds.
        QVERIFY2(!relative, ("accepted: " + (relative ? relative.value() : std::string())).c_str());
        // One such path refuses the whole list.
        const auto all = relativeReleasePaths({{"norvik-keral", "A", 1}, {text, "B", 1}});
        // The first entry is a good path, shown by confinedPaths(), so the refusal must come from
        // the second. The result is all or nothing; the good entry is not returned by itself.
        QVERIFY(!all);
    }

    void confinedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("relative");
        QTest::newRow("a file") << "norvik-keral"
                                << "norvik-keral";
        QTest::newRow("backslashes") << "data\\flutter_assets\\x.json"
                                     << "data/flutter_assets/x.json";
        QTest::newRow("slashes") << "lib/a.so"
                                 << "lib/a.so";
        // The rules about dots concern a segment that is nothing but dots or ends in one. Dots
        // within a name, or at the start of ".hidden", are left alone.
        QTest::newRow("dots inside names") << "a..b\\.hidden\\x.y"
                                           << "a..b/.hidden/x.y";
        // "update" is reserved as the first segment, directly under the application's folder;
        // deeper down it is an ordinary name.
        QTest::newRow("update as a later segment") << "lib\\update\\x"
                                                   << "lib/update/x";
        // The reserved name is compared with the whole segment, so a mere prefix does not count.
        QTest::newRow("a name starting with update") << "updater.dll"
                                                     << "updater.dll";
        QTest::newRow("Turkish letters and spaces") << "lib\\ğüş çalışma.dll"
                                                    << "lib/ğüş çalışma.dll";
    }

    void confinedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, relative);
        const Parsed<std::string> out = relativeReleasePath(path.toStdString());
        QVERIFY2(out, out.error().c_str());
        QCOMPARE(QString::fromStdString(out.value()), relative);
    }

    void pathListRefusesAmbiguity_data()
    {
        QTest::addColumn<QStringList>("paths");
        // The texts differ but both become "lib/a.so", so duplicates have to be looked for after
        // the separators are converted.
        QTest::newRow("the same file twice") << QStringList{"lib\\a.so", "lib/a.so"};
        QTest::newRow("a file that is also a folder") << QStringList{"lib", "lib\\a.so"};
        // The clash must be found whichever comes first: here the file "a/b" follows "a/b/c",
        // which needs "a/b" to be a folder.
        QTest::newRow("a folder that is also a file") << QStringList{"a\\b\\c", "a\\b"};
    }

    void pathListRefusesAmbiguity()
    {
        QFETCH(QStringList, paths);
        std::vector<HashEntry> entries;
        for (const QString &p : paths)
            entries.push_back({p.toStdString(), "A", 1});
        // Each path is well formed by itself, so the refusal has to come from comparing them.
        // Entries that share a path are refused even though their hash and length agree here.
        QVERIFY(!relativeReleasePaths(entries));
    }

    // A release folder and a relative path give one address, the same for "hashes.json",
    // the statement and the files: the folder's escapes stay as served ("%2F" inside
    // its segment), each segment of the path is escaped on its own.
    void releaseFileAddresses_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "https://h:9000/guncellemeler/windows/101"
                               << "hashes.json"
                               << "https://h:9000/guncellemeler/windows/101/hashes.json";
        // Decoding "%2F" and joining again would turn the one segment "rel%2Fx" into two, "rel"
        // and "x", and ask for another folder.
        QTest::newRow("escaped slash in the folder") << "https://h/rel%2Fx/v%20900"
                                                     << "release.json"
                                                     << "https://h/rel%2Fx/v%20900/release.json";
        // The folder's own slash is used as the separator; adding another would give "r//lib".
        QTest::newRow("a folder ending in /") << "https://h/r/"
                                              << "lib/a.so"
                                              << "https://h/r/lib/a.so";
        // Letters are escaped as their UTF-8 bytes: ğ becomes %C4%9F, ü %C3%BC and ş %C5%9F. The
        // slashes between segments stay as they are.
        QTest::newRow("spaces and letters beyond ASCII") << "https://h/r"
                                                         << "lib/sub dir/ğüş.so"
                                                         << "https://h/r/lib/sub%20dir/%C4%9F%C3%BC%C5%9F.so";
        // Left bare, "?" would begin a query and "#" a fragment, cutting the path short, and "%"
        // would be taken for the start of an escape. They become %3F, %23 and %25.
        QTest::newRow("characters that end a path") << "https://h/r"
                                                    << "a%b/c?d#e.txt"
                                                    << "https://h/r/a%25b/c%3Fd%23e.txt";
    }

    void releaseFileAddresses()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, address);
        // Strict mode rejects a malformed folder address where the tolerant one would repair it,
        // so the test sees the escapes exactly as given.
        const QUrl url(folder, QUrl::StrictMode);
        QVERIFY(url.isValid());
        // toString() is asked for the fully encoded form; its default decodes some escapes and
        // would hide a difference.
        QCOMPARE(DownloadWorker::fileUrl(url, relative).toString(QUrl::FullyEncoded), address);
    }

    // "release.json": the four keys with their types, "expires" in its one form, other
    // keys ignored.
    void releaseStatementForm_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: read
        // The rows below are made by replacing a piece of this text, so "101", "05Z" and "01-02"
        // must each occur in it once. The key "x" shows that unknown keys do no harm.
        const QByteArray good =
            R"({"shortVersion":101,"platform":"windows","hashes":"AA==","expires":"2030-01-02T03:04:05Z","x":[1]})";
        QTest::newRow("good") << good << "";
        QTest::newRow("not JSON") << QByteArray("{") << "not JSON";
        QTest::newRow("a list") << QByteArray("[]") << "not an object";
        QTest::newRow("no expiry") << QByteArray(R"({"shortVersion":101,"platform":"windows","hashes":"AA=="})")
                                   << "\"expires\" is missing";
        // replace() changes the array in place, so each row works on a copy of `good`.
        QTest::newRow("version as text") << QByteArray(good).replace("101", "\"101\"") << "not a whole number";
        QTest::newRow("version with a fraction") << QByteArray(good).replace("101", "101.5") << "not a whole number";
        QTest::newRow("expiry without Z") << QByteArray(good).replace("05Z", "05") << "YYYY-MM-DDTHH:MM:SSZ";
        QTest::newRow("expiry with an offset") << QByteArray(good).replace("05Z", "05+01:00") << "YYYY-MM-DDTHH:MM:SSZ";
        // This makes 2030-02-30, which has the right shape but is no date; checking the pattern of
        // digits alone would let it through.
        QTest::newRow("no such day") << QByteArray(good).replace("01-02", "02-30") << "YYYY-MM-DDTHH:MM:SSZ";
    }

    void releaseStatementForm()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const auto parsed = parseReleaseStatement(std::string_view(text.constData(), std::size_t(text.size())));
        // The two must agree in both directions: a text read against expectation fails here as
        // much as one refused against it.
        QCOMPARE(bool(parsed), error.isEmpty());
        if (parsed) {
            QCOMPARE(parsed.value().shortVersion, 101);
            QCOMPARE(parsed.value().platform, std::string("windows"));
            QCOMPARE(parsed.value().expires, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC));
        } else {
            QVERIFY2(QString::fromStdString(parsed.error()).contains(error), parsed.error().c_str());
        }
    }

    // The signature over the exact bytes, by the built-in key, in padded Base64 with
    // whitespace around it allowed; the build's own key is the development one.
    void signatures()
    {
        const QByteArray key = builtInUpdateKey();
        QVERIFY2(!key.isEmpty(), "the dev build bakes in the development update key");
        // The newline at the end belongs to the signed bytes. Parsing the statement and writing it
        // out again before verifying would lose it and break the signature.
        const QByteArray message = "{\"shortVersion\": 1}\n";
        const QByteArray good = signed_release::sign(signed_release::devKey(), message);
        // An empty result means that the signature holds; otherwise the text is the reason it does
        // not.
        QVERIFY(verifySignature(key, message, good).isEmpty());
        QVERIFY(verifySignature(key, message, "  \n" + good.trimmed() + "\r\n\t").isEmpty());
        // One added space leaves the JSON's meaning unchanged but must still fail, as the bytes
        // are what is signed.
        QVERIFY(!verifySignature(key, message + " ", good).isEmpty());
        QVERIFY(!verifySignature(key, message, signed_release::sign(signed_release::otherKey(), message)).isEmpty());
        QVERIFY(!verifySignature(key, message, good.trimmed().chopped(2)).isEmpty()); // padding dropped
        // The URL form of Base64, with "-" and "_", is refused. If the signature happens to hold
        // neither "+" nor "/", the replacement changes nothing and it rightly verifies, so the
        // second half lets that case pass.
        QVERIFY(!verifySignature(key, message, QByteArray(good).replace('+', '-').replace('/', '_')).isEmpty()
                || !good.contains('+') && !good.contains('/'));
        // A key with the PEM frame but no usable key inside must give an error, never an empty
        // result, which would read as a good signature.
        QVERIFY(
            !verifySignature(QByteArray("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"), message, good)
                 .isEmpty());
    }

    void journalRoundTrip()
    {
        InstallJournal journal;
        journal.state = InstallJournal::State::RollingBack;
        journal.version = QStringLiteral("1.2.0");
        journal.shortVersion = 120;
        // The two entries differ in every field, with `existed` both true and false, a length of 0
        // and a space in a path, so a field that is dropped or defaulted on the way shows up in
        // the comparison.
        journal.files = {{QStringLiteral("norvik-keral"), "AAA=", 5, true},
                         {QStringLiteral("lib/a b.so"), "BB==", 0, false}};
        const auto back = InstallJournal::fromJson(journal.toJson());
        QVERIFY2(back, back.error().c_str());
        QVERIFY(back.value().state == InstallJournal::State::RollingBack);
        QCOMPARE(back.value().version, journal.version);
        QCOMPARE(back.value().shortVersion, 120);
        QCOMPARE(back.value().files, journal.files);

        // A journal is confined again on reading.
        for (const char *bad : badJournals()) {
            // Rolling back or resuming acts on the paths in the journal, so reading one applies
            // the path rules again and does not rely on what was checked when it was written.
            QVERIFY2(!InstallJournal::fromJson(QByteArrayView(bad)), bad);
        }
    }

    void versionLine()
    {
        QCOMPARE(
            UpdateTexts::fill(QStringLiteral("{} {} Mevcut"), QStringLiteral("Norvik Keral"), QStringLiteral("1.2.0")),
            QStringLiteral("Norvik Keral 1.2.0 Mevcut"));
        // Values fill the places from left to right, one each; a place with no value left stays as
        // "{}".
        QCOMPARE(UpdateTexts::fill(QStringLiteral("{} {} {}"), QStringLiteral("a"), QStringLiteral("b")),
                 QStringLiteral("a b {}"));
        // A text with no places comes back unchanged and the values are dropped, so a translation
        // may leave them out.
        QCOMPARE(UpdateTexts::fill(QStringLiteral("Sürüm yok"), QStringLiteral("a"), QStringLiteral("b")),
                 QStringLiteral("Sürüm yok"));
    }

    void progressText_data()
    {
        QTest::addColumn<quint64>("received");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<QString>("text");
        const quint64 mb = 1024 * 1024;
        QTest::newRow("start") << quint64(0) << 3 * mb << "0% (0.00 MB / 3.00 MB)";
        // 999 of 1000 is 99.9 %, cut to 99 so that 100% does not appear before the last byte. Both
        // sizes are under 0.005 MB and show as 0.00.
        QTest::newRow("whole percent, cut down") << quint64(999) << quint64(1000) << "99% (0.00 MB / 0.00 MB)";
        // The integer division gives 1288490 bytes, or 1.2288 MB. The megabytes are rounded, to
        // 1.23, while the percentage, 40.96, is cut to 40.
        QTest::newRow("two decimals") << 1288490189ull / 1000 << 3 * mb << "40% (1.23 MB / 3.00 MB)";
        QTest::newRow("end") << 300 * mb << 300 * mb << "100% (300.00 MB / 300.00 MB)";
        // A total of 0 must not be divided by; with nothing left to fetch the download counts as
        // complete.
        QTest::newRow("nothing to fetch") << quint64(0) << quint64(0) << "100% (0.00 MB / 0.00 MB)";
    }

    void progressText()
    {
        QFETCH(quint64, received);
        QFETCH(quint64, total);
        QFETCH(QString, text);
        QCOMPARE(UpdateController::progressText(received, total), text);
    }
};

QTEST_GUILESS_MAIN(TstUpdateDocuments)
#include "tst_update_documents.moc"
