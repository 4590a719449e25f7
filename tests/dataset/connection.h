#pragma once

#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"

#include <QByteArray>
#include <QStringView>

#include <memory>
#include <string>

// A connection and its default transaction on one fixture database, as the data module holds them.
struct Connection {
    explicit Connection(const std::string& path) : database(library())
    {
        database.setDatabaseName(path);
        database.params() = {"user_name=SYSDBA", "password=masterkey"};
    }

    static std::shared_ptr<const dataset::ClientLibrary> library()
    {
        static const auto loaded = std::make_shared<const dataset::ClientLibrary>();
        return loaded;
    }

    dataset::Database database;
    dataset::Transaction transaction{database};
};

// Stored texts are Windows-1252 bytes; compare them as bytes.
inline QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Moves a query as the test tables name the moves: first, prior, next, last, moveToN. Returns
// false for a word that names no move.
inline bool navigate(dataset::Query& query, QStringView move)
{
    if (move == u"first")
        query.first();
    else if (move == u"prior")
        query.prior();
    else if (move == u"next")
        query.next();
    else if (move == u"last")
        query.last();
    else if (move.startsWith(u"moveTo"))
        query.moveTo(move.mid(6).toInt());
    else
        return false;
    return true;
}
