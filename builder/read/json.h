#pragma once
// A small JSON reader that remembers the line of every value, for messages.

#include "builder/event/diagnostics.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace builder {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    int line = 0;
    QString text; // a string's content, a number or boolean as written
    std::vector<JsonValue> items;                       // an array's
    std::vector<std::pair<QString, JsonValue>> members; // an object's, in the file's order

    // The member of that name, or nullptr (also when this is no object).
    const JsonValue* member(const QString& name) const;
};

// nullopt with an error on the line where the text stops being JSON.
std::optional<JsonValue> parseJson(const QString& text, const std::string& file, Diagnostics& diagnostics);
// A file's bytes decoded as text files are, then parsed.
std::optional<JsonValue> parseJson(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics);

} // namespace builder
