/*
 * Draws the pictures of a picture-based learning app from short text parameters. The table at the
 * end maps a recipe name to a function that takes a Painter (text, emoji and word lookups) and a
 * Params (size, colours, options) and returns a finished Canvas. A recipe reads its size as
 * floats, builds Shapes from fractions of it and fills them back to front, so the order of the
 * fills is the layering. Words, puzzles, buttons and props pass through shared helpers, with
 * coloured cards or discs where an emoji has no picture. Nothing is kept between calls except
 * tables that are not changed, and scattered details come from fixed arithmetic, so they land in
 * the same places on every run.
 */
#include "art.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "pictures.hpp"

namespace assetgen::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Outline colour of every drawing: a soft ink rather than black.
const Rgba kInk = rgb(59, 59, 88);
// Written as components from 0 to 1, while rgb() takes its colours from 0 to 255 and its alpha
// from 0 to 1. Comparisons such as col.r < 1 further down rely on the 0 to 1 form.
const Rgba kWhite = {1, 1, 1, 1};
// Also the "wood" entry of namedColour and the default colour of recipeBoard, so a change here
// moves boards, stumps, hammers and photo frames together.
const Rgba kWood = rgb(201, 138, 75);
const Rgba kWoodDark = rgb(150, 96, 48);

// Gives the size as floats because the geometry below is written in fractions of it. The values
// start as whole pixels, so casting them back to int for the Canvas loses nothing, and tests such
// as w == h in recipeButton are exact.
std::pair<float, float> dims(const Params& p, std::pair<int, int> fallback) {
    auto s = p.size("size", fallback);
    return {static_cast<float>(s.first), static_cast<float>(s.second)};
}

Canvas blankCanvas(const Params& p, std::pair<int, int> fallback) {
    auto s = p.size("size", fallback);
    return Canvas(s.first, s.second);
}

// An absent or empty value gives the fallback, a leading '#' is parsed as hex, and anything else
// is looked up by name. A name that is not in the table also gives the fallback and raises no
// error: with a white fallback, "teal" gives the table's teal, while a misspelt "tael" quietly
// gives white.
Rgba colourParam(const Params& p, const std::string& key, Rgba fallback) {
    std::string v = p.get(key);
    if (v.empty()) return fallback;
    if (v[0] == '#') return hex(v);
    return namedColour(v, fallback);
}

