#include "pages/Search.h"

#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/look.h"
#include "pages/statements.h"
#include "pages/trigram_lookup.h"
#include "widgets/colors.h"
#include "widgets/edit.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/label.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"
#include "widgets/picture.h"
#include "widgets/shape.h"
#include "widgets/speedbutton.h"
#include "widgets/text.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pages {
namespace {

const QString kAllCategories = QStringLiteral("Todas");

// The engine refuses a bound LIKE pattern longer than the column it is compared with, so the
// patterns are cast to a width that holds any text the edits accept (two "%" around it): the
// widest text the engine declares in UTF-8, 32 765 bytes of at most 4 a character.
constexpr int kTextLength = 8189;
const std::string kPatternType = "varchar(" + std::to_string(kTextLength + 2) + ")";

QCheckBox* checkBox(QWidget* parent, QRect geometry, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(geometry);
    widgets::setTextColor(*box, Qt::black);
    widgets::setBackgroundColor(*box, Qt::white);
    return box;
}

widgets::Edit* edit(QWidget* parent, QRect geometry)
{
    auto* edit = new widgets::Edit(parent);
    edit->setGeometry(geometry);
    edit->setMaxLength(kTextLength);
    return edit;
}

widgets::Shape* underline(QWidget* parent, QRect geometry)
{
    auto* line = new widgets::Shape(parent);
    line->setGeometry(geometry);
    line->setKind(widgets::Shape::Kind::HorizontalLine);
    return line;
}

enum class Form { Written, Ours };

struct Criteria {
    bool byAuthor = false;
    bool byTitle = false;
    bool byCategory = false;
    // The only papers that can match, from the trigram index; none known: every paper.
    std::optional<std::vector<int>> candidates;
};

// "T.ID_TRA in (...)", the numbers written out: they are the index's, never the visitor's text,
// and a statement prepared afresh for each search would gain nothing from parameters.
std::string amongPapers(const std::vector<int>& papers)
{
    if (papers.empty())
        return "  and T.ID_TRA is null"; // no paper can match: a key is never null
    std::string condition = "  and T.ID_TRA in (";
    for (std::size_t i = 0; i < papers.size(); ++i)
        condition += (i ? ", " : "") + std::to_string(papers[i]);
    return condition + ")";
}

// The search as first written, and our form of it, which gives the same rows in the same order:
// a search by author starts from the matching names; any other tests each paper for one author
// link instead of grouping every link's row. With candidates, ours starts from those papers and
// tests the written conditions on them alone.
std::vector<std::string> searchStatement(const Criteria& criteria, Form form)
{
    const bool joinsAuthors = criteria.byAuthor || form == Form::Written;
    std::vector<std::string> lines = {
        "select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME",
        joinsAuthors ? "from PROC_TRAB_AUTORES PTA, TRABALHOS T, AUTORES A, TRAB_AUTOR TA, CAT_TRABALHOS C, FORMA_TRABALHOS FT"
                     : "from PROC_TRAB_AUTORES PTA, TRABALHOS T, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
        "where PTA.ID_TRA = T.ID_TRA",
        "  and T.ID_FMT = FT.ID_FMT",
        "  and C.LNG = 'P'",
    };
    if (joinsAuthors)
        lines.insert(lines.end(), {"  and T.ID_TRA = TA.ID_TRA", "  and A.ID_AUT = TA.ID_AUT"});
    else
        lines.emplace_back(
            "  and exists (select 1 from TRAB_AUTOR TA, AUTORES A where T.ID_TRA = TA.ID_TRA and A.ID_AUT = TA.ID_AUT)");
    lines.insert(lines.end(), {"  and T.ID_CTT = C.ID_CTT", "  and T.STATUS = 'S'"});
    if (criteria.byAuthor)
        lines.push_back("  and A.NOME like cast(:autor as " + kPatternType + ")");
    if (criteria.byTitle)
        lines.push_back("  and T.TITULO like cast(:titulo as " + kPatternType + ")");
    if (criteria.byCategory)
        lines.emplace_back("  and C.NOME_CAT = :categoria");
    const bool amongCandidates = criteria.candidates && form == Form::Ours;
    if (amongCandidates)
        lines.push_back(amongPapers(*criteria.candidates));
    // One row per paper, however many of its authors match.
    lines.emplace_back("group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME");
    if (criteria.byAuthor && form == Form::Ours && !amongCandidates)
        lines.emplace_back("plan sort (join (A natural, TA index (FK_TRAB_AUTOR_AUTOR), T index (PK_TRABALHOS), "
                           "PTA index (PK_PROC_TRAB_AUTORES), FT index (PK_FORMA_TRABALHOS), C index (PK_CAT_TRABALHOS)))");
    return lines;
}

std::string containing(const std::string& typed)
{
    return "%" + typed + "%";
}

// The papers both texts can match, where the index narrows either.
std::optional<std::vector<int>> candidatesOf(TrigramLookup& index, const std::optional<std::string>& author,
                                             const std::optional<std::string>& title)
{
    std::optional<std::vector<int>> papers;
    if (author)
        papers = index.fewPapers(TrigramLookup::Text::AuthorNames, *author);
    if (title && !(papers && papers->empty())) {
        if (auto byTitle = index.fewPapers(TrigramLookup::Text::Title, *title)) {
            if (papers) {
                std::vector<int> both;
                std::set_intersection(papers->begin(), papers->end(), byTitle->begin(), byTitle->end(),
                                      std::back_inserter(both));
                byTitle = std::move(both);
            }
            papers = std::move(byTitle);
        }
    }
    return papers;
}

} // namespace

