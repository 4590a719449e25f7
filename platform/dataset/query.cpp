/*
 * Runs a query and fetches its rows on demand into memory, where they are read by number or
 * through a current row. Opening builds a cursor that prepares, binds and executes the statement;
 * later moves fetch only as far as they need. Rows may come from both ends, forwards from the main
 * statement and backwards from a reverse one, until the two meet. A keyed query runs its statement
 * once for each key and strings the results together. Changing the SQL or a transaction event
 * closes the cursor, and listeners hear of openings, closings, moves and new rows, directly or
 * through a data source.
 */
#include "dataset/query.h"

#include "dataset/character_set.h"
#include "dataset/client_api.h"
#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/row_store.h"
#include "dataset/sql_parameters.h"
#include "dataset/statement.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

namespace dataset {
namespace {

// The lowest bit of sqltype only says that the column may be null: 496 and 497 both give SQL_LONG.
int baseType(const XSQLVAR& column)
{
    return column.sqltype & ~1;
}

const char* kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: return "Integer";
    case FieldKind::String: return "String";
    case FieldKind::Blob: return "Blob";
    case FieldKind::Calculated: return "String";
    }
    return "Unknown";
}

// A scaled column is an integer that holds a fixed-point number: NUMERIC(9,2) arrives as SQL_LONG
// with scale -2 and is named BCD here.
const char* columnKindName(const XSQLVAR& column)
{
    const bool scaled = column.sqlscale != 0;
    switch (baseType(column)) {
    case SQL_SHORT: return scaled ? "BCD" : "Smallint";
    case SQL_LONG: return scaled ? "BCD" : "Integer";
    case SQL_INT64: return scaled ? "BCD" : "Largeint";
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return "Float";
    case SQL_TEXT:
    case SQL_VARYING: return "String";
    case SQL_BLOB: return "Blob";
    case SQL_TYPE_DATE: return "Date";
    case SQL_TYPE_TIME: return "Time";
    case SQL_TIMESTAMP: return "DateTime";
    case SQL_BOOLEAN: return "Boolean";
    case SQL_ARRAY: return "Array";
    default: return "Unknown";
    }
}

// Scaled integers are refused because storedValue() writes the raw digits, and 12.50 at scale -2
// would read as 1250. Types for which storedValue() has no case are refused as well.
bool accepts(FieldKind kind, const XSQLVAR& column)
{
    const int type = baseType(column);
    switch (kind) {
    case FieldKind::Integer: return (type == SQL_SHORT || type == SQL_LONG) && column.sqlscale == 0;
    case FieldKind::String: return type == SQL_TEXT || type == SQL_VARYING;
    case FieldKind::Blob: return type == SQL_BLOB;
    case FieldKind::Calculated: return false;
    }
    return false;
}

template <typename Integer>
void appendDigits(std::string& out, const char* data)
{
    Integer number{};
    std::memcpy(&number, data, sizeof number);
    // Room enough for 64 bits, where a sign and 19 digits make 20 characters.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.assign(digits, end);
}

// A column's value as the text we store: digits, the stored characters, or the 8-byte blob id.
void storedValue(const XSQLVAR& column, std::string& out)
{
    out.clear();
    // A null is stored as empty text and cannot be told from an empty string afterwards.
    if (column.sqlind && *column.sqlind < 0)
        return;
    switch (baseType(column)) {
    case SQL_SHORT: appendDigits<ISC_SHORT>(out, column.sqldata); break;
    case SQL_LONG: appendDigits<ISC_LONG>(out, column.sqldata); break;
    case SQL_TEXT: {
        // A CHAR value comes padded with blanks to its full byte length. In UTF-8 that is four
        // bytes for each character, so "abc" in a CHAR(3) arrives with nine blanks, 12 bytes; 12 /
        // 4 gives the 3 characters to keep.
        const std::string_view padded(column.sqldata, static_cast<std::size_t>(column.sqllen));
        constexpr int kUtf8 = 4; // the engine's number for it
        constexpr std::size_t kLongestCharacter = 4;
        // The low byte of a text column's subtype is its character set; the collation sits above
        // it and is masked off.
        const bool utf8 = (column.sqlsubtype & 0xFF) == kUtf8;
        out.assign(utf8 ? padded.substr(0, utf8Prefix(padded, padded.size() / kLongestCharacter)) : padded);
        break;
    }
    case SQL_VARYING: {
        ISC_USHORT length = 0;
        std::memcpy(&length, column.sqldata, sizeof length);
        out.assign(column.sqldata + sizeof length, length);
        break;
    }
    // Only the id is kept with the row; fieldText() reads the content when it is asked for.
    case SQL_BLOB: out.assign(column.sqldata, sizeof(ISC_QUAD)); break;
    }
}

