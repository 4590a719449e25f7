// build-100k: verdalia-build making the program folder of the synthetic event (100 000 papers)
// from its spreadsheets, as an organiser runs it, against the bare client-library loop of the
// same prepared inserts: create the database and its tables, then each table's rows, keys and
// indexes on a thread and an attachment of its own, as the builder runs them side by side. The rows are the builder's own (read and converted beforehand, outside the
// time), so the figure is what the builder adds to the engine's work: reading and checking the
// input, the abstract pages, the folder. Both build the event without its full papers: reading
// a PDF's text is the PDF module's work, which neither side can do faster, and
// build-fulltext-1k measures it against that reading alone.
// build-100k-vs-restore: the builds of the whole event, full papers included, against gbak
// restoring the database they make, from a backup of it made once outside the time: the
// engine's own fastest way to that database.

#include "bare_status.h"
#include "child.h"
#include "measure.h"
#include "scratch.h"

#include "builder/write/database.h"
#include "builder/write/trigram_index.h"
#include "builder/write/word_index.h"
#include "builder/assemble/read_event.h"
#include "builder/event/schema.h"

#include <ibase.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

constexpr double target = 1.30;
constexpr double restoreTarget = 1.00;
namespace fs = std::filesystem;

struct Blob {
    std::string bytes;
    char subType = 1; // 1 text, 0 bytes
};
using Value = std::variant<std::monostate, int, std::string, Blob>; // null, integer, text, blob

struct Table {
    std::string insertSql;
    int parameters = 0;
    std::vector<std::vector<Value>> rows;
};

// Every row the builder writes, kept in memory.
class RecordedRows final : public builder::RowSink {
public:
    std::vector<Table> tables;

    void table(std::string_view insertSql) override
    {
        tables.push_back({std::string(insertSql), static_cast<int>(std::count(insertSql.begin(), insertSql.end(), '?')), {}});
        m_row.assign(static_cast<std::size_t>(tables.back().parameters), Value());
    }
    void integer(int index, int value) override { m_row[static_cast<std::size_t>(index)] = value; }
    void text(int index, std::string_view bytes) override { m_row[static_cast<std::size_t>(index)] = std::string(bytes); }
    void textBlob(int index, std::string_view bytes) override { m_row[static_cast<std::size_t>(index)] = Blob{std::string(bytes)}; }
    void binaryBlob(int index, std::string_view bytes) override
    {
        m_row[static_cast<std::size_t>(index)] = Blob{std::string(bytes), 0};
    }
    void null(int index) override { m_row[static_cast<std::size_t>(index)] = std::monostate(); }
    void endRow() override { tables.back().rows.push_back(m_row); }

private:
    std::vector<Value> m_row;
};

// The client library's calls, straight: no layer of ours in between. Loaded once for the run and
// never unloaded: the engine's threads outlive a database, and unloading it under them crashes.
struct Client {
    struct Closer {
        void operator()(void* library) const noexcept { dlclose(library); }
    };
    std::unique_ptr<void, Closer> library{dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)};

    template <typename Function>
    Function entry(const char* name) const
    {
        void* address = library ? dlsym(library.get(), name) : nullptr;
        if (!address)
            throw std::runtime_error(std::string("no ") + name + " in libfbclient.so.2");
        return reinterpret_cast<Function>(address);
    }

    decltype(&::isc_create_database) create = entry<decltype(create)>("isc_create_database");
    decltype(&::isc_attach_database) attach = entry<decltype(attach)>("isc_attach_database");
    decltype(&::isc_detach_database) detach = entry<decltype(detach)>("isc_detach_database");
    decltype(&::isc_start_transaction) start = entry<decltype(start)>("isc_start_transaction");
    decltype(&::isc_commit_transaction) commit = entry<decltype(commit)>("isc_commit_transaction");
    decltype(&::isc_dsql_execute_immediate) immediate = entry<decltype(immediate)>("isc_dsql_execute_immediate");
    decltype(&::isc_dsql_allocate_statement) allocate = entry<decltype(allocate)>("isc_dsql_allocate_statement");
    decltype(&::isc_dsql_prepare) prepare = entry<decltype(prepare)>("isc_dsql_prepare");
    decltype(&::isc_dsql_describe_bind) describeBind = entry<decltype(describeBind)>("isc_dsql_describe_bind");
    decltype(&::isc_dsql_execute) execute = entry<decltype(execute)>("isc_dsql_execute");
    decltype(&::isc_dsql_free_statement) freeStatement = entry<decltype(freeStatement)>("isc_dsql_free_statement");
    decltype(&::isc_create_blob2) createBlob = entry<decltype(createBlob)>("isc_create_blob2");
    decltype(&::isc_put_segment) putSegment = entry<decltype(putSegment)>("isc_put_segment");
    decltype(&::isc_close_blob) closeBlob = entry<decltype(closeBlob)>("isc_close_blob");
    decltype(&::fb_interpret) interpret = entry<decltype(interpret)>("fb_interpret");
};

