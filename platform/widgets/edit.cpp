/*
 * An edit whose validator rewrites the text in upper case instead of refusing it, and which
 * swallows both Enter keys.
 */
#include "widgets/edit.h"

#include "text/case.h"

#include <QKeyEvent>
#include <QValidator>

namespace widgets {
namespace {

class UpperCase final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        input = text::upperCase(input);
        return Acceptable;
    }
};

} // namespace

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new UpperCase(this));
}

void Edit::keyPressEvent(QKeyEvent* event)
{
    // Not passed on to QLineEdit, so returnPressed is not emitted either.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace widgets
