#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace widgets {

// A page container that never shows tabs: the program selects pages by index only, and no key
// switches them. Each page fills the container's client area, inside its frame.
class PageControl : public QWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    // A new last page. The first page added becomes the active one.
    QWidget* addPage(const QString& name, const QString& caption);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    QWidget* page(int index) const;
    QString pageName(int index) const;
    QString pageCaption(int index) const;

    // Selecting the active page changes nothing; an index outside the pages shows none (-1).
    void selectPage(int index);
    int activePageIndex() const { return m_active; }

    // The area a page covers, in the container's coordinates.
    QRect pageRect() const;

signals:
    void pageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page {
        QWidget* widget;
        QString caption;
    };

    std::vector<Page> m_pages;
    int m_active = -1;
};

} // namespace widgets