void addText(std::string& dpb, char tag, const std::string& value)
{
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

void addNumber(std::string& dpb, char tag, unsigned value)
{
    dpb += tag;
    dpb += static_cast<char>(4);
    for (int shift = 0; shift < 32; shift += 8)
        dpb += static_cast<char>((value >> shift) & 0xFF);
}

// One attachment of the database, used by one thread, in one transaction at a time.
class Session {
public:
    Session(const Client& client, const fs::path& file, bool create) : c(client)
    {
        // The builder's attachments: the same engine settings, the same cache and sort memory.
        std::string dpb(1, static_cast<char>(isc_dpb_version1));
        addText(dpb, isc_dpb_config, "Providers = Engine12\nDefaultDbCachePages = 65536\nTempCacheLimit = 1G");
        addText(dpb, isc_dpb_user_name, "SYSDBA");
        addText(dpb, isc_dpb_lc_ctype, "UTF8");
        addNumber(dpb, isc_dpb_sql_dialect, SQL_DIALECT_V6);
        if (create) {
            addText(dpb, isc_dpb_set_db_charset, "UTF8");
            addNumber(dpb, isc_dpb_set_db_sql_dialect, SQL_DIALECT_V6);
            addNumber(dpb, isc_dpb_page_size, 8192);
            addNumber(dpb, isc_dpb_force_write, 0);
            addNumber(dpb, isc_dpb_no_reserve, 1);
            c.create(status, 0, file.c_str(), &database, static_cast<short>(dpb.size()), dpb.data(), 0);
            check("create database");
        } else {
            c.attach(status, 0, file.c_str(), &database, static_cast<short>(dpb.size()), dpb.data());
            check("attach database");
        }
    }
    ~Session()
    {
        if (database)
            c.detach(status, &database);
    }

    void execute(std::string_view sql)
    {
        const std::string text(sql);
        begin();
        c.immediate(status, &database, &transaction, 0, text.c_str(), SQL_DIALECT_V6, nullptr);
        check("execute");
    }

    void commit()
    {
        if (!transaction)
            return;
        c.commit(status, &transaction);
        check("commit");
    }

    void finish()
    {
        commit();
        c.detach(status, &database);
        check("detach");
    }

    void insert(const Table& table)
    {
        begin();
        isc_stmt_handle statement = 0;
        c.allocate(status, &database, &statement);
        check("allocate");
        c.prepare(status, &transaction, &statement, 0, table.insertSql.c_str(), SQL_DIALECT_V6, nullptr);
        check("prepare");
        const std::unique_ptr<XSQLDA, decltype(&std::free)> descriptor(
            static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(table.parameters))), &std::free);
        XSQLDA* parameters = descriptor.get();
        parameters->version = SQLDA_VERSION1;
        parameters->sqln = static_cast<ISC_SHORT>(table.parameters);
        c.describeBind(status, &statement, SQLDA_VERSION1, parameters);
        check("describe parameters");
        std::vector<ISC_LONG> integers(static_cast<std::size_t>(table.parameters));
        std::vector<ISC_QUAD> blobs(static_cast<std::size_t>(table.parameters));
        std::vector<std::string> texts(static_cast<std::size_t>(table.parameters));
        std::vector<short> nulls(static_cast<std::size_t>(table.parameters));
        for (const auto& row : table.rows) {
            for (int i = 0; i < table.parameters; ++i) {
                const auto at = static_cast<std::size_t>(i);
                XSQLVAR& parameter = parameters->sqlvar[i];
                parameter.sqlind = &nulls[at];
                parameter.sqlscale = 0;
                nulls[at] = 0;
                const Value& value = row[at];
                if (const int* number = std::get_if<int>(&value)) {
                    integers[at] = *number;
                    parameter.sqltype = SQL_LONG + 1;
                    parameter.sqllen = sizeof(ISC_LONG);
                    parameter.sqldata = reinterpret_cast<char*>(&integers[at]);
                } else if (const auto* text = std::get_if<std::string>(&value)) {
                    const auto length = static_cast<ISC_USHORT>(text->size());
                    texts[at].assign(reinterpret_cast<const char*>(&length), sizeof length);
                    texts[at] += *text;
                    parameter.sqltype = SQL_VARYING + 1;
                    parameter.sqllen = static_cast<ISC_SHORT>(length);
                    parameter.sqldata = texts[at].data();
                } else if (const auto* blob = std::get_if<Blob>(&value)) {
                    isc_blob_handle handle = 0;
                    const char type[] = {isc_bpb_version1, isc_bpb_target_type, 1, blob->subType};
                    c.createBlob(status, &database, &transaction, &handle, &blobs[at], sizeof type, type);
                    check("create blob");
                    for (std::size_t offset = 0; offset < blob->bytes.size(); offset += 32768) {
                        const auto length = std::min<std::size_t>(32768, blob->bytes.size() - offset);
                        c.putSegment(status, &handle, static_cast<unsigned short>(length), blob->bytes.data() + offset);
                        check("put segment");
                    }
                    c.closeBlob(status, &handle);
                    check("close blob");
                    parameter.sqltype = SQL_BLOB + 1;
                    parameter.sqllen = sizeof(ISC_QUAD);
                    parameter.sqldata = reinterpret_cast<char*>(&blobs[at]);
                } else {
                    parameter.sqltype = SQL_LONG + 1;
                    parameter.sqldata = reinterpret_cast<char*>(&integers[at]);
                    nulls[at] = -1;
                }
            }
            c.execute(status, &transaction, &statement, SQL_DIALECT_V6, parameters);
            check("execute");
        }
        c.freeStatement(status, &statement, DSQL_drop);
    }

