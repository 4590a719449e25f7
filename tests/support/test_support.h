#pragma once

// Fixture databases for tests: built from SQL text with isql-fb, each in a temporary folder of
// its own that goes away with the object.
//
//   testsupport::setUpTestEnvironment();
//   testsupport::FixtureDatabase db(testsupport::sampleFixtureSql(), {.readOnly = true});
//   database.setDatabaseName(db.path());

#include <string>
#include <string_view>

namespace testsupport {

// Points FIREBIRD_LOCK at a temporary folder of this process (removed at exit), so that tests
// never share the engine's lock files with a running program or with each other. Call first.
void setUpTestEnvironment();

struct FixtureOptions {
    bool readOnly = false;                 // gfix -mode read_only, as the program's database ships
    bool wordIndex = false;                // the free search's index, as the proceedings builder writes it
    bool listLengths = false;              // the lists' lengths and the indexes to their ends, as it writes them
    std::string fileName = "fixture.gdb";  // the file's name inside its folder
};

class FixtureDatabase {
public:
    // sqlUtf8: statements after CREATE DATABASE, written in UTF-8 (stored as Windows-1252).
    // Throws std::runtime_error with the tool's output when a step fails (also printed).
    explicit FixtureDatabase(std::string_view sqlUtf8, FixtureOptions options = {});
    ~FixtureDatabase();
    FixtureDatabase(FixtureDatabase&& other) noexcept;
    FixtureDatabase& operator=(FixtureDatabase&&) = delete;
    FixtureDatabase(const FixtureDatabase&) = delete;
    FixtureDatabase& operator=(const FixtureDatabase&) = delete;

    const std::string& path() const noexcept { return m_path; }      // absolute
    const std::string& folder() const noexcept { return m_folder; }  // holds only this database

private:
    std::string m_folder;
    std::string m_path;
};

// The schema and data of tests/support/sample_fixture.sql.
std::string sampleFixtureSql();
// The file it reads: the tree's, or the copy in the folder VERDALIA_TEST_SUPPORT_DIR names (for a
// test that runs again as an account that cannot read the tree).
std::string sampleFixtureFile();

// Windows-1252 bytes of a UTF-8 text, as the database stores and returns them.
std::string cp1252(std::string_view utf8);

std::string readFile(const std::string& path);

} // namespace testsupport
