#pragma once

#include "dataset/subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

class Database;
class Transaction;

enum class FieldKind { Integer, String, Blob, Calculated };

// One declared field of a query. Data fields are matched to the result's columns by name,
// ignoring case, when the query opens; a calculated field has no column.
struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::String;
    int size = 0;          // maximum characters of a text or calculated field
    bool required = false;
    bool readOnly = false;
};

// What a query tells its listeners (the data sources).
enum class QueryEvent {
    Opened,      // the query opened; the first row (if any) is current
    Closed,      // the query closed; it has no rows
    Scrolled,    // the current row moved, or a move reached the beginning or the end
    RowsFetched, // more rows arrived (the record count grew); the current row did not move
};

// The values of one row while its calculated fields are computed.
class CalcRow {
public:
    virtual ~CalcRow() = default;
    virtual std::string text(std::string_view fieldName) const = 0;
    virtual void setText(std::string_view fieldName, std::string value) = 0;
};

// A long-lived, read-only SQL query with declared fields and a current row.
//
// All texts are the connection's single-byte characters, as stored. Every value reads as text:
// an integer as plain decimal digits, a text as stored, a null as the empty text, a text blob as
// its content. Rows are fetched on demand and kept until the query closes.
class Query {
public:
    Query(std::string name, Database& database, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& name() const noexcept { return m_name; }

    // The SQL text, an ordered list of lines sent joined by line breaks. Parameters are written
    // as :name and bound by name; changing the text closes the query, and clearing it also
    // forgets the bound values.
    void clearSql();
    void addSql(std::string line);
    const std::vector<std::string>& sql() const noexcept { return m_sql; }
    std::string sqlText() const;
    // A plainer text that gives the same rows in the same order, for a database on which the
    // engine cannot prepare the text (one without an index that its plan names): open() then
    // prepares this one instead, silently. Its parameters are the text's; clearSql() forgets it.
    void setFallbackSql(std::vector<std::string> lines);
    const std::vector<std::string>& fallbackSql() const noexcept { return m_fallbackSql; }
    // The same rows in the reverse order, and how many there are (the database is read-only:
    // counted when it was built). last() then reads the final rows through this text instead of
    // fetching every row, and a row between the two ends comes from the nearer one when it is
    // wanted. Where the engine cannot prepare it (a database without the index it names), or
    // where the text fell back (setFallbackSql), last() fetches every row. No parameters;
    // clearSql() forgets it.
    void setReverseSql(std::vector<std::string> lines, int rows);

    // Binds the parameter :name (case-insensitive) to a text, sent as a bound value when the
    // query next opens; the engine converts it to the parameter's type. Throws when the SQL
    // text has no such parameter. A parameter left unbound is null.
    void setParam(std::string_view name, std::string value);
    // Runs the statement once for each key in turn, bound to the parameter :name: the rows are
    // each run's rows, in the keys' order, fetched run by run as they are wanted (a list whose
    // order the program knows). No key, no row. Clearing the SQL text forgets the keys.
    void setKeys(std::string_view name, std::vector<std::string> keys);

    void declare(FieldDef field);
    const std::vector<FieldDef>& fields() const noexcept { return m_fields; }
    // Computes the calculated fields of each row as it is fetched.
    void setOnCalcFields(std::function<void(CalcRow&)> handler) { m_onCalcFields = std::move(handler); }

    // Executes the statement and makes the first row current; a no-op when open. Attaches the
    // database and starts the transaction when needed. On failure the query stays closed.
    void open();
    void close();
    bool active() const noexcept;

    // Moves of an open query (on a closed one they throw "<query>: Cannot perform this operation
    // on a closed dataset"). A failed fetch throws the engine's error, again at each later
    // attempt; the rows fetched so far stay and the query stays open.
    void first();
    void prior();
    void next();
    void last(); // fetches every row
    void moveTo(int row); // a list's press: does nothing while closed or when the row does not exist
    // Beginning: right after open or first(). End: after last() or a move past the last row.
    // Any successful move clears both.
    bool bof() const noexcept;
    bool eof() const noexcept;
    bool isEmpty() const noexcept;
    // Rows fetched so far; every row of the result once its end was read from there.
    int recordCount() const noexcept;
    // Whether recordCount() is the result's number of rows.
    bool rowCountKnown() const noexcept;
    // The rows held from the first one on without a gap: what fetchUpTo() grows.
    int leadingRows() const noexcept;
    // What a scroll bar shows before every row is fetched: the rows fetched so far, and one for
    // each key not yet run (setKeys), or the rows expectRows() announced; the record count once
    // the result has ended.
    int expectedRowCount() const noexcept;
    // The result of the open query, or of the next open, will have `rows` rows, known before they
    // are fetched (the database is read-only: counted when it was built). Forgotten when the query
    // closes; given before the open, the controls show the rows to come at once.
    void expectRows(int rows);
    int currentRow() const noexcept;  // -1 while closed or empty

    // Fetches until at least `rows` rows are held or the result ends (a list showing rows);
    // does nothing while closed.
    void fetchUpTo(int rows);
    // Makes the rows `first` to `last` readable (a control showing them), each from the nearer
    // end of what is held; does nothing while closed.
    void fetchRows(int first, int last);

    // Index of a declared field (case-insensitive); throws "<query>: Field '<name>' not found".
    int fieldIndex(std::string_view name) const;
    std::string text(int row, int field) const;          // "" for a row or field that does not exist
    std::string fieldText(std::string_view name) const;  // current row; "" when closed or empty

    Subscription subscribe(std::function<void(QueryEvent)> listener);

private:
    struct Cursor;
    void notify(QueryEvent event);
    void requireOpen() const;
    // Fetches until `rows` rows are held or the result ends; true when rows arrived.
    bool fetchUntil(int rows);
    const std::string* parameterValue(std::string_view upperName) const;

    std::string m_name;
    Database& m_database;
    Transaction& m_transaction;
    std::vector<std::string> m_sql;
    std::vector<std::string> m_fallbackSql;
    std::vector<std::string> m_reverseSql;
    int m_reverseRows = 0;
    int m_expectedRows = 0;
    std::vector<std::pair<std::string, std::string>> m_params;
    std::string m_keyParameter; // upper case; empty: the statement runs once
    std::vector<std::string> m_keys;
    std::vector<FieldDef> m_fields;
    std::function<void(CalcRow&)> m_onCalcFields;
    std::unique_ptr<Cursor> m_cursor; // present while open
    Listeners<QueryEvent> m_listeners;
    Subscription m_transactionSubscription; // the query closes when its transaction ends
};

// Links one query to the controls that show it. Controls listen to every query event; the
// onDataChange handler runs when the query opens and whenever its current row moves, never
// while the query is closed.
class DataSource {
public:
    explicit DataSource(Query* query = nullptr);
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    void setDataSet(Query* query);
    Query* dataSet() const noexcept { return m_query; }

    std::function<void()> onDataChange;

    // Controls: the listener receives the query's events (and Closed/Opened when the data set
    // is replaced).
    Subscription subscribe(std::function<void(QueryEvent)> listener);

private:
    void relay(QueryEvent event);

    Query* m_query = nullptr;
    Subscription m_querySubscription;
    Listeners<QueryEvent> m_listeners;
};

} // namespace dataset
