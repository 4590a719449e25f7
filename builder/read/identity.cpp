/*
 * Turns key=value pairs into an event identity and reports each problem at the line it came from.
 * readIdentityFile splits a text file into entries and hands them to identityFrom, which can
 * equally take entries built elsewhere. A bad entry is reported and the loop goes on, so one pass
 * can list several problems.
 */
#include "builder/read/identity.h"

#include "builder/read/text_file.h"
#include "builder/read/values.h"

#include <map>

namespace builder {

EventIdentity identityFrom(const std::vector<IdentityEntry>& entries, const SourceLocation& whole,
                           Diagnostics& diagnostics)
{
    EventIdentity identity;
    // These pointers lead into the local identity, so the map must not outlive this call.
    const std::map<std::string, std::string*> known = {
        {"nome", &identity.name},     {"edicao", &identity.edition}, {"sigla", &identity.acronym},
        {"cidade", &identity.city},   {"local", &identity.place},    {"inicio", &identity.firstDay},
        {"fim", &identity.lastDay},   {"isbn", &identity.isbn}};
    std::map<std::string, int> lines;
    QDate first, last;
    SourceLocation lastWhere;
    for (const IdentityEntry& entry : entries) {
        // The first use of a key stands; a repeat is reported with the earlier line's number and
        // its value dropped.
        if (const auto [earlier, added] = lines.emplace(entry.key, entry.where.line); !added) {
            diagnostics.error(entry.where, "a chave \"" + entry.key + "\" já aparece na linha "
                              + std::to_string(earlier->second));
            continue;
        }
        if (const std::string controls = controlCharacterProblem(entry.key, entry.value); !controls.empty())
            diagnostics.error(entry.where, controls);
        std::string value = entry.value.toStdString();
        if (entry.key == "inicio" || entry.key == "fim") {
            const auto date = parseDate(entry.value);
            if (!date) {
                diagnostics.error(entry.where, entry.key + ": data ilegível \"" + value
                                  + "\" (escreva AAAA-MM-DD ou DD/MM/AAAA)");
                continue;
            }
            (entry.key == "inicio" ? first : last) = *date;
            // Kept so that an end before the start is reported at the line of fim.
            if (entry.key == "fim")
                lastWhere = entry.where;
            value = isoDate(*date);
        }
        if (const auto field = known.find(entry.key); field != known.end())
            *field->second = value;
        else
            identity.more[entry.key] = value;
    }
    if (identity.name.empty())
        diagnostics.error(whole, "falta o nome do evento (nome)");
    // A one-day event, with both dates equal, passes; the check is skipped unless both dates were
    // read.
    if (first.isValid() && last.isValid() && last < first)
        diagnostics.error(lastWhere, "o evento termina (fim) antes de começar (inicio)");
    return identity;
}

EventIdentity readIdentityFile(const std::filesystem::path& path, const std::string& label,
                               Diagnostics& diagnostics)
{
    const auto text = readText(path, label, diagnostics);
    if (!text)
        return {};
    std::vector<IdentityEntry> entries;
    int line = 0;
    for (const QString& raw : text->split(QLatin1Char('\n'))) {
        ++line;
        const QString content = raw.trimmed();
        if (content.isEmpty() || content.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = content.indexOf(QLatin1Char('='));
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c". "=x" has its "=" at 0,
        // so no key, and is refused; "nome=" passes with an empty value.
        if (equals <= 0) {
            diagnostics.error({label, line}, "a linha deveria ser chave=valor");
            continue;
        }
        entries.push_back({{label, line}, content.left(equals).trimmed().toLower().toStdString(),
                           content.mid(equals + 1).trimmed()});
    }
    return identityFrom(entries, {label, 1}, diagnostics);
}

} // namespace builder
