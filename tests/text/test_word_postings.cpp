// The free search's places of a word, packed as the index stores them and read back.

#include "text/word_postings.h"

#include <QTest>

#include <stdexcept>

using text::Occurrence;
using text::WordField;

// Registers the vector with Qt's meta-object system, through which the data columns and QFETCH
// carry it.
Q_DECLARE_METATYPE(std::vector<Occurrence>)

class TestWordPostings : public QObject {
    Q_OBJECT

private slots:
    void placesSurvivePacking_data()
    {
        QTest::addColumn<std::vector<Occurrence>>("places");
        QTest::newRow("none") << std::vector<Occurrence>{};
        QTest::newRow("one") << std::vector<Occurrence>{{7, WordField::Title, 0}};
        // One paper number three times over: the places differ only in field or position, so
        // neither may be lost in packing.
        QTest::newRow("fields and positions of one paper")
            << std::vector<Occurrence>{{7, WordField::Title, 0}, {7, WordField::Title, 3}, {7, WordField::Abstract, 200}};
        // The two papers lie 1,999,999,999 apart, near the top of a 32-bit signed number.
        QTest::newRow("large numbers, far apart")
            << std::vector<Occurrence>{{1, WordField::Authors, 5}, {2'000'000'000, WordField::Category, 1'000'000}};
        // The papers still ascend, -5, 0, 3, but the list starts below zero and holds zero itself
        // as a paper number.
        QTest::newRow("negative and zero paper numbers")
            << std::vector<Occurrence>{{-5, WordField::Keywords, 0}, {0, WordField::Title, 1}, {3, WordField::Title, 0}};
    }
    void placesSurvivePacking()
    {
        QFETCH(std::vector<Occurrence>, places);
        std::vector<Occurrence> read;
        text::unpackOccurrences(text::packOccurrences(places), read);
        QVERIFY(read == places);
    }

    void damagedPlacesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::newRow("a number cut short") << QByteArray("\x05\x81", 2);
        // The explicit length keeps the closing zero byte, at which a plain C string would end.
        QTest::newRow("a field it does not know") << QByteArray("\x05\x09\x01\x00", 4);
        QTest::newRow("more positions than bytes") << QByteArray("\x05\x01\x7f\x00", 4);
        QTest::newRow("a number too long") << QByteArray("\xff\xff\xff\xff\xff\xff", 6);
    }
    void damagedPlacesAreRefused()
    {
        QFETCH(QByteArray, packed);
        std::vector<Occurrence> read;
        // The view is built from pointer and size, so zero bytes reach the reader; another
        // exception type would fail the row.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 text::unpackOccurrences(std::string_view(packed.constData(), packed.size()), read));
    }
};

QTEST_APPLESS_MAIN(TestWordPostings)
#include "test_word_postings.moc"
