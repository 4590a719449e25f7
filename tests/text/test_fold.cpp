// The words that the index stores and the free search looks up: one fold for both sides.

#include "text/fold.h"

#include <QStringList>
#include <QTest>

namespace {

// Checks how text::foldedWords cuts a UTF-8 text into plain words and how text::searchTerms groups
// typed words into phrases. Each test has a _data method that fills its table, and Qt Test runs
// the test once per row. The inputs are QByteArray, not QString, so that rows can hold bytes that
// are not valid UTF-8. Results pass through list, which turns the words into a QStringList so that
// a failed comparison can be printed, while split builds most of the expected lists.
QStringList list(const std::vector<std::string>& words)
{
    QStringList out;
    for (const auto& word : words)
        out << QString::fromStdString(word);
    return out;
}

// Writes an expected list as one string: "sol o ok" gives three words. Repeated spaces add no
// empty words, and a word that holds a space can't be written this way.
QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class FoldTest : public QObject {
    Q_OBJECT

private slots:
    void foldedWords_data();
    void foldedWords();
    void searchTerms_data();
    void searchTerms();
};

void FoldTest::foldedWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("words");

    const QString longWord = QStringLiteral("pneumoultramicroscopicossilicovulcanoconiótico");
    QTest::newRow("Portuguese accents, both cases")
        << QByteArray("IRRIGAÇÃO São Paulo ÁGUA pêssego avô Ônibus à") << split("irrigacao sao paulo agua pessego avo onibus a");
    QTest::newRow("ç and Ç") << QByteArray("Açaí CAÇADOR") << split("acai cacador");
    QTest::newRow("other Latin letters") << QByteArray("Müller Ñandú Åsa Øre Œuvre Straße Æsir Þór Łódź Dvořák ĳs")
                                         << split("muller nandu asa ore oeuvre strasse aesir thor lodz dvorak ijs");
    // The bytes CC 83 and CC 81 are a combining tilde and a combining acute. They must vanish
    // without ending the word, or "São" would come out as "sa" and "o".
    QTest::newRow("decomposed accents stay in their word") << QByteArray("Sa\xCC\x83o Jose\xCC\x81")
                                                          << split("sao jose");
    QTest::newRow("apostrophes split") << QByteArray("D'ÁVILA SANT’ANNA olho-d'água") << split("d avila sant anna olho d agua");
    QTest::newRow("hyphens and punctuation split") << QByteArray("Penman-Monteith; (FAO), solo/água.")
                                                  << split("penman monteith fao solo agua");
    QTest::newRow("digits") << QByteArray("Safra 2007/2008: 0,62 a 1,12; CO2 e 42%") << split("safra 2007 2008 0 62 a 1 12 co2 e 42");
    // Ordinal signs and superscripts become the plain letter or digit and stay attached, so 5³
    // folds to the single word 53.
    QTest::newRow("ordinals and superscripts") << QByteArray("1ª nº 10 m² 5³") << split("1a no 10 m2 53");
    // The fraction ½ gives two words, 1 and 2, while × and ÷ leave nothing behind but the break
    // between their neighbours.
    QTest::newRow("signs end words") << QByteArray("2×3 8÷4 ½ → ok") << split("2 3 8 4 1 2 ok");
    QTest::newRow("the micro sign is the Greek letter") << QByteArray("5 µm α-helix") << split("5 μm α helix");
    QTest::newRow("compatibility forms") << QByteArray("DOMAIN-SPECIﬁC ＡＢＣ１２") << split("domain specific abc12");
    QTest::newRow("Polish, Czech and Vietnamese") << QByteArray("Łukasz WÓJCIK Řehoř Nguyễn Đức Thắng Ơn")
                                                   << split("lukasz wojcik rehor nguyen duc thang on");
    // Final ς and σ fold to the same letter, so the capitals ΟΔΥΣΣΕΎΣ and the lower-case Ὀδυσσεύς
    // give one identical word.
    QTest::newRow("Greek without accents, one sigma") << QByteArray("Ἀθῆναι ΟΔΥΣΣΕΎΣ Ὀδυσσεύς")
                                                      << split("αθηναι οδυσσευσ οδυσσευσ");
    QTest::newRow("Cyrillic without marks") << QByteArray("Богомолов ЙОШКАР-ОЛА ёлка") << split("богомолов иошкар ола елка");
    // Ideographs need no spaces to be separated: 水稻rice gives 水, 稻 and rice. A run of katakana
    // stays whole.
    QTest::newRow("each Chinese ideograph a word") << QByteArray("胡玮文，水稻rice 東京のカタカナ") << split("胡 玮 文 水 稻 rice 東 京 の カタカナ");
    QTest::newRow("other scripts keep their marks") << QByteArray("हिन्दी Արամ") << split("हिन्दी արամ");
    // The limit counts characters, not bytes: 42 Cyrillic letters are cut to 30, which take 60
    // bytes. The rest is dropped and does not start a second word.
    QTest::newRow("a long word is cut by characters") << QByteArray("ДостопримечательностиДостопримечательности")
                                                       << split("достопримечательностидостоприм");
    // E3 opens a three-byte sequence, but an "o" follows, so the word ends there and the "o"
    // starts the next one. The lone C3 at the end of the text is dropped.
    QTest::newRow("bytes that are not UTF-8 end a word") << QByteArray("sol\xE3o ok\xC3") << split("sol o ok");
    QTest::newRow("longer than the column") << longWord.toUtf8()
                                            << QStringList{QStringLiteral("pneumoultramicroscopicossilico")};
    QTest::newRow("nothing to index") << QByteArray(" -- ' ... ") << QStringList();
}

