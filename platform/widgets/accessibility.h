#pragma once

namespace widgets {

// What screen readers get beyond Qt's own: panel lists as lists of their row panels, and plain
// top-level windows as frames named by their titles. Our controls install it as they are built,
// so after the application object, whose own factories it must come before; once only.
void installAccessibility();

} // namespace widgets
