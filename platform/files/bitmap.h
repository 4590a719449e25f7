#pragma once

#include <string_view>

namespace files {

// Whether `bytes`, when they are a Windows bitmap (BMP), hold every byte its headers claim: the
// file's length and its pixel rows. A truncated bitmap, or one whose header lies, decodes
// without an error into a picture black where its bytes end. Bytes that are no bitmap pass.
bool bitmapComplete(std::string_view bytes);

} // namespace files
