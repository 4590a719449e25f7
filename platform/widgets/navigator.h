#pragma once

#include "dataset/query.h"

#include <QWidget>

#include <array>

class QAbstractButton;

namespace widgets {

// Four classic buttons that move a data source's current row: first, prior, next and last.
// First and prior are enabled while the query is open and not at its beginning, next and last
// while it is open and not at its end.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last };

    explicit RecordNavigator(QWidget* parent = nullptr);

    void setDataSource(dataset::DataSource* source);
    QAbstractButton* button(Button which) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    dataset::Query* query() const;
    void move(Button which);
    void syncButtons();

    dataset::DataSource* m_source = nullptr;
    dataset::Subscription m_subscription;
    std::array<QAbstractButton*, 4> m_buttons{};
};

} // namespace widgets