// The statement sent for a text: its lines joined by line breaks.
std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

} // namespace

// One run of the query, from opening to closing, with its statements, rows and position. It takes
// the SQL, keys and fields from the Query it refers to, and reopening builds a new one.
struct Query::Cursor {
    explicit Cursor(Query& owner)
        : query(owner),
          api(owner.m_database.library().api()),
          dialect(owner.m_database.sqlDialect()),
          statement(api, database())
    {
        auto parsed = parseParameters(joinedLines(query.m_sql));
        try {
            statement.prepare(transaction(), parsed.text, dialect, columns);
        } catch (const Error&) {
            // Without a fallback text the engine's error goes on to the caller of open().
            if (query.m_fallbackSql.empty())
                throw;
            // Replaces the parameter names too, so that the binding below follows the text that
            // was really prepared.
            parsed = parseParameters(joinedLines(query.m_fallbackSql));
            statement.prepare(transaction(), parsed.text, dialect, columns);
            reverseRefused = true; // the reverse text reverses ours, whose order may break ties otherwise
        }
        columns.allocateValues();
        // Fields are matched before the statement runs, so a missing or mistyped one already fails
        // the opening.
        columnOfField = bindFields(columns);
        slots = std::move(parsed.slots);
        bindParameters();
        values.resize(query.m_fields.size());
        // A keyed query with an empty key list has no rows, so its statement is never executed.
        if (keyed() && query.m_keys.empty())
            ended = true;
        else
            statement.execute(transaction(), dialect, slots.empty() ? nullptr : &parameters);
    }

    bool keyed() const noexcept { return !query.m_keyParameter.empty(); }

    // The next key's run, once the last one's rows are all fetched; false after the last key.
    bool runNextKey()
    {
        // nextKey is the index of the key now running: of three keys the last is 2, and 2 + 1 >= 3
        // stops here. Adding on the left avoids size() - 1, which would wrap around for an empty
        // list.
        if (!keyed() || nextKey + 1 >= query.m_keys.size())
            return false;
        ++nextKey;
        // The text may name the key parameter more than once, so each of its places is refilled.
        // The other parameters keep what they were bound to.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == query.m_keyParameter)
                fillParameter(i, &query.m_keys[nextKey]);
        // The engine does not run a statement again while its previous result is still open.
        statement.closeCursor();
        statement.execute(transaction(), dialect, &parameters);
        return true;
    }

    isc_db_handle* database() const { return static_cast<isc_db_handle*>(query.m_database.handle()); }
    isc_tr_handle* transaction() const { return static_cast<isc_tr_handle*>(query.m_transaction.handle()); }

    // Each declared field's column of `described` (-1 for a calculated field).
    std::vector<int> bindFields(const Descriptor& described) const
    {
        // Filled in the order of declaration, so a field's number is also its index here.
        std::vector<int> fieldColumns;
        for (const auto& field : query.m_fields) {
            if (field.kind == FieldKind::Calculated) {
                fieldColumns.push_back(-1);
                continue;
            }
            const int column = findColumn(described, field.name);
            if (column < 0)
                throw Error(query.m_name + ": Field '" + field.name + "' not found");
            if (!accepts(field.kind, described[column]))
                throw Error(query.m_name + ": Type mismatch for field '" + field.name + "', expecting: "
                            + kindName(field.kind) + " actual: " + columnKindName(described[column]));
            fieldColumns.push_back(column);
        }
        return fieldColumns;
    }

