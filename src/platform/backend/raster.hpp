#pragma once
// What the display kinds ask of the SDL side without seeing SDL: text
// rasterising. Implemented in sdl_texture.cpp.
#include "platform/display/text.hpp"
#include "platform/display/texture.hpp"

namespace lk::detail {

struct TextRaster {
    TexturePtr texture;  // null for an empty text
    double width = 0, height = 0;
};

TextRaster rasterizeText(const TextOptions& options);

// Output pixels per stage point (the larger axis): text is rasterised at this
// scale so that it stays sharp in a window larger than the stage. Sizes in
// TextRaster stay in stage points.
void setTextScale(double pixelsPerPoint);

// Open fonts kept for reuse; freed here (tests call it to check for leaks).
void closeFonts();

}  // namespace lk::detail
