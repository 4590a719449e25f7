#pragma once
// The event as a reader found it in the organiser's files, before the checks and conversions
// every input shares (see assemble.h).

#include "builder/event/event.h"

#include <QDate>
#include <QString>

#include <set>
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
    DraftPlacement() = default;
    DraftPlacement(SourceLocation at, int paper, QDate day = {}, int from = -1, int to = -1)
        : where(std::move(at)), paperId(paper), date(day), start(from), end(to)
    {
    }

    SourceLocation where;
    int paperId = 0;
    // The talk's own day and time where the input gives them (schedules), else the session's.
    QDate date;
    int start = -1, end = -1;
};

struct DraftSession {
    SourceLocation where;
    QString name;
    QDate date;
    int start = 0, end = 0; // minutes since the midnight of `date`: past 1440 after midnight
    int roomCode = 0;
    std::vector<DraftPlacement> papers; // in order of presentation
};

struct Draft {
    EventIdentity identity;
    std::string papersFile; // named when the programme refers to a paper it does not hold
    bool papersRead = true; // false when that file could not be read: its papers are unknown, not missing
    std::string sessionNameLabel = "nome da sessão"; // what the organiser wrote it as, for messages
    // How the abstracts are written when the command line leaves it to the input: a schedule's
    // are told by what they hold (HTML or Markdown), a spreadsheet's are plain text.
    bool abstractsAreMarkup = false;
    std::vector<DraftPaper> papers;
    std::vector<DraftRoom> rooms;
    std::vector<DraftSession> sessions;
    // Every paper the programme names, even on a row with faults: none of them is reported as
    // in no session.
    std::set<int> programmed;
};

} // namespace builder