    static int findColumn(const Descriptor& described, std::string_view name)
    {
        for (int i = 0; i < described.count(); ++i) {
            const auto& column = described[i];
            // The alias equals the column's own name where the SQL gives none. It is not
            // zero-terminated, so its length has to be passed. When two columns share a name, the
            // first one wins.
            if (equalsIgnoringCase(std::string_view(column.aliasname, static_cast<std::size_t>(column.aliasname_length)), name))
                return i;
        }
        return -1;
    }

    // Every parameter goes as text; the engine converts it to the type it expects there.
    void bindParameters()
    {
        if (slots.empty())
            return;
        parameters = Descriptor(static_cast<int>(slots.size()));
        statement.describeParameters(parameters);
        // A difference means that the engine and parseParameters() read the text differently;
        // values would then go to the wrong places.
        if (parameters.count() != static_cast<int>(slots.size()))
            throw Error(query.m_name + ": the statement has " + std::to_string(parameters.count())
                        + " parameters where " + std::to_string(slots.size()) + " were named");
        // Both vectors are sized before the loop because fillParameter() puts addresses of their
        // elements into the descriptor, and later growth would leave those dangling.
        boundTexts.resize(slots.size());
        indicators.resize(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const bool key = keyed() && slots[i] == query.m_keyParameter;
            // A parameter that was never set gives a null pointer and is sent as null. For a key
            // parameter the key counts, even if setParam() gave the same name a value.
            fillParameter(i, key ? (query.m_keys.empty() ? nullptr : &query.m_keys.front()) : query.parameterValue(slots[i]));
        }
    }

    void fillParameter(std::size_t i, const std::string* given)
    {
        auto& parameter = parameters[static_cast<int>(i)];
        const bool text = baseType(parameter) == SQL_TEXT || baseType(parameter) == SQL_VARYING;
        const std::string value = !given ? std::string() : text ? query.m_database.comparable(*given, query.m_transaction) : *given;
        const auto length = value.size();
        // The length must fit sqllen, which is a signed short.
        if (length > SHRT_MAX)
            throw Error(query.m_name + ": the value of parameter " + slots[i] + " is too long");
        auto& bound = boundTexts[i];
        // Holds the length prefix and then the text: "12" takes 4 bytes, with 2 in the prefix and
        // 2 in sqllen. Resizing may move the bytes, so sqldata is set anew below.
        bound.resize(sizeof(ISC_USHORT) + length);
        const auto prefix = static_cast<ISC_USHORT>(length);
        std::memcpy(bound.data(), &prefix, sizeof prefix);
        std::memcpy(bound.data() + sizeof prefix, value.data(), length);
        parameter.sqltype = SQL_VARYING + 1;
        parameter.sqlscale = 0;
        // The subtype of a text parameter names its character set and stays. That of any other
        // type would be misread as one, now that the value goes as text.
        if (!text)
            parameter.sqlsubtype = 0;
        parameter.sqllen = static_cast<ISC_SHORT>(length);
        parameter.sqldata = bound.data();
        indicators[i] = given ? 0 : -1;
        parameter.sqlind = &indicators[i];
    }

    // The values of the row being fetched, as its calculated fields see them.
    class RowValues final : public CalcRow {
    public:
        explicit RowValues(Cursor& cursor) : m_cursor(cursor) {}
        // Sees what earlier setText() calls of the same callback stored. For a blob field it reads
        // the content, not the id.
        std::string text(std::string_view fieldName) const override
        {
            const int field = m_cursor.query.fieldIndex(fieldName);
            return m_cursor.fieldText(field, m_cursor.values[static_cast<std::size_t>(field)]);
        }
        void setText(std::string_view fieldName, std::string value) override
        {
            const int field = m_cursor.query.fieldIndex(fieldName);
            const auto& definition = m_cursor.query.m_fields[static_cast<std::size_t>(field)];
            // Only calculated fields with a declared size are cut. The size counts characters, and
            // utf8Prefix() turns it into bytes, so no character is split.
            if (definition.kind == FieldKind::Calculated && definition.size > 0)
                value.resize(utf8Prefix(value, static_cast<std::size_t>(definition.size)));
            m_cursor.values[static_cast<std::size_t>(field)] = std::move(value);
        }