private:
    // A transaction starts with the statement that needs it, so that it sees what other parts
    // committed before: a foreign key, the primary key it waited for.
    void begin()
    {
        if (transaction)
            return;
        c.start(status, &transaction, 1, &database, 0, nullptr);
        check("start transaction");
    }
    void check(const char* what) { bench::checkStatus(c.interpret, status, what); }

    const Client& c;
    ISC_STATUS_ARRAY status{};
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
};

// The database the builder makes, with the same parameters, statements, rows and parts side by
// side, each on a thread and an attachment of its own: `tables` by their names, the list lengths
// (the authors' by the engine unless `lengthsCounted`).
double bareLoad(const Client& c, const std::map<std::string_view, Table>& tables, const Table& lengths,
                bool lengthsCounted, const fs::path& file)
{
    fs::remove(file);
    return bench::timed([&] {
        Session main(c, file, true);
        for (const auto statement : builder::tableDefinitions())
            main.execute(statement);
        main.commit();

        struct Milestone {
            std::promise<void> reach;
            std::shared_future<void> reached = reach.get_future().share();
        };
        std::map<std::string_view, Milestone> rowsIn, primaryKeyMade;
        for (const auto& keys : builder::tableKeys()) {
            rowsIn[keys.table];
            primaryKeyMade[keys.table];
        }
        // The first part that fails stops the others' waits, and is what the run reports.
        struct Abandoned {};
        std::atomic<bool> failed = false;
        std::mutex failureMutex;
        std::exception_ptr failure;
        const auto await = [&failed](const Milestone& milestone) {
            while (milestone.reached.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                if (failed)
                    throw Abandoned();
        };
        const auto keysOf = [&](Session& part, std::string_view table) {
            part.commit();
            rowsIn.at(table).reach.set_value();
            builder::makeKeys(
                part, table, [&] { primaryKeyMade.at(table).reach.set_value(); },
                [&](std::string_view references) { await(primaryKeyMade.at(references)); });
        };
        std::vector<std::future<void>> parts;
        const auto run = [&](std::function<void(Session&)> work) {
            parts.push_back(std::async(std::launch::async, [&, work = std::move(work)] {
                try {
                    Session part(c, file, false);
                    work(part);
                    part.finish();
                } catch (const Abandoned&) {
                } catch (...) {
                    const std::lock_guard lock(failureMutex);
                    if (!failure)
                        failure = std::current_exception();
                    failed = true;
                }
            }));
        };
        for (const auto& [name, table] : tables)
            run([&, name, table = &table](Session& part) {
                part.insert(*table);
                keysOf(part, name);
            });
        run([&](Session& part) {
            for (const auto table : {"PROC_TRAB_AUTORES", "CAT_TRABALHOS", "FORMA_TRABALHOS"})
                await(rowsIn.at(table));
            part.execute(builder::titleOrderRows());
            keysOf(part, "ORDEM_TITULOS");
        });
        run([&](Session& part) {
            part.insert(lengths);
            if (lengthsCounted)
                return;
            part.commit();
            for (const auto table : {"AUTORES", "TRABALHOS", "TRAB_AUTOR"})
                await(primaryKeyMade.at(table));
            part.execute(builder::authorsListLengthRow());
        });
        for (auto& part : parts)
            part.get();
        if (failure)
            std::rethrow_exception(failure);
        main.finish();
    });
}

// The program `name` as the shell would find it.
std::string onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const auto end = std::min(folders.find(':'), folders.size());
        const fs::path candidate = fs::path(folders.substr(0, end)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    throw std::runtime_error(name + " is not on the PATH");
}

// The event's spreadsheets alone, copied into `folder`: the same event without its full papers.
fs::path withoutFullPapers(const fs::path& input, const fs::path& folder)
{
    fs::create_directory(folder);
    for (const char* name : {"trabalhos.csv", "programa.csv", "evento.conf"})
        fs::copy_file(input / name, folder / name);
    return folder;
}

} // namespace

