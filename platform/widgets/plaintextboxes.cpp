#include "widgets/plaintextboxes.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace widgets {
namespace {

class PlainTextBoxes final : public QObject {
public:
    using QObject::QObject;

protected:
    // Before the box's own show handler, which sizes it for its text.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                box->setTextFormat(Qt::PlainText);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void showMessageBoxesAsPlainText(QApplication& application)
{
    application.installEventFilter(new PlainTextBoxes(&application));
}

} // namespace widgets