void FoldTest::foldedWords()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, words);
    QCOMPARE(list(text::foldedWords(text.toStdString())), words);
    // The two rows with overlong words expect exactly 30 characters, so a change of this constant
    // has to change them too.
    QVERIFY(text::kWordLength == 30);
}

void FoldTest::searchTerms_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QStringList>("terms"); // each term's words joined by "+"

    QTest::newRow("words") << QByteArray("  manejo   SOLO ") << QStringList{QStringLiteral("manejo"), QStringLiteral("solo")};
    QTest::newRow("quoted phrase") << QByteArray("\"uso do solo\" água")
                                   << QStringList{QStringLiteral("uso+do+solo"), QStringLiteral("agua")};
    // Each ideograph is a word of its own, yet a name typed without spaces stays one term of three
    // words in order. The space then starts a second term.
    QTest::newRow("Chinese name, one phrase") << QByteArray("胡玮文 Бого") << QStringList{QStringLiteral("胡+玮+文"), QStringLiteral("бого")};
    // The bytes E3 80 80 are the ideographic space U+3000, which separates terms as the ASCII
    // space does.
    QTest::newRow("ideographic space between terms") << QByteArray("水稻\xE3\x80\x80solo") << QStringList{QStringLiteral("水+稻"), QStringLiteral("solo")};
    QTest::newRow("typographic quotes") << QByteArray("“Manejo Integrado”")
                                        << QStringList{QStringLiteral("manejo+integrado")};
    QTest::newRow("unclosed quote runs to the end") << QByteArray("solo \"de várzea")
                                                    << QStringList{QStringLiteral("solo"), QStringLiteral("de+varzea")};
    QTest::newRow("apostrophe joins its pieces") << QByteArray("d'ávila") << QStringList{QStringLiteral("d+avila")};
    QTest::newRow("hyphen joins its pieces") << QByteArray("Penman-Monteith") << QStringList{QStringLiteral("penman+monteith")};
    // Input that folds to no words must not produce an empty term: the quotes and the dashes
    // disappear and solo alone is left.
    QTest::newRow("empty quotes and signs are no terms") << QByteArray("\"\" -- solo") << QStringList{QStringLiteral("solo")};
    QTest::newRow("nothing") << QByteArray("") << QStringList();
}

void FoldTest::searchTerms()
{
    QFETCH(QByteArray, typed);
    QFETCH(QStringList, terms);
    QStringList found;
    // Joining with "+" keeps the grouping visible: one term of two words reads "d+avila", where
    // two separate terms would be two entries.
    for (const auto& phrase : text::searchTerms(typed.toStdString()))
        found << list(phrase).join(QLatin1Char('+'));
    QCOMPARE(found, terms);
}

QTEST_APPLESS_MAIN(FoldTest)
#include "test_fold.moc"