// 32-bit FNV-1a. It picks a palette colour from a text, so one word keeps its colour from run to
// run, which std::hash would not promise. Changing it recolours the fallback cards, glyphs and
// discs that name no colour.
unsigned hashOf(const std::string& s) {
    unsigned h = 2166136261u;
    // The unsigned char matters: where plain char is signed, a byte above 127 would be
    // sign-extended before the XOR and give another hash. The multiplication is meant to wrap.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Crops away the transparent margin.
Canvas trimmed(const Canvas& c) {
    // The bounds start inside out, minimum at the far edge and maximum at -1, so the first visible
    // pixel sets all four. If columns 3 to 6 are the visible ones, the crop starts at 3 and is 6 -
    // 3 + 1 = 4 wide. Alpha up to 0.01 counts as empty, which drops the faintest fringe.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y).a > 0.01f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 is still -1 when no pixel was visible. The picture is then returned uncropped, since the
    // sum below would ask for a negative width.
    if (x1 < 0) return c;
    return c.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// ---- shapes -------------------------------------------------------------------

Shape shapeGeometry(const std::string& name, float w, float h, float margin) {
    // Fits the named outline into a centred square, whatever the proportions of the picture. The
    // square's side is the shorter side less a margin at both ends: recipeShape at 200 x 200
    // passes a margin of 8, so s is 184 and the rectangle comes out 184 wide and about 118 high.
    float cx = w / 2, cy = h / 2;
    float s = std::min(w, h) - 2 * margin;
    float r = s * 0.06f;
    if (name == "rectangle") return roundRect(cx - s * 0.5f, cy - s * 0.32f, s, s * 0.64f, r);
    if (name == "square") return roundRect(cx - s * 0.42f, cy - s * 0.42f, s * 0.84f, s * 0.84f, r);
    if (name == "triangle") {
        // An equilateral triangle has a height of side * sqrt(3) / 2, about 0.87 of its side. The
        // corners are first pulled in by about r and the whole is then grown by 0.6 r (a negative
        // inset grows a shape), which rounds the points while the triangle stays within its
        // square.
        float side = s, th = side * std::sqrt(3.0f) / 2;
        return inset(polygon({{cx, cy - th / 2 + r},
                              {cx + side / 2 - r, cy + th / 2 - r * 0.3f},
                              {cx - side / 2 + r, cy + th / 2 - r * 0.3f}}),
                     -r * 0.6f);
    }
    if (name == "circle") return circle(cx, cy, s * 0.47f);
    if (name == "heart") return heartShape(cx, cy + s * 0.02f, s * 0.98f);
    if (name == "diamond")
        return polygon({{cx, cy - s * 0.49f},
                        {cx + s * 0.36f, cy},
                        {cx, cy + s * 0.49f},
                        {cx - s * 0.36f, cy}});
    if (name == "star") return starShape(cx, cy + s * 0.04f, s * 0.5f, s * 0.22f, 5);
    if (name == "oval") return ellipse(cx, cy, s * 0.5f, s * 0.33f);
    // A name that matches nothing gives a circle, slightly smaller than the real "circle", and no
    // error.
    return circle(cx, cy, s * 0.45f);
}

// ---- icons for buttons ---------------------------------------------------------

void icon(Canvas& c, const std::string& name, float cx, float cy, float s, Rgba col) {
    // Icon coordinates are fractions of s measured from the centre, with y pointing down. For cx =
    // 50 and s = 56, x = -0.45 lands at 50 - 25.2 = 24.8. Most coordinates stay within half a unit
    // of the centre, so s is roughly the icon's full width. A name that matches no branch draws
    // nothing and reports nothing.
    auto sh = [&](float x, float y) { return V2{cx + x * s, cy + y * s}; };
    auto poly = [&](std::initializer_list<std::pair<float, float>> pts) {
        std::vector<V2> v;
        for (auto [x, y] : pts) v.push_back(sh(x, y));
        return polygon(v);
    };
    float lw = s * 0.12f;
    if (name == "home" || name == "web") {
        c.fill(inset(poly({{0, -0.42f}, {0.45f, 0.0f}, {-0.45f, 0.0f}}), -lw * 0.3f), col);
        // The door ends 0.45 s below the centre and the wall at 0.40 s, so the cut runs out
        // through the bottom edge and leaves no sill.
        c.fill(subtract(roundRect(cx - 0.3f * s, cy - 0.05f * s, 0.6f * s, 0.45f * s, s * 0.04f),
                        roundRect(cx - 0.08f * s, cy + 0.15f * s, 0.16f * s, 0.3f * s, s * 0.03f)),
               col);
    } else if (name == "next" || name == "back" || name == "arrow") {
        // d multiplies the x offsets, so "back" is the mirror image of "next". Mirroring also
        // reverses the order of the triangle's corners, so polygon() has to accept points listed
        // in either direction.
        float d = name == "back" ? -1.0f : 1.0f;
        c.fill(capsule(cx - 0.32f * s * d, cy, cx + 0.1f * s * d, cy, lw), col);
        c.fill(inset(poly({{0.42f * d, 0}, {0.02f * d, -0.36f}, {0.02f * d, 0.36f}}), -lw * 0.3f),
               col);
    } else if (name == "replay") {
        // A full ring, with a wedge to the upper right cut out of it, and then the arrow head
        // placed in that opening. If the arc or the wedge moves, the head's three points have to
        // follow.
        Shape arc = ring(circle(cx, cy, 0.3f * s), lw * 1.6f);
        Shape gap = poly({{0, 0}, {0.6f, -0.6f}, {0.6f, 0.05f}});
        c.fill(subtract(arc, gap), col);
        c.fill(inset(poly({{0.12f, -0.5f}, {0.46f, -0.3f}, {0.16f, -0.08f}}), -lw * 0.2f), col);
    } else if (name == "menu") {
        // A chevron; the column flips the button when it opens.
        c.fill(capsule(cx - 0.3f * s, cy - 0.12f * s, cx, cy + 0.18f * s, lw), col);
        c.fill(capsule(cx + 0.3f * s, cy - 0.12f * s, cx, cy + 0.18f * s, lw), col);
    } else if (name == "play") {
        // The triangle's corners average to x = -0.02, so it is balanced by its centre of mass and
        // not by its outer edges. Centring the edges instead makes a play sign look shifted to the
        // left.
        c.fill(inset(poly({{-0.22f, -0.36f}, {0.38f, 0}, {-0.22f, 0.36f}}), -lw * 0.4f), col);
    } else if (name == "sound" || name == "note") {
        c.fill(ellipse(cx - 0.12f * s, cy + 0.24f * s, 0.16f * s, 0.12f * s), col);
        c.fill(capsule(cx + 0.02f * s, cy + 0.22f * s, cx + 0.02f * s, cy - 0.36f * s, lw * 0.45f),
               col);
        c.fill(inset(poly({{0.02f, -0.4f}, {0.3f, -0.22f}, {0.3f, -0.08f}, {0.02f, -0.24f}}),
                     -lw * 0.2f),
               col);
    } else if (name == "settings") {
        // The teeth are one upright block turned in steps of 45 degrees. A tooth reaches in to
        // 0.22 s from the centre and the disc out to 0.28 s, so they overlap and the union has no
        // seams. The hub hole is cut last, and the gear is filled once, so a translucent colour
        // does not darken where the parts overlap.
        Shape gear = circle(cx, cy, 0.28f * s);
        for (int i = 0; i < 8; ++i)
            gear = unite(gear, rotated(roundRect(cx - 0.08f * s, cy - 0.42f * s, 0.16f * s,
                                                 0.2f * s, s * 0.03f),
                                       cx, cy, i * 45.0f));
        c.fill(subtract(gear, circle(cx, cy, 0.12f * s)), col);
    } else if (name == "star" || name == "album") {
        c.fill(inset(starShape(cx, cy + 0.03f * s, 0.42f * s, 0.19f * s, 5), -lw * 0.2f), col);
    } else if (name == "more") {
        // i % 2 is the column and i / 2 the row. The squares run from -0.34 to -0.04 and from 0.04
        // to 0.34, which leaves a gap of 0.08 s centred on the icon.
        for (int i = 0; i < 4; ++i)
            c.fill(roundRect(cx + (i % 2 ? 0.04f : -0.34f) * s, cy + (i / 2 ? 0.04f : -0.34f) * s,
                             0.3f * s, 0.3f * s, 0.06f * s),
                   col);
    } else if (name == "close") {
        c.fill(capsule(cx - 0.26f * s, cy - 0.26f * s, cx + 0.26f * s, cy + 0.26f * s, lw), col);
        c.fill(capsule(cx + 0.26f * s, cy - 0.26f * s, cx - 0.26f * s, cy + 0.26f * s, lw), col);
    } else if (name == "share") {
        V2 a = sh(-0.26f, 0), b = sh(0.24f, -0.26f), d = sh(0.24f, 0.26f);
        c.fill(capsule(a.x, a.y, b.x, b.y, lw * 0.4f), col);
        c.fill(capsule(a.x, a.y, d.x, d.y, lw * 0.4f), col);
        for (V2 q : {a, b, d}) c.fill(circle(q.x, q.y, 0.13f * s), col);
    } else if (name == "chat") {
        c.fill(roundRect(cx - 0.38f * s, cy - 0.32f * s, 0.76f * s, 0.5f * s, 0.14f * s), col);
        c.fill(poly({{-0.18f, 0.1f}, {0.02f, 0.1f}, {-0.22f, 0.4f}}), col);
    } else if (name == "plus") {
        c.fill(capsule(cx - 0.3f * s, cy, cx + 0.3f * s, cy, lw), col);
        c.fill(capsule(cx, cy - 0.3f * s, cx, cy + 0.3f * s, lw), col);
    } else if (name == "video") {
        // The triangle is cut out rather than painted, so the button's own colour shows through
        // it.
        c.fill(subtract(roundRect(cx - 0.4f * s, cy - 0.28f * s, 0.8f * s, 0.56f * s, 0.14f * s),
                        poly({{-0.1f, -0.15f}, {0.17f, 0}, {-0.1f, 0.15f}})),
               col);
    } else if (name == "bird") {
        c.fill(ellipse(cx, cy + 0.05f * s, 0.3f * s, 0.22f * s), col);
        c.fill(circle(cx + 0.22f * s, cy - 0.16f * s, 0.13f * s), col);
        c.fill(poly({{0.32f, -0.2f}, {0.46f, -0.14f}, {0.32f, -0.1f}}), col);
        c.fill(poly({{-0.2f, 0.0f}, {-0.46f, -0.24f}, {-0.3f, 0.12f}}), col);
    } else if (name == "yes") {
        c.fill(capsule(cx - 0.3f * s, cy, cx - 0.08f * s, cy + 0.22f * s, lw), col);
        c.fill(capsule(cx - 0.08f * s, cy + 0.22f * s, cx + 0.32f * s, cy - 0.24f * s, lw), col);
    } else if (name.size() == 1) {
        (void)0;  // letters are drawn by the caller as text
    }
}

// ---- scenery -------------------------------------------------------------------

void cloud(Canvas& c, float x, float y, float s, float alpha = 1.0f) {
    // The puffs are united before the one fill. Filled separately at an alpha below 1, their
    // overlaps would show as brighter patches. The cloud reaches about 0.57 s left of x, 0.60 s
    // right of it, and about a third of s above and below y.
    Rgba w = withAlpha(kWhite, alpha);
    Shape sh =
        unite(unite(circle(x, y, 0.32f * s), circle(x + 0.35f * s, y + 0.08f * s, 0.25f * s)),
              unite(circle(x - 0.35f * s, y + 0.1f * s, 0.22f * s),
                    roundRect(x - 0.55f * s, y + 0.05f * s, 1.1f * s, 0.27f * s, 0.13f * s)));
    c.fill(sh, w);
}

// top is a guide height and not the exact crest. The back hills peak at top - 0.02 h and the front
// one at top + 0.13 h: with h = 480 and top = 264 that is about y = 254 and y = 326. The front
// hill goes last because it covers the feet of the others.
void hills(Canvas& c, float w, float h, float top, Rgba back, Rgba front) {
    c.fill(ellipse(w * 0.2f, top + h * 0.28f, w * 0.55f, h * 0.3f), back);
    c.fill(ellipse(w * 0.85f, top + h * 0.3f, w * 0.5f, h * 0.32f), back);
    c.fill(ellipse(w * 0.5f, top + h * 0.55f, w * 0.9f, h * 0.42f), front);
}

// Scatters n flowers along the bottom of the picture. The seed fixes their places, so a scene
// looks the same each time it is generated, and another seed gives another arrangement. The
// colours go round the table of five in order and do not depend on the seed.
void flowers(Canvas& c, float w, float h, unsigned seed, int n) {
    const Rgba cols[] = {rgb(255, 135, 135), rgb(255, 212, 59), rgb(247, 131, 172),
                         rgb(177, 151, 252), kWhite};
    for (int i = 0; i < n; ++i) {
        // One step of a linear congruential generator, wrapping in unsigned arithmetic. The low
        // bits of such a generator repeat after short cycles, so the position is taken from bit 8
        // upwards and reduced to 0.000 to 0.999.
        seed = seed * 1103515245u + 12345u;
        float x = (seed >> 8) % 1000 / 1000.0f * w;
        seed = seed * 1103515245u + 12345u;
        // Flowers stay between 0.80 and 0.97 of the height, which is ground in the scenes that
        // call this.
        float y = h * (0.8f + (seed >> 8) % 1000 / 1000.0f * 0.17f);
        float r = h * 0.012f;
        Rgba col = cols[i % 5];
        // Petals first, then the centre, which covers the place where they meet.
        for (int k = 0; k < 5; ++k) {
            float a = k * 2 * kPi / 5;
            c.fill(circle(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.8f), col);
        }
        c.fill(circle(x, y, r * 0.6f), rgb(255, 190, 60));
    }
}

// The greens that lessons' items stand on are soft and a little blue, apart
// from the content table's green (a yellow green): a green thing the child
// is asked for must not melt into the grass or the trees behind it.
void tree(Canvas& c, float x, float base, float s) {
    // base is the y of the trunk's foot and s the scale: the crown's top is 0.92 s above the base.
    // The trunk is drawn first so that the crown hides its upper end.
    c.fill(roundRect(x - 0.06f * s, base - 0.45f * s, 0.12f * s, 0.45f * s, 0.03f * s), kWoodDark);
    Rgba g1 = rgb(132, 192, 142), g2 = rgb(162, 212, 166);
    c.fill(circle(x, base - 0.62f * s, 0.3f * s), g1);
    c.fill(circle(x - 0.22f * s, base - 0.5f * s, 0.22f * s), g1);
    c.fill(circle(x + 0.22f * s, base - 0.5f * s, 0.22f * s), g1);
    c.fill(circle(x - 0.06f * s, base - 0.72f * s, 0.15f * s), g2);
}

Canvas scene(const std::string& name, float w, float h) {
    // Paints one full background, starting with a fill of the whole canvas so that no pixel stays
    // transparent unless the scene's own colour is translucent, as in "gate". Later fills cover
    // earlier ones, so sky, sun, hills and flowers must keep this order.
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Two scenes share this branch. They differ in three things: the sun, which "menu" leaves out,
    // the greens of the hills, and the seed that places the flowers.
    if (name == "meadow" || name == "menu") {
        c.fillAll(vgradient(0, rgb(150, 212, 255), h * 0.7f, rgb(225, 244, 255)));
        cloud(c, w * 0.15f, h * 0.2f, h * 0.22f, 0.95f);
        cloud(c, w * 0.82f, h * 0.14f, h * 0.18f, 0.9f);
        if (name == "meadow") c.fill(circle(w * 0.9f, h * 0.12f, h * 0.07f), rgb(255, 224, 102));
        if (name == "menu")
            hills(c, w, h, h * 0.55f, rgb(150, 210, 110), rgb(120, 196, 92));
        else
            hills(c, w, h, h * 0.55f, rgb(182, 224, 170), rgb(158, 210, 150));
        flowers(c, w, h, name == "menu" ? 3u : 7u, 18);
    } else if (name == "beach") {
        c.fillAll(vgradient(0, rgb(255, 214, 170), h * 0.55f, rgb(255, 240, 220)));
        // The sun spans 0.38 h to 0.62 h and the sea starts at 0.52 h. Drawn before the sea, it
        // looks half sunk behind the horizon.
        c.fill(circle(w * 0.78f, h * 0.5f, h * 0.12f), rgb(255, 190, 110));
        // The strip starts 10 pixels left of the picture and ends 10 pixels right of it, which
        // keeps its softened side edges out of view.
        c.fill(roundRect(-10, h * 0.52f, w + 20, h * 0.2f, 0),
               vgradient(h * 0.52f, rgb(90, 180, 230), h * 0.72f, rgb(140, 210, 240)));
        for (int i = 0; i < 8; ++i)
            c.fill(ellipse(w * (0.06f + i * 0.13f), h * 0.6f, w * 0.04f, h * 0.006f),
                   withAlpha(kWhite, 0.7f));
        c.fill(ellipse(w * 0.5f, h * 1.05f, w * 0.8f, h * 0.36f), rgb(246, 216, 150));
        c.fill(ellipse(w * 0.2f, h * 0.98f, w * 0.05f, h * 0.02f), rgb(230, 196, 130));
        cloud(c, w * 0.25f, h * 0.18f, h * 0.18f, 0.9f);
    } else if (name == "garden") {
        c.fillAll(vgradient(0, rgb(200, 235, 210), h * 0.6f, rgb(240, 250, 236)));
        cloud(c, w * 0.6f, h * 0.16f, h * 0.18f, 0.9f);
        // Five trees in alternating sizes, the outer two running off the sides. Their feet stand
        // at 0.70 h while the grass, drawn afterwards, begins at 0.68 h, so the trunks seem to
        // grow out of it.
        for (int i = 0; i < 5; ++i)
            tree(c, w * (0.05f + i * 0.23f), h * 0.7f, h * (0.5f + 0.08f * (i % 2)));
        c.fill(roundRect(-10, h * 0.68f, w + 20, h * 0.4f, 0),
               vgradient(h * 0.68f, rgb(172, 220, 162), h, rgb(146, 202, 144)));
        flowers(c, w, h, 11u, 22);
    } else if (name == "loading") {
        c.fillAll(vgradient(0, rgb(120, 200, 255), h, rgb(190, 236, 255)));
        // A fixed scatter without a generator. Multiplying by 37 or 53, which share no factor with
        // 100, spreads the bubbles without repeating a column or a row: i = 3 gives 111 % 100 = 11
        // and 159 % 100 = 59, so x = 0.11 w and y = 0.59 h. The chooser scene uses the same
        // method.
        for (int i = 0; i < 14; ++i) {
            float x = w * ((i * 37) % 100 / 100.0f), y = h * ((i * 53) % 100 / 100.0f);
            c.fill(circle(x, y, h * (0.02f + (i % 4) * 0.012f)), withAlpha(kWhite, 0.35f));
        }
        hills(c, w, h, h * 0.7f, rgb(150, 210, 110), rgb(120, 196, 92));
    } else if (name == "chooser") {
        c.fillAll(vgradient(0, rgb(255, 236, 200), h, rgb(255, 214, 222)));
        for (int i = 0; i < 30; ++i) {
            float x = w * ((i * 61) % 100 / 100.0f), y = h * ((i * 29 + 7) % 100 / 100.0f);
            c.fill(circle(x, y, h * 0.012f), withAlpha(paletteColour(i), 0.45f));
        }
    } else if (name == "panel") {
        // A white card with a coloured band below it: the band holds the
        // footer's white text, and the title's when the picture is turned 180.
        c.fillAll(vgradient(0, rgb(160, 120, 230), h, rgb(110, 170, 250)));
        // The card ends at 0.82 of the height, which leaves 0.18 h for the band, about 86 pixels
        // of 480. Text placed on the band depends on that share.
        c.fill(roundRect(w * 0.03f, h * 0.04f, w * 0.94f, h * 0.78f, h * 0.05f),
               withAlpha(kWhite, 0.92f));
    } else if (name == "gate") {
        // The card holds the instruction at its left and the right-hand
        // column of number buttons, as the gate places them: nearly the
        // screen's width.
        c.fillAll(solid(rgb(30, 40, 60, 0.75f)));
        c.fill(roundRect(w * 0.02f, h * 0.1f, w * 0.96f, h * 0.8f, h * 0.06f), rgb(255, 250, 240));
        c.fill(ring(roundRect(w * 0.02f, h * 0.1f, w * 0.96f, h * 0.8f, h * 0.06f), h * 0.012f),
               rgb(32, 179, 121));
    } else if (name == "newapp") {
        c.fillAll(vgradient(0, rgb(255, 200, 120), h, rgb(255, 150, 170)));
        c.fill(roundRect(w * 0.06f, h * 0.08f, w * 0.88f, h * 0.84f, h * 0.06f),
               withAlpha(kWhite, 0.85f));
    } else {
        // An unknown scene name gives this plain pale sky instead of an error.
        c.fillAll(vgradient(0, rgb(210, 235, 255), h, rgb(255, 255, 255)));
    }
    return c;
}

// ---- the mascot ----------------------------------------------------------------

struct Pose {
    // mascot() compares these strings. A mouth it does not know leaves the face without a mouth,
    // while unknown eyes are drawn as open ones.
    std::string mouth = "smile";  // smile, open, wide, frown, o, closed
    std::string eyes = "open";    // open, blink, happy, sad, side
    // L and R mean the left and right of the picture, not the mascot's own sides.
    float armL = 20, armR = 20;   // degrees from hanging down, outward
    float bob = 0;                // body lift, fraction of height
    // Positive values tip the head towards the picture's right, turning about a point near the
    // feet.
    float lean = 0;               // degrees
    // Positive swings outward for either leg, so opposite signs send both feet to the same side of
    // the picture.
    float legL = 0, legR = 0;     // leg swing
    bool tear = false;
};

// Turns a frame number into a pose. The ranges are tested in order and the first match returns, so
// a number that needs a different pose must be kept out of an earlier range, as 33 is kept out of
// the raised-arm range to reach the sideways look further down. Numbers outside the listed ranges,
// such as 38 to 41, get a smile and a varying right arm.
Pose poseFor(int f) {
    Pose p;
    if (f == 1) return p;
    // Set before the range below returns, so these three frames blink and still wave like their
    // neighbours.
    if (f == 3 || f == 6 || f == 9) p.eyes = "blink";
    // Remainders of the frame number give the movement. Frame 7 has 7 % 4 = 3, so the arm goes up
    // to 120 degrees, the body lifts by 0.015 and there is no lean. Frame 6 gives an arm of 30
    // degrees, no lift and a lean of -3.
    if (f >= 2 && f <= 12) {
        p.armR = (f % 4 == 3) ? 120 : 30 + (f % 3) * 15;
        p.bob = (f % 2) * 0.015f;
        p.lean = (f % 3 - 1) * 3.0f;
        return p;
    }
    // Both arms up, jumping: odd frames have the arms at 160 degrees and the body 7% of the height
    // up, even frames 140 degrees and 2%.
    if ((f >= 13 && f <= 16) || (f >= 31 && f <= 33 && f != 33)) {
        p.mouth = "wide";
        p.eyes = "happy";
        p.armL = p.armR = 140 + (f % 2) * 20;
        p.bob = (f % 2 ? 0.07f : 0.02f);
        return p;
    }
    if (f >= 17 && f <= 20) {
        p.mouth = "frown";
        p.eyes = "sad";
        p.armL = p.armR = 8;
        p.lean = (f % 2) * 4.0f;
        // The tear appears in the second half of the sequence, frames 19 and 20.
        p.tear = f >= 19;
        return p;
    }
    if (f == 21 || f == 24 || f == 25 || f == 22 || f == 23) {
        // A walking step. On odd frames legL is 20 and legR -20, which makes armL 0 and armR 40,
        // so that the arms move against the legs. Frame 24 then replaces legR with 60 for a kick,
        // after the arms have been worked out from the ordinary step.
        p.legL = (f % 2 ? 20.0f : -20.0f);
        p.legR = -p.legL;
        p.armL = 20 - p.legL;
        p.armR = 20 + p.legL;
        if (f == 24) p.legR = 60;
        return p;
    }
    if (f >= 27 && f <= 30) {
        // The mouth alternates with the parity of the frame, so playing the frames in sequence
        // looks like talking. The range 34 to 36 does the same with the parity swapped and both
        // arms raised.
        p.mouth = (f % 2) ? "open" : "o";
        p.armR = 50;
        return p;
    }
    if (f >= 34 && f <= 36) {
        p.mouth = (f % 2) ? "o" : "open";
        p.armL = 50;
        p.armR = 80;
        return p;
    }
    if (f == 26 || f == 33 || f == 37) {
        p.eyes = "side";
        p.armL = 60;
        p.lean = -4;
        return p;
    }
    if (f >= 42 && f <= 45) {
        // Frames 42 to 45 lift the right leg in even steps: 20, 42, 64 and 86 degrees.
        p.legR = 20.0f + (f - 42) * 22;
        p.armL = 60;
        p.mouth = "open";
        return p;
    }
    p.armR = 40 + (f % 5) * 10;
    return p;
}

// Draws the pose on a separate canvas, limbs first, then body, then face, and tilts the finished
// drawing as a whole if the pose leans. The rest of the code therefore works with an upright
// figure.
Canvas mascot(int frame, float w, float h) {
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Pose p = poseFor(frame);
    const Rgba fur = rgb(255, 170, 60), furDark = rgb(226, 128, 30), belly = rgb(255, 230, 180);
    float s = std::min(w, h);
    // Drawn small in its frame, feet on the frame's foot: the frame stands in
    // the stage's lower-left corner and the lessons' items come close to it.
    float R = s * 0.26f;
    // Works back from the feet to the body's centre. In a 260 x 260 frame R is 67.6 and cy about
    // 163.7. The soles end 1.35 R below that, near y = 255, just inside the frame. The bob is
    // subtracted, so a positive value lifts the whole figure.
    float cx = w / 2, cy = h * 0.96f - R * 1.27f - p.bob * h;
    Canvas body(static_cast<int>(w), static_cast<int>(h));
    // Legs.
    for (int side : {-1, 1}) {
        // side is -1 for the left leg and 1 for the right. Multiplying the horizontal offset by it
        // makes one angle mean "outward" on both sides.
        float ang = (side < 0 ? p.legL : p.legR) * kPi / 180;
        float hx = cx + side * R * 0.42f, hy = cy + R * 0.8f;
        float fx = hx + std::sin(ang) * R * 0.35f * side, fy = hy + std::cos(ang) * R * 0.35f;
        body.fill(capsule(hx, hy, fx, fy, R * 0.16f), furDark);
        body.fill(ellipse(fx + side * R * 0.06f, fy + R * 0.08f, R * 0.24f, R * 0.12f), furDark);
    }
    // Arms, hanging down at 0 and raised at 180 degrees.
    for (int side : {-1, 1}) {
        // The arm is measured from hanging down: sine moves the hand outward and cosine downward.
        // At 120 degrees the hand is about 0.48 R out from the shoulder and 0.28 R above it.
        float ang = (side < 0 ? p.armL : p.armR) * kPi / 180;
        float sx = cx + side * R * 0.82f, sy = cy + R * 0.05f;
        float ex = sx + side * std::sin(ang) * R * 0.55f, ey = sy + std::cos(ang) * R * 0.55f;
        body.fill(capsule(sx, sy, ex, ey, R * 0.14f), furDark);
        body.fill(circle(ex, ey, R * 0.17f), fur);
    }
    // Ears, body and belly.
    body.fill(circle(cx - R * 0.62f, cy - R * 0.78f, R * 0.26f), furDark);
    body.fill(circle(cx + R * 0.62f, cy - R * 0.78f, R * 0.26f), furDark);
    body.fill(circle(cx - R * 0.62f, cy - R * 0.78f, R * 0.13f), rgb(255, 200, 190));
    body.fill(circle(cx + R * 0.62f, cy - R * 0.78f, R * 0.13f), rgb(255, 200, 190));
    body.fill(ellipse(cx, cy, R * 0.95f, R), fur);
    body.fill(ellipse(cx, cy + R * 0.38f, R * 0.55f, R * 0.5f), belly);
    // Face.
    float ey = cy - R * 0.25f, ex = R * 0.34f;
    // One pass per eye, with side telling the left from the right. Apart from the sad brows, both
    // eyes are identical and not mirrored, so a sideways glance moves both pupils to the right.
    for (int side : {-1, 1}) {
        float x = cx + side * ex;
        if (p.eyes == "blink") {
            body.fill(capsule(x - R * 0.12f, ey, x + R * 0.12f, ey, R * 0.035f), kInk);
        } else if (p.eyes == "happy") {
            // The rectangle removes the ring from the circle's middle downwards. What is left is
            // the upper arc, which reads as an eye squeezed shut in a laugh.
            body.fill(subtract(ring(circle(x, ey + R * 0.06f, R * 0.13f), R * 0.06f),
                               roundRect(x - R * 0.3f, ey + R * 0.06f, R * 0.6f, R * 0.3f, 0)),
                      kInk);
        } else {
            body.fill(ellipse(x, ey, R * 0.15f, R * 0.19f), kWhite);
            // The open, sad and sideways eyes share one drawing: the pupil is shifted, and the
            // small highlight moves with it. The sad brow has its inner end higher than its outer
            // one, which gives the worried slope.
            float look = p.eyes == "side" ? R * 0.06f : 0.0f;
            float down = p.eyes == "sad" ? R * 0.04f : 0.0f;
            body.fill(circle(x + look, ey + R * 0.03f + down, R * 0.1f), kInk);
            body.fill(circle(x + look + R * 0.035f, ey - R * 0.02f + down, R * 0.035f), kWhite);
            if (p.eyes == "sad")
                body.fill(capsule(x - side * R * 0.16f, ey - R * 0.3f, x + side * R * 0.12f,
                                  ey - R * 0.22f, R * 0.03f),
                          kInk);
        }
    }
    body.fill(ellipse(cx - R * 0.55f, cy + R * 0.02f, R * 0.1f, R * 0.06f),
              rgb(255, 130, 120, 0.6f));
    body.fill(ellipse(cx + R * 0.55f, cy + R * 0.02f, R * 0.1f, R * 0.06f),
              rgb(255, 130, 120, 0.6f));
    body.fill(ellipse(cx, cy - R * 0.05f, R * 0.09f, R * 0.065f), kInk);  // nose
    float my = cy + R * 0.12f;
    if (p.mouth == "smile") {
        // The rectangle cuts away the upper part of the ring, so the lower arc remains as a smile.
        // The frown further down uses the same method with the lower part removed.
        body.fill(subtract(ring(circle(cx, my - R * 0.1f, R * 0.18f), R * 0.05f),
                           roundRect(cx - R * 0.4f, my - R * 0.5f, R * 0.8f, R * 0.45f, 0)),
                  kInk);
    } else if (p.mouth == "wide") {
        Shape m = subtract(circle(cx, my - R * 0.06f, R * 0.24f),
                           roundRect(cx - R * 0.4f, my - R * 0.5f, R * 0.8f, R * 0.45f, 0));
        body.fill(m, rgb(150, 40, 50));
        body.fill(ellipse(cx, my + R * 0.12f, R * 0.1f, R * 0.05f), rgb(255, 120, 130));
    } else if (p.mouth == "open") {
        body.fill(ellipse(cx, my + R * 0.04f, R * 0.14f, R * 0.11f), rgb(150, 40, 50));
        body.fill(ellipse(cx, my + R * 0.1f, R * 0.08f, R * 0.04f), rgb(255, 120, 130));
    } else if (p.mouth == "o") {
        body.fill(ellipse(cx, my + R * 0.04f, R * 0.08f, R * 0.09f), rgb(150, 40, 50));
    } else if (p.mouth == "frown") {
        body.fill(subtract(ring(circle(cx, my + R * 0.2f, R * 0.16f), R * 0.05f),
                           roundRect(cx - R * 0.4f, my + R * 0.2f, R * 0.8f, R * 0.45f, 0)),
                  kInk);
    }
    if (p.tear)
        body.fill(ellipse(cx + ex + R * 0.05f, ey + R * 0.28f, R * 0.05f, R * 0.08f),
                  rgb(110, 190, 255));
    // Upright poses skip this step and keep their smooth edges, since the rotation below takes
    // single nearest pixels.
    if (std::abs(p.lean) > 0.01f) {
        // Lean by redrawing rotated around the feet: sample through a rotated copy.
        Canvas tilted(static_cast<int>(w), static_cast<int>(h));
        float a = p.lean * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        float px = cx, py = cy + R;
        // Goes over the target pixels and looks up where each came from, using the reverse
        // rotation. Moving the source pixels forward instead would leave holes. Positions are
        // taken at pixel centres, hence the 0.5, and targets whose source lies outside the frame
        // stay transparent.
        for (int y = 0; y < tilted.height(); ++y)
            for (int x = 0; x < tilted.width(); ++x) {
                float dx = x + 0.5f - px, dy = y + 0.5f - py;
                int sx = static_cast<int>(px + dx * ca + dy * sa),
                    sy = static_cast<int>(py - dx * sa + dy * ca);
                if (sx >= 0 && sy >= 0 && sx < body.width() && sy < body.height())
                    tilted.set(x, y, body.at(sx, sy));
            }
        body = tilted;
    }
    c.draw(body, 0, 0);
    return c;
}

// ---- words ---------------------------------------------------------------------

std::string labelOf(const std::string& word) {
    // Makes a readable label from a word's key. All underscores and hyphens become spaces first,
    // so "x_ray" and "x-ray" both arrive at "x ray", and the two words that keep their hyphen are
    // then put right. With the steps swapped, the hyphens would be lost again.
    std::string s = word;
    for (auto& ch : s)
        if (ch == '_' || ch == '-') ch = ' ';
    if (s == "x ray") s = "x-ray";
    if (s == "ice cream") s = "ice-cream";
    return s;
}

// Stands in for a word that has no drawing: a coloured tile with the word's first letter.
// withLabel does not draw a label; it limits the tile to 0.74 of the height so the caller can add
// one below. At 200 x 200 that is a tile of 148, starting at x = 26 and y = 4. The letter is the
// first byte of the word, so words are expected to start with a plain ASCII letter.
Canvas cardFallback(Painter& pt, const std::string& word, float w, float h, bool withLabel) {
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba col = paletteColour(static_cast<int>(hashOf(word) % 8));
    float box = std::min(w, h * (withLabel ? 0.74f : 0.96f));
    float x0 = (w - box) / 2, y0 = h * 0.02f;
    c.fill(roundRect(x0, y0, box, box, box * 0.18f), col);
    c.fill(ring(inset(roundRect(x0, y0, box, box, box * 0.18f), box * 0.03f), box * 0.05f),
           darker(col, 0.2f));
    std::string initial = word.substr(0, 1);
    Canvas g = pt.text("round", static_cast<int>(box * 0.6f), initial, kWhite);
    c.draw(g, x0 + (box - g.width()) / 2, y0 + (box - g.height()) / 2);
    return c;
}

// Writes the label along the bottom edge, measured up from it by the text's real height, so a
// label shrunk to fit the width still sits at the bottom. The white border keeps ink-coloured
// letters readable over a picture.
void putLabel(Painter& pt, Canvas& c, const std::string& label, float w, float h) {
    Canvas t = pt.fittedText("round", static_cast<int>(h * 0.15f), static_cast<int>(w * 0.96f),
                             label, kInk, std::max(2, static_cast<int>(h * 0.015f)), kWhite);
    c.draw(t, (w - t.width()) / 2, h - t.height() - h * 0.005f);
}

// Defined near the end of the namespace and declared here for wordPicture. It returns false, with
// nothing drawn, for a name it has no drawing for.
bool vectorWord(const std::string& name, Canvas& c, Box b);

// Draws a word from whichever source there is: shapes from vectorWord, an emoji, or the lettered
// fallback tile. The word and variant come as arguments because splitVariant may have changed
// them; p is read only for "label" and "text". Variant 1 is a mirrored picture and variant 2 a
// smaller one on a pale disc, unless the painter has a separate drawing for the variant.
Canvas wordPicture(Painter& pt, const Params& p, const std::string& word, int variant, float w,
                   float h) {
    // Pictures carry no words: a lesson that shows a word draws it as text,
    // and a word baked in would show in silhouettes, puzzle pieces and covers.
    bool withLabel = p.get("label", "0") != "0";
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    bool alt = false;
    // alt comes back true when the variant has a drawing of its own. The mirroring and the disc in
    // the emoji branch are then left out, because the picture already differs.
    std::string drawing = pt.drawingFor(word, variant, alt);
    Box box{w * 0.06f, h * 0.02f, w * 0.94f, h * (withLabel ? 0.78f : 0.96f)};
    bool vector = drawing.rfind("draw:", 0) == 0;
    // An empty canvas marks "no picture", so a word without a drawing and an emoji that could not
    // be had both end in cardFallback. Vector drawings have the empty canvas too, which is why
    // they must be tested first below.
    Canvas e = drawing.empty() || vector ? Canvas(0, 0) : pt.emoji(drawing);
    if (vector) {
        // The disc uses the full box, so it has to be drawn before the box shrinks. At 200 x 200
        // without a label the disc has radius 94 around (100, 98), and the drawing then goes into
        // x from 36 to 164 and y from 20 to 180.
        if (variant == 2) {
            c.fill(circle(w / 2, (box.y0 + box.y1) / 2, (box.y1 - box.y0) * 0.5f),
                   withAlpha(paletteColour(static_cast<int>(hashOf(word) % 8)), 0.35f));
            box = {w * 0.18f, h * 0.1f, w * 0.82f, box.y1 - h * 0.06f};
        }
        // The shapes go to a canvas of their own so that variant 1 can be mirrored in one step
        // when it is laid on the result. The disc, already on c, is not affected.
        Canvas v(static_cast<int>(w), static_cast<int>(h));
        // substr(5) drops the "draw:" prefix. A name that vectorWord does not know stops with an
        // error, because the word list then refers to a drawing that does not exist; a missing
        // emoji, by contrast, gets the fallback tile.
        if (!vectorWord(drawing.substr(5), v, box))
            throw std::runtime_error("no vector drawing " + drawing);
        c.draw(v, 0, 0, 1.0f, 1.0f, variant == 1);
    } else if (e.width() == 0) {
        c.draw(cardFallback(pt, word, w, h, withLabel), 0, 0);
    } else {
        bool mirror = variant == 1 && !alt;
        if (variant == 2 && !alt) {
            // A second look without a second drawing: a soft backdrop and a smaller drawing.
            c.fill(circle(w / 2, (box.y0 + box.y1) / 2, (box.y1 - box.y0) * 0.5f),
                   withAlpha(paletteColour(static_cast<int>(hashOf(word) % 8)), 0.35f));
            box = {w * 0.18f, h * 0.1f, w * 0.82f, box.y1 - h * 0.06f};
        }
        c.drawFit(e, box, 1.0f, mirror);
    }
    // Last, so that the text lies over whichever picture was drawn, including the fallback tile
    // that left room for it.
    if (withLabel) putLabel(pt, c, p.get("text", labelOf(word)), w, h);
    return c;
}

// Four-piece jigsaw: the knobs give the overlaps that the board's slot layout expects
// (piece 2 reaches 0.2 of its width into piece 1, piece 4 0.24 of its width into piece 3
// and 0.19 of its height into piece 2).
struct Piece {
    // The outline in the coordinates of the whole picture, not of the piece. box is the smallest
    // rectangle around it, knobs included, and recipePuzzle crops to it, so the two must be
    // changed together.
    Shape region;
    Box box;
};

Piece jigsawPiece(int k, float W, float H) {
    // Pieces are numbered 1 top left, 2 top right, 3 bottom left and 4 bottom right; recipeMask
    // numbers its quarters differently.
    float cx = W / 2, cy = H / 2;
    // Solves for a knob that takes a given share of the whole piece, knob included. With W = 200
    // the body is 100 wide: 100 / 0.8 - 100 = 25, and 25 is 0.2 of the full 125. The next two
    // lines do the same for shares of 0.24 and 0.19, which gives about 31.6 and, for a height of
    // 200, 23.5.
    float t2 = (W - cx) / 0.8f - (W - cx);    // piece 2's left knob depth
    float t4x = (W - cx) / 0.76f - (W - cx);  // piece 4's left knob depth
    float t4y = (H - cy) / 0.81f - (H - cy);  // piece 4's top knob depth
    float t1 = H * 0.1f;                      // piece 1's bottom knob depth
    auto knob = [](float ex, float ey, float dx, float dy, float depth) {
        // The centre is placed so that the circle's far side lies exactly depth beyond the edge.
        // For a depth of 25 the radius is 15.5 and the centre 9.5 outside, so the circle also
        // reaches 6 back into its own piece and joins it without a gap.
        float r = depth * 0.62f;
        return circle(ex + dx * (depth - r), ey + dy * (depth - r), r);
    };
    // Four knobs, one on each inner edge. In the switch below a knob is united with one piece and
    // subtracted from exactly one neighbour, using the same circle, so the pieces fit together. A
    // knob moved or added must be changed in both places.
    Shape k2 = knob(cx, cy / 2, -1, 0, t2);
    Shape k4x = knob(cx, cy + (H - cy) / 2, -1, 0, t4x);
    Shape k4y = knob(cx + (W - cx) / 2, cy, 0, -1, t4y);
    Shape k1 = knob(cx / 2, cy, 0, 1, t1);
    switch (k) {
        case 1:
            return {subtract(unite(roundRect(0, 0, cx, cy, 0), k1), k2), {0, 0, cx, cy + t1}};
        case 2:
            return {subtract(unite(roundRect(cx, 0, W - cx, cy, 0), k2), k4y), {cx - t2, 0, W, cy}};
        case 3:
            return {subtract(subtract(roundRect(0, cy, cx, H - cy, 0), k1), k4x), {0, cy, cx, H}};
        // Any k other than 1, 2 or 3 gives piece 4. Its box grows to the left and upwards, since
        // both of its knobs point that way.
        default:
            return {unite(unite(roundRect(cx, cy, W - cx, H - cy, 0), k4x), k4y),
                    {cx - t4x, cy - t4y, W, H}};
    }
}

// Six-piece jigsaw, 3 columns by 2 rows of equal bodies. The board lays slot k at
// fixed fractions of the pieces' sizes (centres 0.05 or 0.04 of a width past a
// cursor that moves by a whole width, or by 0.65 of the middle pieces' widths;
// rows 0.77 of piece 3's height apart; pieces 5 and 6 0.27 and 0.49 of their
// heights down). Those fractions hold when the middle pieces carry knobs into
// both neighbours, piece 3 a knob down into piece 6, and piece 5 one up into
// piece 2; the depths below follow from them.
Piece jigsawSix(int k, float W, float H) {
    // Columns are b wide, and the two rows are h1 and h2 high. The pieces are numbered along the
    // rows: 1 to 3 on top, 4 to 6 below.
    const float b = W / 3, h1 = H / 2, h2 = H - h1;
    // One knob: the piece that owns it, the point on the shared edge where it sits, the direction
    // it points in and how far it reaches past the edge.
    struct Knob {
        int owner;
        float ex, ey, dx, dy, depth;
    };
    // Piece 2's two side knobs add 0.242 + 0.296 = 0.538 of a column, so its body is 1 / 1.538,
    // about 0.65, of its full width. Piece 3's downward knob makes it 1.3 rows high, and 1 / 1.3
    // is about 0.77. These are the fractions the board uses, so changing a depth here moves pieces
    // apart there.
    const Knob knobs[] = {
        {2, b, h1 / 2, -1, 0, 0.242f * b},         {2, 2 * b, h1 / 2, 1, 0, 0.296f * b},
        {3, 2.5f * b, h1, 0, 1, 0.3f * h1},        {5, b, h1 + h2 / 2, -1, 0, 0.265f * b},
        {5, 2 * b, h1 + h2 / 2, 1, 0, 0.289f * b}, {5, 1.5f * b, h1, 0, -1, 0.3f * h2},
    };
    // k must be from 1 to 6; nothing here limits it. k = 5 gives column 1 and row 1, the middle
    // piece of the lower row.
    int col = (k - 1) % 3, row = (k - 1) / 3;
    float x0 = col * b, y0 = row * h1, x1 = x0 + b, y1 = row ? H : h1;
    Shape region = roundRect(x0, y0, b, y1 - y0, 0);
    Box box{x0, y0, x1, y1};
    // A piece gains the knobs it owns and loses the others. No list of neighbours is needed,
    // because subtracting a knob that does not touch the piece leaves it as it was.
    for (const auto& n : knobs) {
        float r = n.depth * 0.62f;
        Shape c = circle(n.ex + n.dx * (n.depth - r), n.ey + n.dy * (n.depth - r), r);
        if (n.owner == k) {
            region = unite(region, c);
            // Stretches the box only in the direction the knob points: a component of 0 gives a
            // point that already lies within the box. With W = 300, piece 2 starts as 100 to 200
            // and ends as 75.8 to 229.6.
            box = {std::min(box.x0, n.ex + std::min(0.0f, n.dx) * n.depth),
                   std::min(box.y0, n.ey + std::min(0.0f, n.dy) * n.depth),
                   std::max(box.x1, n.ex + std::max(0.0f, n.dx) * n.depth),
                   std::max(box.y1, n.ey + std::max(0.0f, n.dy) * n.depth)};
        } else {
            region = subtract(region, c);
        }
    }
    return {region, box};
}

// ---- recipes -------------------------------------------------------------------

Canvas recipeShape(Painter&, const Params& p) {
    // Draws one shape as a layer chosen by "layer". The layers take their geometry from the same
    // call with the same margin, so pictures of equal size lie exactly on top of one another. A
    // layer name that is not recognised gives the solid version.
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    std::string name = p.get("shape", "circle"), layer = p.get("layer", "base");
    float m = std::min(w, h) * 0.04f;
    Shape s = shapeGeometry(name, w, h, m);
    Rgba col = colourParam(p, "color", kWhite);
    if (layer == "base") {
        // White with a soft rim, so that a tint gives the shape in its colour with depth.
        c.fill(s, vgradient(0, kWhite, h, rgb(236, 236, 236)));
        // Insetting by half the band's width before taking a ring of that width keeps the whole
        // band inside the shape's edge. The pair recurs through these recipes; if one number
        // changes, the other has to follow.
        c.fill(ring(inset(s, m * 0.6f), m * 1.2f), rgb(200, 200, 200));
        // Pure white, the default, skips the tint and leaves a neutral picture that can be
        // coloured later.
        if (col.r < 1 || col.g < 1 || col.b < 1) c.tint(col);
    } else if (layer == "tint") {
        Shape in = inset(s, m * 1.6f);
        c.fill(in, kWhite);
        c.fill(inset(shapeGeometry(name, w * 0.9f, h * 0.9f, m), m * 1.6f),
               withAlpha(kWhite, 0.0f));
        // A gloss near the top, kept white so the tint stays bright.
        c.fill(subtract(in, inset(s, m * 0.8f)), kWhite);
        // Shading for the lower part: fully clear down to 0.4 of the height, then darkening to
        // light grey at the bottom. It is drawn on a canvas of its own and laid over the white
        // body, before any tint, so the colour takes on the shading.
        Canvas shade(static_cast<int>(w), static_cast<int>(h));
        shade.fill(inset(s, m * 1.6f),
                   vgradient(h * 0.4f, withAlpha(kWhite, 0), h, rgb(205, 205, 205, 1)));
        c.draw(shade, 0, 0);
        if (col.r < 1 || col.g < 1 || col.b < 1) c.tint(col);
    } else if (layer == "outline") {
        c.fill(ring(inset(s, m * 0.7f), m * 1.4f), rgb(90, 90, 110));
    } else {  // solid: the shape in its colour with an ink line
        c.fillStroked(s, col, darker(col, 0.3f), m * 0.8f);
    }
    return c;
}

// Draws a letter or a short text in one of three styles: "guide" hands over to traceGuide, "trace"
// gives an outline with a clear middle, and any other value gives a coloured letter with a border
// and a shadow.
Canvas recipeGlyph(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    std::string text = p.get("text", "a");
    std::string style = p.get("style", "solid");
    Rgba col = colourParam(p, "color", paletteColour(static_cast<int>(hashOf(text) % 8)));
    // Used by the trace style. The solid style reads the same "scale" parameter again further
    // down, with a default of 0.92 instead of 0.95.
    int px = static_cast<int>(h * p.num("scale", 0.95f));
    if (style == "guide") {
        return traceGuide(text, static_cast<int>(w), static_cast<int>(h), p.num("ox", 105),
                          p.num("oy", 35), p.num("tube", 24));
    }
    if (style == "trace") {
        // A guide: the glyph's outline with a see-through body, so the dots under it show.
        int o = std::max(3, static_cast<int>(h * 0.03f));
        Canvas outer = pt.fittedText("sans", px, static_cast<int>(w * 0.95f), text,
                                     rgb(120, 120, 140), o, rgb(120, 120, 140));
        // The same letter without its border. The width it may take is smaller by one border on
        // either side, so that both versions are fitted to the same letter size and line up when
        // the inner one is shifted by o.
        Canvas inner = pt.fittedText("sans", px, static_cast<int>(w * 0.95f) - 2 * o, text, kWhite);
        // Cut the body out of the outline.
        Canvas cut = outer;
        // Erases the body from the outline by multiplying the pixel below by one minus the
        // letter's coverage: full coverage clears it, and half coverage at a soft edge leaves
        // half. The bounds test skips the pixels that fall outside the outline picture once
        // shifted.
        for (int y = 0; y < inner.height(); ++y)
            for (int x = 0; x < inner.width(); ++x) {
                int X = x + o, Y = y + o;
                if (X >= cut.width() || Y >= cut.height()) continue;
                float a = inner.at(x, y).a;
                Rgba d = cut.at(X, Y);
                cut.set(X, Y, {d.r * (1 - a), d.g * (1 - a), d.b * (1 - a), d.a * (1 - a)});
            }
        c.draw(cut, (w - cut.width()) / 2, (h - cut.height()) / 2);
        return c;
    }
    // Every glyph of a face is scaled alike (by the height from ascender to
    // descender), so that letters keep their relative sizes, then centred.
    int o = std::max(2, static_cast<int>(h * 0.035f));
    const int big = 200;
    // The letter is drawn at 200 pixels and scaled down afterwards, so the border is converted to
    // that size first. For a height of 100, o is 3 and the border here 3 * 200 / 100 = 6, which
    // comes back to about 3 on the finished picture.
    Canvas g = trimmed(pt.text("round", big, text, col, o * big / static_cast<int>(h), kWhite));
    // This string has both tall letters and letters that hang below the line, so its trimmed
    // height is the full height of the face. Scaling by the height of g itself would make "a" as
    // tall as "b".
    Canvas ref =
        trimmed(pt.text("round", big, "bdgpqy0", col, o * big / static_cast<int>(h), kWhite));
    // Whichever limit is tighter wins: the width of this text or the full height of the face. A
    // single letter is usually held by the height, a longer text by the width.
    float k = std::min(w * 0.92f / g.width(), h * p.num("scale", 0.92f) / ref.height());
    // A one-colour silhouette of the letter with its border, laid down first and moved right and
    // down, so that only its lower right edge shows.
    Canvas shadow = g;
    shadow.flatten(darker(col, 0.35f));
    float gx = (w - g.width() * k) / 2, gy = (h - g.height() * k) / 2;
    c.draw(shadow, gx + o * 0.8f, gy + o * 0.8f, k);
    c.draw(g, gx, gy, k);
    return c;
}

// "apple2" names the second variant of "apple" where no drawing of its own exists.
std::pair<std::string, int> splitVariant(Painter& pt, const std::string& word, int variant) {
    // The full word is looked up first, so a word that really ends in a digit keeps its own
    // drawing. Words of one character are left alone, since cutting "1" would leave nothing.
    bool alt = false;
    if (!pt.drawingFor(word, 0, alt).empty() || word.size() < 2) return {word, variant};
    char last = word.back();
    // "apple2" becomes "apple" with variant 2, and the digit replaces the variant that was passed
    // in. Only 1 and 2 count, as those are the variants wordPicture knows how to draw.
    if (last == '1' || last == '2') return {word.substr(0, word.size() - 1), last - '0'};
    return {word, variant};
}

Canvas recipeWord(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    auto [word, variant] = splitVariant(pt, p.get("word", "?"), p.integer("variant", 0));
    return wordPicture(pt, p, word, variant, w, h);
}

Canvas recipeEmoji(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Canvas e = pt.emoji(p.get("e", "U+2753"));
    if (e.width() == 0) {
        // No drawing to be had: a card with the label, or a plain soft disc.
        if (p.has("label")) return cardFallback(pt, p.get("label"), w, h, false);
        // The disc's colour comes from the emoji code, so different missing emoji tend to be told
        // apart and one code keeps its colour.
        c.fill(circle(w / 2, h / 2, std::min(w, h) * 0.4f),
               withAlpha(paletteColour(static_cast<int>(hashOf(p.get("e")) % 8)), 0.8f));
        return c;
    }
    float pad = p.num("pad", 0.04f);
    std::string flat = p.get("flat");
    // Flattening and tinting happen before the picture is scaled. If both are given the silhouette
    // is made first and then tinted. A colour name that is not known counts as white here.
    if (!flat.empty()) e.flatten(colourParam(p, "flat", kWhite));
    if (p.has("tint")) e.tint(colourParam(p, "tint", kWhite));
    float rot = p.num("rotate", 0);
    Canvas fitted(static_cast<int>(w), static_cast<int>(h));
    fitted.drawFit(e, {w * pad, h * pad, w * (1 - pad), h * (1 - pad)}, p.num("alpha", 1),
                   p.get("mirror") == "1");
    // Turns the fitted picture about its centre by looking up the source of each target pixel, as
    // the mascot's lean does; positive angles turn clockwise. The canvas does not grow, so corners
    // that turn past its edges are cut off, and a larger "pad" gives them room.
    if (std::abs(rot) > 0.01f) {
        float a = rot * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                float dx = x + 0.5f - w / 2, dy = y + 0.5f - h / 2;
                int sx = static_cast<int>(w / 2 + dx * ca + dy * sa),
                    sy = static_cast<int>(h / 2 - dx * sa + dy * ca);
                if (sx >= 0 && sy >= 0 && sx < fitted.width() && sy < fitted.height())
                    c.set(x, y, fitted.at(sx, sy));
            }
    } else {
        c = fitted;
    }
    // Added after the rotation, so the label stays upright.
    if (p.has("label")) putLabel(pt, c, p.get("label"), w, h);
    return c;
}

Canvas recipeCard(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Without a "color" the label's hash picks one, so cards with the same label match from
    // picture to picture.
    Rgba col = colourParam(p, "color", paletteColour(static_cast<int>(hashOf(p.get("label")) % 8)));
    float r = std::min(w, h) * p.num("radius", 0.16f);
    Shape s = roundRect(2, 2, w - 4, h - 4, r);
    c.fill(s, vgradient(0, lighter(col, 0.15f), h, col));
    c.fill(ring(inset(s, std::min(w, h) * 0.02f), std::min(w, h) * 0.04f), darker(col, 0.18f));
    if (p.has("e")) {
        Canvas e = pt.emoji(p.get("e"));
        // An emoji without a picture is skipped and the card is still returned, with its label in
        // the usual place.
        if (e.width())
            c.drawFit(e, p.get("art") == "top"
                             // The upper part only: the screen lays a caption over the middle.
                             ? Box{w * 0.22f, h * 0.07f, w * 0.78f, h * 0.38f}
                             : Box{w * 0.15f, h * 0.08f, w * 0.85f,
                                   h * (p.has("label") ? 0.66f : 0.92f)});
    }
    if (p.has("label")) {
        Rgba tc = colourParam(p, "textcolor", kWhite);
        Canvas t = pt.fittedText("round",
                                 static_cast<int>(h * p.num("textsize", p.has("e") ? 0.2f : 0.4f)),
                                 static_cast<int>(w * 0.88f), p.get("label"), tc,
                                 std::max(2, static_cast<int>(h * 0.02f)), darker(col, 0.35f));
        // With a picture the text starts at 0.7 of the height, just below the 0.66 where the
        // picture's box ends; at the default text size of 0.2 it has room down to about 0.9.
        // Without one the text is larger and centred.
        float ty = p.has("e") ? h * 0.7f : (h - t.height()) / 2;
        c.draw(t, (w - t.width()) / 2, ty);
    }
    return c;
}

Canvas recipeButton(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {100, 100});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    bool pressed = p.get("state", "normal") == "pressed";
    Rgba col = colourParam(p, "color", rgb(77, 171, 247));
    // The pressed look is a darker colour plus a scale of 0.94 about the centre. The scale reaches
    // the base, the face and the icon, but not the label, which keeps its size.
    if (pressed) col = darker(col, 0.18f);
    float s = std::min(w, h);
    float k = pressed ? 0.94f : 1.0f;
    // A square size makes a round button unless "form" says otherwise. Any form other than
    // "circle" or "square" is drawn as a pill.
    std::string form = p.get("form", w == h ? "circle" : "pill");
    // Round buttons leave a margin, so that a column of them 85 points apart does not touch.
    Shape base = form == "circle" ? circle(w / 2, h / 2 + s * 0.02f, s * 0.43f * k)
                                  : roundRect(w * (1 - k) / 2 + 2, h * (1 - k) / 2 + 2, w * k - 4,
                                              h * k - 4, form == "square" ? s * 0.2f : h * 0.45f);
    // On a round button the base is a little larger and sits 0.02 s lower. Their top edges
    // coincide at 0.41 s above the centre, while the base shows 0.04 s below the face, which reads
    // as thickness. In a 100 pixel button the face ends at y = 91 and the base at 95.
    Shape face = form == "circle" ? circle(w / 2, h / 2, s * 0.41f * k) : inset(base, s * 0.03f);
    c.fill(base, darker(col, 0.3f));
    c.fill(face, vgradient(0, lighter(col, 0.2f), h, col));
    c.fill(ring(inset(face, s * 0.02f), s * 0.035f), withAlpha(kWhite, 0.5f));
    std::string ic = p.get("icon");
    float is = s * p.num("iconsize", form == "circle" ? 0.56f : 0.62f) * k;
    float ix = w / 2, iy = h / 2;
    if (p.has("label")) {
        Canvas t = pt.fittedText("round", static_cast<int>(h * p.num("textsize", 0.42f)),
                                 static_cast<int>(w * 0.8f), p.get("label"),
                                 colourParam(p, "textcolor", kWhite),
                                 std::max(2, static_cast<int>(h * 0.03f)), darker(col, 0.4f));
        // With an icon as well, the text starts at 0.36 of the width and the icon moves to 0.2;
        // alone, either one is centred.
        float tx = ic.empty() ? (w - t.width()) / 2 : w * 0.36f;
        c.draw(t, tx, (h - t.height()) / 2);
        if (!ic.empty()) ix = w * 0.2f;
    }
    if (!ic.empty()) {
        // The icon's value decides how it is drawn: "U+..." is an emoji code, one or two bytes are
        // written as text, and longer values are names for icon(). The code test needs more than
        // two characters, so a bare "U+" would be written as text. A longer name that icon() does
        // not know leaves the button without an icon.
        if (ic.size() > 2 && ic.substr(0, 2) == "U+") {
            Canvas e = pt.emoji(ic);
            if (e.width()) c.drawFit(e, {ix - is / 2, iy - is / 2, ix + is / 2, iy + is / 2});
        } else if (ic.size() <= 2) {
            Canvas t = pt.text("round", static_cast<int>(is), ic, kWhite, 2, darker(col, 0.4f));
            c.draw(t, ix - t.width() / 2.0f, iy - t.height() / 2.0f);
        } else {
            // The same icon twice: a translucent darker copy, moved slightly right and down, and
            // the white one over it.
            icon(c, ic, ix + s * 0.015f, iy + s * 0.02f, is, withAlpha(darker(col, 0.45f), 0.6f));
            icon(c, ic, ix, iy, is, kWhite);
        }
    }
    return c;
}

