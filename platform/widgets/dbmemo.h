#pragma once

#include "widgets/dbfield.h"

#include <QTextEdit>

#include <string>

namespace widgets {

// A data-bound, read-only, borderless multi-line text box without scroll bars: the current row's
// value of one field, wrapped at word boundaries (a word wider than the box anywhere), one line
// every lineMetrics(font).height() pixels; the lines that fit whole show, the rest is cut off.
class DbMemo : public QTextEdit {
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

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWholeLines();
    void setColor(QPalette::ColorRole role, const QColor& color);
    void showText(const QString& text);

    QString m_text;
    FieldLink m_link{[this](const QString& text) { showText(text); }};
};

} // namespace widgets