    private:
        Cursor& m_cursor;
    };

    // Fetches one more row; false at the end of the result, or where the rows read from the end
    // begin.
    bool fetchRow()
    {
        if (ended)
            return false;
        if (tail && rows.rowCount() >= tailStart()) {
            ended = true; // the two ends met: every row is held
            return false;
        }
        // After a failure the engine's cursor is out of step: repeat the engine's own error.
        if (fetchFailure)
            throw *fetchFailure;
        try {
            // Loops because a key may have no rows: the next keys are run until one gives a row or
            // none is left.
            while (!statement.fetch(dialect, columns)) {
                if (!runNextKey()) {
                    ended = true;
                    tail.reset(); // fewer rows than counted: the forward rows are the result
                    return false;
                }
            }
        } catch (const Error& error) {
            fetchFailure = error;
            throw;
        }
        storeRow(columns, columnOfField, rows);
        return true;
    }

    // Serves both reading directions through the one shared `values` buffer, so one row must be
    // finished before another begins. The calculation callback runs once the columns are filled
    // and before the row is stored.
    void storeRow(const Descriptor& fetched, const std::vector<int>& columnOf, RowStore& into)
    {
        for (std::size_t field = 0; field < values.size(); ++field) {
            // A calculated field starts out empty; otherwise the reused buffer would still show
            // the text of the row stored before.
            if (columnOf[field] >= 0)
                storedValue(fetched[columnOf[field]], values[field]);
            else
                values[field].clear();
        }
        if (query.m_onCalcFields) {
            RowValues row(*this);
            query.m_onCalcFields(row);
        }
        into.append(values);
    }

    // The final rows, read backwards through the reverse text: its first row is the last one.
    struct Tail {
        Tail(const ClientApi& api, isc_db_handle* database) : statement(api, database) {}
        Statement statement;
        Descriptor columns{32};
        std::vector<int> columnOfField;
        RowStore rows;
    };

    // Starts reading the result from its end; false where the engine cannot prepare the reverse
    // text (a database without the index it needs), and then the rows come forward only.
    bool readFromEnd()
    {
        if (tail)
            return true;
        if (ended || query.m_reverseSql.empty() || reverseRefused)
            return false;
        // Built aside and moved into `tail` only once its statement has run, so a failure on the
        // way leaves the forward reading as it was.
        auto reading = std::make_unique<Tail>(api, database());
        try {
            reading->statement.prepare(transaction(), joinedLines(query.m_reverseSql), dialect, reading->columns);
        } catch (const Error&) {
            // Remembered, so that later calls do not prepare the same text again.
            reverseRefused = true;
            return false;
        }
        reading->columns.allocateValues();
        reading->columnOfField = bindFields(reading->columns);
        // No parameters are passed, so the reverse text must not contain any.
        reading->statement.execute(transaction(), dialect, nullptr);
        tail = std::move(reading);
        return true;
    }

    // Fetches the row before the ones read from the end; false once the two ends meet.
    bool fetchFromEnd()
    {
        if (!tail || complete())
            return false;
        try {
            if (!tail->statement.fetch(dialect, tail->columns)) {
                tail.reset(); // fewer rows than counted: read them forward
                return false;
            }
        } catch (const Error&) {
            // The rows held are those fetched forward; later moves read forward only.
            tail.reset();
            reverseRefused = true;
            throw;
        }
        storeRow(tail->columns, tail->columnOfField, tail->rows);
        return true;
    }