Canvas recipeBg(Painter&, const Params& p) {
    auto [w, h] = dims(p, {800, 480});
    return scene(p.get("scene", "meadow"), w, h);
}

Canvas recipeMascot(Painter&, const Params& p) {
    auto [w, h] = dims(p, {260, 260});
    return mascot(p.integer("frame", 1), w, h);
}

Canvas recipeShadow(Painter&, const Params& p) {
    auto [w, h] = dims(p, {160, 40});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Builds a soft edge from six flat ellipses, shrinking from full to half size, each at 6%
    // opacity. Only the largest reaches the rim, while the middle collects all six: 1 - 0.94^6,
    // about 31%. More steps or a higher alpha darken the middle quickly.
    for (int i = 0; i < 6; ++i)
        c.fill(ellipse(w / 2, h / 2, w / 2 * (1 - i * 0.1f), h / 2 * (1 - i * 0.1f)),
               rgb(p.get("white") == "1" ? 255 : 0, p.get("white") == "1" ? 255 : 0,
                   p.get("white") == "1" ? 255 : 0, 0.06f));
    return c;
}

Canvas recipeSparkle(Painter&, const Params& p) {
    auto [w, h] = dims(p, {64, 64});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    std::string kind = p.get("kind", "star");
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    // White by default, so one picture can be tinted to several colours.
    Rgba col = colourParam(p, "color", kWhite);
    if (kind == "star") {
        // The halo fades to the same colour at alpha 0. Fading to a transparent black could leave
        // a dark rim around the star.
        c.fill(circle(cx, cy, s * 0.95f),
               radial(cx, cy, s * 0.95f, withAlpha(col, 0.35f), withAlpha(col, 0)));
        c.fill(inset(starShape(cx, cy + s * 0.04f, s * 0.8f, s * 0.36f, 5), -s * 0.04f), col);
    } else if (kind == "twinkle") {
        c.fill(circle(cx, cy, s), radial(cx, cy, s, withAlpha(col, 0.5f), withAlpha(col, 0)));
        c.fill(starShape(cx, cy, s * 0.95f, s * 0.16f, 4, -90), col);
    } else if (kind == "dots") {
        // Eight dots, 45 degrees apart and alternating large and small, around a centre dot.
        for (int i = 0; i < 8; ++i) {
            float a = i * kPi / 4;
            c.fill(circle(cx + std::cos(a) * s * 0.62f, cy + std::sin(a) * s * 0.62f,
                          s * (i % 2 ? 0.12f : 0.2f)),
                   col);
        }
        c.fill(circle(cx, cy, s * 0.22f), col);
    } else {  // soft round glow
        c.fill(circle(cx, cy, s), radial(cx, cy, s, withAlpha(col, 1), withAlpha(col, 0)));
    }
    return c;
}

