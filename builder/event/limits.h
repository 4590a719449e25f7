#pragma once

#include <cstddef>

namespace builder {

// No file of the organiser's may be larger: far beyond any event's schedule, spreadsheets or
// pictures, and small enough that reading one bounds the builder's memory.
inline constexpr std::size_t largestInput = std::size_t{256} << 20;
inline constexpr const char* largestInputText = "256 MB";

} // namespace builder
