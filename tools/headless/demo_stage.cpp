/*
 * Builds the demo picture: a group laid out for an 800 x 480 area, with three rows of display
 * objects and a caption below most of them. Small helpers draw the gradient, mask and sprite sheet
 * pixel by pixel, so only the picture named in the options comes from a file. buildDemoStage wraps
 * those pixels in images, masks and a sheet, and inserts everything into one group that it returns
 * to the caller. The capture is the one step that depends on a running backend and on order: its
 * source group must be filled first.
 */
#include "demo_stage.hpp"

#include <cmath>

#include "platform/backend/backend.hpp"
#include "platform/display/capture.hpp"
#include "platform/display/image.hpp"
#include "platform/display/mask.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/text.hpp"

namespace lumeko {

namespace {

// Red rises from left to right and green from top to bottom, so a flip, turn or tint of the result
// is easy to see. The max calls avoid dividing by zero when a side is one pixel long.
lk::PixelBuffer gradient(int w, int h) {
    lk::PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px.at(x, y) = {std::uint8_t(255 * x / std::max(w - 1, 1)),
                           std::uint8_t(255 * y / std::max(h - 1, 1)), 200, 255};
        }
    }
    return px;
}

// White disc on black: the mask shows a circle.
lk::PixelBuffer discMask(int size) {
    lk::PixelBuffer px(size, size, {0, 0, 0, 255});
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the 0.5, so that the disc is symmetric for
            // even and odd sizes.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            // The last pixel before the rim fades from white to black, which gives a smooth edge:
            // at size 100 a distance of 49.75 from the centre gives 255 * 0.25, stored as 63.
            const auto v = std::uint8_t(d < r - 1 ? 255 : d < r ? 255 * (r - d) : 0);
            px.at(x, y) = {v, v, v, 255};
        }
    }
    return px;
}

// Four frames of 32 x 32, each a different colour with a frame number of bars.
lk::PixelBuffer sheetPixels() {
    const lk::Rgba colours[4] = {
        {230, 60, 60, 255}, {60, 200, 60, 255}, {60, 90, 230, 255}, {240, 200, 40, 255}};
    lk::PixelBuffer px(64, 64);
    for (int f = 0; f < 4; ++f) {
        // Frames run left to right, then down: f = 1 lies at (32, 0) and f = 2 at (0, 32).
        const int ox = (f % 2) * 32, oy = (f / 2) * 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Bars are 5 pixels wide with gaps of 2, starting at x = 3, and frame f gets f + 1
                // of them; the fourth ends at x = 28, still inside the frame. The test x > 2 is
                // needed because integer division rounds toward zero, so columns 0 to 2 would
                // otherwise count as part of the first bar.
                const bool bar = y > 20 && y < 28 && x > 2 && (x - 3) / 7 <= f && (x - 3) % 7 < 5;
                px.at(ox + x, oy + y) = bar ? lk::Rgba{255, 255, 255, 255} : colours[f];
            }
        }
    }
    return px;
}

// Creates a caption and inserts it into parent, so x and y are in the parent's coordinates. The
// text is returned for further changes, but it is already on the stage.
lk::TextPtr label(lk::Group& parent, const std::string& font, const std::string& s, double x,
                  double y) {
    auto t = lk::Text::create({.text = s, .font = font, .fontSize = 14, .color = {0.1, 0.1, 0.2}});
    t->x = x;
    t->y = y;
    parent.insert(t);
    return t;
}

}  // namespace