Canvas recipeBurst(Painter&, const Params& p) {
    auto [w, h] = dims(p, {300, 300});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    // Sixteen rays, 22.5 degrees apart, alternately long and short. The palette has eight colours,
    // so opposite rays share one. The small dots are turned by a further 0.2 radians, about half a
    // step, which puts them between the rays.
    for (int i = 0; i < 16; ++i) {
        float a = i * kPi / 8;
        Rgba col = paletteColour(i);
        float r0 = s * 0.25f, r1 = s * (i % 2 ? 0.78f : 0.95f);
        c.fill(capsule(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
                       cy + std::sin(a) * r1, s * 0.035f),
               col);
        c.fill(circle(cx + std::cos(a + 0.2f) * s * 0.55f, cy + std::sin(a + 0.2f) * s * 0.55f,
                      s * 0.04f),
               lighter(col, 0.3f));
    }
    c.fill(circle(cx, cy, s * 0.2f),
           radial(cx, cy, s * 0.2f, kWhite, withAlpha(rgb(255, 230, 120), 0)));
    return c;
}

Canvas recipeBalloon(Painter&, const Params& p) {
    auto [w, h] = dims(p, {130, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba col = colourParam(p, "color", rgb(255, 107, 107));
    // The balloon is taller than round: its top whole below the picture's top edge.
    float cx = w / 2, r = w * 0.46f, cy = r * 1.12f + 2;
    // String first so the knot covers it.
    for (int i = 0; i < 6; ++i) {
        // The string is a zigzag of six pieces sharing the space from under the balloon to the
        // bottom edge. Even pieces run from 4 left to 4 right of the middle and odd ones back, so
        // one ends where the next begins. At the default 130 x 200 a piece is about 10.9 high.
        float y0 = cy + r * 1.1f + i * (h - cy - r * 1.1f) / 6, y1 = y0 + (h - cy - r * 1.1f) / 6;
        c.fill(capsule(cx + (i % 2 ? 4 : -4), y0, cx + (i % 2 ? -4 : 4), y1, 1.2f),
               rgb(120, 120, 130));
    }
    Shape b = ellipse(cx, cy, r, r * 1.12f);
    c.fill(b, vgradient(0, lighter(col, 0.15f), cy + r, col));
    // The knot's tip lies inside the balloon, whose lowest point is at 1.12 r, so the two join
    // without a gap. Its wide end at 1.24 r covers the top of the string.
    c.fill(polygon({{cx, cy + r * 1.05f},
                    {cx + r * 0.14f, cy + r * 1.24f},
                    {cx - r * 0.14f, cy + r * 1.24f}}),
           darker(col, 0.1f));
    c.fill(ellipse(cx - r * 0.4f, cy - r * 0.45f, r * 0.16f, r * 0.26f), withAlpha(kWhite, 0.6f));
    return c;
}

Canvas recipeBubble(Painter&, const Params& p) {
    auto [w, h] = dims(p, {250, 250});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.48f;
    // See-through middle, a tinted rim and a highlight, so what is inside shows.
    c.fill(circle(cx, cy, r),
           radial(cx, cy, r, rgb(200, 235, 255, 0.08f), rgb(120, 200, 255, 0.5f)));
    c.fill(ring(inset(circle(cx, cy, r), r * 0.02f), r * 0.04f), rgb(150, 215, 255, 0.9f));
    c.fill(ellipse(cx - r * 0.45f, cy - r * 0.5f, r * 0.2f, r * 0.12f), withAlpha(kWhite, 0.85f));
    c.fill(circle(cx + r * 0.55f, cy + r * 0.45f, r * 0.06f), withAlpha(kWhite, 0.6f));
    return c;
}

Canvas recipeDrop(Painter&, const Params& p) {
    auto [w, h] = dims(p, {180, 220});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba col = colourParam(p, "color", rgb(116, 192, 252));
    // The circle is set 2 pixels above the bottom edge, and the tip starts at y = 2. The
    // triangle's lower corners lie about 0.98 r from the circle's centre, just inside it, so the
    // sides run into the round part without a notch. Moving them further out would make ears.
    float cx = w / 2, r = w * 0.46f, cy = h - r - 2;
    Shape d = unite(
        circle(cx, cy, r),
        polygon({{cx, 2}, {cx + r * 0.92f, cy - r * 0.35f}, {cx - r * 0.92f, cy - r * 0.35f}}));
    c.fill(d, withAlpha(col, 0.75f));
    // A drop is drawn half clear over the scenery: its rim, darker than the
    // scenery's greens and blues, keeps its outline plain over any of them.
    c.fill(ring(inset(d, 2), 4), darker(col, 0.45f));
    c.fill(ellipse(cx - r * 0.45f, cy - r * 0.2f, r * 0.12f, r * 0.25f), withAlpha(kWhite, 0.7f));
    return c;
}

Canvas recipePopburst(Painter&, const Params& p) {
    auto [w, h] = dims(p, {140, 140});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    Rgba col = colourParam(p, "color", rgb(255, 212, 59));
    // Two pictures for one effect: "back" is a wider, translucent star with twelve points, and any
    // other part is a star with eight points and a white middle to go in front of it.
    if (p.get("part") == "back") {
        c.fill(starShape(cx, cy, s * 0.98f, s * 0.55f, 12), withAlpha(col, 0.8f));
    } else {
        c.fill(starShape(cx, cy, s * 0.9f, s * 0.45f, 8), col);
        c.fill(starShape(cx, cy, s * 0.5f, s * 0.25f, 8), kWhite);
    }
    return c;
}

// Trains: bodies and wheels, drawn to the wheel places the train builder uses.
Canvas recipeTrain(Painter&, const Params& p) {
    std::string kind = p.get("kind", "reward");
    // The kind is read before the size, because each kind of train has its own default size.
    auto [w, h] = dims(p, kind == "reward" ? std::pair{880, 300} : std::pair{780, 220});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba colours[] = {rgb(255, 107, 107), rgb(255, 169, 77), rgb(105, 219, 124), rgb(77, 171, 247),
                      rgb(177, 151, 252)};
    // Heights and vertical places below are fixed pixel distances from this line; only the cars'
    // widths and places follow the picture's width. The reward train's cab reaches 230 above it,
    // so that picture has to be at least 256 high, or the roof is cut off.
    float baseY = h - 26;
    if (kind == "reward") {
        // Locomotive at the front (left), then four open cars that carry stickers.
        float loco = 190;
        c.fill(roundRect(10, baseY - 150, loco, 130, 16), colours[0]);
        c.fill(roundRect(70, baseY - 230, 110, 100, 14), darker(colours[0], 0.1f));
        c.fill(roundRect(88, baseY - 212, 74, 56, 10), rgb(200, 235, 255));
        c.fill(roundRect(28, baseY - 200, 30, 60, 6), kInk);
        c.fill(roundRect(18, baseY - 212, 50, 16, 6), kInk);
        c.fill(circle(18, baseY - 90, 14), rgb(255, 230, 120));
        float x = 10 + loco + 14;
        for (int i = 0; i < 4; ++i) {
            float cw = (w - x - 10 - 3 * 14) / (4 - i) - 0;
            // Shares what is left of the width among the remaining cars, after a gap of 14 between
            // cars and a margin of 10 at the right. For a width of 880 the first car starts at 214
            // and gets (880 - 10 - 214 - 42) / 4 = 153.5. The later cars come to the same figure,
            // and the last one ends at 870.
            cw = (w - 10 - x - (3 - i) * 14) / (4 - i);
            // The coupling is 18 long and starts 16 before the car, so it bridges the gap of 14
            // and tucks under the car, which is painted next.
            c.fill(roundRect(x - 16, baseY - 70, 18, 12, 4), kInk);
            c.fill(roundRect(x, baseY - 190, cw, 170, 16), colours[(i + 1) % 5]);
            c.fill(roundRect(x + 12, baseY - 176, cw - 24, 120, 12),
                   lighter(colours[(i + 1) % 5], 0.45f));
            x += cw + 14;
        }
        c.fill(roundRect(0, baseY - 26, w, 14, 6), kInk);
    } else {
        // The train lessons set their three things 160 (or 175) points apart
        // from a point 50 (or 60) left of the train's centre, and the train
        // is drawn at 1.1: each car lies under one of them (in shares of the
        // width, the middle of each car), the locomotive before the first.
        const float carMid[3] = {0.43f, 0.634f, 0.838f};
        const float cw = 0.187f * w;
        // The locomotive takes the room before the first car, less a gap of 14 and the left margin
        // of 10. At 780 wide the car starts at about 262.5, so the locomotive is about 238.5 long
        // and ends at 248.5.
        float loco = carMid[0] * w - cw / 2 - 14 - 10;
        c.fill(roundRect(10, baseY - 120, loco, 100, 14), colours[3]);
        c.fill(roundRect(10 + loco - 100, baseY - 180, 90, 70, 12), darker(colours[3], 0.1f));
        c.fill(roundRect(10 + loco - 86, baseY - 168, 62, 40, 8), rgb(220, 240, 255));
        c.fill(roundRect(30, baseY - 160, 26, 45, 6), kInk);
        for (int i = 0; i < 3; ++i) {
            const float x = carMid[i] * w - cw / 2;
            c.fill(roundRect(x - 16, baseY - 60, 18, 10, 4), kInk);
            // Steps through the colours by two, giving entries 0, 2 and 4. Entry 3 belongs to the
            // locomotive, so no car repeats it.
            c.fill(roundRect(x, baseY - 80, cw, 60, 12), colours[(i * 2) % 5]);
        }
        c.fill(roundRect(0, baseY - 24, w, 12, 5), kInk);
    }
    return c;
}

Canvas recipeWheel(Painter&, const Params& p) {
    auto [w, h] = dims(p, {56, 56});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    c.fill(circle(cx, cy, r), kInk);
    c.fill(circle(cx, cy, r * 0.78f), colourParam(p, "color", rgb(255, 212, 59)));
    // Three bars through the centre, 60 degrees apart, make six spokes. The hub drawn afterwards
    // covers their crossing.
    for (int i = 0; i < 3; ++i) {
        float a = i * kPi / 3;
        c.fill(capsule(cx - std::cos(a) * r * 0.7f, cy - std::sin(a) * r * 0.7f,
                       cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, r * 0.08f),
               kInk);
    }
    c.fill(circle(cx, cy, r * 0.2f), kInk);
    return c;
}

// Boards, frames, slots and plates.
Canvas recipeBoard(Painter& pt, const Params& p) {
    // An unknown style matches no branch and returns an empty, transparent picture; recipeProp
    // throws in the same case.
    std::string style = p.get("style", "face");
    auto [w, h] = dims(p, {300, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float s = std::min(w, h);
    Rgba col = colourParam(p, "color", kWood);
    // A plank board with three grain lines and a darker edge. Line widths and corners depend on
    // the shorter side of the whole picture, not of the board, so they match across the styles.
    auto woodBoard = [&](float x, float y, float bw, float bh) {
        Shape b = roundRect(x, y, bw, bh, s * 0.06f);
        c.fill(b, vgradient(y, lighter(col, 0.1f), y + bh, col));
        for (int i = 1; i < 4; ++i)
            c.fill(
                capsule(x + bw * 0.08f, y + bh * i / 4, x + bw * 0.92f, y + bh * i / 4, s * 0.006f),
                withAlpha(darker(col, 0.2f), 0.5f));
        c.fill(ring(inset(b, s * 0.015f), s * 0.03f), darker(col, 0.25f));
    };
    // Two ropes rise from x0 and x1 to a single hook halfway between them. Call it before
    // woodBoard: the callers let the ropes end a few pixels below the board's top so that the
    // board covers their ends.
    auto ropes = [&](float x0, float x1, float yTop, float yBottom) {
        c.fill(capsule(x0, yBottom, (x0 + x1) / 2, yTop, s * 0.012f), rgb(140, 100, 60));
        c.fill(capsule(x1, yBottom, (x0 + x1) / 2, yTop, s * 0.012f), rgb(140, 100, 60));
        c.fill(circle((x0 + x1) / 2, yTop + s * 0.02f, s * 0.025f), kInk);
    };
    if (style == "frame") {
        // A board's frame with an open middle; the tinted face shows through it.
        float legs = h * 0.07f;
        Shape outer = roundRect(2, 2, w - 4, h - legs - 4, s * 0.06f);
        Shape hole = roundRect(w * 0.035f, h * 0.06f, w * 0.93f, h - legs - h * 0.12f, s * 0.04f);
        // The legs start 10 pixels above the frame's lower edge and are painted first, so the
        // frame hides the joint.
        c.fill(roundRect(w * 0.12f, h - legs - 10, w * 0.05f, legs + 8, 6), kWoodDark);
        c.fill(roundRect(w * 0.83f, h - legs - 10, w * 0.05f, legs + 8, 6), kWoodDark);
        c.fill(subtract(outer, hole), vgradient(0, lighter(col, 0.1f), h, col));
        c.fill(ring(inset(outer, 2), 4), darker(col, 0.25f));
        c.fill(ring(hole, 4), darker(col, 0.25f));
    } else if (style == "face") {
        c.fill(roundRect(1, 1, w - 2, h - 2, s * 0.04f), kWhite);
    } else if (style == "big") {
        // Hangs from the top of the stage on two ropes.
        float top = h * 0.14f;
        ropes(w * 0.18f, w * 0.3f, 0, top + 4);
        ropes(w * 0.7f, w * 0.82f, 0, top + 4);
        woodBoard(2, top, w - 4, h - top - 2);
        c.fill(roundRect(w * 0.05f, top + h * 0.07f, w * 0.9f, h - top - h * 0.14f, s * 0.04f),
               rgb(255, 248, 230));
    } else if (style == "hanging" || style == "tag") {
        float top = style == "tag" ? h * 0.45f : h * 0.25f;
        ropes(w * 0.2f, w * 0.8f, 2, top + 6);
        woodBoard(2, top, w - 4, h - top - 2);
    } else if (style == "shelf") {
        woodBoard(2, 2, w - 4, h - 4);
        c.fill(roundRect(w * 0.05f, h * 0.08f, w * 0.9f, h * 0.84f, s * 0.04f), rgb(255, 248, 230));
    } else if (style == "slot") {
        Shape b = roundRect(4, 4, w - 8, h - 8, s * 0.12f);
        c.fill(b, rgb(255, 255, 255, 0.35f));
        // Dashes along the edge.
        for (int i = 0; i < 24; ++i) {
            // t runs round the edge from 0 to 1. A step is 1/24 of the way and the dash takes its
            // first half, so dashes and gaps are equally long. pos walks clockwise from the top
            // left corner, taking off one side's length at a time until the remainder falls on the
            // current side. A dash that spans a corner is drawn as a straight line across it.
            float t0 = i / 24.0f, t1 = t0 + 0.5f / 24;
            auto pos = [&](float t) {
                float per = 2 * (w + h) - 16, d = t * per;
                if (d < w - 8) return V2{4 + d, 4};
                d -= w - 8;
                if (d < h - 8) return V2{w - 4, 4 + d};
                d -= h - 8;
                if (d < w - 8) return V2{w - 4 - d, h - 4};
                d -= w - 8;
                return V2{4, h - 4 - d};
            };
            V2 a = pos(t0), b2 = pos(t1);
            c.fill(capsule(a.x, a.y, b2.x, b2.y, s * 0.02f), rgb(120, 120, 150));
        }
    } else if (style == "frameSquare") {
        Shape b = roundRect(3, 3, w - 6, h - 6, s * 0.14f);
        c.fill(b, rgb(255, 250, 235));
        c.fill(ring(inset(b, s * 0.03f), s * 0.06f), colourParam(p, "line", rgb(255, 169, 77)));
    } else if (style == "card") {
        Shape b = roundRect(3, 3, w - 6, h - 6, s * 0.12f);
        c.fill(b, kWhite);
        c.fill(ring(inset(b, s * 0.02f), s * 0.04f), colourParam(p, "line", rgb(77, 171, 247)));
    } else if (style == "cover") {
        Shape b = roundRect(3, 3, w - 6, h - 6, s * 0.1f);
        c.fill(b, vgradient(0, lighter(col, 0.2f), h, col));
        c.fill(ring(inset(b, s * 0.04f), s * 0.04f), withAlpha(kWhite, 0.8f));
        c.fill(inset(starShape(w / 2, h / 2, s * 0.28f, s * 0.12f, 5), -2),
               withAlpha(kWhite, 0.9f));
    } else if (style == "panel") {
        c.fill(roundRect(2, 2, w - 4, h - 4, s * 0.1f), kWhite);
    } else if (style == "photo") {
        // A picture frame: back (open) or shutter.
        Shape b = roundRect(3, 3, w - 6, h - 6, s * 0.08f);
        if (p.get("part") == "shutter") {
            c.fill(b, vgradient(0, rgb(255, 200, 120), h, rgb(255, 160, 80)));
            for (int i = 1; i < 6; ++i)
                c.fill(capsule(w * 0.1f, h * i / 6, w * 0.9f, h * i / 6, 2),
                       withAlpha(kWhite, 0.5f));
            Canvas q =
                pt.text("round", static_cast<int>(h * 0.4f), "?", kWhite, 3, rgb(220, 120, 40));
            c.draw(q, (w - q.width()) / 2, (h - q.height()) / 2);
        } else {
            c.fill(subtract(b, roundRect(w * 0.08f, h * 0.08f, w * 0.84f, h * 0.84f, s * 0.04f)),
                   kWood);
            c.fill(roundRect(w * 0.08f, h * 0.08f, w * 0.84f, h * 0.84f, s * 0.04f),
                   rgb(255, 252, 240));
        }
    } else if (style == "plate") {
        c.fill(ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2), rgb(255, 240, 200));
        c.fill(ring(ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4), 4), rgb(220, 180, 120));
    } else if (style == "tray") {
        c.fill(roundRect(2, 2, w - 4, h - 4, s * 0.08f), rgb(255, 245, 225));
        c.fill(ring(roundRect(4, 4, w - 8, h - 8, s * 0.08f), 4), rgb(220, 180, 120));
    }
    return c;
}

Canvas recipeText(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {400, 80});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba col = colourParam(p, "color", kWhite);
    // plate=: a rounded band behind the words, so that they read over a busy picture.
    const bool plate = p.has("plate");
    // The text is rendered first because the band's width depends on it. With a band the text is
    // made smaller and narrower, so that it keeps clear of the band's rounded ends.
    Canvas t = pt.fittedText(
        p.get("font", "round"), static_cast<int>(h * p.num("textsize", plate ? 0.62f : 0.8f)),
        static_cast<int>(w * (plate ? 0.86f : 0.96f)), p.get("text"), col,
        std::max(2, static_cast<int>(h * 0.05f)), colourParam(p, "outline", kInk));
    if (plate) {
        // The band is a quarter of the height longer than the text at either end, up to nearly the
        // full width: in a 400 x 80 picture a text 200 wide gets a band of 240. The presence of
        // "plate" turns the band on; a value that is no known colour gives ink.
        const float pw = std::min(w - 2, t.width() + h * 0.5f);
        Shape band = roundRect((w - pw) / 2, h * 0.08f, pw, h * 0.84f, h * 0.4f);
        c.fill(band, withAlpha(colourParam(p, "plate", kInk), 0.82f));
    }
    c.draw(t, (w - t.width()) / 2, (h - t.height()) / 2);
    return c;
}

Canvas recipeLogo(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {600, 220});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    std::string text = p.get("text", "Lumeko");
    // One colour per letter, each with a white border and a soft drop, bouncing
    // up and down a little; letters share one scale so they keep their sizes.
    std::vector<Canvas> letters;
    // Letters are drawn large, trimmed and later scaled together. Their size here affects only
    // sharpness, but the border of 12 and the overlap of 10 below are measured at this size.
    const int px = 200;
    float total = 0, tallest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        letters.push_back(trimmed(pt.text("round", px, text.substr(i, 1),
                                          paletteColour(static_cast<int>(i)), 12, kWhite)));
        // Each letter counts as 10 narrower than it is, so neighbours overlap by most of their
        // white borders and the word reads as one piece. The step at the end of the drawing loop
        // takes off the same 10; the two must agree or the word is no longer centred.
        total += letters.back().width() - 10;
        tallest = std::max(tallest, static_cast<float>(letters.back().height()));
    }
    float scale = std::min(w * 0.96f / total, h * 0.82f / tallest);
    // base is the line the letters stand on: the bottom of the tallest letter when centred, raised
    // a little.
    float x = (w - total * scale) / 2, base = (h + tallest * scale) / 2 - h * 0.04f;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Letters are placed by their lower edges. Even ones drop by 0.03 of the height and odd
        // ones rise by 0.04, which gives the bounce. The trimmed picture has no baseline, so a
        // letter such as "g" stands on its tail.
        float y = base - letters[i].height() * scale + (i % 2 ? -h * 0.04f : h * 0.03f);
        Canvas sh = letters[i];
        sh.flatten(rgb(0, 0, 0));
        c.draw(sh, x + 4, y + 6, scale, 0.25f);
        c.draw(letters[i], x, y, scale);
        x += (letters[i].width() - 10) * scale;
    }
    return c;
}

