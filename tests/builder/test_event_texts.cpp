// How the pictures and site pages word the event's identity.

#include "builder/write/event_texts.h"
#include "fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

// One table drives texts(), where each row gives the five fields of an identity and the five
// strings they must become. supporters() covers the organisers' list separately.
class EventTextsTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void supporters();
};

void EventTextsTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<QString>("lastDay");
    // texts() builds its actual list in this same order, so a new column has to take the same
    // position in both.
    QTest::addColumn<QStringList>("expected"); // heading, subject, dates, place, short place

    // Edition 7 becomes VII, the name breaks after the linking word "de", and two days of one
    // month name the month and year once.
    QTest::newRow("the sample") << "Congresso Brasileiro de Agroecologia e Ambiente" << "7" << "Santa Aurora (RS)"
                                << "2011-10-18" << "2011-10-21"
                                << QStringList{u"VII Congresso Brasileiro de"_s, u"Agroecologia e Ambiente"_s,
                                               u"18 a 21 de outubro de 2011"_s, u"Santa Aurora · Rio Grande do Sul"_s,
                                               u"Santa Aurora, RS"_s};
    // 49 needs both subtractive pairs, XL and IX. Two months in one year are both named, with the
    // year only at the end.
    QTest::newRow("across two months, edition 49") << "Semana Acadêmica da Agronomia" << "49" << "Lavras (MG)"
                                                   << "2025-09-30" << "2025-10-02"
                                                   << QStringList{u"XLIX Semana Acadêmica da"_s, u"Agronomia"_s,
                                                                  u"30 de setembro a 2 de outubro de 2025"_s,
                                                                  u"Lavras · Minas Gerais"_s, u"Lavras, MG"_s};
    // An empty edition leaves no numeral and no stray space before the name. The year is written
    // on both sides.
    QTest::newRow("across two years") << "Encontro de Inverno" << "" << "Gramado (RS)" << "2025-12-30"
                                      << "2026-01-02"
                                      << QStringList{u"Encontro de"_s, u"Inverno"_s,
                                                     u"30 de dezembro de 2025 a 2 de janeiro de 2026"_s,
                                                     u"Gramado · Rio Grande do Sul"_s, u"Gramado, RS"_s};
    // "Sobre" ends the heading despite its capital, and an empty place gives two empty strings.
    QTest::newRow("capitalised linking word, no place") << "Simpósio Nacional Sobre Água" << "1" << "" << "2025-05-05"
                                                        << "2025-05-06"
                                                        << QStringList{u"I Simpósio Nacional Sobre"_s, u"Água"_s,
                                                                       u"5 a 6 de maio de 2025"_s, u""_s, u""_s};
    // Without a linking word the whole name is the subject and the numeral stands alone above it.
    // Equal first and last days give one date, not a range.
    QTest::newRow("one day, a place without a state") << "Jornada Agrícola" << "3" << "Online"
                                                      << "2025-03-01" << "2025-03-01"
                                                      << QStringList{u"III"_s, u"Jornada Agrícola"_s, u"1 de março de 2025"_s,
                                                                     u"Online"_s, u"Online"_s};
    // "2ª" is not a plain number, so it stays as typed. PT is no Brazilian state, so both forms of
    // the place keep the original text.
    QTest::newRow("an unknown state, no dates") << "Fórum sobre Solos" << "2ª" << "Lisboa (PT)" << "" << ""
                                                << QStringList{u"2ª Fórum sobre"_s, u"Solos"_s, u""_s, u"Lisboa (PT)"_s,
                                                               u"Lisboa (PT)"_s};
}

void EventTextsTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, edition);
    QFETCH(QString, place);
    QFETCH(QString, firstDay);
    QFETCH(QString, lastDay);
    QFETCH(QStringList, expected);
    builder::EventIdentity identity;
    identity.name = name.toStdString();
    identity.edition = edition.toStdString();
    identity.place = place.toStdString();
    identity.firstDay = firstDay.toStdString();
    identity.lastDay = lastDay.toStdString();
    const draw::EventTexts texts = builder::eventTexts(identity);
    QCOMPARE((QStringList{texts.heading, texts.subject, texts.dates, texts.place, texts.placeShort}), expected);
    // The full name is the heading and subject joined by one space, which holds here because no
    // row leaves either of them empty.
    QCOMPARE(builder::fullName(identity), (QStringList{expected[0], expected[1]}.join(u' ')));
}

void EventTextsTest::supporters()
{
    builder::EventIdentity identity = testbuilder::madeUpIdentity();
    // Blank entries between semicolons are dropped. Only the first " - " parts initials from name,
    // so "Regional Sul" stays in the name, and an entry without one becomes initials alone.
    identity.more["organizadores"] = " ; SBCS - Sociedade Brasileira - Regional Sul ;;Fundo Terra ";
    const auto organisers = builder::eventTexts(identity).organisers;
    QCOMPARE(organisers.size(), std::size_t(2));
    QCOMPARE(organisers[0].initials, QStringLiteral("SBCS"));
    QCOMPARE(organisers[0].name, QStringLiteral("Sociedade Brasileira - Regional Sul"));
    QCOMPARE(organisers[1].initials, QStringLiteral("Fundo Terra"));
    QCOMPARE(organisers[1].name, QString());
}

QTEST_MAIN(EventTextsTest)
#include "test_event_texts.moc"
