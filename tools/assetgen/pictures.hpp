// Picture recipes of the pack: each draws one picture from its row's parameters.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "canvas.hpp"
#include "manifest.hpp"

struct _TTF_Font;

namespace assetgen {

// Fonts used while drawing (not the fonts copied into the pack).
struct FontFiles {
    std::string round;  // friendly rounded bold face for labels and glyphs
    std::string sans;   // plain bold face
    std::string emoji;  // colour emoji face for word drawings
};

class Painter {
  public:
    Painter(FontFiles fonts, const std::map<std::string, std::string>& drawings);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool knows(const std::string& recipe) const;
    // Draws the row's picture; throws with a message when the recipe cannot be made.
    Canvas paint(const Item& item);

    // Text rendered in a face ("round" or "sans") at a pixel size.
    Canvas text(const std::string& face, int px, const std::string& utf8, Rgba colour,
                int outline = 0, Rgba outlineColour = {1, 1, 1, 1});
    // Text shrunk until it fits the width.
    Canvas fittedText(const std::string& face, int px, int maxWidth, const std::string& utf8,
                      Rgba colour, int outline = 0, Rgba outlineColour = {1, 1, 1, 1});
    // One emoji (code points as "U+1F34E U+FE0F"); empty canvas if the face lacks it.
    Canvas emoji(const std::string& codepoints);
    // The drawing registered for a word (@draw), variant 0, 1, 2.
    std::string drawingFor(const std::string& word, int variant, bool& alternative) const;

  private:
    _TTF_Font* font(const std::string& face, int px);
    FontFiles files_;
    std::map<std::string, std::string> drawings_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::mutex ttf_;  // the font library is not safe to use from several threads at once
};

// Saves as PNG, or JPEG (flattened onto white) when the name ends in ".jpg".
bool savePicture(const Canvas& c, const std::string& file, std::string& error);

}  // namespace assetgen
