/*
 * Checks that bound text widgets follow the current row of a query, and that drawFieldText sets
 * its lines as expected. The widget tests use the closed query and the data source that init makes
 * anew for each test. The drawing tests need no query: they paint a text on a white image through
 * drawn, then look at which pixels are inked or compare the image with a reference. The fonts are
 * installed once, before any of this, because the expected heights and widths depend on them.
 */
#include "test_data_fixture.h"

#include "widgets/dbmemo.h"
#include "widgets/dbtext.h"
#include "widgets/textline.h"

#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The rows of `image` holding any pixel other than white.
QList<int> inkedRows(const QImage& image)
{
    // Row numbers come out in rising order and once each, so front() is the top of the ink and
    // back() its bottom. A blank image gives an empty list, which callers must rule out before
    // using either.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

// The summed difference of two images' grey levels, pixel by pixel.
qint64 difference(const QImage& one, const QImage& other)
{
    // Both images must have the same size: the loops run over the first and read the second at the
    // same points.
    qint64 sum = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            sum += std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y)));
    return sum;
}

// The image is the whole place of the field, so text that does not fit is cut at its edges. On the
// white ground, anything that is not white counts as ink.
QImage drawn(const QSize& size, const QString& text, const widgets::TextLook& look)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    widgets::drawFieldText(painter, image.rect(), text, look, Qt::white);
    return image;
}

} // namespace

