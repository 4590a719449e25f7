#include "pages/Authors.h"

#include "data/UdtmMain.h"
#include "pages/Programme.h"
#include "pages/look.h"
#include "widgets/dbgrid.h"
#include "widgets/fonts.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

namespace pages {
namespace {

constexpr int kAuthorsPage = 6;

} // namespace

Authors::Authors(widgets::PageControl& pages, Programme& programme)
    : dtsAutores(&dtmMain->IBqryAutores), m_pages(pages), m_programme(programme)
{
    QWidget* page = pages.page(kAuthorsPage);
    Panel10 = look::pagePanel(page, look::teal, false);
    DBGrid1 = new widgets::DbGrid(Panel10);
    DBGrid1->setGeometry(6, 13, 730, 385);
    DBGrid1->setAccessibleName(QStringLiteral("Autores"));
    DBGrid1->setFixedColor(look::lime);
    DBGrid1->setTitleFont(widgets::msSansSerif(11, true));
    DBGrid1->setTitleColor(Qt::white);
    DBGrid1->setCellFont(widgets::msSansSerif(8));
    DBGrid1->setColumn("NOME", QStringLiteral("Autores"), 744);
    DBGrid1->setDataSource(&dtsAutores);
    DBGrid1->onDoubleClick = [this] { DBGrid1DblClick(); };

    Panel9 = look::navigationBar(page);
    SpeedButton15 = look::papersMenuButton(Panel9, {2, 2, 160, 36}, QStringLiteral("Menu de trabalhos"), pages);

    programme.btauthors->onClick = [this] { btauthorsClick(); };
}

void Authors::openList()
{
    dtmMain->openAuthors(); // once open, the list keeps its author and scroll position
    m_pages.selectPage(kAuthorsPage);
}

// The papers whose authors text contains the name: a name inside a longer one matches too. The
// pattern always fits the column (a name holds at most 150 characters, the authors text 250),
// so the engine takes it as bound.
void Authors::DBGrid1DblClick()
{
    const std::string name = dtmMain->IBqryAutores.fieldText("NOME");
    m_programme.fillAgenda("T.AUTORES like :autor", {{"autor", "%" + name + "%"}}, "T.TITULO, TS.ID_POS",
                           Programme::AgendaOrigin::Author);
}

void Authors::btauthorsClick()
{
    openList();
}

} // namespace pages
