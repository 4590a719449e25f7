#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>

#include <span>
#include <string_view>

namespace draw {

// An outline written as SVG path data with absolute commands only (M, L, Q, C, Z). Throws
// std::invalid_argument on anything else, so a typo in a drawing does not pass silently.
QPainterPath svgPath(std::string_view data);

// One filled outline of a flat vector drawing.
struct Shape {
    QColor fill;
    std::string_view path;
};

// Paints the shapes in order, in the drawing's own coordinates.
void paintShapes(QPainter& painter, std::span<const Shape> shapes);

// The same shapes as a stand-alone SVG document of `size` x `size` units.
QString svgDocument(std::span<const Shape> shapes, int size);

} // namespace draw
