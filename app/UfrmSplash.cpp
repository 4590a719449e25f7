/*
 * Shows the start picture and turns clicks on its printed entries into calls on the main window.
 * The constructor lays transparent-looking buttons over the picture, each bound to one handler.
 * Most handlers open the papers menu or a site page through frmMain, which must therefore exist
 * before this window can be clicked. The exit entry closes this window instead, and that close
 * ends the message loop.
 */
#include "app/UfrmSplash.h"

#include "app/UfrmMain.h"
#include "app/windows.h"
#include "widgets/picture.h"
#include "widgets/speedbutton.h"

#include <QApplication>
#include <QCloseEvent>

// Valid for the main window's whole life, since Program creates this window first and destroys it
// last; the main window's return buttons rely on that.
TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    frmSplash = this;
    setWindowTitle(QStringLiteral("Verdalia"));
    setFixedSize(728, 498);
    app::setButtonFaceBackground(this);

    // Created before the hotspots so that they stack above it and receive the clicks. It is one
    // pixel wider and two taller than the window, which clips the excess.
    Image1 = new widgets::Picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 729, 500);
    Image1->setImage(app::eventPicture(QStringLiteral("imagens/abertura.bmp"), QStringLiteral(":/images/start.bmp"),
                                       QSize(727, 499)));

    // The hotspots lie over the entries printed in the picture; SpeedButton6 starts one pixel
    // further right, as that entry does.
    SpeedButton7 = addHotspot("SpeedButton7", {465, 41}, QStringLiteral("Trabalhos científicos"),
                              &TfrmSplash::SpeedButton7Click);
    SpeedButton2 = addHotspot("SpeedButton2", {465, 74}, QStringLiteral("Palavra do presidente"),
                              &TfrmSplash::SpeedButton2Click);
    SpeedButton6 = addHotspot("SpeedButton6", {466, 111}, QStringLiteral("Avaliadores"),
                              &TfrmSplash::SpeedButton6Click);
    SpeedButton4 = addHotspot("SpeedButton4", {465, 148}, QStringLiteral("Comissão"),
                              &TfrmSplash::SpeedButton4Click);
    btPatrocinadores = addHotspot("btPatrocinadores", {465, 181}, QStringLiteral("Patrocinadores"),
                                  &TfrmSplash::btPatrocinadoresClick);
    SpeedButton3 = addHotspot("SpeedButton3", {465, 217}, QStringLiteral("Sair"), &TfrmSplash::SpeedButton3Click);

    app::centreOnDesktop(this);
}

TfrmSplash::~TfrmSplash()
{
    frmSplash = nullptr;
}

// The positions are fixed whatever picture is loaded, so a replacement must print its entries in
// the same places. Each hotspot is 28 pixels high and the closest two start 33 apart (41 and 74),
// so none overlap.
widgets::SpeedButton* TfrmSplash::addHotspot(const char* name, QPoint topLeft, const QString& entry,
                                             void (TfrmSplash::*action)())
{
    auto* button = new widgets::SpeedButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(topLeft, QSize(226, 28)));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button gets no caption, so this is the text a screen reader has for it.
    button->setAccessibleName(entry);
    button->onClick = [this, action] { (this->*action)(); };
    return button;
}

// The first click here or on a site entry also builds the main window's pages, as part of showing
// it.
void TfrmSplash::SpeedButton7Click()
{
    frmMain->showPapersMenu();
}

void TfrmSplash::SpeedButton2Click()
{
    // Relative to the program folder, with no leading slash, because openSitePage joins the two as
    // they are.
    frmMain->openSitePage(QStringLiteral("site/index.htm"));
}

void TfrmSplash::SpeedButton6Click()
{
    frmMain->openSitePage(QStringLiteral("site/avaliadores.htm"));
}

void TfrmSplash::SpeedButton4Click()
{
    frmMain->openSitePage(QStringLiteral("site/comissao.htm"));
}

void TfrmSplash::btPatrocinadoresClick()
{
    frmMain->openSitePage(QStringLiteral("site/patrocinadores.htm"));
}

void TfrmSplash::SpeedButton3Click()
{
    close();
}

void TfrmSplash::closeEvent(QCloseEvent* event)
{
    // Closing the start window ends the message loop; the objects are destroyed afterwards.
    event->accept();
    // exec() then returns 0, which becomes the program's exit status.
    QApplication::quit();
}
