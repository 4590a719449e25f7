#include "widgets/edit.h"

#include "widgets/text.h"

#include <QKeyEvent>
#include <QValidator>

namespace widgets {
namespace {

// Upper-cases every letter that has a capital the database's character set can hold; the
// others (such as "µ") stay as typed.
class UpperCase final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (QChar& c : input) {
            const QString capital(c.toUpper());
            if (capital != c && fromCp1252(toCp1252(capital)) == capital)
                c = capital.front();
        }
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace widgets
