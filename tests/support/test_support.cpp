/*
 * Builds throwaway Firebird databases by composing an SQL script, running it through the isql-fb
 * command line and deleting the folder afterwards. Text is turned into Windows-1252, written to a
 * script and executed with the output in a log; a failing step becomes an exception that carries
 * this log. The optional steps work on the database the first script made, so their order is
 * fixed. The tools inherit the process's environment and with it the lock folder, which has to be
 * set up before the first database.
 */
#include "support/test_support.h"

#ifndef _WIN32 // the Windows half is fixture_windows.cpp
#include "support/word_index.h"

#include "builder/event/schema.h"

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace testsupport {
#ifndef _WIN32
namespace {

// mkdtemp replaces the XXXXXX in place, so `pattern` holds the real path once the call succeeds.
// An empty TMPDIR counts as unset.
std::string makeTemporaryFolder(const char* prefix)
{
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder from " + pattern);
    return pattern;
}

void writeFile(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

// Runs a command with its output in `log`; on failure prints and throws that output.
void run(const std::string& what, const std::string& command, const std::string& log)
{
    const int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    // Only a normal exit with status 0 passes: a child that could not be created (-1) and a
    // command the shell cannot find (127) both end in the exception.
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return;
    const auto message = what + " failed:\n" + readFile(log);
    std::cerr << message << '\n';
    throw std::runtime_error(message);
}

std::string lockFolder;

void removeLockFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(lockFolder, ignored);
}

} // namespace

void setUpTestEnvironment()
{
    // A non-empty name marks the set-up as done, so a second call neither makes another folder nor
    // registers the handler twice.
    if (!lockFolder.empty())
        return;
    lockFolder = makeTemporaryFolder("verdalia-test-lock");
    setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    std::atexit(removeLockFolder);
}

// TOTAIS and its rows, and the indexes the viewer reads the authors list's and the title list's
// ends through (the builder's title indexes in the place of the fixture's own).
static std::string listLengthsScript()
{
    std::string script = std::string(builder::schema::kListLengths) + ";\nCOMMIT;\n";
    for (const auto statement : builder::listLengthRows())
        script += std::string(statement) + ";\n";
    script += std::string(builder::authorsFromTheEnd()) + ";\nDROP INDEX IX_PROC_TRAB_AUTORES_TITULO;\nCOMMIT;\n";
    for (const auto statement : builder::titleListIndexes())
        script += std::string(statement) + ";\n";
    return script + "COMMIT;\n";
}

FixtureDatabase::FixtureDatabase(std::string_view sqlUtf8, FixtureOptions options)
    : m_folder(makeTemporaryFolder("verdalia-fixture")), m_path(m_folder + "/" + options.fileName)
{
    // The destructor does not run for an object whose constructor throws, so the catch block has
    // to remove the folder itself.
    try {
        const auto script = m_folder + "/create.sql";
        const auto log = m_folder + "/create.log";
        // SET NAMES must agree with the bytes cp1252() returns, or accented letters would be
        // misread.
        writeFile(script, "SET NAMES WIN1252;\nCREATE DATABASE '" + m_path
                              + "' USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET WIN1252;\n"
                              + cp1252(sqlUtf8) + "\nCOMMIT;\n" + (options.listLengths ? listLengthsScript() : ""));
        run("isql-fb", "isql-fb -b -q -i '" + script + "'", log);
        // writeScript reads the papers back from the database, so the first script must have run
        // and committed. The inner block closes the stream before isql-fb opens the file, which
        // replaces the first script.
        if (options.wordIndex) {
            {
                std::ofstream indexScript(script, std::ios::binary);
                wordindex::writeScript(m_path, indexScript);
                if (!indexScript.flush())
                    throw std::runtime_error("Cannot write " + script);
            }
            run("isql-fb", "isql-fb -b -q -ch UTF8 -user SYSDBA -i '" + script + "' '" + m_path + "'", log);
        }
        // Comes last, because the index could not be written to a read-only database.
        if (options.readOnly)
            run("gfix", "gfix -mode read_only '" + m_path + "' -user SYSDBA", log);
        std::filesystem::remove(script);
        std::filesystem::remove(log);
    } catch (...) {
        std::filesystem::remove_all(m_folder);
        throw;
    }
}
#endif

FixtureDatabase::~FixtureDatabase()
{
    if (m_folder.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// std::exchange leaves the source empty for certain, where a plain move leaves a string's value
// unspecified. The destructor takes an empty folder name as nothing to remove, so the folder has
// one owner.
FixtureDatabase::FixtureDatabase(FixtureDatabase&& other) noexcept
    : m_folder(std::exchange(other.m_folder, {})), m_path(std::exchange(other.m_path, {}))
{
}

std::string sampleFixtureFile()
{
    const char* copy = std::getenv("VERDALIA_TEST_SUPPORT_DIR");
    return std::string(copy && *copy ? copy : VERDALIA_TEST_SUPPORT_DIR) + "/sample_fixture.sql";
}

std::string sampleFixtureSql()
{
    return readFile(sampleFixtureFile());
}

#ifndef _WIN32
std::string cp1252(std::string_view utf8)
{
    const iconv_t converter = iconv_open("CP1252", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert UTF-8 to CP1252");
    std::string out(utf8.size(), '\0'); // never longer than its UTF-8 form
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outCursor = out.data();
    std::size_t outLeft = out.size();
    const auto result = iconv(converter, &in, &inLeft, &outCursor, &outLeft);
    // Copied first, since iconv_close may change errno.
    const int error = errno;
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("Not a Windows-1252 text (" + std::string(std::strerror(error)) + "): "
                                 + std::string(utf8.substr(utf8.size() - inLeft, 40)));
    // "é" takes two bytes in and one out: `outLeft` ends at 1 and the result is cut from 2 bytes
    // to 1.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + path);
    std::ostringstream content;
    // An empty file sets only the fail bit of `content`; str() still returns the empty text.
    content << in.rdbuf();
    return content.str();
}

} // namespace testsupport
