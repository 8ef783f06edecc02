/*
 * Turns manifest rows into canvases and writes canvases to disk. paint() looks up the row's recipe
 * and hands it this Painter, so recipes can call back for lettering and emoji. Both kinds of glyph
 * are rendered by the font library, then converted to premultiplied canvases. Opened fonts are
 * cached for the painter's lifetime, and the cache and the library calls that render are guarded
 * by one mutex. savePicture() stands apart and needs only a finished canvas.
 */
#include "pictures.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "art.hpp"

namespace assetgen {

Painter::Painter(FontFiles fonts, const std::map<std::string, std::string>& drawings)
    : files_(std::move(fonts)), drawings_(drawings) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("font library: ") + TTF_GetError());
}

Painter::~Painter() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

// Call with ttf_ held, as text() and emoji() do, because this changes the cache. The returned font
// stays owned by fonts_ and is closed in the destructor. A face other than "emoji" or "sans" gets
// the round file.
_TTF_Font* Painter::font(const std::string& face, int px) {
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& file = face == "emoji"  ? files_.emoji
                              : face == "sans" ? files_.sans
                                               : files_.round;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    // Throwing before the insertion keeps null fonts out of the cache.
    if (!f) throw std::runtime_error("cannot open font " + file + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

namespace {

// The caller keeps ownership of s; only the converted copy is freed here. RGBA32 fixes the byte
// order as R, G, B, A on every platform, which the indexing below relies on.
Canvas fromSurface(SDL_Surface* s) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    Canvas c(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // Rows are stepped by pitch because a surface row may be padded beyond four bytes per
        // pixel.
        const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < conv->w; ++x) {
            float a = row[x * 4 + 3] / 255.0f;
            // Colour is multiplied by alpha: red 255 at alpha 128 is stored as about (0.5, 0, 0,
            // 0.5).
            c.set(x, y,
                  {row[x * 4] / 255.0f * a, row[x * 4 + 1] / 255.0f * a,
                   row[x * 4 + 2] / 255.0f * a, a});
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return c;
}

// Encodes one code point in one to four bytes. U+1F34E takes the last branch and gives F0 9F 8D
// 8E.
std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

Canvas Painter::text(const std::string& face, int px, const std::string& utf8, Rgba colour,
                     int outline, Rgba outlineColour) {
    // The mutex is not recursive, so nothing that already holds it may call text().
    std::lock_guard<std::mutex> lock(ttf_);
    TTF_Font* f = font(face, px);
    auto to8 = [](Rgba c) {
        return SDL_Color{static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                         static_cast<Uint8>(c.b * 255), 255};
    };
    // The outline is a setting of the cached font, so it is cleared before the inner pass and
    // again after the outer one.
    TTF_SetFontOutline(f, 0);
    // A space stands in for empty text in this pass.
    SDL_Surface* inner = TTF_RenderUTF8_Blended(f, utf8.empty() ? " " : utf8.c_str(), to8(colour));
    if (!inner) throw std::runtime_error(std::string("text: ") + TTF_GetError());
    Canvas in = fromSurface(inner);
    SDL_FreeSurface(inner);
    if (outline <= 0) return in;
    TTF_SetFontOutline(f, outline);
    SDL_Surface* outer = TTF_RenderUTF8_Blended(f, utf8.c_str(), to8(outlineColour));
    TTF_SetFontOutline(f, 0);
    if (!outer) return in;
    Canvas out = fromSurface(outer);
    SDL_FreeSurface(outer);
    // The outlined rendering extends by the outline width on each side, so the fill is shifted by
    // that much to sit centred in it.
    out.draw(in, static_cast<float>(outline), static_cast<float>(outline));
    return out;
}

Canvas Painter::fittedText(const std::string& face, int px, int maxWidth, const std::string& utf8,
                           Rgba colour, int outline, Rgba outlineColour) {
    Canvas c = text(face, px, utf8, colour, outline, outlineColour);
    while (c.width() > maxWidth && px > 8) {
        // Scales the size by the overshoot, less one so that it drops on every pass and the loop
        // ends. With px 13, a limit of 142 and a measured width of 200, 13 * 142 / 200 gives 9,
        // and the next try is 8. Text still too wide at 8 is returned as it is.
        px = std::max(8, px * maxWidth / c.width() - 1);
        c = text(face, px, utf8, colour, outline, outlineColour);
    }
    return c;
}

Canvas Painter::emoji(const std::string& codepoints) {
    std::string utf8;
    uint32_t first = 0;
    std::istringstream in(codepoints);
    std::string tok;
    while (in >> tok) {
        if (tok.size() > 2 && (tok[0] == 'U' || tok[0] == 'u') && tok[1] == '+')
            tok = tok.substr(2);
        // A token that is not hexadecimal makes stoul throw, even when no emoji face is
        // configured.
        uint32_t cp = static_cast<uint32_t>(std::stoul(tok, nullptr, 16));
        if (!first) first = cp;
        utf8 += utf8Of(cp);
    }
    // Without the colour face every drawing falls back to its card.
    if (files_.emoji.empty()) return Canvas(0, 0);
    std::lock_guard<std::mutex> lock(ttf_);
    TTF_Font* f = font("emoji", 109);
    // Only the first code point is checked against the face; joiners and selectors after it are
    // not.
    if (!first || !TTF_GlyphIsProvided32(f, first)) return Canvas(0, 0);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return Canvas(0, 0);
    Canvas c = fromSurface(s);
    SDL_FreeSurface(s);
    // Trim the transparent margin so that drawings fill their boxes alike.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y).a > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 stays -1 when no pixel passes the alpha threshold, and the result is then an empty
    // canvas. Otherwise the bounds are inclusive, hence the + 1: columns 10 to 19 are 10 wide.
    if (x1 < 0) return Canvas(0, 0);
    return c.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

std::string Painter::drawingFor(const std::string& word, int variant, bool& alternative) const {
    alternative = false;
    auto it = drawings_.find(word);
    if (it == drawings_.end()) return "";
    // Alternatives are separated by commas: "U+1F34E, U+1F34F".
    std::vector<std::string> alts;
    std::string cur;
    for (char c : it->second) {
        if (c == ',') {
            alts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The text after the last comma is added here, so alts always has at least one entry for the
    // fallback below.
    alts.push_back(cur);
    // For "A,B", variant 1 returns B and sets alternative, while variant 2 returns A with
    // alternative false, which tells the caller that no separate drawing exists.
    if (variant > 0 && variant < static_cast<int>(alts.size())) {
        alternative = true;
        return alts[static_cast<size_t>(variant)];
    }
    return alts[0];
}

bool Painter::knows(const std::string& recipe) const {
    return art::recipes().count(recipe) > 0;
}

Canvas Painter::paint(const Item& item) {
    auto it = art::recipes().find(item.recipe);
    if (it == art::recipes().end())
        throw std::runtime_error("no picture recipe '" + item.recipe + "'");
    return it->second(*this, item.params);
}

bool savePicture(const Canvas& c, const std::string& file, std::string& error) {
    // The match is case-sensitive; every other ending is written as PNG.
    bool jpg = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
    std::vector<uint8_t> px = c.rgba8();
    if (jpg) {
        for (size_t i = 0; i < px.size(); i += 4) {
            float a = px[i + 3] / 255.0f;
            // Blends over white using the pixel's alpha: 100 at alpha 128 becomes 177, and a fully
            // transparent pixel becomes 255.
            for (int k = 0; k < 3; ++k)
                px[i + k] = static_cast<uint8_t>(px[i + k] * a + 255 * (1 - a));
            px[i + 3] = 255;
        }
    }
    // The surface borrows the pixel buffer without copying it, so px must outlive s.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.width(), c.height(), 32,
                                                        c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    int rc = jpg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace assetgen
