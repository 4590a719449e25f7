/*
 * Turns the path strings of flat drawings into QPainterPath outlines, and paints them or writes
 * them out as SVG. svgPath asks PathReader for a command and then for as many points as that
 * command takes, both moving one position through the text. Painting and writing both go through
 * svgPath, so they refuse the same strings.
 */
#include "vector.h"

#include <QPainter>

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace draw {

namespace {

// Keeps a view and not a copy, so the text has to outlive the reader.
class PathReader {
public:
    explicit PathReader(std::string_view data) : m_data(data) {}

    // The next command letter, or the previous command again when numbers follow it.
    bool nextCommand(char& command)
    {
        // The caller hands the previous letter back in through command. "M0,0 5,5 9,0" gives M,
        // then L twice; a number at the very start or after Z fails.
        skipSeparators();
        if (m_pos == m_data.size())
            return false;
        const char c = m_data[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            ++m_pos;
        } else if (command == 0 || command == 'Z') {
            fail("coordinates without a command");
        } else if (command == 'M') {
            command = 'L'; // coordinates after a move draw lines
        }
        return true;
    }

    // The braces matter: they guarantee that x is read before y, which parentheses would not.
    QPointF point() { return {number(), number()}; }

    [[noreturn]] void fail(const char* what) const
    {
        throw std::invalid_argument(std::string("path data: ") + what + " at offset " + std::to_string(m_pos)
                                    + " of \"" + std::string(m_data) + "\"");
    }

private:
    void skipSeparators()
    {
        while (m_pos < m_data.size() && (m_data[m_pos] == ' ' || m_data[m_pos] == ',' || m_data[m_pos] == '\n'))
            ++m_pos;
    }

    double number()
    {
        skipSeparators();
        double value = 0;
        // from_chars ignores the locale but takes no leading blanks, hence the skipping above. It
        // stops where the number ends, so "8-3" reads as 8 and then -3.
        const auto [end, error] = std::from_chars(m_data.data() + m_pos, m_data.data() + m_data.size(), value);
        if (error != std::errc())
            fail("a number expected");
        m_pos = static_cast<std::size_t>(end - m_data.data());
        return value;
    }

    std::string_view m_data;
    std::size_t m_pos = 0;
};

} // namespace

QPainterPath svgPath(std::string_view data)
{
    QPainterPath path;
    PathReader reader(data);
    char command = 0;
    while (reader.nextCommand(command)) {
        switch (command) {
        case 'M': path.moveTo(reader.point()); break;
        case 'L': path.lineTo(reader.point()); break;
        case 'Q': {
            // Read beforehand, because the order in which two arguments of one call are evaluated
            // is not fixed.
            const QPointF control = reader.point();
            path.quadTo(control, reader.point());
            break;
        }
        case 'C': {
            const QPointF first = reader.point();
            const QPointF second = reader.point();
            path.cubicTo(first, second, reader.point());
            break;
        }
        case 'Z': path.closeSubpath(); break;
        default: reader.fail("unsupported command");
        }
    }
    return path;
}

void paintShapes(QPainter& painter, std::span<const Shape> shapes)
{
    for (const Shape& shape : shapes)
        painter.fillPath(svgPath(shape.path), shape.fill);
}

QString svgDocument(std::span<const Shape> shapes, int size)
{
    const QString side = QString::number(size);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(side);
    for (const Shape& shape : shapes) {
        svgPath(shape.path); // refuse to write what could not be painted
        // The view need not end in a zero byte, so its length is passed along.
        svg += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
                   .arg(shape.fill.name(), QString::fromLatin1(shape.path.data(), qsizetype(shape.path.size())));
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

} // namespace draw
