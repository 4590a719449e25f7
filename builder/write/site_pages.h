#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/event.h"

#include <QString>

#include <filesystem>

namespace builder {

// Writes `outDir`/site/: every file of the organiser's `inputDir`/site/ (`inputDir` empty: none;
// their pages, with the
// pictures and styles they load), and each of the four institutional pages that the start
// window opens (index.htm, avaliadores.htm, comissao.htm, patrocinadores.htm) they did not supply
// written from the identity, in the sample's look, every text HTML-escaped. Optional keys of the
// identity fill those: `presidente` signs the president's message, `avaliadores` ("Nome; ...")
// and `comissao` ("Função: Nome; ...") list the reviewers and the committee; the organisers and
// sponsors are those of the pictures. An organiser's page that leads out of the folder is a
// warning (see checkPageLinks).
void writeSitePages(const EventIdentity& identity, const std::filesystem::path& inputDir,
                    const std::filesystem::path& outDir, Diagnostics& diagnostics);

// Warns of every address in `page` (HTML or CSS text, at `pageInFolder` in the program folder,
// such as "site/index.htm") that links or loads outside the folder: one with a scheme (http:,
// file:, mailto:, ...), an absolute path, or a ".." that leaves the folder.
void checkPageLinks(const QString& page, const std::string& pageInFolder, Diagnostics& diagnostics);

} // namespace builder