Canvas recipeBlank(Painter&, const Params& p) {
    return blankCanvas(p, {100, 100});
}

Canvas recipeMask(Painter&, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    // Masks: white shows, black hides; no transparency.
    Canvas c(static_cast<int>(w), static_cast<int>(h), {0, 0, 0, 1});
    std::string region = p.get("region", "all");
    // The filled regions below start or stop at this distance from the outer edges. A region name
    // that is not recognised leaves the mask black, which hides everything.
    float b = 4;  // a black border keeps edges hidden when the mask is scaled
    if (region == "all") {
        c.fill(roundRect(b, b, w - 2 * b, h - 2 * b, 0), kWhite);
    } else if (region == "above") {
        // Everything above the rim line, with the rim an ellipse's near half.
        float rim = h * p.num("rim", 0.6f);
        // The ellipse is centred on the rim line, so its upper half disappears into the rectangle
        // and its lower half bulges out below. With a height of 200 and the default rim the
        // rectangle ends at 120 and the curve reaches 132.
        c.fill(unite(roundRect(b, b, w - 2 * b, rim - b, 0),
                     ellipse(w / 2, rim, w / 2 - b, h * 0.06f)),
               kWhite);
    } else if (region.rfind("quarter", 0) == 0) {
        // Reads the digit after the seven letters of "quarter". The quarters go clockwise, 1 top
        // left, 2 top right, 3 bottom right and 4 bottom left, whereas jigsawPiece has 3 and 4 the
        // other way round. Without a digit the result is 0, which gives the top left.
        int q = std::atoi(region.c_str() + 7);
        float x = (q == 2 || q == 3) ? w / 2 : b, y = (q >= 3) ? h / 2 : b;
        if (q == 4) x = b;
        c.fill(roundRect(x, y, w / 2 - b, h / 2 - b, 0), kWhite);
    }
    return c;
}

Canvas recipePuzzle(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    // The finished picture on a light tile, then the piece cut out of it.
    Canvas full(static_cast<int>(w), static_cast<int>(h));
    // An opaque tile under the picture, so that a piece is solid even where the drawing is
    // transparent.
    full.fill(roundRect(0, 0, w, h, 0), rgb(255, 250, 235));
    Params wp = p;
    auto [word, variant] = splitVariant(pt, p.get("word"), p.integer("variant", 0));
    full.draw(wordPicture(pt, wp, word, variant, w, h), 0, 0);
    int pieces = p.integer("pieces", 4), k = p.integer("k", 1);
    // Only a count of 6 selects the six-piece layout; any other value uses the one with four. k
    // counts from 1.
    Piece pc = pieces == 6 ? jigsawSix(k, w, h) : jigsawPiece(k, w, h);
    Canvas cut = full;
    // Clipped before cropping, because the region is given in the coordinates of the whole
    // picture. After the crop the origin has moved.
    cut.clip(pc.region);
    Canvas out =
        cut.crop(static_cast<int>(std::floor(pc.box.x0)), static_cast<int>(std::floor(pc.box.y0)),
                 static_cast<int>(std::ceil(pc.box.x1 - pc.box.x0)),
                 static_cast<int>(std::ceil(pc.box.y1 - pc.box.y0)));
    // A thin edge so that a piece reads as a piece.
    Canvas edge(out.width(), out.height());
    // The region's distance function shifted by the corner of the crop, so that the same outline
    // can be used on the small picture. The shift must use the same floor() as the crop, or the
    // edge line would sit up to a pixel off the cut. The function is copied into the lambda, which
    // therefore does not depend on pc.
    Shape moved{[f = pc.region.sdf, dx = std::floor(pc.box.x0), dy = std::floor(pc.box.y0)](
                    float x, float y) { return f(x + dx, y + dy); },
                {0, 0, static_cast<float>(out.width()), static_cast<float>(out.height())}};
    edge.fill(ring(inset(moved, 1.2f), 2.4f), withAlpha(kInk, 0.6f));
    out.draw(edge, 0, 0);
    return out;
}

Canvas recipeSheet(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {648, 458});
    auto cell = p.size("cell", {324, 229});
    // At least one column, since a cell wider than the sheet would give 0 and the divisions by
    // cols below would fail. The cell's own width must not be 0.
    int cols = std::max(1, static_cast<int>(w) / cell.first);
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Canvas e = pt.emoji(p.get("e", "U+1F436"));
    if (e.width() == 0) {
        // Without an emoji a plain disc is used, so the sheet still has all its frames and the
        // animation its rhythm.
        e = Canvas(100, 100);
        e.fill(circle(50, 50, 46), paletteColour(static_cast<int>(hashOf(p.get("e")) % 8)));
    }
    int frames = p.integer("frames", 4);
    for (int i = 0; i < frames; ++i) {
        // Cells are filled row by row. With the default sizes there are two columns, so frame 3
        // goes to (324, 229). Frames beyond the last row fall outside the sheet.
        float cx = (i % cols) * cell.first, cy = static_cast<float>((i / cols) * cell.second);
        // Odd frames are lifted by 5% of the cell and flattened by 4%, so alternating frames make
        // a small hop. A frame is drawn on a canvas of its own, which keeps it from spilling into
        // the neighbouring cell.
        float bob = (i % 2) * cell.second * 0.05f;
        float squash = 1.0f - (i % 2) * 0.04f;
        Canvas frame(cell.first, cell.second);
        float fw = cell.first * 0.86f, fh = cell.second * 0.86f * squash;
        frame.drawFit(e,
                      {(cell.first - fw) / 2, cell.second - fh - cell.second * 0.04f - bob,
                       (cell.first + fw) / 2, cell.second - cell.second * 0.04f - bob},
                      1.0f, p.get("mirror") == "1");
        c.draw(frame, cx, cy);
    }
    return c;
}

Canvas recipeDots(Painter&, const Params& p) {
    auto [w, h] = dims(p, {160, 160});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Clamped because n picks the layout by index: 0 is drawn as 1, and 12 as 9.
    int n = std::clamp(p.integer("n", 1), 1, 9);
    Shape b = roundRect(3, 3, w - 6, h - 6, w * 0.14f);
    c.fill(b, kWhite);
    c.fill(ring(inset(b, 3), 6), rgb(255, 169, 77));
    // Dice-like places for 1..9 dots on a 3x3 grid.
    static const char* layouts[] = {"000010000", "100000001", "100010001", "101000101", "101010101",
                                    "101101101", "101111101", "111101111", "111111111"};
    // Nine characters, read row by row: i % 3 is the column and i / 3 the row, and a '1' puts a
    // dot there. For n = 2 the places are 0 and 8, two opposite corners.
    const char* l = layouts[n - 1];
    for (int i = 0; i < 9; ++i)
        if (l[i] == '1')
            c.fill(circle(w * (0.25f + 0.25f * (i % 3)), h * (0.25f + 0.25f * (i / 3)), w * 0.085f),
                   rgb(240, 80, 90));
    return c;
}

Canvas recipeBar(Painter&, const Params& p) {
    auto [w, h] = dims(p, {200, 50});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    Rgba col = colourParam(p, "color", rgb(255, 169, 77));
    Shape b = roundRect(2, 2, w - 4, h - 4, h * 0.3f);
    c.fill(b, vgradient(0, lighter(col, 0.2f), h, col));
    c.fill(ring(inset(b, 2), 4), darker(col, 0.3f));
    return c;
}

Canvas recipeSplat(Painter&, const Params& p) {
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // The seed fixes the outline, so one number gives the same splat each time. A layer drawn to
    // match it needs the same size as well.
    unsigned seed = static_cast<unsigned>(p.integer("seed", 1));
    float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3f;
    Shape s = circle(cx, cy, r);
    for (int i = 0; i < 9; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Nine lobes, 40 degrees apart, each turned by up to 0.99 radians more, so they bunch up
        // unevenly. One generator step supplies the angle, the distance and the radius from
        // different parts of the number.
        float a = i * 2 * kPi / 9 + (seed % 100) / 100.0f;
        // The distance goes up to 1.19 r and the lobe's radius up to 0.44 r, so the splat reaches
        // at most 1.63 r from the centre. With r at 0.3 of the shorter side that is 0.489, just
        // inside the picture. Raising any of these limits would let lobes be cut off.
        float d = r * (0.8f + (seed >> 8) % 40 / 100.0f);
        s = unite(s, circle(cx + std::cos(a) * d, cy + std::sin(a) * d,
                            r * (0.25f + (seed >> 12) % 20 / 100.0f)));
    }
    // The shine's place depends on the size alone and not on the seed, so one overlay fits splats
    // of any seed.
    if (p.get("part") == "overlay") {
        // The untinted shine drawn over a tinted splat.
        c.fill(ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.3f, r * 0.18f),
               withAlpha(kWhite, 0.7f));
        c.fill(circle(cx + r * 0.5f, cy + r * 0.45f, r * 0.08f), withAlpha(kWhite, 0.5f));
    } else {
        c.fill(s, kWhite);
        c.fill(ring(inset(s, r * 0.05f), r * 0.1f), rgb(225, 225, 225));
        // Without "color" the splat stays white with a grey rim, ready to be tinted.
        if (p.has("color")) {
            // A splat in its own colour: tinted, with the shine on top.
            Rgba col = colourParam(p, "color", kWhite);
            c.tint(col);
            // The three components of white add up to 3. Above 2.9 a white shine would not be
            // seen, so it is made fully clear and a second, bluish grey rim is drawn to keep the
            // pale splat visible.
            c.fill(ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.3f, r * 0.18f),
                   withAlpha(kWhite, col.r + col.g + col.b > 2.9f ? 0.0f : 0.6f));
            if (col.r + col.g + col.b > 2.9f)
                c.fill(ring(inset(s, r * 0.03f), r * 0.06f), rgb(200, 200, 210));
        }
    }
    return c;
}

Canvas recipeSwitch(Painter&, const Params& p) {
    auto [w, h] = dims(p, {400, 220});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    bool on = p.get("on") == "1";
    Rgba col = on ? rgb(81, 207, 102) : rgb(200, 200, 205);
    Shape track = roundRect(4, 4, w - 8, h - 8, h / 2);
    c.fill(track, col);
    c.fill(ring(inset(track, 4), 8), darker(col, 0.2f));
    // The knob's centre keeps half the height from whichever end it is at, so the on and off
    // pictures mirror each other. Its shadow is painted first, 6 pixels lower.
    float kx = on ? w - h / 2 : h / 2;
    c.fill(circle(kx, h / 2 + 6, h * 0.38f), withAlpha(rgb(0, 0, 0), 0.15f));
    c.fill(circle(kx, h / 2, h * 0.38f), kWhite);
    return c;
}

// Sun, glow, clouds, windmill, butterflies for the menu.
// ---- more props ----------------------------------------------------------------

