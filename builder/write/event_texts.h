#pragma once

#include "assets/draw/pictures.h"
#include "builder/event/event.h"

#include <QString>

namespace builder {

// The event's texts as its start picture, banner and site pages print them, from its identity:
// the heading and subject split the full name after its first "de" (or "do", "da", "em", ...),
// the edition in Roman numerals before it; the dates in words; the place with its state's name;
// the organisers and sponsors from `organizadores` and `patrocinadores` ("SIGLA - Nome; ...") and
// the motto from `lema`.
draw::EventTexts eventTexts(const EventIdentity& identity);

// "VII Congresso Brasileiro de Agroecologia e Ambiente".
QString fullName(const EventIdentity& identity);

// The acronym when there is one, else the full name: how the pages' titles name the event.
QString shortName(const EventIdentity& identity);

// A value of the identity's other keys, trimmed; empty when absent.
QString moreText(const EventIdentity& identity, const char* key);

// A ';'-separated list, trimmed, without empty entries.
QStringList listOf(const QString& text);

} // namespace builder
