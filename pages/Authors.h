#pragma once

#include "dataset/query.h"

namespace widgets {
class DbGrid;
class PageControl;
class Panel;
class SpeedButton;
} // namespace widgets

namespace pages {

class Programme;

// Page 6: every author with a shown paper; a double click shows the author's scheduled papers
// on the agenda page, whose "Ir para autores" leads back here.
class Authors {
public:
    Authors(widgets::PageControl& pages, Programme& programme);

    dataset::DataSource dtsAutores;

    widgets::Panel* Panel10 = nullptr;
    widgets::DbGrid* DBGrid1 = nullptr;
    widgets::Panel* Panel9 = nullptr;
    widgets::SpeedButton* SpeedButton15 = nullptr;

    // Papers-menu entry 3 and "Ir para autores".
    void openList();

    void DBGrid1DblClick();
    void btauthorsClick();

private:
    widgets::PageControl& m_pages;
    Programme& m_programme;
};

} // namespace pages
