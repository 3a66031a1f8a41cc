// The nesting scan that the Socket.IO codec and the reply parser run before parsing:
// what counts as a level, and what must not.
#include <json/json_depth.h>

#include <QTest>

#include <string>

using norvik::json::nestsDeeperThan;

class TstJsonDepth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void depthAgainstTheLimit_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("depth"); // the deepest level that counts

        QTest::newRow("scalar") << std::string("42") << 0;
        QTest::newRow("empty") << std::string() << 0;
        QTest::newRow("arrays") << std::string(4, '[') + std::string(4, ']') << 4;
        QTest::newRow("objects and arrays") << std::string("{\"a\":[{\"b\":[]}]}") << 4;
        // Closed levels are left behind: siblings do not add up.
        QTest::newRow("siblings") << std::string("[[],[],[],[[]]]") << 3;
        QTest::newRow("brackets in a string") << std::string("[\"[[[{{{\"]") << 1;
        // An escaped quote does not end the string; an escaped backslash does not
        // escape the quote after it.
        QTest::newRow("escaped quote") << std::string("[\"\\\"[[[[\"]") << 1;
        QTest::newRow("escaped backslash") << std::string("[\"\\\\\",[[]]]") << 3;
        QTest::newRow("unterminated string") << std::string("[\" [[[[") << 1;
        // Not JSON, but the scan only counts: the parser refuses it afterwards.
        QTest::newRow("stray closings") << std::string("]]][[") << 0;
    }

    void depthAgainstTheLimit()
    {
        QFETCH(std::string, text);
        QFETCH(int, depth);
        QVERIFY(!nestsDeeperThan(text, depth));
        if (depth > 0)
            QVERIFY(nestsDeeperThan(text, depth - 1));
    }

    void hugeNestingIsRefusedInOnePass()
    {
        const std::string text = std::string(1'000'000, '[') + std::string(1'000'000, ']');
        QVERIFY(nestsDeeperThan(text, 256));
        QVERIFY(!nestsDeeperThan(text, 1'000'000));
    }
};

QTEST_GUILESS_MAIN(TstJsonDepth)
#include "tst_json_depth.moc"
