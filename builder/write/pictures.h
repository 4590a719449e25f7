#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/event.h"

#include <filesystem>

namespace builder {

// The pictures' names in the program folder, where the viewer looks for them.
inline constexpr const char* startPictureFile = "imagens/abertura.bmp";
inline constexpr const char* bannerFile = "imagens/banner.png";

// Writes the start picture and the banner into `outDir`. Each is the organiser's own when
// `inputDir` (empty: none) has imagens/ holding one (abertura.* and banner.*, PNG, BMP or JPEG), else drawn from the
// identity with the sample's drawings. An organiser's picture must have the size the windows are
// laid out for (727 x 499 and 450 x 80): another size is an error, as a scaled picture would blur
// and move its printed menu off the hotspots. A drawn text cut short to fit is a warning, and so
// is any other file in imagens/. Needs a QGuiApplication (the offscreen platform will do).
void writePictures(const EventIdentity& identity, const std::filesystem::path& inputDir,
                   const std::filesystem::path& outDir, Diagnostics& diagnostics);

} // namespace builder