    // The rows of the result as far as known: every row once the end was read from there.
    int rowCount() const noexcept { return tail ? query.m_reverseRows : rows.rowCount(); }
    // The number of the first row held from the end; needs `tail`. With 100 rows counted and 20 of
    // them read backwards it is 80.
    int tailStart() const noexcept { return query.m_reverseRows - tail->rows.rowCount(); }
    bool complete() const noexcept { return ended || (tail && rows.rowCount() >= tailStart()); }
    // Counts the rows held without a gap from row 0: those fetched forwards, or all of them once
    // the two ends have met.
    int leadingRows() const noexcept { return complete() ? rowCount() : rows.rowCount(); }
    bool held(int row) const noexcept
    {
        return row >= 0 && (row < rows.rowCount() || (tail && row >= tailStart() && row < rowCount()));
    }
    std::string_view stored(int row, int field) const
    {
        // The tail lies in reading order, so its index is mirrored: of 100 rows, row 99 is at 0
        // and row 97 at 2. The row must be held.
        return row < rows.rowCount() ? rows.value(row, field) : tail->rows.value(rowCount() - 1 - row, field);
    }

    // Fetches until `row` is held, from whichever end is nearer; false when there is no such row.
    bool fetchRowAt(int row)
    {
        // Without a tail the upper limit is not known yet, and only fetching can find it.
        if (row < 0 || (tail && row >= rowCount()))
            return false;
        while (!held(row)) {
            // Compares the rows to fetch from either side. With 10 rows held in front and the tail
            // starting at 80, row 70 has 9 rows between it and the tail against 60 in front, so it
            // is read from the end; row 30, with 49 against 20, is read forwards.
            const bool fromEnd = tail && tailStart() - 1 - row < row - rows.rowCount();
            const bool fetched = fromEnd ? fetchFromEnd() : fetchRow();
            // A failed fetch from the end is not final: the tail may just have been dropped, and
            // the loop goes on forwards. A forward fetch also returns false when the two ends
            // meet, hence the second look at held().
            if (!fetched && !fromEnd && !held(row))
                return false;
        }
        return true;
    }

    std::string fieldText(int field, std::string_view stored) const
    {
        // A null blob is stored as empty text and so falls out here. The content of any other is
        // read from the engine at each call and not kept.
        if (query.m_fields[static_cast<std::size_t>(field)].kind != FieldKind::Blob || stored.size() != sizeof(ISC_QUAD))
            return std::string(stored);
        ISC_QUAD id{};
        std::memcpy(&id, stored.data(), sizeof id);
        return readBlob(api, database(), transaction(), id);
    }

    // The order of these members matters: api, dialect and statement are initialised from query,
    // and statement from api as well.
    Query& query;
    const ClientApi& api;
    const int dialect;
    Statement statement;
    Descriptor columns{32};
    Descriptor parameters{1};
    std::vector<std::string> slots;      // each parameter's upper-case name, in the statement's order
    std::size_t nextKey = 0;             // the key whose run is being fetched
    std::vector<std::string> boundTexts; // each parameter's text after its length
    std::vector<short> indicators;
    std::vector<int> columnOfField;      // -1 for a calculated field
    std::vector<std::string> values;     // the row being fetched, reused
    RowStore rows;
    // Set when forward fetching has nothing more to add; no later call clears it.
    bool ended = false;
    std::optional<Error> fetchFailure;
    std::unique_ptr<Tail> tail;   // present once the end was read from there
    bool reverseRefused = false;  // the engine could not prepare the reverse text
    // The current row's number, or -1 while the result has no rows.
    int current = -1;
    bool atBeginning = true;
    bool atEnd = true;
};

Query::Query(std::string name, Database& database, Transaction& transaction)
    : m_name(std::move(name)), m_database(database), m_transaction(transaction)
{
    // Each transaction event closes the query, because its statement and blob reads work within
    // that transaction. The callback holds `this`, so the object must stay where it is.
    m_transactionSubscription = m_transaction.subscribe([this](TransactionEvent) { close(); });
}

