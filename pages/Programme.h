#pragma once

#include "dataset/query.h"

#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;

namespace widgets {
class Label;
class PageControl;
class Panel;
class PanelList;
class RecordNavigator;
class SpeedButton;
} // namespace widgets

namespace pages {

class PaperList;

// Pages 7, 8 and 5: the session days, the sessions of one day and an agenda (the papers of a
// session, or of an author), whose papers open their abstracts.
class Programme {
public:
    // Who filled the agenda decides the way back from it.
    enum class AgendaOrigin { Session, Author };

    Programme(widgets::PageControl& pages, PaperList& paperList);

    dataset::DataSource dtsSessaoDia;
    dataset::DataSource dtsdiasessao;
    dataset::DataSource dtsAgenda;

    // Page 7. The row panel shows dbtxtAUTOR (DIA).
    widgets::Panel* Panel12 = nullptr;
    widgets::Label* Label5 = nullptr;
    widgets::PanelList* dbctgTodos = nullptr;
    widgets::Panel* Panel6 = nullptr;
    widgets::SpeedButton* SpeedButton9 = nullptr;
    // Page 8. The row panel shows DBText2 (SSL_CODIGO), DBText6 (Horario), DBText1 (NOME_SESSAO)
    // and DBText5 (SSL_DESCRICAO).
    widgets::Panel* Panel13 = nullptr;
    widgets::Label* lblTitDia = nullptr;
    widgets::PanelList* DBCtrlGrid1 = nullptr;
    widgets::Panel* Panel7 = nullptr;
    widgets::SpeedButton* SpeedButton12 = nullptr;
    widgets::SpeedButton* SpeedButton17 = nullptr; // "Dias da sessão"
    // Page 5. The row panel shows dbtxtCOD_TRABALHO (ID_TRA), dbtxtTITULO (TITULO), dbtxtAUTORES
    // (AUTORES), DBText9 (NOME, the format) and DBText10 (NOME_CAT, the category).
    widgets::Panel* Panel11 = nullptr;
    widgets::Label* lblTitAgenda1 = nullptr;
    widgets::Label* lblTitAgenda2 = nullptr;
    QPlainTextEdit* lblTitAgenda3 = nullptr;
    widgets::PanelList* dbctgAgenda = nullptr;
    widgets::Panel* Panel8 = nullptr;
    widgets::SpeedButton* SpeedButton14 = nullptr;
    widgets::SpeedButton* btsessionname = nullptr; // "Nome das sessões"
    widgets::SpeedButton* btauthors = nullptr;     // "Ir para autores"
    widgets::RecordNavigator* DBNavigator2 = nullptr;

    // Papers-menu entry 4 and "Dias da sessão".
    void openDays();
    // Named values bound to a statement's parameters.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Fills IBqryAgenda with the shown papers placed in sessions that also meet `condition`
    // (its parameters bound to `values`), sorted by `order`, and shows the agenda with the way
    // back to whoever filled it.
    void fillAgenda(const std::string& condition, const Parameters& values, const std::string& order,
                    AgendaOrigin origin);

    void dbctgTodosClick();
    void DBCtrlGrid1Click();
    void dbctgAgendaClick();
    void dtsAgendaDataChange();
    void btsessionnameClick();
    void SpeedButton17Click();

private:
    widgets::PageControl& m_pages;
    PaperList& m_paperList;
    AgendaOrigin m_agendaOrigin = AgendaOrigin::Session;
};

} // namespace pages