Search::Search(widgets::PageControl& pages, PaperList& paperList)
    : m_pages(pages), m_paperList(paperList)
{
    QWidget* page = pages.page(2);
    Panel5 = look::pagePanel(page, look::teal, false, 0);

    Label1 = look::label(Panel5, {127, 38, 205, 16}, QStringLiteral("Informe os dados da consulta"),
                         widgets::msSansSerif(15, true), Qt::white);

    Shape1 = new widgets::Shape(Panel5);
    Shape1->setGeometry(127, 87, 488, 266);
    Shape1->setKind(widgets::Shape::Kind::RoundRect);
    Shape1->setCornerEllipse({66, 66});

    Label3 = look::label(Panel5, {152, 96, 123, 15}, QStringLiteral("Opções de consulta"),
                         widgets::msSansSerif(11, true), Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    Label2 = look::label(Panel5, {349, 96, 184, 13}, QStringLiteral("Informe o dado a ser consultado"),
                         widgets::msSansSerif(11, true), Qt::black);
    Shape2 = underline(Panel5, {152, 113, 123, 1});
    Shape3 = underline(Panel5, {290, 113, 302, 1});

    ckautor = checkBox(Panel5, {174, 134, 79, 17}, QStringLiteral("Por autor:"));
    edtAutor = edit(Panel5, {290, 132, 302, 21});
    cktitle = checkBox(Panel5, {174, 163, 79, 17}, QStringLiteral("Por título:"));
    edtTitle = edit(Panel5, {290, 161, 302, 21});
    ckcategoria = checkBox(Panel5, {174, 193, 90, 17}, QStringLiteral("Por categoria:"));
    cbCategoria = new QComboBox(Panel5);
    cbCategoria->setGeometry(290, 190, 302, 21);
    cbCategoria->setEditable(false);
    // Screen readers name each field by the check box beside it (a combo box by its choice).
    edtAutor->setAccessibleName(QStringLiteral("Autor"));
    edtTitle->setAccessibleName(QStringLiteral("Título"));
    cbCategoria->setAccessibleDescription(QStringLiteral("Categoria"));

    QObject::connect(edtAutor, &QLineEdit::textChanged, edtAutor, [this] { widgets::guarded([this] { edtAutorChange(); }); });
    QObject::connect(edtTitle, &QLineEdit::textChanged, edtTitle, [this] { widgets::guarded([this] { edtTitleChange(); }); });
    QWidget::setTabOrder(ckautor, edtAutor);
    QWidget::setTabOrder(edtAutor, cktitle);
    QWidget::setTabOrder(cktitle, edtTitle);
    QWidget::setTabOrder(edtTitle, ckcategoria);
    QWidget::setTabOrder(ckcategoria, cbCategoria);

    SpeedButton6 = new widgets::SpeedButton(Panel5);
    SpeedButton6->setGeometry(146, 258, 137, 50);
    SpeedButton6->setFlat(true);
    SpeedButton6->setCaption(QStringLiteral("Iniciar busca"));
    SpeedButton6->setIcon(look::icon(look::Icon::Magnifier));
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };

    SpeedButton5 = new widgets::SpeedButton(Panel5);
    SpeedButton5->setGeometry(293, 258, 137, 50);
    SpeedButton5->setFlat(true);
    SpeedButton5->setCaption(QStringLiteral("Ver resultado"));
    SpeedButton5->setIcon(look::icon(look::Icon::PresentationBoard));
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    SpeedButton5->hide();

    Image3 = new widgets::Picture(Panel5);
    Image3->setGeometry(470, 255, 148, 131);
    Image3->setImage(QImage(QStringLiteral(":/images/search.png")));
    Image3->setTransparent(true);

    lblResultado = look::label(Panel5, {108, 373, 0, 0}, QString(), widgets::msSansSerif(16, true), look::orange);
    lblResultado->setAutoSize(true);

    SpeedButton13 = look::papersMenuButton(Panel5, {1, 403, 158, 36}, QStringLiteral("Menu dos trabalhos"), pages);
}

