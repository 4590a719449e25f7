#pragma once

#include <QLineEdit>

namespace widgets {

// A one-line edit whose letters are upper case, typed or pasted ("ç" becomes "Ç"). Enter does
// nothing: it triggers no default button.
class Edit : public QLineEdit {
    Q_OBJECT

public:
    explicit Edit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace widgets
