#pragma once
// The event as the readers hand it to the writer: every text in UTF-8, already checked
// (widths, control characters, keys), in the values and order the database will hold.

#include <filesystem>
#include <map>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace builder {

// Where a record starts in the organiser's files, for messages.
struct SourceLocation {
    SourceLocation() = default;
    SourceLocation(std::string inFile, int atLine, std::string atCell = {})
        : file(std::move(inFile)), line(atLine), cell(std::move(atCell))
    {
    }

    std::string file;
    int line = 0;     // the line of a text file, the row of a workbook's sheet
    std::string cell; // in a workbook, "SHEET!CELL"; then said in place of the line
};

// Written beside the database as evento.conf (UTF-8 key=value), read back by the viewer.
struct EventIdentity {
    std::string name;     // nome: without the edition ("Congresso Brasileiro de ...")
    std::string edition;  // edicao: the ordinal number alone ("7"), or empty
    std::string acronym;  // sigla ("VII CBAA"), or empty
    std::string city;     // cidade ("Santa Aurora")
    std::string place;    // local, as shown ("Santa Aurora (RS)")
    std::string firstDay; // inicio, YYYY-MM-DD
    std::string lastDay;  // fim, YYYY-MM-DD
    std::string isbn;     // isbn, or empty
    std::map<std::string, std::string> more; // any other key of the organiser's file
};

struct Author {
    int id = 0;            // ID_AUT, 1.. in order of first appearance
    std::string name;      // as the organiser wrote it
    std::string storedName; // NOME: upper case, Portuguese-aware
};

struct Category {
    int id = 0;       // ID_CTT
    std::string name; // NOME_CAT, as written
};

struct Format {
    int id = 0;
    std::string name; // FORMA_TRABALHOS.NOME
};

// A paper's PDF, checked and its text read when read; copied into the folder as it is.
struct FullPaper {
    std::filesystem::path source;
    std::string label; // as the organiser named it, for messages ("pdf/12.pdf")
    int pageCount = 0;
    std::vector<std::string> pageTexts; // UTF-8, page by page, for the free search
    // Of the bytes checked: the file copied must be that one still.
    std::size_t fingerprint = 0;
    static std::size_t fingerprintOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }
};

struct Paper {
    int id = 0;               // ID_TRA
    std::string title;        // as written, for the abstract page
    std::string storedTitle;  // TITULO: upper case
    std::vector<int> authorIds; // in order
    std::string authorsText;  // AUTORES: stored names joined by "; ", cut to 250 with "et al."
    int categoryId = 0;
    int formatId = 0;
    bool shown = true;        // STATUS S, else N
    std::string abstract;     // RESUMO and the index: the text alone, paragraphs separated by blank lines
    std::string abstractHtml; // the abstract page's: harmless elements only (assemble/abstract_markup.h)
    std::string keywords;
    SourceLocation where;
    std::optional<FullPaper> fullPaper;
};

struct Room {
    int code = 0;             // SSL_CODIGO
    std::string description;  // SSL_DESCRICAO
};

struct Placement {
    int paperId = 0;
    int position = 0;         // ID_POS
    // The talk's own day ("28/12/2014 - DOMINGO") and times where the input gives them, else empty.
    std::string day, start, end;
};

struct Session {
    int id = 0;               // ID_SES, 1.. in programme order
    std::string name;         // NOME_SESSAO
    std::string day;          // DIA: "20/08/2024 - TERÇA-FEIRA"
    std::string date;         // the same day as YYYY-MM-DD, for ordering and the identity
    std::string start, end;   // HINICIAL, HFINAL: "HH:MM"
    int roomCode = 0;
    std::vector<Placement> papers; // in order of presentation
    SourceLocation where;
};

struct Event {
    EventIdentity identity;
    std::vector<Category> categories;
    std::vector<Format> formats;
    std::vector<Author> authors;
    std::vector<Paper> papers;
    std::vector<Room> rooms;
    std::vector<Session> sessions;
};

} // namespace builder
