/*
 * Holds a POSIX file descriptor, with -1 for none, and closes it on destruction; it can be moved
 * but not copied.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace files {

// An open file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) noexcept : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // The old descriptor passes to `other` and is closed when that is destroyed, at once for a
        // temporary.
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    int get() const noexcept { return m_descriptor; }
    bool valid() const noexcept { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace files
