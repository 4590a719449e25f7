// The capitals that the search edits type and the builder stores: one rule for both sides.

#include "text/case.h"

#include <QTest>

// Checks text::upperCase against a table: upperCase_data fills rows of a text and its expected
// capitals, and Qt Test runs upperCase once for each row, pairing the two by the _data suffix. The
// comparison is exact, so a changed length fails as surely as a wrong letter.
class CaseTest : public QObject {
    Q_OBJECT

private slots:
    void upperCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("Portuguese accents") << QStringLiteral("conceição ângela") << QStringLiteral("CONCEIÇÃO ÂNGELA");
        QTest::newRow("digits and wildcards unchanged") << QStringLiteral("a%b_1'") << QStringLiteral("A%B_1'");
        QTest::newRow("Polish and Czech") << QStringLiteral("łukasz řehoř ő") << QStringLiteral("ŁUKASZ ŘEHOŘ Ő");
        QTest::newRow("Vietnamese") << QStringLiteral("nguyễn đức") << QStringLiteral("NGUYỄN ĐỨC");
        QTest::newRow("Greek, final sigma too") << QStringLiteral("οδυσσεύς") << QStringLiteral("ΟΔΥΣΣΕΎΣ");
        QTest::newRow("Cyrillic") << QStringLiteral("богомолов ёж") << QStringLiteral("БОГОМОЛОВ ЁЖ");
        QTest::newRow("Chinese has no case") << QStringLiteral("胡玮文") << QStringLiteral("胡玮文");
        QTest::newRow("outside the BMP") << QStringLiteral("𐐨𐐯") << QStringLiteral("𐐀𐐇");
        // Full Unicode capitals would turn ß into SS and the ligature into FI. Here both stay as
        // typed, so straße keeps its 6 characters and in ﬁm the m alone changes.
        QTest::newRow("sharp s and ligatures keep their length") << QStringLiteral("straße ﬁm") << QStringLiteral("STRAßE ﬁM");
        QTest::newRow("micro sign stays a unit") << QStringLiteral("µm") << QStringLiteral("µM");
        QTest::newRow("y with diaeresis") << QStringLiteral("ÿ") << QStringLiteral("Ÿ");
    }

    void upperCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitals);
        QCOMPARE(text::upperCase(text), capitals);
    }
};

QTEST_APPLESS_MAIN(CaseTest)
#include "test_case.moc"
