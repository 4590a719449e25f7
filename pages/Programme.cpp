/*
 * Leads the visitor from the days to the sessions of one day and on to the papers of one session.
 * Each step reads the current row of the query before it: the day from IBqryDiaSessao selects the
 * rows of IBqrySessao, and both together select those of IBqryAgenda. These queries therefore have
 * to stay open and in place while the later pages are in use. fillAgenda also serves an author's
 * papers, and m_agendaOrigin records which kind the agenda holds. Each data change of the agenda
 * rewrites its headings through dtsAgendaDataChange, and a click on a paper hands over to
 * PaperList.
 */
#include "pages/Programme.h"

#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/look.h"
#include "pages/statements.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/label.h"
#include "widgets/navigator.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"
#include "widgets/panellist.h"
#include "widgets/speedbutton.h"
#include "widgets/text.h"

#include <QPlainTextEdit>

#include <string_view>

namespace pages {
namespace {

constexpr int kAgendaPage = 5;
constexpr int kDaysPage = 7;
constexpr int kSessionsPage = 8;

// Fields left out of the braces, here and in rowText, keep the defaults that TextLook gives them.
widgets::TextLook white(int pixelHeight, bool bold, Qt::Alignment alignment = Qt::AlignLeft, bool wrap = false)
{
    return {.font = widgets::msSansSerif(pixelHeight, bold), .color = Qt::white, .alignment = alignment,
            .wordWrap = wrap};
}

widgets::TextLook rowText(bool bold = false, QColor colour = Qt::black, bool wrap = false)
{
    return {.font = widgets::msSansSerif(11, bold), .color = colour, .wordWrap = wrap};
}

// Created empty: dbctgTodosClick and dtsAgendaDataChange write the text once a day or a session is
// known.
widgets::Label* heading(QWidget* parent, QRect geometry, int pixelHeight)
{
    return look::label(parent, geometry, QString(), widgets::msSansSerif(pixelHeight, true), Qt::white,
                       Qt::AlignHCenter | Qt::AlignTop);
}

// The geometry has to suit rows times panel height, as nothing here adjusts it: the days use 4 x
// 60 = 240, the sessions 7 x 47 = 329 and the agenda 3 x 84 = 252. Each caller's list is also 16
// pixels wider than its panels.
widgets::PanelList* panelList(QWidget* parent, QRect geometry, int rows, QSize panel, QColor colour,
                              QColor selected)
{
    auto* list = new widgets::PanelList(parent);
    list->setGeometry(geometry);
    list->setRowCount(rows);
    list->setPanelSize(panel);
    list->setColor(colour);
    list->setSelectedColor(selected);
    return list;
}

// A read-only, borderless text box whose lines are centred and wrapped at word boundaries.
QPlainTextEdit* centredTextBox(QWidget* parent, QRect geometry, const QFont& font, QColor text, QColor background)
{
    auto* box = new QPlainTextEdit(parent);
    box->setGeometry(geometry);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFont(font);
    // A changed copy, which has no effect until it is set back; the same goes for the text option
    // below.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, text);
    box->setPalette(colours);
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    // Set on the document, not on the text it holds, so a description written after a later
    // clear() is centred too.
    box->document()->setDefaultTextOption(option);
    return box;
}

} // namespace

// The names of the first two sources are easily mixed up: dtsSessaoDia carries the days,
// dtsdiasessao the sessions of the chosen day. dtmMain must exist by now, since the sources take
// the addresses of its queries.
Programme::Programme(widgets::PageControl& pages, PaperList& paperList)
    : dtsSessaoDia(&dtmMain->IBqryDiaSessao),
      dtsdiasessao(&dtmMain->IBqrySessao),
      dtsAgenda(&dtmMain->IBqryAgenda),
      m_pages(pages),
      m_paperList(paperList)
{
    QWidget* days = pages.page(kDaysPage);
    Panel12 = look::pagePanel(days, look::lime, true);
    Label5 = look::label(Panel12, {305, 68, 147, 24}, QStringLiteral("Selecione o dia"),
                         widgets::msSansSerif(19, true), Qt::white);
    dbctgTodos = panelList(Panel12, {4, 130, 735, 240}, 4, {719, 60}, look::lime, look::teal);
    dbctgTodos->setItems({
        {"DIA", {6, 11, 706, 24}, {.font = widgets::msSansSerif(19, true), .color = Qt::white,
                                   .alignment = Qt::AlignHCenter, .transparent = true}}, // dbtxtAUTOR
    });
    dbctgTodos->setAccessibleName(QStringLiteral("Dias"));
    dbctgTodos->setSearchField("DIA");
    dbctgTodos->setDataSource(&dtsSessaoDia);
    dbctgTodos->onClick = [this] { dbctgTodosClick(); };
    Panel6 = look::navigationBar(days);
    SpeedButton9 = look::papersMenuButton(Panel6, {1, 2, 156, 36}, QStringLiteral("Menu de trabalhos"), pages);

    QWidget* sessions = pages.page(kSessionsPage);
    Panel13 = look::pagePanel(sessions, look::lime, true);
    lblTitDia = heading(Panel13, {56, 12, 631, 29}, 24);
    DBCtrlGrid1 = panelList(Panel13, {3, 53, 735, 329}, 7, {719, 47}, look::lime, look::teal);
    DBCtrlGrid1->setItems({
        {"SSL_CODIGO", {4, 4, 124, 24}, white(16, true, Qt::AlignHCenter)},           // DBText2
        {"Horario", {6, 24, 117, 15}, white(13, false, Qt::AlignHCenter)},            // DBText6
        {"NOME_SESSAO", {131, 3, 543, 20}, white(16, false, Qt::AlignLeft, true)},    // DBText1
        {"SSL_DESCRICAO", {169, 25, 520, 18}, white(15, false, Qt::AlignLeft, true)}, // DBText5
    });
    DBCtrlGrid1->setAccessibleName(QStringLiteral("Sessões"));
    DBCtrlGrid1->setSearchField("NOME_SESSAO");
    DBCtrlGrid1->setDataSource(&dtsdiasessao);
    DBCtrlGrid1->onClick = [this] { DBCtrlGrid1Click(); };
    Panel7 = look::navigationBar(sessions);
    SpeedButton12 = look::papersMenuButton(Panel7, {2, 2, 158, 36}, QStringLiteral("Menu de trabalhos"), pages);
    SpeedButton17 = look::navigationButton(Panel7, {162, 2, 156, 36}, QStringLiteral("Dias da sessão"),
                                           look::Icon::Schedule);
    SpeedButton17->onClick = [this] { SpeedButton17Click(); };

    QWidget* agenda = pages.page(kAgendaPage);
    Panel11 = look::pagePanel(agenda, look::teal, true);
    lblTitAgenda1 = heading(Panel11, {4, 3, 735, 24}, 19);
    lblTitAgenda2 = heading(Panel11, {4, 31, 735, 24}, 19);
    lblTitAgenda3 = centredTextBox(Panel11, {8, 62, 724, 70}, widgets::msSansSerif(19, true), Qt::white, look::teal);
    dbctgAgenda = panelList(Panel11, {0, 132, 742, 252}, 3, {726, 84}, Qt::white, look::lightGrey);
    dbctgAgenda->setItems({
        {"ID_TRA", {7, 2, 24, 17}, look::paperNumber(rowText())},          // dbtxtCOD_TRABALHO
        {"TITULO", {35, 2, 681, 27}, rowText(true, Qt::black, true)},      // dbtxtTITULO
        {"AUTORES", {35, 30, 681, 27}, rowText(false, Qt::black, true)},   // dbtxtAUTORES
        {"NOME", {35, 59, 305, 14}, rowText(true, look::formatGreen)},     // DBText9
        {"NOME_CAT", {348, 59, 368, 14}, rowText(false, look::categoryNavy)}, // DBText10
    });
    dbctgAgenda->setAccessibleName(QStringLiteral("Trabalhos da sessão"));
    dbctgAgenda->setDataSource(&dtsAgenda);
    dbctgAgenda->onClick = [this] { dbctgAgendaClick(); };
    // The agenda's papers get the same references as the paper list, read from the agenda's own
    // current row at the time of the call.
    paperList.references.attach(*dbctgAgenda, [] { return currentPaper(dtmMain->IBqryAgenda); });
    // Connected after the three headings are created, because the handler writes to all of them.
    dtsAgenda.onDataChange = [this] { widgets::guarded([this] { dtsAgendaDataChange(); }); };

    // The caption's leading spaces put it to the right of the buttons.
    Panel8 = look::navigationBar(agenda);
    Panel8->setCaption(QStringLiteral("                                                 Barra de navegação"));
    SpeedButton14 = look::papersMenuButton(Panel8, {2, 2, 158, 36}, QStringLiteral("Menu dos trabalhos"), pages);
    // Shares its rectangle with btauthors below; fillAgenda shows the one that fits the agenda's
    // origin.
    btsessionname = look::navigationButton(Panel8, {162, 2, 156, 36}, QStringLiteral("Nome das sessões"),
                                           look::Icon::Schedule);
    btsessionname->onClick = [this] { btsessionnameClick(); };
    // Its action is the authors list's, which sets it.
    btauthors = look::navigationButton(Panel8, {162, 2, 156, 36}, QStringLiteral("Ir para autores"),
                                       look::Icon::People);
    btauthors->hide();
    DBNavigator2 = new widgets::RecordNavigator(Panel8);
    DBNavigator2->setGeometry(511, 4, 224, 34);
    DBNavigator2->setDataSource(&dtsAgenda);
}

void Programme::openDays()
{
    dtmMain->IBqryDiaSessao.open(); // once open, the list keeps its place
    m_pages.selectPage(kDaysPage);
}

// `condition` and `order` become part of the statement's text, while `values` are bound. Each
// :name in `condition` therefore needs its entry in `values`, and text typed by a visitor belongs
// only there. The condition follows an "and", so one with an "or" at its top level needs
// parentheses of its own, or it would loosen the joins before it.
void Programme::fillAgenda(const std::string& condition, const Parameters& values, const std::string& order,
                           AgendaOrigin origin)
{
    auto& query = dtmMain->IBqryAgenda;
    // Each row carries its session's day, hours, name and SSL_DESCRICAO beside the paper, because
    // the headings are read from the current row. A paper placed in two sessions comes back as two
    // rows if the condition admits both.
    replaceSql(query,
               {"select S.SSL_CODIGO, SSL.SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO, T.RESUMO,",
                "       S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME",
                "from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C,",
                "     FORMA_TRABALHOS FT",
                "where T.ID_TRA = TS.ID_TRA",
                "  and T.ID_FMT = FT.ID_FMT",
                "  and S.ID_SES = TS.ID_SES",
                "  and T.ID_CTT = C.ID_CTT",
                "  and C.LNG = 'P'",
                "  and S.SSL_CODIGO = SSL.SSL_CODIGO",
                "  and T.STATUS = 'S'",
                "  and " + condition,
                "order by " + order});
    // Bound after the statement that declares the names is in place and before it is opened.
    for (const auto& [name, value] : values)
        query.setParam(name, value);
    m_agendaOrigin = origin; // the headings, run by the open, read it
    openAllRows(query);
    // The buttons and the page change only after the query has opened, so an error there leaves
    // the visitor on the page they came from. The two tests exclude each other, which keeps the
    // buttons from covering one another.
    btsessionname->setVisible(origin == AgendaOrigin::Session);
    btauthors->setVisible(origin == AgendaOrigin::Author);
    m_pages.selectPage(kAgendaPage);
}

// The day's text serves twice, as the statement's parameter and in the title of the sessions page.
void Programme::dbctgTodosClick()
{
    const std::string day = dtmMain->IBqryDiaSessao.fieldText("DIA");
    auto& query = dtmMain->IBqrySessao;
    // Earliest sessions first, and by name where two start at the same time. ID_SES is not
    // displayed, but DBCtrlGrid1Click needs it to fill the agenda. DIA is not selected, which is
    // why later steps read it from IBqryDiaSessao.
    replaceSql(query, {"select distinct NOME_SESSAO, SSL.SSL_CODIGO, SSL_DESCRICAO, ID_SES, HINICIAL, HFINAL",
                       "from SESSAO S, SALAS_LOCAIS SSL",
                       "where S.SSL_CODIGO = SSL.SSL_CODIGO",
                       "  and DIA = :dia",
                       "order by HINICIAL, NOME_SESSAO"});
    query.setParam("dia", day);
    query.open();
    lblTitDia->setText(QStringLiteral("Dia selecionado: ") + widgets::fromDatabase(day));
    m_pages.selectPage(kSessionsPage);
}

// The blank row of a day without sessions holds an empty session, which the engine refuses as a
// number: the error leaves the page as it is.
void Programme::DBCtrlGrid1Click()
{
    // Both values come from the rows current in the two lists. For session "12" the statement ends
    // in "and S.DIA = :dia and S.ID_SES = :sessao" and "order by TS.ID_POS", with "12" bound to
    // :sessao.
    fillAgenda("S.DIA = :dia and S.ID_SES = :sessao",
               {{"dia", dtmMain->IBqryDiaSessao.fieldText("DIA")}, {"sessao", dtmMain->IBqrySessao.fieldText("ID_SES")}},
               "TS.ID_POS", AgendaOrigin::Session);
}

void Programme::dbctgAgendaClick()
{
    // The origin makes PaperList take the paper to cite from IBqryAgenda and offer the way back to
    // this page. The clicked row has to be the query's current one.
    m_paperList.openAbstract(dtmMain->IBqryAgenda.fieldText("ID_TRA"), PaperList::Origin::Agenda);
}

// Whoever filled the agenda, the headings describe the current paper's session; a session without
// papers (an opening, a keynote) is described by its own row among the day's sessions.
void Programme::dtsAgendaDataChange()
{
    const auto& agenda = dtmMain->IBqryAgenda;
    // A closed agenda does not count as a session without papers, hence active() before isEmpty().
    // An author's empty agenda doesn't either: the row current in IBqrySessao would have nothing
    // to do with that author.
    const bool ownSession = agenda.active() && agenda.isEmpty() && m_agendaOrigin == AgendaOrigin::Session;
    const auto& session = ownSession ? dtmMain->IBqrySessao : agenda;
    const auto field = [&](const char* name) {
        // Of the fields read below, DIA is the one IBqrySessao does not select, so for a session
        // without papers it comes from the chosen day. HINICIAL, for example, is then read from
        // IBqrySessao, and with papers both come from the agenda.
        const auto& source = ownSession && std::string_view(name) == "DIA" ? dtmMain->IBqryDiaSessao : session;
        return widgets::fromDatabase(source.fieldText(name));
    };
    lblTitAgenda1->setText(field("DIA") + QStringLiteral(" >>> ") + field("HINICIAL") + QStringLiteral(" - ") +
                           field("HFINAL"));
    lblTitAgenda2->setText(QStringLiteral("Sessão: ") + field("NOME_SESSAO"));
    // appendPlainText adds a paragraph, so without the clear the descriptions would pile up as the
    // visitor moves from row to row.
    lblTitAgenda3->clear();
    lblTitAgenda3->appendPlainText(field("SSL_DESCRICAO"));
}

void Programme::btsessionnameClick()
{
    // IBqrySessao is not opened again, so the list still holds the sessions of the day chosen
    // before.
    m_pages.selectPage(kSessionsPage);
}

void Programme::SpeedButton17Click()
{
    openDays();
}

} // namespace pages
