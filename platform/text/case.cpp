/*
 * Capitalises a string in place, one code point at a time, reading surrogate pairs whole because
 * half a pair has no capital of its own.
 */
#include "text/case.h"

namespace text {

QString upperCase(QString text)
{
    constexpr char32_t kMicroSign = 0xB5;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t capital = QChar::toUpper(QChar::surrogateToUcs4(c, text.at(i + 1)));
            text[i] = QChar::highSurrogate(capital);
            text[++i] = QChar::lowSurrogate(capital);
        } else if (c.unicode() != kMicroSign) {
            // The micro sign is left out since its capital is the Greek letter U+039C.
            text[i] = c.toUpper();
        }
    }
    return text;
}

} // namespace text
