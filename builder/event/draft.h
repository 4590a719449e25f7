#pragma once
// The event as a reader found it in the organiser's files, before the checks and conversions
// every input shares (see assemble.h).

#include "builder/event/event.h"

#include <QDate>
#include <QString>

#include <vector>

namespace builder {

struct DraftAuthor {
    QString personId; // the schedule's own person id, or empty: then matched by name
    QString name;
};

struct DraftPaper {
    SourceLocation where;
    int id = 0;
    QString title;
    std::vector<DraftAuthor> authors;
    QString category;
    QString format;
    bool shown = true;
    QString abstract;
    QString keywords;
    QString fullPaperFile; // the spreadsheet's "pdf": a file relative to the input's folder, or empty
};

struct DraftRoom {
    SourceLocation where;
    int code = 0;
    QString description;
};

struct DraftPlacement {
    SourceLocation where;
    int paperId = 0;
};

struct DraftSession {
    SourceLocation where;
    QString name;
    QDate date;
    int start = 0, end = 0; // minutes since midnight
    int roomCode = 0;
    std::vector<DraftPlacement> papers; // in order of presentation
};

struct Draft {
    EventIdentity identity;
    std::string papersFile; // named when the programme refers to a paper it does not hold
    std::string sessionNameLabel = "nome da sessão"; // what the organiser wrote it as, for messages
    std::vector<DraftPaper> papers;
    std::vector<DraftRoom> rooms;
    std::vector<DraftSession> sessions;
};

} // namespace builder
