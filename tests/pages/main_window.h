#pragma once

// The main window on a fixture database, built in the program's order: start window, data module
// (attaching the fixture), main window. Helpers press rows and read what the lists hold.

#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "assets/assets.h"
#include "data/UdtmMain.h"
#include "support/test_support.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/pagecontrol.h"
#include "widgets/panellist.h"
#include "widgets/speedbutton.h"
#include "widgets/text.h"

#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <string>

namespace pagestest {

inline void setUpTestCase()
{
    testsupport::setUpTestEnvironment();
    widgets::installFonts();
    assets::init();
}

struct MainWindow {
    explicit MainWindow(const testsupport::FixtureDatabase& database) : MainWindow(database.path()) {}
    explicit MainWindow(const std::string& databaseFile)
    {
        data.databaseFile = databaseFile;
        main = std::make_unique<TfrmMain>();
        main->buildPages();
    }

    int page() const { return main->pgcMain->activePageIndex(); }

    // Keys, the wheel and scrolling want a shown, active window.
    bool showActive()
    {
        main->show();
        main->activateWindow();
        return QTest::qWaitForWindowActive(main.get());
    }

    TfrmSplash splash;
    TdtmMain data{[](const std::exception& error) { widgets::reportError(error); }};
    std::unique_ptr<TfrmMain> main;
};

inline void clickOn(widgets::SpeedButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

inline void pressSlot(widgets::PanelList* list, int slot)
{
    QTest::mouseClick(list, Qt::LeftButton, {}, list->slotRect(slot).center());
}

// Every value of `field`, fetching the whole result without moving the current row.
inline QStringList column(dataset::Query& query, const char* field)
{
    query.fetchUpTo(1 << 20);
    QStringList values;
    const int index = query.fieldIndex(field);
    for (int row = 0; row < query.recordCount(); ++row)
        values << widgets::fromDatabase(query.text(row, index));
    return values;
}

// Brings the row whose `field` reads `value` into `list`'s view and presses it.
inline void pressRowWith(widgets::PanelList* list, dataset::Query& query, const char* field, const QString& value)
{
    const int row = static_cast<int>(column(query, field).indexOf(value));
    QVERIFY2(row >= 0, qPrintable(value));
    query.moveTo(row);
    pressSlot(list, list->currentSlot());
}

inline QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

inline QStringList texts(std::initializer_list<const char*> utf8Texts)
{
    QStringList list;
    for (const char* text : utf8Texts)
        list << utf8(text);
    return list;
}

} // namespace pagestest
