#pragma once
// A gallery of every builder and effect of `func` and of the animated
// tracing, for looking at them headless: the scene "tools.gallery" shows one
// page at a time, and runGallery walks the pages on the virtual clock and
// writes a screenshot of each at the moments worth seeing.
#include <string>

#include "platform/engine.hpp"

namespace lumeko {

// Walks every page of the gallery on the engine (which must be able to
// render) and writes "gallery-<page>.png" shots into shotsDir. Returns the
// number of shots that could not be written (0 when all went well).
int runGallery(lk::Engine& engine, const std::string& shotsDir);

}  // namespace lumeko
