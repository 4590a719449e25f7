#pragma once

#include <QPoint>
#include <QWidget>

namespace widgets {
class Picture;
class SpeedButton;
} // namespace widgets

// The start window: the start picture with six invisible hotspots over its printed menu. It is
// the program's main window: closing it ends the program.
class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    TfrmSplash();
    ~TfrmSplash() override;

    widgets::Picture* Image1 = nullptr;
    widgets::SpeedButton* SpeedButton7 = nullptr;     // TRABALHOS CIENTÍFICOS
    widgets::SpeedButton* SpeedButton2 = nullptr;     // PALAVRA DO PRESIDENTE
    widgets::SpeedButton* SpeedButton6 = nullptr;     // AVALIADORES
    widgets::SpeedButton* SpeedButton4 = nullptr;     // COMISSÃO
    widgets::SpeedButton* btPatrocinadores = nullptr; // PATROCINADORES
    widgets::SpeedButton* SpeedButton3 = nullptr;     // SAIR

    void SpeedButton7Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton4Click();
    void btPatrocinadoresClick();
    void SpeedButton3Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    widgets::SpeedButton* addHotspot(const char* name, QPoint topLeft, const QString& entry,
                                     void (TfrmSplash::*action)());
};

extern TfrmSplash* frmSplash;