// Props that the lessons place: boxes, baskets, pots, tools, plants.
bool extraProp(Painter& pt, const std::string& kind, const Params& p, Canvas& c) {
    // Carries on from recipeProp for the kinds not found there. It draws on the canvas it is
    // given, takes the size from it, and returns true once a kind has matched; false means nothing
    // was drawn, and the caller reports the error.
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    int frame = p.integer("frame", 1);
    if (kind == "box") {
        std::string part = p.get("part", "closed");
        Rgba col = colourParam(p, "color", rgb(255, 107, 107)), rib = rgb(255, 212, 59);
        float top = h * 0.38f;
        // The front wall is the same in every part, so an open and a closed box can be swapped in
        // place. "open" puts the lid, the dark inside and the opening behind it, "closed" adds the
        // lid and the bow over it, and any other value gives the front alone.
        Shape front = roundRect(w * 0.1f, top, w * 0.8f, h - top - 4, s * 0.08f);
        if (part == "open") {
            // The lid leans against the box's right, the inside shows dark above the front.
            c.fill(rotated(roundRect(w * 0.72f, h * 0.15f, w * 0.26f, h * 0.1f, s * 0.04f),
                           w * 0.85f, h * 0.2f, 65),
                   darker(col, 0.1f));
            c.fill(roundRect(w * 0.1f, top - h * 0.1f, w * 0.8f, h - top + h * 0.1f - 4, s * 0.08f),
                   darker(col, 0.35f));
            c.fill(ellipse(cx, top - h * 0.02f, w * 0.38f, h * 0.07f), rgb(70, 30, 40));
        }
        c.fill(front, vgradient(top, lighter(col, 0.1f), h, col));
        c.fill(roundRect(cx - w * 0.07f, top, w * 0.14f, h - top - 4, 0), rib);
        if (part == "closed") {
            c.fill(roundRect(w * 0.05f, top - h * 0.14f, w * 0.9f, h * 0.16f, s * 0.06f),
                   darker(col, 0.1f));
            c.fill(roundRect(cx - w * 0.07f, top - h * 0.14f, w * 0.14f, h * 0.16f, 0), rib);
            c.fill(ellipse(cx - w * 0.13f, top - h * 0.2f, w * 0.13f, h * 0.08f), rib);
            c.fill(ellipse(cx + w * 0.13f, top - h * 0.2f, w * 0.13f, h * 0.08f), rib);
            c.fill(circle(cx, top - h * 0.17f, w * 0.05f), darker(rib, 0.15f));
        }
        return true;
    }
    if (kind == "leaf") {
        // Two overlapping circles make a wide body, and two large circles cut it from above and
        // below. What is left is pointed, about 1.74 s long and 0.5 s thick in the middle. The
        // leaf and its vein are turned by the same 40 degrees, and "mirror" changes the direction
        // for both.
        Shape leaf =
            unite(circle(cx - s * 0.25f, cy, s * 0.62f), circle(cx + s * 0.25f, cy, s * 0.62f));
        leaf = subtract(subtract(leaf, circle(cx, cy - s * 1.05f, s * 0.8f)),
                        circle(cx, cy + s * 1.05f, s * 0.8f));
        leaf = rotated(leaf, cx, cy, p.get("mirror") == "1" ? 40.0f : -40.0f);
        c.fill(leaf, rgb(100, 185, 85));
        c.fill(rotated(capsule(cx - s * 0.7f, cy, cx + s * 0.7f, cy, s * 0.05f), cx, cy,
                       p.get("mirror") == "1" ? 40.0f : -40.0f),
               rgb(70, 150, 60));
        return true;
    }
    if (kind == "beam") {
        // Narrow at the bottom and full width at the top. The gradient goes from clear at the top
        // to strong at the bottom, so the light seems to rise out of something below.
        c.fill(polygon({{w * 0.3f, h}, {w * 0.7f, h}, {w, 0}, {0, 0}}),
               vgradient(0, rgb(255, 250, 200, 0), h, rgb(255, 240, 150, 0.85f)));
        return true;
    }
    if (kind == "hammer") {
        // Head at the left, handle to the right: it turns about its right end.
        c.fill(roundRect(w * 0.3f, cy - h * 0.1f, w * 0.68f, h * 0.2f, h * 0.1f), kWood);
        c.fill(roundRect(w * 0.02f, h * 0.08f, w * 0.3f, h * 0.84f, h * 0.16f), rgb(255, 107, 107));
        c.fill(roundRect(w * 0.02f, h * 0.08f, w * 0.08f, h * 0.84f, h * 0.06f), rgb(230, 70, 70));
        return true;
    }
    if (kind == "bird" || kind == "birdfeet") {
        // The feet are a separate picture with the same proportions as the bird. The legs start at
        // 0.72 of the height and the body ends at 0.74, so the two join when drawn at equal size
        // and place. The bird itself is drawn without feet.
        if (kind == "birdfeet") {
            for (int side : {-1, 1}) {
                float x = cx + side * w * 0.08f;
                c.fill(capsule(x, h * 0.72f, x, h * 0.9f, 2.5f), rgb(255, 146, 43));
                for (int t = -1; t <= 1; ++t)
                    c.fill(capsule(x, h * 0.9f, x + t * w * 0.04f, h * 0.97f, 2.5f),
                           rgb(255, 146, 43));
            }
            return true;
        }
        Rgba col = rgb(77, 171, 247);
        c.fill(ellipse(cx, h * 0.5f, w * 0.3f, h * 0.24f), col);
        c.fill(circle(cx + w * 0.22f, h * 0.34f, h * 0.16f), col);
        c.fill(polygon({{cx + w * 0.34f, h * 0.3f},
                        {cx + w * 0.46f, h * 0.36f},
                        {cx + w * 0.34f, h * 0.41f}}),
               rgb(255, 169, 77));
        c.fill(circle(cx + w * 0.25f, h * 0.3f, h * 0.04f), kInk);
        c.fill(polygon({{cx - w * 0.28f, h * 0.45f},
                        {cx - w * 0.46f, h * 0.32f},
                        {cx - w * 0.4f, h * 0.55f}}),
               darker(col, 0.2f));
        // The wing's root stays in place and only its tip moves: at 0.10 of the height in frame 1,
        // 0.40 in frame 2 and 0.65 in any other frame.
        float lift = frame == 1 ? -0.3f : frame == 2 ? 0.0f : 0.25f;
        c.fill(polygon({{cx - w * 0.1f, h * 0.45f},
                        {cx + w * 0.1f, h * 0.45f},
                        {cx - w * 0.05f, h * (0.45f + lift - 0.05f)}}),
               lighter(col, 0.3f));
        c.fill(ellipse(cx, h * 0.58f, w * 0.16f, h * 0.1f), rgb(230, 245, 255));
        return true;
    }
    if (kind == "note") {
        Params ip;
        icon(c, frame % 2 ? "note" : "note", cx, cy, s * 1.8f, kWhite);
        return true;
    }
    if (kind == "crayon" || kind == "marker") {
        // White so that the tint gives the colour; grey lines keep the shape readable.
        Rgba line = rgb(170, 170, 180);
        // The body is 0.7 of the width and centred, and both tools share this measure. The outline
        // is drawn after the white parts and the bands are light grey, so both survive a tint as
        // darker tones of the colour.
        float bw = w * 0.7f, x0 = cx - bw / 2;
        if (kind == "crayon") {
            c.fill(polygon({{cx, 4}, {x0 + bw * 0.86f, h * 0.2f}, {x0 + bw * 0.14f, h * 0.2f}}),
                   kWhite);
            c.fill(roundRect(x0, h * 0.2f, bw, h * 0.78f, bw * 0.12f), kWhite);
            for (float y : {h * 0.3f, h * 0.85f})
                c.fill(roundRect(x0, y, bw, h * 0.05f, 0), rgb(225, 225, 230));
            c.fill(ring(roundRect(x0 + 2, h * 0.2f, bw - 4, h * 0.78f - 2, bw * 0.12f), 3), line);
        } else {
            c.fill(roundRect(x0 + bw * 0.3f, 4, bw * 0.4f, h * 0.14f, bw * 0.1f), kWhite);
            c.fill(roundRect(x0, h * 0.14f, bw, h * 0.84f, bw * 0.3f), kWhite);
            c.fill(ring(roundRect(x0 + 2, h * 0.14f, bw - 4, h * 0.84f - 2, bw * 0.3f), 3), line);
            c.fill(roundRect(x0, h * 0.5f, bw, h * 0.04f, 0), rgb(225, 225, 230));
        }
        return true;
    }
    if (kind == "bush") {
        unsigned seed = static_cast<unsigned>(p.integer("seed", 1));
        // The seed shifts only the red part of the green. It should stay at 20 or below, where red
        // is 90 + 160 = 250; a larger seed leaves the 0 to 255 range.
        Rgba g = rgb(90 + seed * 8, 180, 80), g2 = lighter(g, 0.2f);
        c.fill(ellipse(cx, h * 0.7f, w * 0.48f, h * 0.3f), g);
        c.fill(circle(w * 0.3f, h * 0.5f, h * 0.3f), g);
        c.fill(circle(w * 0.62f, h * 0.42f, h * 0.36f), g);
        c.fill(circle(w * 0.8f, h * 0.62f, h * 0.25f), g);
        c.fill(circle(w * 0.5f, h * 0.35f, h * 0.12f), g2);
        c.fill(circle(w * 0.28f, h * 0.48f, h * 0.08f), g2);
        return true;
    }
    if (kind == "xbar") {
        // Every frame is a tenth of the height shorter than the one before: frame 1 fills the
        // height and frame 4 takes 0.7 of it. The bar stays centred, and its two holes are placed
        // from its ends, so they move with them. Frame numbers from 11 on leave no length.
        float len = h * (1.0f - (frame - 1) * 0.1f);
        Shape bar = roundRect(w * 0.1f, (h - len) / 2, w * 0.8f, len, w * 0.2f);
        c.fill(bar, kWhite);
        c.fill(ring(inset(bar, 2), 3), rgb(200, 200, 205));
        c.fill(circle(cx, (h - len) / 2 + w * 0.25f, w * 0.08f), rgb(210, 210, 215));
        c.fill(circle(cx, (h + len) / 2 - w * 0.25f, w * 0.08f), rgb(210, 210, 215));
        return true;
    }
    if (kind == "ball") {
        // Uses the odd palette entries: frames 1 to 4 give entries 3, 5, 7 and 1, and then they
        // repeat.
        Rgba col = paletteColour(frame * 2 + 1);
        c.fill(circle(cx, cy, s * 0.95f), col);
        // The ball's own circle with everything above and below the middle strip removed, so the
        // stripe follows the round edge.
        c.fill(subtract(circle(cx, cy, s * 0.95f), unite(roundRect(0, 0, w, cy - s * 0.18f, 0),
                                                         roundRect(0, cy + s * 0.18f, w, h, 0))),
               withAlpha(kWhite, 0.85f));
        c.fill(ellipse(cx - s * 0.4f, cy - s * 0.5f, s * 0.2f, s * 0.12f), withAlpha(kWhite, 0.6f));
        return true;
    }
    if (kind == "fruittree") {
        c.fill(roundRect(cx - w * 0.07f, h * 0.5f, w * 0.14f, h * 0.5f - 2, w * 0.04f), kWoodDark);
        Rgba g = rgb(105, 190, 90);
        c.fill(circle(cx, h * 0.34f, w * 0.34f), g);
        c.fill(circle(cx - w * 0.25f, h * 0.45f, w * 0.22f), g);
        c.fill(circle(cx + w * 0.25f, h * 0.45f, w * 0.22f), g);
        c.fill(circle(cx - w * 0.1f, h * 0.22f, w * 0.12f), lighter(g, 0.2f));
        return true;
    }
    if (kind == "basket") {
        Rgba b = rgb(214, 150, 80), bd = rgb(170, 110, 50);
        // The basket comes as two pictures of the same size, so that things can be placed between
        // them: "back" has the opening and the handle, anything else the front wall. Both use 0.3
        // of the height as the rim, which must stay equal for them to meet.
        if (p.get("part") == "back") {
            c.fill(ellipse(cx, h * 0.3f, w * 0.46f, h * 0.14f), bd);
            // The handle's arc keeps below the picture's top edge.
            c.fill(subtract(ring(ellipse(cx, h * 0.3f, w * 0.36f, h * 0.26f), 8),
                            roundRect(0, h * 0.3f, w, h, 0)),
                   bd);
        } else {
            Shape front = polygon({{w * 0.04f, h * 0.3f},
                                   {w * 0.96f, h * 0.3f},
                                   {w * 0.82f, h - 4},
                                   {w * 0.18f, h - 4}});
            c.fill(front, b);
            for (int i = 1; i < 4; ++i)
                c.fill(capsule(w * 0.1f, h * (0.3f + i * 0.17f), w * 0.9f, h * (0.3f + i * 0.17f),
                               2.5f),
                       bd);
            // The upright strands start and end at different spacings, closer together at the
            // bottom, so that they lean inwards with the sloping sides.
            for (int i = 1; i < 6; ++i)
                c.fill(capsule(w * (0.04f + i * 0.15f), h * 0.32f, w * (0.16f + i * 0.11f), h - 6,
                               2.0f),
                       bd);
            c.fill(capsule(w * 0.04f, h * 0.3f, w * 0.96f, h * 0.3f, 6), bd);
        }
        return true;
    }
    if (kind == "pot") {
        Rgba terra = rgb(214, 110, 70);
        // The plant is drawn before the pot. Its stem runs down to 0.6 of the height and the pot's
        // rim begins at 0.54, so the pot hides the foot. Without "bloom" it is a short sprout with
        // two leaves.
        if (p.get("bloom") == "1") {
            c.fill(capsule(cx, h * 0.6f, cx, h * 0.25f, 4), rgb(80, 160, 70));
            c.fill(ellipse(cx - w * 0.14f, h * 0.45f, w * 0.12f, h * 0.05f), rgb(100, 185, 85));
            for (int i = 0; i < 6; ++i) {
                float a = i * kPi / 3;
                c.fill(circle(cx + std::cos(a) * w * 0.12f, h * 0.22f + std::sin(a) * w * 0.12f,
                              w * 0.1f),
                       rgb(247, 131, 172));
            }
            c.fill(circle(cx, h * 0.22f, w * 0.08f), rgb(255, 212, 59));
        } else {
            c.fill(capsule(cx, h * 0.6f, cx, h * 0.45f, 3), rgb(80, 160, 70));
            c.fill(ellipse(cx - w * 0.08f, h * 0.44f, w * 0.08f, h * 0.035f), rgb(100, 185, 85));
            c.fill(ellipse(cx + w * 0.08f, h * 0.42f, w * 0.08f, h * 0.035f), rgb(100, 185, 85));
        }
        c.fill(polygon({{w * 0.12f, h * 0.58f},
                        {w * 0.88f, h * 0.58f},
                        {w * 0.75f, h - 3},
                        {w * 0.25f, h - 3}}),
               terra);
        c.fill(roundRect(w * 0.06f, h * 0.54f, w * 0.88f, h * 0.1f, 6), darker(terra, 0.12f));
        return true;
    }
    if (kind == "wateringcan") {
        Rgba col = rgb(77, 171, 247);
        // Frame 2 adds streams of water under the spout. The can is the same in every frame; the
        // picture itself is not tilted.
        bool pour = frame == 2;
        Canvas can(c.width(), c.height());
        can.fill(roundRect(w * 0.3f, h * 0.35f, w * 0.42f, h * 0.5f, 10), col);
        can.fill(capsule(w * 0.32f, h * 0.5f, w * 0.08f, h * 0.28f, 6), col);
        can.fill(ellipse(w * 0.07f, h * 0.27f, w * 0.05f, h * 0.07f), darker(col, 0.2f));
        can.fill(ring(ellipse(w * 0.72f, h * 0.55f, w * 0.12f, h * 0.18f), 8), darker(col, 0.15f));
        if (pour) {
            for (int i = 0; i < 5; ++i)
                can.fill(capsule(w * (0.04f + i * 0.02f), h * 0.35f, w * (0.0f + i * 0.03f),
                                 h * 0.9f, 2),
                         rgb(116, 192, 252, 0.8f));
        }
        c.draw(can, 0, 0);
        return true;
    }
    if (kind == "tall") {
        // Pairs of the same thing, one tall and one short: tree, tower, candle, flower.
        bool tall = p.get("tall") == "1";
        // Each stands before the scenery's sky, sea, sand or trees: an
        // outline darker than its body keeps its shape plain over all of them.
        const float ink = w * 0.025f;
        // The frame number picks the subject: 1 a tree, 2 a tower, 3 a candle and anything else a
        // flower. Apart from the tower's number of floors, "tall" changes nothing here, so the
        // difference in height comes from the size of the picture asked for.
        if (frame == 1) {
            c.fill(roundRect(cx - w * 0.07f, h * 0.4f, w * 0.14f, h * 0.6f - 2, 6), kWoodDark);
            c.fillStroked(ellipse(cx, h * 0.3f, w * 0.42f, h * 0.28f), rgb(105, 190, 90),
                          darker(rgb(105, 190, 90), 0.4f), ink);
        } else if (frame == 2) {
            // The floors share 0.76 of the height, and a window takes 0.6 of its floor. Six floors
            // keep the windows of the tall tower from being stretched, and two do the same for the
            // short one.
            float floors = tall ? 6 : 2;
            c.fill(roundRect(w * 0.18f, h * 0.12f, w * 0.64f, h * 0.88f - 2, 6), rgb(255, 169, 77));
            c.fill(polygon({{w * 0.1f, h * 0.14f}, {cx, 2}, {w * 0.9f, h * 0.14f}}),
                   rgb(240, 62, 62));
            for (int f = 0; f < floors; ++f)
                for (int k = 0; k < 2; ++k)
                    c.fill(roundRect(w * (0.28f + k * 0.26f), h * 0.18f + f * (h * 0.76f / floors),
                                     w * 0.18f, h * 0.76f / floors * 0.6f, 4),
                           rgb(200, 235, 255));
        } else if (frame == 3) {
            c.fillStroked(roundRect(cx - w * 0.16f, h * 0.16f, w * 0.32f, h * 0.84f - 2, 8),
                          rgb(255, 240, 210), darker(rgb(255, 240, 210), 0.35f), ink);
            c.fill(ellipse(cx, h * 0.08f, w * 0.08f, h * 0.07f), rgb(255, 169, 77));
            c.fill(ellipse(cx, h * 0.1f, w * 0.04f, h * 0.04f), rgb(255, 230, 120));
        } else {
            // The flower's head whole below the picture's top edge, also on
            // the short stem.
            const float head = std::max(h * 0.16f, w * 0.27f + 4);
            c.fill(capsule(cx, head, cx, h - 4, 5), rgb(80, 160, 70));
            c.fill(ellipse(cx + w * 0.12f, h * 0.6f, w * 0.12f, h * 0.04f), rgb(100, 185, 85));
            // The petals' centres are 0.15 of the width from the head's centre and their radius is
            // 0.12, so the flower reaches 0.27 w. That is where the 0.27 in the head's lowest
            // position comes from; the two must change together.
            for (int i = 0; i < 6; ++i) {
                float a = i * kPi / 3;
                c.fill(circle(cx + std::cos(a) * w * 0.15f, head + std::sin(a) * w * 0.15f,
                              w * 0.12f),
                       rgb(255, 212, 59));
            }
            c.fill(circle(cx, head, w * 0.1f), rgb(255, 146, 43));
        }
        return true;
    }
    if (kind == "rock") {
        Rgba g = rgb(150 + frame * 10, 150 + frame * 8, 160);
        c.fill(polygon({{w * 0.05f, h - 4},
                        {w * 0.12f, h * 0.4f},
                        {w * 0.4f, h * 0.12f},
                        {w * 0.75f, h * 0.2f},
                        {w * 0.95f, h * 0.6f},
                        {w * 0.9f, h - 4}}),
               g);
        c.fill(polygon({{w * 0.3f, h * 0.3f}, {w * 0.45f, h * 0.2f}, {w * 0.5f, h * 0.35f}}),
               lighter(g, 0.25f));
        return true;
    }
    if (kind == "egg") {
        Shape egg = ellipse(cx, h * 0.55f, w * 0.42f, h * 0.43f);
        if (p.get("cracked") == "1") {
            // Cuts the top off along a zigzag between 0.40 and 0.56 of the height. The cutting
            // polygon spans the full width and goes up to the top edge, so nothing of the upper
            // shell is left. The outline is taken from the cut shape and so follows the crack too.
            Shape bottom = subtract(egg, polygon({{0, 0},
                                                  {w, 0},
                                                  {w, h * 0.5f},
                                                  {w * 0.8f, h * 0.4f},
                                                  {w * 0.6f, h * 0.55f},
                                                  {w * 0.4f, h * 0.42f},
                                                  {w * 0.2f, h * 0.56f},
                                                  {0, h * 0.45f}}));
            c.fill(bottom, rgb(255, 248, 230));
            c.fill(ring(inset(bottom, 2), 3), rgb(220, 200, 170));
        } else {
            c.fill(egg, vgradient(0, rgb(255, 252, 240), h, rgb(245, 230, 200)));
            c.fill(ring(inset(egg, 2), 3), rgb(220, 200, 170));
            for (int i = 0; i < 4; ++i)
                c.fill(circle(w * (0.3f + i * 0.14f), h * (0.4f + (i % 2) * 0.2f), w * 0.05f),
                       rgb(150, 210, 120));
        }
        return true;
    }
    (void)pt;
    return false;
}