// Frees an open cursor without calling close(), so listeners get no Closed event from here.
Query::~Query() = default;

// Drops all that depends on the text, including parameter values and keys. The declared fields and
// the listeners stay.
void Query::clearSql()
{
    close();
    m_sql.clear();
    m_fallbackSql.clear();
    m_reverseSql.clear();
    m_reverseRows = 0;
    m_params.clear();
    m_keyParameter.clear();
    m_keys.clear();
}

void Query::addSql(std::string line)
{
    close();
    m_sql.push_back(std::move(line));
}

std::string Query::sqlText() const
{
    return joinedLines(m_sql);
}

void Query::setFallbackSql(std::vector<std::string> lines)
{
    close();
    m_fallbackSql = std::move(lines);
}

// `rows` must be the exact size of the result, since the numbers of all rows read from the end are
// reckoned back from it.
void Query::setReverseSql(std::vector<std::string> lines, int rows)
{
    close();
    m_reverseSql = std::move(lines);
    m_reverseRows = rows;
}

// Does not close the query: an open cursor keeps the values it has bound, and the new one counts
// from the next opening.
void Query::setParam(std::string_view name, std::string value)
{
    const auto key = upperAscii(name);
    // The names are taken from the SQL as it stands, so the text must be added before its
    // parameters are set. The fallback text is not consulted.
    const auto slots = parseParameters(sqlText()).slots;
    if (std::find(slots.begin(), slots.end(), key) == slots.end())
        throw Error(m_name + ": Parameter '" + std::string(name) + "' not found");
    for (auto& [boundName, boundValue] : m_params) {
        if (boundName == key) {
            boundValue = std::move(value);
            return;
        }
    }
    m_params.emplace_back(key, std::move(value));
}

void Query::setKeys(std::string_view name, std::vector<std::string> keys)
{
    const auto key = upperAscii(name);
    const auto slots = parseParameters(sqlText()).slots;
    if (std::find(slots.begin(), slots.end(), key) == slots.end())
        throw Error(m_name + ": Parameter '" + std::string(name) + "' not found");
    // Comes after the check, so an unknown name throws and leaves an open query and its former
    // keys alone.
    close();
    m_keyParameter = key;
    m_keys = std::move(keys);
}

// Expects the name in upper case, as setParam() stored it. A null result means never set, which
// differs from an empty value.
const std::string* Query::parameterValue(std::string_view upperName) const
{
    for (const auto& [boundName, boundValue] : m_params)
        if (boundName == upperName)
            return &boundValue;
    return nullptr;
}

// The order of these calls gives the fields their numbers.
void Query::declare(FieldDef field)
{
    m_fields.push_back(std::move(field));
}

void Query::open()
{
    if (m_cursor)
        return;
    m_database.open();
    m_transaction.start();
    // The cursor stays local until its first row has been fetched. If anything throws before that,
    // the query remains closed and no event goes out.
    auto cursor = std::make_unique<Cursor>(*this);
    // One row is fetched at once, so that the listeners of Opened can already tell an empty result
    // from one with rows.
    cursor->fetchRow();
    cursor->current = cursor->rowCount() > 0 ? 0 : -1;
    cursor->atBeginning = true;
    cursor->atEnd = cursor->rowCount() == 0;
    m_cursor = std::move(cursor);
    notify(QueryEvent::Opened);
}

void Query::close()
{
    // Stands before the early return, so an expectation is dropped even when the query is not
    // open; set it after the calls that close.
    m_expectedRows = 0;
    if (!m_cursor)
        return;
    // Reset before the event goes out, so listeners already find the query closed.
    m_cursor.reset();
    notify(QueryEvent::Closed);
}

bool Query::active() const noexcept
{
    return m_cursor != nullptr;
}

void Query::requireOpen() const
{
    if (!m_cursor)
        throw Error(m_name + ": Cannot perform this operation on a closed dataset");
}

