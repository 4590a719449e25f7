// The trigram index's rules: the trigrams of a text, those that every match of a typed LIKE
// pattern holds, and the papers packed as the index stores them.

#include "text/trigrams.h"

#include <QTest>

#include <stdexcept>

namespace {

// Checks three parts of the trigram code: forEachTrigram, which walks a text by characters,
// trigramsMatchesHold, which keeps the trigrams certain to be in every match of a LIKE pattern,
// and the pair packPapers and unpackPapers. The first two are compared as lists, in which order
// and repeats count, and the last pair by a round trip. Tests with a _data method run once per row
// of its table.
QStringList listed(const std::vector<std::string>& trigrams)
{
    QStringList list;
    for (const auto& trigram : trigrams)
        list << QString::fromStdString(trigram);
    return list;
}

} // namespace

// Lets a test table hold std::vector<int>, since Qt Test stores its columns through Qt's meta-type
// system.
Q_DECLARE_METATYPE(std::vector<int>)

class TestTrigrams : public QObject {
    Q_OBJECT

private slots:
    void trigramsOfATextByCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("trigrams");
        QTest::newRow("too short") << QStringLiteral("AB") << QStringList{};
        QTest::newRow("a space is a character") << QStringLiteral("DA SI")
                                                << QStringList{QStringLiteral("DA "), QStringLiteral("A S"), QStringLiteral(" SI")};
        QTest::newRow("accents of two bytes") << QStringLiteral("ÇÃOS")
                                              << QStringList{QStringLiteral("ÇÃO"), QStringLiteral("ÃOS")};
        QTest::newRow("ideographs of three bytes") << QStringLiteral("胡玮文") << QStringList{QStringLiteral("胡玮文")};
        // Four characters in seven bytes give two trigrams; counting by bytes would give five and
        // cut the emoji apart.
        QTest::newRow("a character of four bytes") << QStringLiteral("A😀BC")
                                                   << QStringList{QStringLiteral("A😀B"), QStringLiteral("😀BC")};
        QTest::newRow("repeats kept") << QStringLiteral("AAAA") << QStringList{QStringLiteral("AAA"), QStringLiteral("AAA")};
    }
    void trigramsOfATextByCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, trigrams);
        const auto utf8 = text.toStdString();
        QStringList found;
        text::forEachTrigram(utf8, [&found](std::string_view trigram) { found << QString::fromStdString(std::string(trigram)); });
        QCOMPARE(found, trigrams);
    }

    void aStrayByteIsOneCharacter()
    {
        // The literal is in two parts because "\x80B" would be read as one longer hex escape. The
        // text is four characters, A, 80, B and C3, so two trigrams are expected and the second
        // starts at the stray byte.
        const std::string bytes = "A\x80" "B\xC3";
        std::vector<std::string> trigrams;
        text::forEachTrigram(bytes, [&trigrams](std::string_view trigram) { trigrams.emplace_back(trigram); });
        QCOMPARE(trigrams.size(), std::size_t{2});
        QCOMPARE(trigrams[1], std::string("\x80" "B\xC3"));
    }

    void trigramsEveryMatchHolds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("trigrams");
        // The expected trigrams are in sorted order, not in the order of the text: SIL comes first
        // in SILVA but last in the list.
        QTest::newRow("a word") << QStringLiteral("SILVA")
                                << QStringList{QStringLiteral("ILV"), QStringLiteral("LVA"), QStringLiteral("SIL")};
        QTest::newRow("each piece between % apart") << QStringLiteral("SIL%VAS")
                                                    << QStringList{QStringLiteral("SIL"), QStringLiteral("VAS")};
        // The _ stands for an unknown character, so no trigram across it is certain. The pieces
        // are "JOS" and " SILVA", the second with its leading space.
        QTest::newRow("_ cuts as % does") << QStringLiteral("JOS_ SILVA")
                                          << QStringList{QStringLiteral(" SI"), QStringLiteral("ILV"), QStringLiteral("JOS"),
                                                         QStringLiteral("LVA"), QStringLiteral("SIL")};
        QTest::newRow("repeats once") << QStringLiteral("AAAA") << QStringList{QStringLiteral("AAA")};
        QTest::newRow("pieces too short") << QStringLiteral("SI%VA_ES") << QStringList{};
        QTest::newRow("two characters") << QStringLiteral("DA") << QStringList{};
        QTest::newRow("nothing typed") << QString() << QStringList{};
        QTest::newRow("wildcards alone") << QStringLiteral("%_%") << QStringList{};
        // A backslash does not escape the % after it: the pattern is still cut there, leaving "\"
        // and "A", both too short for a trigram.
        QTest::newRow("a backslash is a character") << QStringLiteral("\\%A") << QStringList{};
    }
    void trigramsEveryMatchHolds()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, trigrams);
        QCOMPARE(listed(text::trigramsMatchesHold(typed.toStdString())), trigrams);
    }

    void papersSurvivePacking_data()
    {
        QTest::addColumn<std::vector<int>>("papers");
        QTest::newRow("none") << std::vector<int>{};
        QTest::newRow("neighbours") << std::vector<int>{1, 2, 3, 200};
        // Covers a gap of two thousand million, close to the largest 32-bit int, 2,147,483,647.
        QTest::newRow("far apart") << std::vector<int>{0, 2'000'000'000};
        QTest::newRow("negative numbers") << std::vector<int>{-7, -1, 5};
    }
    void papersSurvivePacking()
    {
        QFETCH(std::vector<int>, papers);
        QVERIFY(text::unpackPapers(text::packPapers(papers)) == papers);
    }

    void damagedPapersAreRefused()
    {
        // These two bytes must raise std::runtime_error instead of giving back some list of
        // papers.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, text::unpackPapers(std::string_view("\x05\x81", 2)));
    }
};

QTEST_APPLESS_MAIN(TestTrigrams)
#include "test_trigrams.moc"
