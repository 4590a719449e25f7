#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;

namespace widgets {
class Edit;
class Label;
class PageControl;
class Panel;
class Picture;
class Shape;
class SpeedButton;
} // namespace widgets

namespace pages {

class PaperList;

// Page 2: the paper search by author, title and category, and the category list it offers.
class Search {
public:
    Search(widgets::PageControl& pages, PaperList& paperList);

    widgets::Panel* Panel5 = nullptr;
    widgets::Label* Label1 = nullptr;
    widgets::Shape* Shape1 = nullptr;
    widgets::Label* Label3 = nullptr;
    widgets::Label* Label2 = nullptr;
    widgets::Shape* Shape2 = nullptr;
    widgets::Shape* Shape3 = nullptr;
    QCheckBox* ckautor = nullptr;
    widgets::Edit* edtAutor = nullptr;
    QCheckBox* cktitle = nullptr;
    widgets::Edit* edtTitle = nullptr;
    QCheckBox* ckcategoria = nullptr;
    QComboBox* cbCategoria = nullptr;
    widgets::SpeedButton* SpeedButton6 = nullptr; // "Iniciar busca"
    widgets::SpeedButton* SpeedButton5 = nullptr; // "Ver resultado"
    widgets::Picture* Image3 = nullptr;
    widgets::Label* lblResultado = nullptr;
    widgets::SpeedButton* SpeedButton13 = nullptr; // "Menu dos trabalhos"

    // Papers-menu entry 1: shows the form with empty criteria.
    void openForm();
    // Rebuilds the category list from the database; runs at every showing of the main window.
    void reloadCategories();

    void edtAutorChange();
    void edtTitleChange();
    void SpeedButton6Click();
    void SpeedButton5Click();

private:
    widgets::PageControl& m_pages;
    PaperList& m_paperList;
};

} // namespace pages