// Stickers: a friendly animal or thing on a round, white-edged sticker.
Canvas recipeSticker(Painter& pt, const Params& p) {
    auto [w, h] = dims(p, {110, 110});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Clamped because n indexes the two tables of ten below. When adding stickers, extend both
    // tables and this limit together.
    int n = std::clamp(p.integer("n", 1), 1, 10);
    bool big = p.get("big") == "1";
    static const char* small[] = {"U+1F981", "U+1F43C", "U+1F98A", "U+1F438", "U+1F984",
                                  "U+1F42F", "U+1F428", "U+1F427", "U+1F419", "U+1F996"};
    static const char* large[] = {"U+1F680", "U+1F308", "U+1F3A0", "U+1F6F8", "U+1F433",
                                  "U+1F33C", "U+1F370", "U+1F3C6", "U+1F451", "U+1F388"};
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    // The palette has eight colours, so stickers 9 and 10 use those of 1 and 2 again.
    Rgba col = paletteColour(n - 1);
    Shape edge = big ? starShape(cx, cy, s * 0.98f, s * 0.86f, 14) : circle(cx, cy, s * 0.97f);
    // A faint shadow, half a pixel larger than the sticker. The white edge and then the coloured
    // middle are painted over it, and the 0.09 s by which the middle is smaller is the white
    // border that shows.
    c.fill(inset(edge, -0.5f), withAlpha(rgb(0, 0, 0), 0.12f));
    c.fill(edge, kWhite);
    c.fill(inset(edge, s * 0.09f), vgradient(0, lighter(col, 0.35f), h, lighter(col, 0.1f)));
    Canvas e = pt.emoji(big ? large[n - 1] : small[n - 1]);
    if (e.width()) c.drawFit(e, {cx - s * 0.6f, cy - s * 0.6f, cx + s * 0.6f, cy + s * 0.6f});
    return c;
}

// ---- the body figures and close-ups -------------------------------------------

struct Part {
    // The shapes of one body part with their colours, painted in list order, so later ones cover
    // earlier ones.
    std::vector<std::pair<Shape, Rgba>> pieces;
};

const Rgba kSkin = rgb(255, 210, 170), kSkinDark = rgb(235, 180, 140), kHair = rgb(120, 75, 40);

// Builds the parts of one whole figure, and recipeBody decides which to paint. The map itself has
// no painting order. b switches the colours of the clothes and nothing else. L and R are the left
// and right of the picture.
std::map<std::string, Part> figureParts(float w, float h, bool b) {
    std::map<std::string, Part> m;
    Rgba shirt = b ? rgb(255, 146, 43) : rgb(77, 171, 247),
         trousers = b ? rgb(81, 120, 200) : rgb(80, 80, 110);
    float cx = w / 2;
    // Coordinates are written for a figure of 200 x 300 and scaled to the size asked for. Radii
    // follow the width alone, so a picture with other proportions than 2 : 3 keeps round hands but
    // spreads or squeezes the distances between the parts.
    auto S = [&](float x, float y) { return V2{x * w / 200, y * h / 300}; };
    auto cap = [&](V2 a, V2 bb, float r) { return capsule(a.x, a.y, bb.x, bb.y, r * w / 200); };
    // The skin comes first, then the hair: a slightly larger disc cut off below y = 56, which
    // leaves a cap. The mouth is a ring with everything above y = 74 removed, so the lower arc
    // remains as a smile.
    m["head"].pieces = {
        {circle(cx, S(0, 58).y, 40 * w / 200), kSkin},
        {subtract(circle(cx, S(0, 50).y, 43 * w / 200), roundRect(0, S(0, 56).y, w, h, 0)), kHair},
        {circle(cx - 14 * w / 200, S(0, 64).y, 4 * w / 200), kInk},
        {circle(cx + 14 * w / 200, S(0, 64).y, 4 * w / 200), kInk},
        {subtract(ring(circle(cx, S(0, 72).y, 11 * w / 200), 3.5f * w / 200),
                  roundRect(0, 0, w, S(0, 74).y, 0)),
         kInk}};
    m["torso"].pieces = {
        {roundRect(S(66, 100).x, S(0, 100).y, 68 * w / 200, 92 * h / 300, 16 * w / 200), shirt}};
    m["armL"].pieces = {{cap(S(68, 112), S(42, 178), 10), shirt},
                        {circle(S(40, 186).x, S(0, 186).y, 10 * w / 200), kSkin}};
    m["armR"].pieces = {{cap(S(132, 112), S(158, 178), 10), shirt},
                        {circle(S(160, 186).x, S(0, 186).y, 10 * w / 200), kSkin}};
    m["legL"].pieces = {{cap(S(84, 188), S(80, 270), 12), trousers},
                        {ellipse(S(74, 282).x, S(0, 282).y, 18 * w / 200, 9 * h / 300), kInk}};
    m["legR"].pieces = {{cap(S(116, 188), S(120, 270), 12), trousers},
                        {ellipse(S(126, 282).x, S(0, 282).y, 18 * w / 200, 9 * h / 300), kInk}};
    return m;
}

// The close-ups are drawn on fixed frames (head 345 x 305, arm 345 x 340,
// leg 440 x 364, which fills its board to the frame's edge) and scaled to the
// asked size. Each part lies under the point the
// lessons put on it: the close-up group's places for the head and the arm
// (top-left corner at the frame's origin), the head's second eye and ear by
// the frame's centre, and for the leg the corner layout's places (foot and
// toes left of the centre, the knee in the bottom right corner).
std::map<std::string, Part> closeupParts(const std::string& which, float w, float h) {
    std::map<std::string, Part> m;
    const float fw = which == "leg" ? 440 : 345, fh = which == "head"  ? 305
                                                      : which == "leg" ? 364
                                                                       : 340;
    // Positions are stretched separately across and down, while radii use the smaller of the two
    // scales. Circles thus stay round in a picture with other proportions, and the parts stay
    // under the points that the lessons place by fractions of the frame.
    const float sx = w / fw, sy = h / fh, k = std::min(sx, sy);
    auto E = [&](float cx, float cy, float rx, float ry) {
        return ellipse(cx * sx, cy * sy, rx * k, ry * k);
    };
    auto C = [&](float cx, float cy, float r) { return circle(cx * sx, cy * sy, r * k); };
    auto Cap = [&](float x0, float y0, float x1, float y1, float r) {
        return capsule(x0 * sx, y0 * sy, x1 * sx, y1 * sy, r * k);
    };
    auto eye = [&](float cx) {
        return std::vector<std::pair<Shape, Rgba>>{{E(cx, 175, 24, 18), kWhite},
                                                   {C(cx, 176, 11), kInk}};
    };
    if (which == "head") {
        // A face turned a little to the right: the far ear sits close to the
        // cheek, the eyes and the nose a little right of the face's middle.
        m["face"].pieces = {{E(160, 165, 118, 132), kSkin}};
        m["ear"].pieces = {{E(33, 190, 24, 36), kSkinDark}};
        m["ear2"].pieces = {{E(290, 186, 24, 36), kSkinDark}};
        // A large ellipse with a lower one taken out of it, which leaves hair over the top and
        // down the sides of the face.
        m["hair"].pieces = {{subtract(E(160, 100, 130, 90), E(160, 160, 122, 70)), kHair}};
        m["eye"].pieces = eye(232);
        m["eye2"].pieces = eye(128);
        m["nose"].pieces = {{E(176, 200, 16, 22), kSkinDark}};
        // The upper half of the ellipse is cut off at its own middle, y = 236, leaving an open,
        // laughing mouth.
        m["mouth"].pieces = {
            {subtract(E(171, 236, 44, 30), roundRect(0, 0, w, 236 * sy, 0)), rgb(200, 70, 80)}};
        // The plural names gather both eyes or both ears into one part, so that they can be lit
        // together. They are built from copies, so they must come after the single parts are
        // filled, and the full drawing in recipeBody leaves them out to avoid painting the same
        // shapes twice.
        m["eyes"].pieces = m["eye"].pieces;
        m["eyes"].pieces.insert(m["eyes"].pieces.end(), m["eye2"].pieces.begin(),
                                m["eye2"].pieces.end());
        m["ears"].pieces = m["ear"].pieces;
        m["ears"].pieces.insert(m["ears"].pieces.end(), m["ear2"].pieces.begin(),
                                m["ear2"].pieces.end());
    } else if (which == "arm") {
        // An arm held out sideways: shoulder at the left, hand at the right.
        // The shoulder and the fingers keep clear of the frame's edges, lit too.
        m["upper"].pieces = {{Cap(66, 122, 180, 190, 52), rgb(77, 171, 247)}};
        m["shoulder"].pieces = {{C(70, 120, 56), rgb(77, 171, 247)}};
        m["elbow"].pieces = {{C(182, 192, 44), kSkinDark}};
        m["lower"].pieces = {{Cap(182, 192, 275, 160, 38), kSkin}};
        m["hand"].pieces = {{E(284, 150, 44, 38), kSkin},
                            {Cap(294, 122, 322, 106, 11), kSkin},
                            {Cap(302, 136, 324, 130, 10), kSkin}};
        // An arm has one of each, so the plural names are simply further names for the same
        // pieces.
        m["shoulders"].pieces = m["shoulder"].pieces;
        m["elbows"].pieces = m["elbow"].pieces;
        m["hands"].pieces = m["hand"].pieces;
    } else {
        // A bare leg kicking up: the knee whole in the bottom right corner,
        // lit too (the thigh below it runs out at the frame's lower edge,
        // which the picture's lower edge meets), the shin rising to the left,
        // the foot bent up at the ankle with its toes spread across the tip.
        // Outlines keep the foot, the toes and the knee apart from the shin.
        const Rgba line = rgb(200, 140, 100);
        // Gives two pieces: the shape grown by 3 units in the line colour, then the shape itself.
        // The line therefore lies outside the shape, and it also shows where one part lies over
        // another, because the pairs are painted part by part.
        auto outlined = [&](const Shape& sh, Rgba fill) {
            return std::vector<std::pair<Shape, Rgba>>{{inset(sh, -3 * k), line}, {sh, fill}};
        };
        m["thigh"].pieces = outlined(Cap(394, 316, 400, 420, 30), kSkin);
        m["shin"].pieces = outlined(Cap(394, 316, 245, 264, 30), kSkin);
        m["knee"].pieces = outlined(E(394, 316, 34, 31), kSkinDark);
        m["foot"].pieces =
            outlined(unite(Cap(239.5f, 252, 159.5f, 168, 40), C(253.5f, 274, 30)), kSkin);
        // Five toes across the foot's tip, the big toe at the top, each with
        // its nail.
        const float tipX = 132.5f, tipY = 138, ux = 0.73f, uy = -0.68f, ox = -0.68f, oy = -0.73f;
        // From the smallest toe to the big one, in the order the loop places them from the lower
        // end of the row.
        const float radii[] = {10, 12, 13, 14, 17};
        for (int i = 0; i < 5; ++i) {
            // The toes are 16 apart, from t = -34 to t = 30. The first has its centre at about
            // (106, 160) and the last, the big toe, at about (153, 116). Their radii are larger
            // than half that distance, so neighbours overlap and the later toe covers the edge of
            // the earlier one.
            const float t = -34 + 16 * float(i), r = radii[i];
            const float x = tipX + t * ux + 2 * ox, y = tipY + t * uy + 2 * oy;
            for (auto& piece : outlined(C(x, y, r), kSkin)) m["toes"].pieces.push_back(piece);
            // The nail is moved outward by 0.4 of the toe's radius and is half as large, so it
            // ends at 0.9 r and stays inside the toe. It is added after its own toe and before the
            // next.
            m["toes"].pieces.push_back(
                {E(x + 0.4f * r * ox, y + 0.4f * r * oy, r * 0.5f, r * 0.5f), rgb(255, 225, 222)});
        }
    }
    return m;
}

// Lit parts are painted in two passes, first a yellow halo for all pieces and then the pieces
// themselves. With a single pass the halo of a later piece would cover an earlier one. The halo is
// 7 pixels wide at any picture size.
void drawPart(Canvas& c, const Part& part, bool lit) {
    if (lit)
        for (const auto& [shape, col] : part.pieces)
            c.fill(inset(shape, -7), rgb(255, 212, 59, 0.9f));
    for (const auto& [shape, col] : part.pieces) c.fill(shape, col);
}

Canvas recipeBody(Painter&, const Params& p) {
    auto [w, h] = dims(p, {200, 300});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    std::string part = p.get("part");
    // "closeup" is tested first, and "figure" and "crop" have no effect with it. In both modes an
    // empty "part" draws everything unlit, and a named part is drawn alone and lit.
    if (p.has("closeup")) {
        std::string which = p.get("closeup");
        auto parts = closeupParts(which, w, h);
        static const std::map<std::string, std::vector<std::string>> order = {
            {"head", {"ear", "ear2", "face", "hair", "eye", "eye2", "nose", "mouth"}},
            {"arm", {"upper", "shoulder", "lower", "elbow", "hand"}},
            {"leg", {"thigh", "shin", "knee", "foot", "toes"}}};
        if (part.empty()) {
            // The order of the names is the painting order: the ears go behind the face, the eyes
            // over it, and the toes over the foot. A name that belongs to no list uses the leg's,
            // in line with the last branch of closeupParts.
            for (const auto& name : order.at(order.count(which) ? which : "leg"))
                if (parts.count(name)) drawPart(c, parts[name], false);
        } else if (parts.count(part)) {
            // Only this part is drawn, on a canvas of the full size and at its usual place, so it
            // can be laid over the whole close-up without moving it.
            drawPart(c, parts[part], true);
        } else {
            throw std::runtime_error("no part '" + part + "' on the " + which + " close-up");
        }
        return c;
    }
    bool b = p.get("figure", "A") == "B";
    auto parts = figureParts(w, h, b);
    // Figure A names the limbs on the left as seen, figure B those on the right.
    std::map<std::string, std::string> alias = {{"head", "head"},
                                                {"arm", b ? "armR" : "armL"},
                                                {"arm2", b ? "armL" : "armR"},
                                                {"leg", b ? "legR" : "legL"},
                                                {"leg2", b ? "legL" : "legR"}};
    // Painted from back to front: the torso covers the tops of the legs, and the arms go over the
    // torso.
    if (part.empty()) {
        for (const char* n : {"legL", "legR", "torso", "armL", "armR", "head"})
            drawPart(c, parts[n], false);
        return c;
    }
    // The names accepted are head, arm, arm2, leg and leg2. "torso" is painted in the full figure
    // but cannot be asked for alone. The test also matters because alias[part] below would
    // otherwise add an empty entry for an unknown name.
    if (!alias.count(part)) throw std::runtime_error("no figure part '" + part + "'");
    const Part& pp = parts[alias[part]];
    drawPart(c, pp, true);
    // Without cropping, the part keeps its place in the full figure. With it, the place is lost
    // and whoever uses the picture has to know where to put it.
    if (p.get("crop") != "1") return c;
    // Starts inside out with huge values, so the first piece sets all four sides.
    Box bb{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& [shape, col] : pp.pieces) {
        bb.x0 = std::min(bb.x0, shape.bounds.x0);
        bb.y0 = std::min(bb.y0, shape.bounds.y0);
        bb.x1 = std::max(bb.x1, shape.bounds.x1);
        bb.y1 = std::max(bb.y1, shape.bounds.y1);
    }
    // A margin of 10 pixels leaves room for the 7 pixel halo, which the shapes' bounds do not
    // include. The result is then held within the canvas, since a part near the edge would
    // otherwise ask for pixels outside it.
    int x0 = std::max(0, static_cast<int>(bb.x0) - 10),
        y0 = std::max(0, static_cast<int>(bb.y0) - 10);
    int x1 = std::min(c.width(), static_cast<int>(bb.x1) + 10),
        y1 = std::min(c.height(), static_cast<int>(bb.y1) + 10);
    return c.crop(x0, y0, x1 - x0, y1 - y0);
}

// ---- words drawn with shapes where the emoji face has no picture ----------------

bool vectorWord(const std::string& name, Canvas& c, Box b) {
    // Draws a word from shapes inside the box b. X and Y turn fractions of the box into pixels,
    // and u, the shorter side, is used where something must stay round in a box that is not
    // square. To add a word, add a branch that returns true; the word list then names it with the
    // "draw:" prefix.
    float w = b.x1 - b.x0, h = b.y1 - b.y0, x0 = b.x0, y0 = b.y0;
    auto X = [&](float f) { return x0 + f * w; };
    auto Y = [&](float f) { return y0 + f * h; };
    float u = std::min(w, h);
    if (name == "igloo") {
        Rgba ice = rgb(225, 240, 255), line = rgb(150, 190, 225);
        // An ellipse centred on the ground line at 0.85, with everything below that line removed.
        // The rows of ice and the doorway are cut at the same line, so it has to be changed in all
        // of them.
        Shape dome = subtract(ellipse(X(0.5f), Y(0.85f), w * 0.45f, h * 0.6f),
                              roundRect(x0, Y(0.85f), w, h, 0));
        c.fill(dome, ice);
        // The height of the curve works out at 0.6 * f of the box: 0.27, 0.37 and 0.45. All three
        // have the dome's full width, so the lines meet at its two lower corners like courses of
        // blocks.
        for (float f : {0.45f, 0.62f, 0.75f})
            c.fill(subtract(ring(ellipse(X(0.5f), Y(0.85f), w * 0.45f * 1.0f,
                                         h * 0.6f * f / 0.75f * 0.75f),
                                 2.5f),
                            roundRect(x0, Y(0.85f), w, h, 0)),
                   line);
        c.fill(subtract(ellipse(X(0.5f), Y(0.85f), w * 0.14f, h * 0.22f),
                        roundRect(x0, Y(0.85f), w, h, 0)),
               rgb(70, 90, 130));
        c.fill(roundRect(X(0.02f), Y(0.84f), w * 0.96f, h * 0.05f, 3), line);
        return true;
    }
    if (name == "wreath") {
        Rgba g = rgb(60, 150, 80);
        c.fill(ring(circle(X(0.5f), Y(0.5f), u * 0.33f), u * 0.2f), g);
        // Twelve lighter tufts, 30 degrees apart. Every third step adds a red berry, turned 0.3
        // radians further on, so there are four of them.
        for (int i = 0; i < 12; ++i) {
            float a = i * kPi / 6;
            c.fill(circle(X(0.5f) + std::cos(a) * u * 0.33f, Y(0.5f) + std::sin(a) * u * 0.33f,
                          u * 0.07f),
                   lighter(g, 0.2f));
            if (i % 3 == 0)
                c.fill(circle(X(0.5f) + std::cos(a + 0.3f) * u * 0.36f,
                              Y(0.5f) + std::sin(a + 0.3f) * u * 0.36f, u * 0.035f),
                       rgb(240, 62, 62));
        }
        c.fill(polygon({{X(0.5f), Y(0.82f)}, {X(0.36f), Y(0.98f)}, {X(0.42f), Y(0.78f)}}),
               rgb(240, 62, 62));
        c.fill(polygon({{X(0.5f), Y(0.82f)}, {X(0.64f), Y(0.98f)}, {X(0.58f), Y(0.78f)}}),
               rgb(240, 62, 62));
        c.fill(ellipse(X(0.42f), Y(0.8f), u * 0.08f, u * 0.05f), rgb(240, 62, 62));
        c.fill(ellipse(X(0.58f), Y(0.8f), u * 0.08f, u * 0.05f), rgb(240, 62, 62));
        return true;
    }
    if (name == "xylophone") {
        for (int i = 0; i < 6; ++i) {
            // Six bars, each 0.08 of the height shorter than the last, from 0.8 down to 0.4, and
            // centred on the same line. Their holes are measured from the bar's ends and move with
            // them.
            float bx = X(0.08f + i * 0.145f), len = h * (0.8f - i * 0.08f);
            c.fill(roundRect(bx, Y(0.5f) - len / 2, w * 0.12f, len, w * 0.03f), paletteColour(i));
            c.fill(circle(bx + w * 0.06f, Y(0.5f) - len / 2 + h * 0.08f, u * 0.02f),
                   withAlpha(kWhite, 0.8f));
            c.fill(circle(bx + w * 0.06f, Y(0.5f) + len / 2 - h * 0.08f, u * 0.02f),
                   withAlpha(kWhite, 0.8f));
        }
        c.fill(capsule(X(0.6f), Y(0.95f), X(0.95f), Y(0.6f), u * 0.018f), kWoodDark);
        c.fill(circle(X(0.95f), Y(0.6f), u * 0.05f), rgb(240, 62, 62));
        return true;
    }
    if (name == "zipper") {
        c.fill(roundRect(X(0.3f), Y(0.02f), w * 0.4f, h * 0.96f, u * 0.06f), rgb(77, 171, 247));
        for (int i = 0; i < 12; ++i) {
            // The teeth step down by 0.057 of the height, alternating between the two sides of the
            // middle line, so they seem to interlock. The slider is painted afterwards and covers
            // the first of them.
            float y = Y(0.3f + i * 0.057f);
            c.fill(roundRect(i % 2 ? X(0.5f) : X(0.44f), y, w * 0.06f, h * 0.03f, 2),
                   rgb(200, 200, 210));
        }
        c.fill(roundRect(X(0.41f), Y(0.12f), w * 0.18f, h * 0.16f, u * 0.03f), rgb(170, 170, 180));
        c.fill(roundRect(X(0.45f), Y(0.24f), w * 0.1f, h * 0.16f, u * 0.04f), rgb(150, 150, 160));
        return true;
    }
    if (name == "lamp") {
        c.fill(polygon({{X(0.28f), Y(0.1f)},
                        {X(0.72f), Y(0.1f)},
                        {X(0.86f), Y(0.5f)},
                        {X(0.14f), Y(0.5f)}}),
               rgb(255, 212, 59));
        c.fill(roundRect(X(0.46f), Y(0.5f), w * 0.08f, h * 0.36f, 3), kWoodDark);
        c.fill(ellipse(X(0.5f), Y(0.9f), w * 0.26f, h * 0.07f), kWoodDark);
        c.fill(ellipse(X(0.5f), Y(0.52f), w * 0.12f, h * 0.05f), rgb(255, 245, 200));
        return true;
    }
    return false;
}

