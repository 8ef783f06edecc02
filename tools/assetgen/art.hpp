// The drawings themselves: one function per picture recipe of the manifest.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "canvas.hpp"
#include "manifest.hpp"

namespace assetgen {

class Painter;

namespace art {

using Recipe = std::function<Canvas(Painter&, const Params&)>;
const std::map<std::string, Recipe>& recipes();

// The pack's palette, shared so that every picture has the same look.
Rgba paletteColour(int i);
Rgba namedColour(const std::string& name, Rgba fallback);

// The tracing guide of a letter or digit: a see-through tube with a rim around
// the character's strokes; origin is where the picture's top-left corner stands
// in the strokes' space.
Canvas traceGuide(const std::string& key, int w, int h, float originX, float originY, float tube);

}  // namespace art
}  // namespace assetgen