int main()
{
    try {
        const fs::path input = VERDALIA_BENCH_EVENT_INPUT;
        const bench::Scratch folder;
        const fs::path& scratch = folder.path();
        const fs::path spreadsheets = withoutFullPapers(input, scratch / "planilhas");
        const auto result = builder::readEvent(spreadsheets, {});
        if (!result.ok())
            throw std::runtime_error("the synthetic event does not read: " + result.errors.front().text());
        std::map<std::string_view, Table> tables;
        const auto record = [&tables](std::string_view name, const std::function<void(builder::RowSink&)>& rows) {
            RecordedRows recorded;
            rows(recorded);
            tables[name] = std::move(recorded.tables.front());
        };
        for (const auto& table : builder::tableRows(result.event))
            record(table.table, table.rows);
        const auto trigrams = builder::trigramIndex(result.event);
        record("TRIGRAMAS", [&trigrams](builder::RowSink& sink) { builder::emitTrigramRows(trigrams, sink); });
        RecordedRows recordedLengths;
        const bool lengthsCounted = builder::emitListLengths(result.event, recordedLengths);
        auto words = builder::wordIndex(result.event);
        record("PALAVRAS", [&words](builder::RowSink& sink) { builder::emitWordRows(words, sink); });

        Client client;
        const auto environment = bench::currentEnvironment();
        const fs::path out = scratch / "anais";
        const auto buildOf = [&](const fs::path& event) {
            return [&, event] {
                // The last round's folder goes outside the time, as the baselines' files do:
                // removing 100 000 pages is the file system's work, not the build's.
                fs::remove_all(out);
                return bench::timed([&] { bench::runChild(VERDALIA_BUILDER, {"--out", out.string(), event.string()}, environment, 1); });
            };
        };
        const auto build = buildOf(spreadsheets);
        const auto buildWhole = buildOf(input);
        const auto bare = [&] {
            return bareLoad(client, tables, recordedLengths.tables.front(), lengthsCounted, scratch / "bare.gdb");
        };
        const std::string gbak = onPath("gbak");
        const fs::path backup = scratch / "anais.fbk";
        const fs::path restored = scratch / "restored.gdb";
        const auto restore = [&] {
            fs::remove(restored);
            return bench::timed([&] {
                bench::runChild(gbak, {"-c", backup.string(), restored.string(), "-user", "SYSDBA"}, environment, 1);
            });
        };

        // A warm-up round of each, the backup made from the first whole build; then each round
        // runs all four, in turn first.
        buildWhole();
        bench::runChild(gbak, {"-b", (out / "KAVEL.GDB").string(), backup.string(), "-user", "SYSDBA"}, environment, 1);
        build();
        bare();
        restore();
        const std::vector<std::function<double()>> sides = {build, bare, buildWhole, restore};
        std::vector<std::vector<double>> seconds(sides.size());
        std::vector<double> bareRatios, restoreRatios;
        const int repetitions = bench::repetitionsFromEnvironment(3);
        for (int round = 0; round < repetitions; ++round) {
            std::vector<double> taken(sides.size());
            for (std::size_t i = 0; i < sides.size(); ++i) {
                const std::size_t side = (i + static_cast<std::size_t>(round)) % sides.size();
                taken[side] = sides[side]();
                seconds[side].push_back(taken[side]);
            }
            bareRatios.push_back(taken[0] / taken[1]);
            restoreRatios.push_back(taken[2] / taken[3]);
        }
        std::printf("without full papers: builder %.2f s, bare inserts %.2f s; with them: builder %.2f s, gbak restore %.2f s\n",
                    bench::median(seconds[0]), bench::median(seconds[1]), bench::median(seconds[2]),
                    bench::median(seconds[3]));
        bench::printFigure("build-100k", bench::median(bareRatios), target);
        bench::printFigure("build-100k-vs-restore", bench::median(restoreRatios), restoreTarget);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_build: %s\n", error.what());
        return 1;
    }
}