// Tells whether any rows were added before the front reached `rows`. The caller then sends the
// event, but on a failure it is sent here for the rows that did arrive, before the error goes on.
bool Query::fetchUntil(int rows)
{
    const int before = m_cursor->leadingRows();
    try {
        while (m_cursor->leadingRows() < rows && m_cursor->fetchRow()) {
        }
    } catch (const std::exception&) {
        if (m_cursor->leadingRows() > before)
            notify(QueryEvent::RowsFetched);
        throw;
    }
    return m_cursor->leadingRows() > before;
}

// Needs no fetching, since open() has already fetched row 0 if there is one.
void Query::first()
{
    requireOpen();
    auto& cursor = *m_cursor;
    cursor.current = cursor.rowCount() > 0 ? 0 : -1;
    cursor.atBeginning = true;
    cursor.atEnd = cursor.rowCount() == 0;
    notify(QueryEvent::Scrolled);
}

void Query::prior()
{
    requireOpen();
    auto& cursor = *m_cursor;
    if (cursor.atBeginning)
        return;
    cursor.atEnd = false;
    // After last() the row before may lie in the gap between the two ends and has to be fetched
    // first. On row 0 the position stays, and only the flag for the beginning changes.
    if (cursor.current > 0 && cursor.fetchRowAt(cursor.current - 1))
        --cursor.current;
    else
        cursor.atBeginning = true;
    notify(QueryEvent::Scrolled);
}

void Query::next()
{
    requireOpen();
    auto& cursor = *m_cursor;
    if (cursor.atEnd)
        return;
    // The position and flags change only after the fetch, so an error leaves them as they were.
    // Past the last row `current` stays on it and only atEnd is set.
    const bool moved = cursor.fetchRowAt(cursor.current + 1);
    cursor.atBeginning = false;
    if (moved)
        ++cursor.current;
    else
        cursor.atEnd = true;
    notify(QueryEvent::Scrolled);
}

void Query::last()
{
    requireOpen();
    auto& cursor = *m_cursor;
    // Counted when the database was built, the end is read from there: the rows before it come
    // when they are wanted.
    if (!cursor.readFromEnd() || !cursor.fetchRowAt(cursor.rowCount() - 1))
        fetchUntil(INT_MAX);
    // Once the end was read from there, rowCount() is the full count: the current row can be 99
    // while the rows in the middle are still missing.
    cursor.current = cursor.rowCount() - 1;
    cursor.atBeginning = cursor.rowCount() == 0;
    cursor.atEnd = true;
    notify(QueryEvent::Scrolled);
}

void Query::moveTo(int row)
{
    if (!m_cursor || row < 0)
        return;
    auto& cursor = *m_cursor;
    const int before = cursor.rowCount();
    try {
        cursor.fetchRowAt(row);
    } catch (const std::exception&) {
        if (cursor.rowCount() > before)
            notify(QueryEvent::RowsFetched);
        throw;
    }
    const bool fetched = cursor.rowCount() > before;
    // A row beyond the end leaves the position alone, and only the rows fetched on the way are
    // reported. When the position does change, Scrolled is sent alone and stands for the new rows
    // too.
    if (row < cursor.rowCount() && row != cursor.current) {
        cursor.current = row;
        cursor.atBeginning = false;
        cursor.atEnd = false;
        notify(QueryEvent::Scrolled);
    } else if (fetched) {
        notify(QueryEvent::RowsFetched);
    }
}

bool Query::bof() const noexcept
{
    return !m_cursor || m_cursor->atBeginning;
}

bool Query::eof() const noexcept
{
    // A closed query counts as being at its end as well as at its beginning, so a loop that runs
    // until eof() stops at once.
    return !m_cursor || m_cursor->atEnd;
}

bool Query::isEmpty() const noexcept
{
    return recordCount() == 0;
}

// Grows while rows are fetched forwards, and is the full count once the end has been read from
// there.
int Query::recordCount() const noexcept
{
    return m_cursor ? m_cursor->rowCount() : 0;
}

