/*
 * Hands a field's text to a callback, read afresh from the query whenever the source, the field or
 * the current row changes.
 */
#include "widgets/dbfield.h"

#include "widgets/guard.h"
#include "widgets/text.h"

namespace widgets {

void FieldLink::setDataSource(dataset::DataSource* source)
{
    // Dropped explicitly, since with a null source nothing below would replace it.
    m_subscription.reset();
    m_source = source;
    if (m_source)
        m_subscription = m_source->subscribe([this](dataset::QueryEvent event) {
            if (event != dataset::QueryEvent::RowsFetched) // rows came, the current one stayed
                refresh();
        });
    // Needed without a source too: it clears the text shown before.
    refresh();
}

void FieldLink::setField(std::string field)
{
    m_field = std::move(field);
    refresh();
}

void FieldLink::refresh()
{
    guarded([this] {
        const dataset::Query* query = m_source ? m_source->dataSet() : nullptr;
        const bool showsRow = query && query->active() && !m_field.empty();
        m_show(showsRow ? fromDatabase(query->fieldText(m_field)) : QString());
    });
}

} // namespace widgets