class TestDataText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        widgets::installFonts();
        // Three papers are enough for first, next and last to show different rows.
        m_database.emplace(datatest::papersSql(3));
    }

    void init()
    {
        // The query is left closed, so each test chooses whether to bind its widgets before or
        // after opening it.
        m_query = m_database->papers();
        m_source.emplace(m_query.get());
    }

    void cleanup()
    {
        // The source goes before the query it was built on. The widgets bound to it are locals of
        // the tests and are already gone by now.
        m_source.reset();
        m_query.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void boundTextsShowTheCurrentRow()
    {
        widgets::DbText title;
        title.setField("TITULO");
        title.setDataSource(&*m_source);
        widgets::DbMemo category;
        category.setField("NOME_CAT");
        category.setDataSource(&*m_source);
        // Bound to a closed query, a widget shows an empty text and not its field's name or an old
        // value.
        QCOMPARE(title.text(), QString());

        m_query->open();
        QCOMPARE(title.text(), QStringLiteral("Título 001"));
        QCOMPARE(category.toPlainText(), QStringLiteral("Educação"));
        m_query->next();
        QCOMPARE(title.text(), QStringLiteral("Título 002"));
        m_query->last();
        QCOMPARE(title.text(), QStringLiteral("Título 003"));

        // Closing must clear the widgets, which until now showed row 3.
        m_query->close();
        QCOMPARE(title.text(), QString());
        QCOMPARE(category.toPlainText(), QString());
    }

    void boundToAnOpenQueryShowsItAtOnce()
    {
        m_query->open();
        m_query->next();
        widgets::DbText identifier;
        // Source first and field second, the reverse of the test above: the text has to appear
        // whichever is set last.
        identifier.setDataSource(&*m_source);
        identifier.setField("ID_TRA");
        QCOMPARE(identifier.text(), QStringLiteral("2"));
        // The text shown is also the name that a screen reader gets.
        QCOMPARE(identifier.accessibleName(), QStringLiteral("2"));
    }

    void emptyResultShowsEmptyTexts()
    {
        m_query = m_database->papers({"SELECT * FROM PAPERS WHERE ID_TRA < 0"});
        m_source.emplace(m_query.get());
        widgets::DbText title;
        title.setField("TITULO");
        title.setDataSource(&*m_source);
        m_query->open();
        QCOMPARE(title.text(), QString());
    }

    void standInFontSetsLinesAsTheOriginalDoes_data()
    {
        // Font sizes are given in pixels: at 96 dots per inch 8 pt makes 10.67, rounded to 11, and
        // 6 pt makes 8.
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("lineHeight");
        // MS Sans Serif: 8 pt sets 13-pixel lines, 6 pt 10 (ascent 8, descent 2).
        QTest::newRow("8 pt") << 11 << 13;
        QTest::newRow("6 pt") << 8 << 10;
    }
    void standInFontSetsLinesAsTheOriginalDoes()
    {
        QFETCH(int, pixels);
        QFETCH(int, lineHeight);
        QCOMPARE(widgets::lineMetrics(widgets::msSansSerif(pixels)).height(), lineHeight);
        // Bold must not change the height, so that bold and plain fields keep the same line
        // spacing.
        QCOMPARE(widgets::lineMetrics(widgets::msSansSerif(pixels, true)).height(), lineHeight);
    }

    void aNumberThatFitsItsBoxIsDrawnAsBefore_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("one digit") << QStringLiteral("7");
        // The limit of what fits: a fifth digit would be wider than the 24 pixels.
        QTest::newRow("four digits, the box's width") << QStringLiteral("1170");
    }
    void aNumberThatFitsItsBoxIsDrawnAsBefore()
    {
        QFETCH(QString, number);
        const widgets::TextLook plain{widgets::msSansSerif(11)};
        widgets::TextLook narrowed = plain;
        // Switched on for a number that fits, narrowing must leave each pixel as it was.
        narrowed.narrowToFit = true;
        QCOMPARE(drawn({24, 17}, number, narrowed), drawn({24, 17}, number, plain));
    }

    // Cut at the box's edge, 11702 would read as 1170: narrowed, it looks like the whole number
    // squeezed into the box, far more than like the number cut.
    void aLongerNumberIsNarrowedToShowEveryDigit()
    {
        const QString number = QStringLiteral("11702");
        const widgets::TextLook plain{widgets::msSansSerif(11)};
        widgets::TextLook narrowed = plain;
        narrowed.narrowToFit = true;
        const QSize box(24, 17);
        // Rounded up, so that the image of the whole number below does not lose part of its last
        // digit.
        const int naturalWidth = static_cast<int>(std::ceil(widgets::TextLine(number, plain.font).width()));
        // If the number did fit, narrowing would have nothing to do and the comparison would say
        // nothing.
        QVERIFY(naturalWidth > box.width());
        // The yardstick: the whole number drawn at its natural width, then scaled as a picture to
        // the box.
        const QImage squeezed = drawn({naturalWidth, box.height()}, number, plain)
                                    .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const qint64 fromNarrowed = difference(drawn(box, number, narrowed), squeezed);
        const qint64 fromCut = difference(drawn(box, number, plain), squeezed);
        // Scaled pixels and narrowed glyphs are smoothed differently, so they need not be equal.
        // It is enough that the narrowed number is less than half as far from the yardstick as the
        // cut one.
        QVERIFY2(fromNarrowed * 2 < fromCut, qPrintable(QStringLiteral("%1 against %2").arg(fromNarrowed).arg(fromCut)));
    }

    void wrappedTextTakesOneLineHeightPerLine_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("lines");
        QTest::newRow("wrapped") << true << 2;
        QTest::newRow("not wrapped") << false << 1;
    }
    void wrappedTextTakesOneLineHeightPerLine()
    {
        QFETCH(bool, wrap);
        QFETCH(int, lines);
        const QFont bold = widgets::msSansSerif(11, true);
        const int lineHeight = widgets::lineMetrics(bold).height();
        // A title too long for one line of the paper list, in its 681 x 27 place.
        const QString title = QStringLiteral("Avaliação de métodos de ensino de ciências em escolas públicas do interior "
                                             "do estado: um estudo de caso com professores, alunos e famílias de três "
                                             "municípios");
        // Makes sure that the title needs a second line; a shorter one would give a single line
        // with wrapping or without.
        QVERIFY(QFontMetrics(bold).horizontalAdvance(title) > 681);
        // Two lines of 13 pixels and one more make 27, the height of the title's place.
        const QList<int> rows = inkedRows(drawn({681, 2 * lineHeight + 1}, title, {.font = bold, .wordWrap = wrap}));
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.front() < lineHeight);
        // Ink at or below the height of one line means a second line. It must be there when
        // wrapped, and absent when not, even though the title runs past the right edge.
        QCOMPARE(rows.back() >= lineHeight, lines == 2);
    }

    void alignmentPlacesEachLine_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("leftmost");
        QTest::addColumn<int>("rightmost");
        // The limits are loose on purpose, as the exact width of the five letters does not matter.
        // In 200 pixels the centre case lies evenly about 100, and the right case ends at 199, the
        // last column.
        QTest::newRow("left") << int(Qt::AlignLeft) << 0 << 40;
        QTest::newRow("centre") << int(Qt::AlignHCenter) << 60 << 140;
        QTest::newRow("right") << int(Qt::AlignRight) << 160 << 199;
    }
    void alignmentPlacesEachLine()
    {
        QFETCH(int, alignment);
        QFETCH(int, leftmost);
        QFETCH(int, rightmost);
        const QImage image = drawn({200, 15}, QStringLiteral("IIIII"),
                                   {.font = widgets::msSansSerif(11), .alignment = Qt::Alignment(alignment)});
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        QVERIFY2(first >= leftmost && last <= rightmost, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }

    // Most lines are set glyph after glyph, without the shaper; they must come out as the
    // shaper sets them.
    void linesAreSetAsTheShaperSetsThem_data()
    {
        // Each row is a case where placing glyphs one by one could part from the shaper: kerning,
        // spaces at the ends, text wider than its place, an accent that joins the letter before
        // it, or a tab.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<bool>("kerning");
        const int left = Qt::AlignLeft;
        const int centre = Qt::AlignHCenter;
        const int right = Qt::AlignRight;
        const QString kerned = QStringLiteral("ANTÔNIO TAVARES AVELAR");
        QTest::newRow("kerning pairs, centred") << kerned << centre << false << false << false;
        QTest::newRow("kerning pairs in a kerning font") << kerned << centre << false << false << true;
        QTest::newRow("bold title") << QStringLiteral("Autores") << centre << true << false << false;
        QTest::newRow("trailing spaces, centred") << QStringLiteral("SILVA   ") << centre << false << false << false;
        QTest::newRow("trailing spaces, right") << QStringLiteral("SILVA   ") << right << false << false << false;
        QTest::newRow("leading spaces") << QStringLiteral("   SILVA") << left << false << false << false;
        QTest::newRow("punctuation and signs")
            << QStringLiteral("D’ÁVILA – “Ação” … 5 € ™ ‰ œ ž") << left << false << false << false;
        QTest::newRow("wider than its place, centred")
            << QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE CAVALCANTI") << centre << false << false
            << false;
        QTest::newRow("short, wrapped") << QStringLiteral("Pôster") << left << false << true << false;
        QTest::newRow("a combining accent") << QStringLiteral("JOA\u0303O TAVARES") << centre << false << false << false;
        QTest::newRow("a tab") << QStringLiteral("VALE\tAVELAR") << left << false << false << false;
    }
    void linesAreSetAsTheShaperSetsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, bold);
        QFETCH(bool, wordWrap);
        QFETCH(bool, kerning);
        QFont font = widgets::msSansSerif(bold ? 11 : 8, bold);
        // Set in each case and not left to the font's default, so that kerned and plain setting
        // are both compared.
        font.setKerning(kerning);
        const QSize size(200, widgets::lineMetrics(font).height());
        const QImage image = drawn(size, text, {.font = font, .alignment = Qt::Alignment(alignment), .wordWrap = wordWrap});

        // The reference, set by Qt's own text layout on an image of the same size and colour.
        QImage shaped(size, QImage::Format_RGB32);
        shaped.fill(Qt::white);
        QTextLayout layout(text, font);
        QTextOption option{Qt::Alignment(alignment)};
        option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        // The option has to be in place before beginLayout, since the lines are broken and aligned
        // by it.
        layout.setTextOption(option);
        layout.beginLayout();
        // One line is enough: the only wrapped case is a short word that fits in the 200 pixels.
        QTextLine line = layout.createLine();
        line.setLineWidth(size.width());
        // Puts the baseline at the ascent given by lineMetrics and not at the layout's own. If the
        // layout's ascent were 9 and the other 8, the line would move up by 1 pixel.
        line.setPosition(QPointF(0, widgets::lineMetrics(font).ascent - line.ascent()));
        layout.endLayout();
        QPainter painter(&shaped);
        painter.setClipRect(shaped.rect());
        painter.setPen(Qt::black);
        layout.draw(&painter, {});
        painter.end();
        // Two blank images would compare equal, so the drawing must differ from that of an empty
        // text.
        QVERIFY(image != drawn(size, QString(), {.font = font}));
        QCOMPARE(image, shaped);
    }

private:
    RecordingReporter m_errors;
    std::optional<datatest::PaperDatabase> m_database;
    std::unique_ptr<dataset::Query> m_query;
    // Declared after the query, so it is destroyed before it. Optional, because a source can only
    // be built once init has a query to give it.
    std::optional<dataset::DataSource> m_source;
};

QTEST_MAIN(TestDataText)
#include "test_data_text.moc"
