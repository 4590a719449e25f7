#pragma once

namespace assets {

// Registers the compiled-in pictures and icons (":/images/...", ":/icons/...").
// Safe to call more than once; call it before the first picture is loaded.
void init();

} // namespace assets
