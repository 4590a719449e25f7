/*
 * Folds a text in place, one UTF-16 unit for one, so its length cannot change.
 */
#include "widgets/textfold.h"

namespace widgets {
namespace {

QChar folded(QChar character)
{
    // Only canonical decompositions are followed: "é" gives "e", while "ª", a compatibility form,
    // stays.
    if (character.decompositionTag() == QChar::Canonical) {
        const QString parts = character.decomposition();
        if (!parts.isEmpty() && !parts.front().isSurrogate())
            character = parts.front(); // the base letter comes first, its accents after
    }
    return character.toCaseFolded();
}

} // namespace

QString foldedForSearch(const QString& text)
{
    QString result = text;
    for (QChar& character : result)
        if (!character.isSurrogate())
            character = folded(character);
    return result;
}

} // namespace widgets