lk::GroupPtr buildDemoStage(const DemoStageOptions& o) {
    auto stage = lk::Group::create();
    stage->name = "demo";

    // Inserted before everything else so that it lies behind the other objects; 400, 240 is the
    // middle of the 800 x 480 area.
    auto bg = lk::Rect::create(400, 240, 800, 480);
    bg->setFillColor({0.93, 0.95, 0.98});
    stage->insert(bg);

    // Row 1: shapes.
    auto rect = lk::Rect::create(70, 70, 100, 70);
    rect->setFillColor({0.9, 0.3, 0.3});
    stage->insert(rect);
    label(*stage, o.font, "rect", 70, 120);

    auto rounded = lk::Rect::create(190, 70, 100, 70, 18);
    rounded->setFillColor({0.3, 0.6, 0.95});
    rounded->strokeWidth = 5;
    rounded->setStrokeColor({0.1, 0.2, 0.5});
    stage->insert(rounded);
    label(*stage, o.font, "rounded + stroke", 190, 120);

    auto circle = lk::Circle::create(310, 70, 38);
    circle->setFillColor({0.3, 0.8, 0.4});
    circle->strokeWidth = 3;
    circle->setStrokeColor({0.1, 0.4, 0.1});
    stage->insert(circle);
    label(*stage, o.font, "circle", 310, 120);

    // Half of the line's width of 110 added to x = 375 gives 430, the x of its caption.
    auto line = lk::Line::create({{0, 0}, {40, -40}, {80, 10}, {110, -30}}, 6, {0.5, 0.2, 0.7});
    line->x = 375;
    line->y = 90;
    stage->insert(line);
    label(*stage, o.font, "line", 430, 120);

    auto star = std::vector<lk::Point>{};
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between radius 40 and 18, which makes five
        // points. The start at -90 degrees puts the first corner at (0, -40), straight up since y
        // grows downwards; the next is near (10.6, -14.6).
        const double r = i % 2 ? 18 : 40, a = -M_PI / 2 + i * M_PI / 5;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto poly = lk::Polygon::create(560, 70, star);
    poly->setFillColor({1.0, 0.8, 0.1});
    poly->strokeWidth = 2;
    poly->setStrokeColor({0.6, 0.4, 0});
    stage->insert(poly);
    label(*stage, o.font, "polygon", 560, 120);

    auto title = lk::Text::create({.text = "Every kind of object",
                                   .font = o.font,
                                   .fontSize = 18,
                                   .color = {0.15, 0.15, 0.3}});
    title->x = 700;
    title->y = 40;
    title->anchorX = 0.5;
    stage->insert(title);
    auto wrapped = lk::Text::create({.text = "Wrapped text, aligned left, in a box of 150 points",
                                     .font = o.font,
                                     .fontSize = 15,
                                     .color = {0.6, 0.1, 0.1},
                                     .align = lk::TextAlign::Left,
                                     .wrapWidth = 150});
    wrapped->x = 720;
    wrapped->y = 95;
    stage->insert(wrapped);

    // Row 2: pictures.
    auto file = lk::Image::create(o.picture, 90, 90);
    file->x = 70;
    file->y = 210;
    stage->insert(file);
    // A picture that could not be loaded still gives an image, a placeholder; the caption says so,
    // and the layout stays the same.
    label(*stage, o.font, file->isPlaceholder() ? "missing picture" : "picture", 70, 268);

    auto made = lk::Image::fromPixels(gradient(90, 90));
    made->x = 190;
    made->y = 210;
    stage->insert(made);
    label(*stage, o.font, "from pixels", 190, 268);

    // The same pixels as the image to its left, so the tint is the only difference between the
    // two.
    auto tinted = lk::Image::fromPixels(gradient(90, 90));
    tinted->x = 310;
    tinted->y = 210;
    tinted->tint = {1, 0.5, 0.2};
    stage->insert(tinted);
    label(*stage, o.font, "tint", 310, 268);

    auto flipped = lk::Image::fromPixels(gradient(90, 90));
    flipped->x = 430;
    flipped->y = 210;
    // A negative scale mirrors the picture, so red now rises toward the left.
    flipped->xScale = -1;
    flipped->rotation = 15;
    flipped->alpha = 0.6;
    stage->insert(flipped);
    label(*stage, o.font, "flip, rotate, alpha", 430, 268);

    auto sheet = std::make_shared<lk::ImageSheet>(
        lk::TextureCache::fromPixels(sheetPixels()),
        lk::SheetOptions{.frameWidth = 32, .frameHeight = 32, .frameCount = 4});
    // The sequence starts at 1 and covers all four frames, so frames count from one here. Frame 3
    // is then f = 2 in sheetPixels: blue with three bars.
    auto sprite = lk::Sprite::create(sheet, {{.name = "all", .start = 1, .count = 4, .time = 800}});
    sprite->setFrame(3);
    sprite->x = 550;
    sprite->y = 210;
    sprite->xScale = sprite->yScale = 2.5;
    stage->insert(sprite);
    label(*stage, o.font, "sprite frame 3", 550, 268);

    // Row 3: masks and capture.
    auto masked = lk::Image::fromPixels(gradient(110, 110));
    masked->x = 80;
    masked->y = 370;
    // The disc is 100 across and the gradient 110, so the round edge falls inside the picture.
    masked->setMask(lk::Mask::fromPixels(discMask(100)));
    stage->insert(masked);
    label(*stage, o.font, "masked picture", 80, 440);

    auto group = lk::Group::create();
    group->x = 230;
    group->y = 370;
    for (int i = 0; i < 3; ++i) {
        // Bars 36 wide at a spacing of 40 leave gaps of 4, and the mask has to cut across all
        // three as one shape.
        auto r = lk::Rect::create(-40 + i * 40, 0, 36, 110);
        r->setFillColor({0.2 + 0.3 * i, 0.4, 0.9 - 0.3 * i});
        group->insert(r);
    }
    group->setMask(lk::Mask::fromPixels(discMask(64)));
    // Unequal scales stretch the 64-pixel disc into an ellipse of about 109 x 83, smaller than the
    // bars together, and maskX moves it 5 to the side.
    group->maskScaleX = 1.7;
    group->maskScaleY = 1.3;
    group->maskX = 5;
    stage->insert(group);
    label(*stage, o.font, "masked group", 230, 440);

    auto source = lk::Group::create();
    source->x = 390;
    source->y = 370;
    // Both children sit at the group's own origin, so x and y of the group place them together.
    auto sq = lk::Rect::create(0, 0, 70, 70, 10);
    sq->setFillColor({0.95, 0.5, 0.1});
    source->insert(sq);
    auto dot = lk::Circle::create(0, 0, 20);
    dot->setFillColor({1, 1, 1});
    source->insert(dot);
    stage->insert(source);
    label(*stage, o.font, "group", 390, 440);

    // Without a backend the stage is built without the copy and its caption. The same happens when
    // capture returns nothing, so code that looks through the children must not count on them.
    if (lk::Backend::current()) {
        if (auto shot = lk::capture(*source)) {
            shot->x = 500;
            shot->y = 370;
            shot->rotation = 20;
            stage->insert(shot);
            label(*stage, o.font, "capture of it", 500, 440);
        }
    }

    auto nested = lk::Group::create();
    nested->x = 660;
    nested->y = 360;
    nested->rotation = -20;
    // The circles at (0, 0), (40, 30) and (80, 0) reach from -22 to 102 across, so their middle is
    // not the group's origin; that is what makes this setting matter for where the group lands and
    // turns.
    nested->anchorChildren = true;
    for (int i = 0; i < 3; ++i) {
        auto c = lk::Circle::create(i * 40, (i % 2) * 30, 22);
        c->setFillColor({0.4, 0.2 + 0.25 * i, 0.8});
        nested->insert(c);
    }
    stage->insert(nested);
    label(*stage, o.font, "rotated group", 660, 440);

    return stage;
}

}  // namespace lumeko
