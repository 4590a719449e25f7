#pragma once

#include "dataset/query.h"

#include <QString>

#include <functional>
#include <string>

namespace widgets {

// Follows one field of a data source's current row: `show` receives the field's text whenever
// the query opens, closes or moves (the empty text while the query is closed or has no rows),
// not when more rows arrive.
class FieldLink {
public:
    explicit FieldLink(std::function<void(const QString&)> show) : m_show(std::move(show)) {}

    void setDataSource(dataset::DataSource* source);
    void setField(std::string field);
    dataset::DataSource* dataSource() const noexcept { return m_source; }
    const std::string& field() const noexcept { return m_field; }

private:
    void refresh();

    std::function<void(const QString&)> m_show;
    dataset::DataSource* m_source = nullptr;
    std::string m_field;
    dataset::Subscription m_subscription;
};

} // namespace widgets