Canvas recipeProp(Painter& pt, const Params& p) {
    // Kinds handled in this function come first and extraProp is asked last, so a name used in
    // both would be drawn from here. "xylophone" means only the two rails here; the bars are the
    // separate kind "xbar", and the full instrument belongs to vectorWord.
    std::string kind = p.get("kind");
    auto [w, h] = dims(p, {200, 200});
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    float cx = w / 2, cy = h / 2, s = std::min(w, h) / 2;
    if (kind == "sun") {
        c.fill(circle(cx, cy, s * 0.95f), vgradient(0, rgb(255, 226, 90), h, rgb(255, 190, 50)));
        for (int side : {-1, 1})
            c.fill(circle(cx + side * s * 0.32f, cy - s * 0.12f, s * 0.09f), kInk);
        c.fill(subtract(ring(circle(cx, cy + s * 0.05f, s * 0.38f), s * 0.07f),
                        roundRect(cx - s, cy - s, 2 * s, s * 1.1f, 0)),
               kInk);
        c.fill(ellipse(cx - s * 0.55f, cy + s * 0.2f, s * 0.12f, s * 0.07f),
               rgb(255, 140, 100, 0.6f));
        c.fill(ellipse(cx + s * 0.55f, cy + s * 0.2f, s * 0.12f, s * 0.07f),
               rgb(255, 140, 100, 0.6f));
    } else if (kind == "glow") {
        c.fill(circle(cx, cy, s),
               radial(cx, cy, s, rgb(255, 240, 150, 0.9f), rgb(255, 230, 120, 0)));
        for (int i = 0; i < 12; ++i)
            c.fill(rotated(polygon({{cx - s * 0.07f, cy - s * 0.55f},
                                    {cx, cy - s * 0.98f},
                                    {cx + s * 0.07f, cy - s * 0.55f}}),
                           cx, cy, i * 30.0f),
                   rgb(255, 220, 90, 0.8f));
    } else if (kind == "cloud") {
        // Chooses the cloud's size so that it fits. It is about 1.17 times its size wide and 0.65
        // high, so dividing the width by 1.25 or multiplying the height by 1.4 leaves a small
        // margin, and the smaller result is used.
        cloud(c, cx, cy * 0.95f, std::min(w / 1.25f, h * 1.4f));
    } else if (kind == "tower") {
        // The blades turn about a hub 30 points above the tower's centre.
        float top = h * 0.3f;
        c.fill(polygon({{cx - w * 0.2f, top},
                        {cx + w * 0.2f, top},
                        {cx + w * 0.4f, h - 3},
                        {cx - w * 0.4f, h - 3}}),
               vgradient(0, rgb(250, 245, 235), h, rgb(220, 210, 195)));
        c.fill(polygon({{cx - w * 0.3f, top + 4}, {cx, h * 0.14f}, {cx + w * 0.3f, top + 4}}),
               rgb(230, 90, 80));
        c.fill(roundRect(cx - w * 0.12f, h - h * 0.22f, w * 0.24f, h * 0.22f - 3, w * 0.1f),
               kWoodDark);
        c.fill(circle(cx, h * 0.55f, w * 0.09f), rgb(160, 210, 250));
        c.fill(ring(circle(cx, h * 0.55f, w * 0.09f), 3), kWoodDark);
    } else if (kind == "blades") {
        for (int i = 0; i < 4; ++i) {
            // One upright blade, turned in quarters with a lean of 15 degrees. Its outer corners
            // are about 0.96 s from the centre, so the picture can be turned by any angle without
            // a blade leaving the frame.
            Shape blade = roundRect(cx - s * 0.15f, cy - s * 0.95f, s * 0.3f, s * 0.8f, s * 0.06f);
            c.fill(rotated(blade, cx, cy, i * 90.0f + 15), rgb(255, 250, 240));
            c.fill(rotated(ring(inset(blade, 2), 3), cx, cy, i * 90.0f + 15), rgb(200, 170, 130));
        }
        c.fill(circle(cx, cy, s * 0.1f), kWoodDark);
    } else if (kind == "butterfly") {
        int f = p.integer("frame", 1);
        // Narrows the wings sideways to imitate flapping. Frame 1 gives 1, frame 3 about 0.81 and
        // frame 5 the least, 0.35; frame 9 is the same as frame 1, so eight frames make a full
        // cycle. Only horizontal sizes use it, and the wings do not vanish completely.
        float flap = 0.35f + 0.65f * std::abs(std::cos((f - 1) * kPi / 8));
        Rgba wing = colourParam(p, "color", rgb(247, 131, 172));
        for (int side : {-1, 1}) {
            c.fill(
                ellipse(cx + side * s * 0.42f * flap, cy - s * 0.2f, s * 0.42f * flap, s * 0.42f),
                wing);
            c.fill(ellipse(cx + side * s * 0.3f * flap, cy + s * 0.35f, s * 0.28f * flap, s * 0.3f),
                   lighter(wing, 0.25f));
            c.fill(circle(cx + side * s * 0.45f * flap, cy - s * 0.25f, s * 0.1f),
                   withAlpha(kWhite, 0.7f));
        }
        c.fill(ellipse(cx, cy, s * 0.07f, s * 0.55f), kInk);
        c.fill(capsule(cx, cy - s * 0.5f, cx - s * 0.2f, cy - s * 0.85f, s * 0.025f), kInk);
        c.fill(capsule(cx, cy - s * 0.5f, cx + s * 0.2f, cy - s * 0.85f, s * 0.025f), kInk);
    } else if (kind == "badge") {
        c.fill(starShape(cx, cy, s * 0.98f, s * 0.82f, 16), rgb(255, 107, 107));
        c.fill(circle(cx, cy, s * 0.72f), rgb(255, 212, 59));
        Canvas t = pt.fittedText("round", static_cast<int>(s * 0.55f), static_cast<int>(s * 1.2f),
                                 p.get("label", "Kids"), rgb(230, 80, 60), 2, kWhite);
        c.draw(t, cx - t.width() / 2.0f, cy - t.height() / 2.0f);
    } else if (kind == "hole") {
        c.fill(ellipse(cx, cy, w / 2 - 2, h / 2 - 2), rgb(140, 95, 55));
        c.fill(ellipse(cx, cy + h * 0.04f, w / 2 - w * 0.1f, h / 2 - h * 0.16f), rgb(50, 35, 25));
    } else if (kind == "pad") {
        c.fill(subtract(ellipse(cx, cy, w / 2 - 2, h / 2 - 2),
                        polygon({{cx, cy}, {cx + w * 0.3f, 0}, {cx + w * 0.5f, 0}})),
               rgb(110, 190, 90));
        c.fill(ring(ellipse(cx, cy, w / 2 - 6, h / 2 - 6), 3), rgb(80, 160, 70));
    } else if (kind == "stump") {
        c.fill(roundRect(w * 0.12f, h * 0.25f, w * 0.76f, h * 0.72f, w * 0.06f), kWood);
        c.fill(ellipse(cx, h * 0.27f, w * 0.38f, h * 0.2f), rgb(240, 200, 140));
        c.fill(ring(ellipse(cx, h * 0.27f, w * 0.22f, h * 0.11f), 3), rgb(200, 150, 90));
    } else if (kind == "ground") {
        c.fill(ellipse(cx, h, w / 2, h * 0.95f),
               vgradient(0, rgb(160, 150, 140), h, rgb(120, 110, 100)));
        c.fill(ellipse(cx * 0.6f, h * 0.5f, w * 0.08f, h * 0.08f), withAlpha(kWhite, 0.25f));
    } else if (kind == "bed") {
        c.fill(roundRect(2, h * 0.2f, w - 4, h * 0.78f, h * 0.1f), rgb(150, 100, 60));
        c.fill(roundRect(w * 0.03f, h * 0.26f, w * 0.94f, h * 0.6f, h * 0.08f), rgb(110, 75, 45));
        for (int i = 0; i < 10; ++i)
            c.fill(circle(w * (0.08f + i * 0.093f), h * 0.3f, h * 0.05f), rgb(100, 185, 85));
    } else if (kind == "track") {
        c.fill(roundRect(0, h * 0.55f, w, h * 0.2f, 4), rgb(150, 110, 80));
        // Sleepers are 40 pixels apart, starting at 10, whatever the width. Copies laid side by
        // side keep an even spacing only if the width is a multiple of 40: at 200 the next sleeper
        // would stand at 210, which is 10 in the next copy.
        for (float x = 10; x < w; x += 40)
            c.fill(roundRect(x, h * 0.35f, 14, h * 0.6f, 3), kWoodDark);
        c.fill(roundRect(0, h * 0.4f, w, h * 0.12f, 3), rgb(140, 140, 150));
    } else if (kind == "cursor") {
        // Drawn pointing right: the focus layer turns it a quarter clockwise so
        // that it points down at the item it marks.
        c.fill(inset(polygon({{w - 4, cy}, {6, 6}, {6, h - 6}}), -2), rgb(255, 212, 59));
        c.fill(ring(inset(polygon({{w - 4, cy}, {6, 6}, {6, h - 6}}), 3), 5), rgb(230, 120, 30));
    } else if (kind == "focus") {
        Shape b = roundRect(6, 6, w - 12, h - 12, s * 0.12f);
        c.fill(ring(b, s * 0.05f), rgb(255, 212, 59));
        c.fill(ring(inset(b, -s * 0.03f), s * 0.015f), rgb(255, 255, 255, 0.8f));
    } else if (kind == "loadbar") {
        // The steps stand 22 points above the frame's centre: the channel is the
        // frame's upper half, a "Loading" label its lower half.
        Shape ch = roundRect(2, cy - 44, w - 4, 44, 20);
        c.fill(ch, rgb(255, 255, 255, 0.75f));
        c.fill(ring(inset(ch, 2), 4), rgb(60, 130, 200));
        Canvas t = pt.fittedText("round", static_cast<int>(h * 0.36f), static_cast<int>(w * 0.8f),
                                 p.get("label", "Loading..."), kWhite, 2, rgb(60, 130, 200));
        // Centres the text in the lower half of the frame, leaving the channel above it clear.
        c.draw(t, (w - t.width()) / 2, cy + (h / 2 - t.height()) / 2);
    } else if (kind == "bar") {
        // The loading bar's frame.
        Shape b = roundRect(2, 2, w - 4, h - 4, h / 2 - 2);
        c.fill(b, rgb(255, 255, 255, 0.7f));
        c.fill(ring(inset(b, 2), 4), rgb(60, 130, 200));
    } else if (kind == "step") {
        c.fill(roundRect(1, 1, w - 2, h - 2, std::min(w, h) * 0.35f),
               vgradient(0, rgb(255, 220, 80), h, rgb(255, 160, 40)));
    } else if (kind == "question") {
        // The question bar: a rounded ribbon that holds one line of caption.
        Shape b = roundRect(4, 4, w - 8, h - 8, h * 0.45f);
        c.fill(b, vgradient(0, rgb(120, 210, 160), h, rgb(50, 160, 120)));
        c.fill(ring(inset(b, 3), 6), rgb(255, 255, 255, 0.85f));
    } else if (kind == "bucket") {
        Rgba col = colourParam(p, "color", rgb(200, 200, 210));
        c.fill(polygon({{w * 0.12f, h * 0.22f},
                        {w * 0.88f, h * 0.22f},
                        {w * 0.78f, h - 4},
                        {w * 0.22f, h - 4}}),
               col);
        c.fill(ellipse(cx, h * 0.22f, w * 0.38f, h * 0.07f), darker(col, 0.25f));
        c.fill(subtract(ring(ellipse(cx, h * 0.22f, w * 0.36f, h * 0.28f), 6),
                        roundRect(0, h * 0.22f, w, h, 0)),
               rgb(120, 120, 130));
        // The presence of "paint" fills the bucket: the surface is slightly smaller than the
        // opening, so a dark rim stays visible, and a band on the front shows the colour. An
        // unknown colour name gives the bucket's own colour.
        if (p.has("paint")) {
            Rgba pc = colourParam(p, "paint", col);
            c.fill(ellipse(cx, h * 0.22f, w * 0.34f, h * 0.055f), pc);
            c.fill(roundRect(w * 0.2f, h * 0.45f, w * 0.6f, h * 0.22f, 10), pc);
        }
    } else if (kind == "blob") {
        c.fill(ellipse(cx, cy, w / 2 - 2, h / 2 - 2), kWhite);
    } else if (kind == "xylophone") {
        c.fill(polygon({{w * 0.02f, h * 0.2f},
                        {w * 0.98f, h * 0.32f},
                        {w * 0.98f, h * 0.68f},
                        {w * 0.02f, h * 0.8f}}),
               withAlpha(kWood, 0));
        // The rails run towards each other, from half the height apart at the left to 0.28 at the
        // right, to suit bars that get shorter.
        c.fill(capsule(w * 0.04f, h * 0.25f, w * 0.96f, h * 0.36f, h * 0.035f), kWoodDark);
        c.fill(capsule(w * 0.04f, h * 0.75f, w * 0.96f, h * 0.64f, h * 0.035f), kWoodDark);
    } else if (kind == "peg") {
        c.fill(circle(cx, cy, s * 0.8f), rgb(200, 200, 210));
        c.fill(circle(cx - s * 0.2f, cy - s * 0.2f, s * 0.25f), kWhite);
    } else if (kind == "thought") {
        c.fill(ellipse(cx, h * 0.42f, w * 0.48f, h * 0.4f), kWhite);
        c.fill(ring(ellipse(cx, h * 0.42f, w * 0.48f - 3, h * 0.4f - 3), 5), rgb(180, 190, 210));
        c.fill(circle(w * 0.3f, h * 0.86f, s * 0.08f), kWhite);
        c.fill(circle(w * 0.22f, h * 0.95f, s * 0.045f), kWhite);
    } else if (kind == "handpoint") {
        Canvas e = pt.emoji("U+1F446");
        c.drawFit(e, {4, 4, w - 4, h - 4});
    } else if (kind == "touch") {
        c.fill(ring(circle(cx, cy, s * 0.8f), s * 0.12f), rgb(255, 255, 255, 0.9f));
        c.fill(circle(cx, cy, s * 0.35f), rgb(255, 255, 255, 0.7f));
    } else if (kind == "point") {
        c.fill(circle(cx, cy, s * 0.9f), rgb(255, 80, 90, 0.35f));
        c.fill(circle(cx, cy, s * 0.55f), rgb(255, 80, 90));
        c.fill(circle(cx, cy, s * 0.25f), kWhite);
    } else if (kind == "pen") {
        // A pen marker whose tip is its lower-left corner.
        c.fill(rotated(roundRect(w * 0.3f, -h * 0.1f, w * 0.32f, h * 0.9f, w * 0.08f), w * 0.4f,
                       h * 0.4f, 45),
               rgb(255, 169, 77));
        c.fill(polygon({{2, h - 2}, {w * 0.1f, h * 0.55f}, {w * 0.45f, h * 0.9f}}),
               rgb(255, 220, 170));
        c.fill(polygon({{2, h - 2}, {w * 0.06f, h * 0.8f}, {w * 0.2f, h * 0.94f}}), kInk);
    } else if (!extraProp(pt, kind, p, c)) {
        // Reached only when neither this chain nor extraProp knew the kind. A misspelt or missing
        // kind stops here instead of producing an empty picture.
        throw std::runtime_error("no prop kind '" + kind + "'");
    }
    return c;
}

}  // namespace

// Accepts any int. The double remainder brings negative numbers into range as well: -1 gives (-1 +
// 8) % 8 = 7. The 8 is the length of the table and also appears at the callers that reduce a hash,
// so all of them must change if a colour is added.
Rgba paletteColour(int i) {
    static const Rgba p[] = {rgb(255, 107, 107), rgb(255, 169, 77), rgb(252, 196, 25),
                             rgb(81, 207, 102),  rgb(51, 154, 240), rgb(132, 94, 247),
                             rgb(240, 101, 149), rgb(32, 201, 151)};
    return p[((i % 8) + 8) % 8];
}

// Names must match exactly, in lower case. An unknown one returns the fallback, and it is left to
// the caller whether that can be noticed. The "green" here is the yellow green that the scenery's
// trees and grass are kept apart from.
Rgba namedColour(const std::string& name, Rgba fallback) {
    static const std::map<std::string, Rgba> names = {{"white", rgb(255, 255, 255)},
                                                      {"black", rgb(40, 40, 48)},
                                                      {"yellow", rgb(252, 211, 40)},
                                                      {"red", rgb(240, 62, 62)},
                                                      {"orange", rgb(255, 146, 43)},
                                                      {"blue", rgb(51, 120, 240)},
                                                      {"green", rgb(141, 198, 63)},
                                                      {"pink", rgb(240, 101, 200)},
                                                      {"purple", rgb(132, 40, 160)},
                                                      {"grey", rgb(170, 170, 180)},
                                                      {"teal", rgb(32, 201, 151)},
                                                      {"sky", rgb(77, 171, 247)},
                                                      {"wood", kWood},
                                                      {"brown", rgb(160, 105, 60)}};
    auto it = names.find(name);
    return it == names.end() ? fallback : it->second;
}

// The entry point to everything above. The table is built on the first call and lives until the
// program ends, so the reference stays valid. All entries have the same signature, which is why
// recipes that draw no text or emoji still take a Painter and leave it unnamed. A new recipe needs
// a function and a line here.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r = {
        {"shape", recipeShape},     {"glyph", recipeGlyph},   {"word", recipeWord},
        {"emoji", recipeEmoji},     {"card", recipeCard},     {"button", recipeButton},
        {"bg", recipeBg},           {"mascot", recipeMascot}, {"shadow", recipeShadow},
        {"sparkle", recipeSparkle}, {"burst", recipeBurst},   {"balloon", recipeBalloon},
        {"bubble", recipeBubble},   {"drop", recipeDrop},     {"popburst", recipePopburst},
        {"train", recipeTrain},     {"wheel", recipeWheel},   {"board", recipeBoard},
        {"text", recipeText},       {"logo", recipeLogo},     {"blank", recipeBlank},
        {"mask", recipeMask},       {"puzzle", recipePuzzle}, {"sheet", recipeSheet},
        {"dots", recipeDots},       {"bar", recipeBar},       {"splat", recipeSplat},
        {"switch", recipeSwitch},   {"prop", recipeProp},     {"sticker", recipeSticker},
        {"body", recipeBody},
    };
    return r;
}

}  // namespace assetgen::art
