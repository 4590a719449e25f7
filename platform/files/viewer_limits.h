#pragma once

#include <cstddef>

namespace files {

// The largest files the viewer's browser reads: a page (laid out in a fraction of a second, even
// as one paragraph), and a picture or style sheet that a page loads. The builder warns of what
// passes them.
inline constexpr std::size_t pageLimit = 256 * 1024;
inline constexpr std::size_t resourceLimit = 8 * 1024 * 1024;
// The largest full paper (PDF) the viewer shows; the builder takes none larger.
inline constexpr std::size_t fullPaperLimit = std::size_t{200} << 20;

} // namespace files
