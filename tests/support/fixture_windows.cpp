// The Windows half of test_support.cpp: there is no isql there, so a fixture database is made by
// the project's own writer through the Windows client library, one statement at a time.
#ifdef _WIN32
#include "support/test_support.h"

#include "dataset/client_library.h"
#include "dataset/database_writer.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

std::filesystem::path fromUtf8(const std::string& path)
{
    return std::filesystem::path(reinterpret_cast<const char8_t*>(path.c_str()));
}

std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string makeTemporaryFolder(const char* prefix)
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto folder = std::filesystem::temp_directory_path() / (prefix + ("-" + std::to_string(seed())));
        if (std::filesystem::create_directory(folder))
            return utf8(folder);
    }
    throw std::runtime_error("Cannot create a temporary folder");
}

// The script's statements: split at each semicolon outside a quoted text, comments left out.
std::vector<std::string> statements(std::string_view script)
{
    std::vector<std::string> found;
    std::string current;
    bool quoted = false;
    for (std::size_t at = 0; at < script.size(); ++at) {
        const char c = script[at];
        if (!quoted && c == '-' && at + 1 < script.size() && script[at + 1] == '-') {
            at = std::min(script.find('\n', at), script.size()) - 1;
            continue;
        }
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == ';') {
            if (current.find_first_not_of(" \t\r\n") != std::string::npos)
                found.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (current.find_first_not_of(" \t\r\n") != std::string::npos)
        found.push_back(current);
    return found;
}

bool startsWithWord(const std::string& statement, std::string_view word)
{
    const auto start = statement.find_first_not_of(" \t\r\n");
    return statement.size() >= start + word.size()
           && std::equal(word.begin(), word.end(), statement.begin() + std::ptrdiff_t(start),
                         [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); });
}

std::string lockFolder;

void removeLockFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(fromUtf8(lockFolder), ignored);
}

} // namespace

void setUpTestEnvironment()
{
    if (!lockFolder.empty())
        return;
    lockFolder = makeTemporaryFolder("verdalia-test-lock");
    _putenv_s("FIREBIRD_LOCK", lockFolder.c_str());
    std::atexit(removeLockFolder);
}

FixtureDatabase::FixtureDatabase(std::string_view sqlUtf8, FixtureOptions options)
    : m_folder(makeTemporaryFolder("verdalia-fixture")), m_path(m_folder + "\\" + options.fileName)
{
    if (options.wordIndex)
        throw std::runtime_error("The free search's index is written by the Linux builder only");
    try {
        const auto library = std::make_shared<const dataset::ClientLibrary>();
        {
            dataset::DatabaseWriter writer(library, m_path, "WIN1252");
            // Each change of the schema is committed before the rows that use it, as isql does.
            for (const std::string& statement : statements(cp1252(sqlUtf8))) {
                if (startsWithWord(statement, "COMMIT")) {
                    writer.commit();
                    continue;
                }
                writer.execute(statement);
                if (startsWithWord(statement, "CREATE") || startsWithWord(statement, "ALTER"))
                    writer.commit();
            }
            writer.commit();
            writer.close();
        }
        if (options.readOnly)
            dataset::markReadOnly(library, m_path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(fromUtf8(m_folder), ignored);
        throw;
    }
}

std::string cp1252(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int wideSize = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), wideSize);
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, nullptr, 0, nullptr, &lost);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, out.data(), size, nullptr, &lost);
    if (wideSize == 0 || lost)
        throw std::runtime_error("Not a Windows-1252 text: " + std::string(utf8.substr(0, 40)));
    return out;
}

} // namespace testsupport
#endif
