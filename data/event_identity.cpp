#include "data/event_identity.h"

#include "data/key_value.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

// The file's bytes when it is a regular file of at most `limit` bytes. The checks are made on
// the opened file, so what is checked is what is read; a FIFO in its place does not block.
std::optional<std::string> readSmallRegularFile(const std::string& path, std::size_t limit)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > limit)
        return std::nullopt;
    std::string bytes(limit + 1, '\0');
    std::size_t length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + length, bytes.size() - length);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    if (length > limit) // it grew since it was checked
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The year of a YYYY-MM-DD date, or empty.
std::string yearOf(const std::string& date)
{
    const bool digits = date.size() >= 4 && std::all_of(date.begin(), date.begin() + 4, [](char c) {
        return c >= '0' && c <= '9';
    });
    return digits ? date.substr(0, 4) : std::string();
}

} // namespace

std::optional<EventIdentity> readEventIdentity(const std::string& folder)
{
    const auto bytes = readSmallRegularFile(folder + "evento.conf", kMaxIdentityFileSize);
    if (!bytes)
        return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    std::istringstream lines(*bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (trimmed(line).starts_with('#'))
            continue;
        if (const auto setting = keyValue(line))
            values.emplace(setting->first, trimmed(setting->second)); // the first of a repeated key
    }
    const auto value = [&values](std::string_view key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    EventIdentity identity{value("nome"), value("edicao"), value("cidade"), yearOf(value("inicio")),
                           value("isbn")};
    if (identity.name.empty())
        return std::nullopt;
    return identity;
}