void Search::openForm()
{
    m_pages.selectPage(2);
    edtAutor->setText(QString());
    edtTitle->setText(QString());
    cbCategoria->setCurrentIndex(0); // "Todas"
    lblResultado->setText(QString());
    SpeedButton5->hide();
    edtAutor->setFocus();
}

void Search::reloadCategories()
{
    auto& categories = dtmMain->IBqryCategoria;
    categories.close();
    categories.open();
    cbCategoria->clear();
    categories.first();
    cbCategoria->addItem(kAllCategories);
    while (!categories.eof()) {
        cbCategoria->addItem(widgets::fromDatabase(categories.fieldText("NOME_CAT")));
        categories.next();
    }
    categories.close();
    cbCategoria->setCurrentIndex(0);
}

void Search::edtAutorChange()
{
    ckautor->setChecked(!edtAutor->text().isEmpty());
}

void Search::edtTitleChange()
{
    cktitle->setChecked(!edtTitle->text().isEmpty());
}

void Search::SpeedButton6Click()
{
    const bool byCategory = ckcategoria->isChecked() && cbCategoria->currentText() != kAllCategories;
    auto& query = dtmMain->IBqryPesquisa;
    query.close(); // a search that fails, in the index too, leaves it closed
    std::optional<std::string> author;
    if (ckautor->isChecked())
        author = widgets::toDatabase(edtAutor->text());
    std::optional<std::string> title;
    if (cktitle->isChecked())
        title = widgets::toDatabase(edtTitle->text());
    Criteria criteria{author.has_value(), title.has_value(), byCategory, std::nullopt};
    if ((author || title) && dtmMain->hasTrigramIndex()) {
        TrigramLookup index(dtmMain->IBqryTrigramaNomes, dtmMain->IBqryTrigramaTitulos, dtmMain->titleListRows());
        criteria.candidates = candidatesOf(index, author, title);
    }
    replaceSql(query, searchStatement(criteria, Form::Ours), searchStatement(criteria, Form::Written));
    if (author)
        query.setParam("autor", containing(*author));
    if (title)
        query.setParam("titulo", containing(*title));
    if (byCategory)
        query.setParam("categoria", widgets::toDatabase(cbCategoria->currentText()));
    // Every paper a search may list, counted when the database was built: the rows come as the
    // list shows them.
    const bool none = !criteria.byAuthor && !criteria.byTitle && !criteria.byCategory;
    const auto counted = none ? dtmMain->searchAllRows() : std::nullopt;
    if (counted) {
        query.expectRows(*counted);
        query.open();
    } else {
        openAllRows(query);
    }

    const int count = counted.value_or(query.recordCount());
    lblResultado->setText(QString::number(count) + QStringLiteral(" registro(s) encontrado(s)"));
    SpeedButton5->setVisible(count > 0);
}

void Search::SpeedButton5Click()
{
    auto& query = dtmMain->IBqryPesquisa;
    if (!query.active())
        query.open();
    m_paperList.showSearchResult();
}

} // namespace pages
