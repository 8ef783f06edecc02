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

// Open fonts kept for reuse; freed here (tests call it to check for leaks).
void closeFonts();

}  // namespace lk::detail