int Query::expectedRowCount() const noexcept
{
    if (!m_cursor || m_cursor->ended || m_cursor->tail)
        return recordCount();
    // Each key still to run is counted as one row. With 5 keys, the first of them running and 2
    // rows held, that makes 2 + 4 = 6, unless expectRows() announced more.
    const int keysToRun = m_keys.empty() ? 0 : static_cast<int>(m_keys.size() - m_cursor->nextKey - 1);
    return std::max(recordCount() + keysToRun, m_expectedRows);
}

void Query::expectRows(int rows)
{
    m_expectedRows = rows;
    if (m_cursor)
        notify(QueryEvent::RowsFetched); // the controls show the rows to come
}

int Query::currentRow() const noexcept
{
    return m_cursor ? m_cursor->current : -1;
}

void Query::fetchUpTo(int rows)
{
    if (m_cursor && fetchUntil(rows))
        notify(QueryEvent::RowsFetched);
}

void Query::fetchRows(int first, int last)
{
    if (!m_cursor)
        return;
    const int before = m_cursor->rowCount();
    try {
        // Both ends of the range are included. A negative start counts as 0, and the loop stops at
        // the first row that does not exist.
        for (int row = std::max(first, 0); row <= last && m_cursor->fetchRowAt(row); ++row) {
        }
    } catch (const std::exception&) {
        if (m_cursor->rowCount() > before)
            notify(QueryEvent::RowsFetched);
        throw;
    }
    if (m_cursor->rowCount() > before)
        notify(QueryEvent::RowsFetched);
}

bool Query::rowCountKnown() const noexcept
{
    return m_cursor && (m_cursor->complete() || m_cursor->tail);
}

int Query::leadingRows() const noexcept
{
    return m_cursor ? m_cursor->leadingRows() : 0;
}

int Query::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (equalsIgnoringCase(m_fields[i].name, name))
            return static_cast<int>(i);
    throw Error(m_name + ": Field '" + std::string(name) + "' not found");
}

// Never fetches rows: one that is not held gives empty text, as does a field number out of range.
// A blob's content is still read from the engine.
std::string Query::text(int row, int field) const
{
    if (!m_cursor || !m_cursor->held(row) || field < 0 || field >= static_cast<int>(m_fields.size()))
        return {};
    return m_cursor->fieldText(field, m_cursor->stored(row, field));
}

std::string Query::fieldText(std::string_view name) const
{
    // Looked up first, so an unknown name throws even when the query is closed; a known one then
    // gives empty text.
    const int field = fieldIndex(name);
    return text(currentRow(), field);
}

Subscription Query::subscribe(std::function<void(QueryEvent)> listener)
{
    return m_listeners.add(std::move(listener));
}

void Query::notify(QueryEvent event)
{
    m_listeners.notify(event);
}

DataSource::DataSource(Query* query)
{
    setDataSet(query);
}

// Listeners see a change of query as one closing and another opening, so they need no event of
// their own for it.
void DataSource::setDataSet(Query* query)
{
    if (query == m_query)
        return;
    // Sent while m_query still points to the old query.
    if (m_query && m_query->active())
        relay(QueryEvent::Closed);
    m_querySubscription.reset();
    m_query = query;
    if (!m_query)
        return;
    m_querySubscription = m_query->subscribe([this](QueryEvent event) { relay(event); });
    // A query that was opened earlier sends no Opened event again, so it is made up for here.
    if (m_query->active())
        relay(QueryEvent::Opened);
}

Subscription DataSource::subscribe(std::function<void(QueryEvent)> listener)
{
    return m_listeners.add(std::move(listener));
}

void DataSource::relay(QueryEvent event)
{
    m_listeners.notify(event);
    // Called after the listeners, and only for events that can change the current row; Closed and
    // RowsFetched do not reach it.
    if ((event == QueryEvent::Opened || event == QueryEvent::Scrolled) && onDataChange)
        onDataChange();
}

} // namespace dataset
