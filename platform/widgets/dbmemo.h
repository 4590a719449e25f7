#pragma once

#include "widgets/dbfield.h"

#include <QPlainTextEdit>

#include <string>

namespace widgets {

// A data-bound, read-only, borderless multi-line text box without scroll bars: the current row's
// value of one field, wrapped at word boundaries (a word wider than the box anywhere), and cut
// off below the box.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void setDataSource(dataset::DataSource* source) { m_link.setDataSource(source); }
    void setField(std::string field) { m_link.setField(std::move(field)); }
    void setTextColor(const QColor& color);
    void setBackground(const QColor& color);

    // Paints what a box of `rect`'s size with this text, font and colours shows, for the copies
    // of a box that stand where no live box is.
    static void paintCopy(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                          const QColor& textColor, const QColor& background);

private:
    void setColor(QPalette::ColorRole role, const QColor& color);

    FieldLink m_link{[this](const QString& text) {
        if (text != toPlainText())
            setPlainText(text);
    }};
};

} // namespace widgets
