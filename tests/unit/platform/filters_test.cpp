#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/filters/filtered_image.hpp"
#include "platform/display/filters/filters.hpp"

namespace {

using lk::PixelBuffer;
using lk::Rgba;

PixelBuffer dotPicture(int w, int h, int dx, int dy, Rgba c) {
    PixelBuffer p(w, h);
    p.at(dx, dy) = c;
    return p;
}

int alphaSum(const PixelBuffer& p) {
    int s = 0;
    for (const auto& px : p.pixels) s += px.a;
    return s;
}

TEST(GaussianBlur, SpreadsADotSymmetricallyAndKeepsItsWeight) {
    const PixelBuffer src = dotPicture(21, 21, 10, 10, {255, 0, 0, 255});
    const PixelBuffer out =
        lk::gaussianBlur(src, {.sizeX = 6, .sigmaX = 2, .sizeY = 6, .sigmaY = 2});
    ASSERT_EQ(out.width, 21);
    // Symmetric about the dot, falling off with distance, nothing beyond the kernel.
    EXPECT_EQ(out.at(9, 10).a, out.at(11, 10).a);
    EXPECT_EQ(out.at(10, 7).a, out.at(10, 13).a);
    EXPECT_GT(out.at(10, 10).a, out.at(11, 10).a);
    EXPECT_GT(out.at(11, 10).a, out.at(12, 10).a);
    EXPECT_GT(out.at(13, 10).a, 0);
    EXPECT_EQ(out.at(14, 10).a, 0);
    EXPECT_EQ(out.at(10, 14).a, 0);
    // Colour stays red where there is any coverage (no dark fringe from transparent black).
    EXPECT_EQ(out.at(12, 11).r, 255);
    EXPECT_EQ(out.at(12, 11).g, 0);
    // The total coverage is kept, give or take rounding.
    EXPECT_NEAR(alphaSum(out), 255, 25);
}

TEST(GaussianBlur, LargeSigmaSpreadsEvenlyAndOneAxisCanStaySharp) {
    const PixelBuffer src = dotPicture(31, 5, 15, 2, {0, 0, 0, 255});
    // The shadow's settings: size 10, sigma 128 -> an even spread over 11 pixels.
    const PixelBuffer out =
        lk::gaussianBlur(src, {.sizeX = 10, .sigmaX = 128, .sizeY = 0, .sigmaY = 0});
    for (int x = 10; x <= 20; ++x) EXPECT_NEAR(out.at(x, 2).a, 255 / 11.0, 1.0) << x;
    EXPECT_EQ(out.at(9, 2).a, 0);
    EXPECT_EQ(out.at(21, 2).a, 0);
    EXPECT_EQ(out.at(15, 1).a, 0);  // no vertical blur
}

TEST(GaussianBlur, EdgesFadeIntoTransparency) {
    const PixelBuffer src(8, 8, {10, 20, 30, 255});
    const PixelBuffer out =
        lk::gaussianBlur(src, {.sizeX = 4, .sigmaX = 1, .sizeY = 4, .sigmaY = 1});
    EXPECT_EQ(out.at(4, 4).a, 255);
    EXPECT_LT(out.at(0, 0).a, 255);
    EXPECT_EQ(out.at(0, 0).r, 10);
    EXPECT_EQ(out.at(0, 0).b, 30);
    EXPECT_TRUE(lk::gaussianBlur(PixelBuffer{}, {.sizeX = 4}).empty());
}

// A filter like the focus shadow: its corners move against a light angle,
// its pixels are recoloured from the parameter and the position.
lk::CustomFilter moveFilter() {
    lk::CustomFilter f;
    f.name = "move";
    f.paramName = "light_angle";
    f.paramDefault = 0;
    f.paramMin = -2 * M_PI;
    f.paramMax = 2 * M_PI;
    f.corner = [](double& x, double& y, double a) {
        x -= std::cos(a) * 5.0;
        y -= std::sin(a) * 5.0;
    };
    f.pixel = [](const lk::FilterColor& c, double u, double v, double a) {
        const double s = std::sin(5.1 * a) * 0.5 + 0.5;
        return lk::FilterColor{(1 - c.r) * s, (1 - c.g) * u, (1 - c.b) * v, c.a};
    };
    return f;
}

TEST(CustomFilter, CornerAndPixelStepsWithOneParameter) {
    lk::FilterLibrary lib;
    lib.define(moveFilter());
    EXPECT_TRUE(lib.has("move"));
    const PixelBuffer src(10, 10, {0, 0, 0, 200});
    auto out = lib.apply(src, {.name = "move", .params = {{"light_angle", M_PI}}});
    ASSERT_TRUE(out.ok);
    EXPECT_NEAR(out.offsetX, 5.0, 1e-9);  // light from the left: shadow to the right
    EXPECT_NEAR(out.offsetY, 0.0, 1e-9);
    ASSERT_EQ(out.pixels.width, 10);  // a plain move keeps the pixels
    const double s = std::sin(5.1 * M_PI) * 0.5 + 0.5;
    EXPECT_NEAR(out.pixels.at(3, 3).r, std::lround(s * 255), 1);
    EXPECT_EQ(out.pixels.at(0, 0).g, std::lround(0.05 * 255));
    EXPECT_EQ(out.pixels.at(9, 9).b, std::lround(0.95 * 255));
    EXPECT_EQ(out.pixels.at(5, 5).a, 200);

    // The parameter defaults and is held within its range; at 4 pi it is 2 pi.
    auto dflt = lib.apply(src, {.name = "move"});
    EXPECT_NEAR(dflt.offsetX, -5.0, 1e-9);
    auto clamped = lib.apply(src, {.name = "move", .params = {{"light_angle", 4 * M_PI}}});
    EXPECT_NEAR(clamped.offsetX, -5.0, 1e-9);

    // Offsets are in points: a picture at two pixels per point moves the same 5 points.
    auto hi = lib.apply(PixelBuffer(20, 20, {0, 0, 0, 255}),
                        {.name = "move", .params = {{"light_angle", M_PI}}}, 2.0);
    EXPECT_NEAR(hi.offsetX, 5.0, 1e-9);
    EXPECT_EQ(hi.pixels.width, 20);
}

TEST(CustomFilter, ACornerStepThatStretchesResamplesIntoTheNewBox) {
    lk::FilterLibrary lib;
    lk::CustomFilter wide;
    wide.name = "wide";
    wide.corner = [](double& x, double&, double) { x *= 2; };
    lib.define(wide);
    const PixelBuffer src(4, 2, {50, 60, 70, 255});
    auto out = lib.apply(src, {.name = "wide"});
    EXPECT_EQ(out.pixels.width, 8);
    EXPECT_EQ(out.pixels.height, 2);
    EXPECT_EQ(out.pixels.at(7, 1), (Rgba{50, 60, 70, 255}));
}

TEST(FilterChain, BlurThenMoveGivesTheShadowPatch) {
    lk::FilterLibrary lib;
    lib.define(moveFilter());
    lib.defineChain("blur_move", {"blur", "move"});
    PixelBuffer src(40, 40);  // a black square in a transparent margin
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) src.at(x, y) = {0, 0, 0, 255};
    const lk::FilterSettings settings{
        .name = "blur_move",
        .blur = {.sizeX = 10, .sigmaX = 128, .sizeY = 10, .sigmaY = 128},
        .params = {{"light_angle", M_PI}}};
    auto out = lib.apply(src, settings);
    ASSERT_TRUE(out.ok);
    EXPECT_NEAR(out.offsetX, 5.0, 1e-9);
    // Soft edge: the blur reached into the margin and the core is solid.
    EXPECT_GT(out.pixels.at(7, 20).a, 0);
    EXPECT_LT(out.pixels.at(7, 20).a, 128);
    EXPECT_EQ(out.pixels.at(20, 20).a, 255);
    EXPECT_EQ(out.pixels.at(2, 20).a, 0);
    // Recoloured after the blur: red is s, green and blue grow across the picture.
    EXPECT_NEAR(out.pixels.at(20, 20).r, std::lround((std::sin(5.1 * M_PI) * 0.5 + 0.5) * 255), 1);
    EXPECT_LT(out.pixels.at(12, 20).g, out.pixels.at(27, 20).g);
    EXPECT_LT(out.pixels.at(20, 12).b, out.pixels.at(20, 27).b);

    // 540 degrees is 180 degrees once taken modulo 360 by the caller: same picture.
    auto again =
        lib.apply(src, {.name = "blur_move",
                        .blur = settings.blur,
                        .params = {{"light_angle", std::fmod(540.0, 360.0) * M_PI / 180}}});
    EXPECT_EQ(again.pixels.pixels, out.pixels.pixels);
}

TEST(FilterChain, UnknownOrSelfContainingFiltersLeaveThePictureAlone) {
    lk::FilterLibrary lib;
    lib.defineChain("loop", {"blur", "loop"});
    const PixelBuffer src = dotPicture(5, 5, 2, 2, {1, 2, 3, 255});
    for (const char* name : {"nothing", "loop"}) {
        auto out = lib.apply(src, {.name = name, .blur = {.sizeX = 3, .sigmaX = 1}});
        EXPECT_FALSE(out.ok) << name;
        EXPECT_EQ(out.pixels.pixels, src.pixels);
        EXPECT_EQ(out.offsetX, 0);
    }
    EXPECT_TRUE(lib.has("blur"));
}

TEST(FilteredImage, TheCopyStandsWhereTheFilterMovesIt) {
    lk::FilterLibrary lib;
    lib.define(moveFilter());
    lib.defineChain("blur_move", {"blur", "move"});
    // A 40 x 40 pixel picture shown at 20 x 20 points, scaled 2 and placed at (100, 100).
    auto src = lk::Image::fromPixels(PixelBuffer(40, 40, {0, 0, 0, 255}), 20, 20);
    src->x = 100;
    src->y = 100;
    src->xScale = src->yScale = 2;
    auto copy = lk::filteredImage(*src,
                                  {.name = "blur_move",
                                   .blur = {.sizeX = 4, .sigmaX = 2, .sizeY = 4, .sigmaY = 2},
                                   .params = {{"light_angle", M_PI}}},
                                  lib);
    ASSERT_TRUE(copy);
    EXPECT_DOUBLE_EQ(copy->width(), 20);
    // 5 points to the right in the picture's own space, times its scale of 2.
    EXPECT_NEAR(copy->x, 110, 1e-9);
    EXPECT_NEAR(copy->y, 100, 1e-9);
    EXPECT_DOUBLE_EQ(copy->xScale, 2);
    const PixelBuffer px = copy->texture()->pixels();
    ASSERT_EQ(px.width, 40);
    EXPECT_LT(px.at(0, 20).a, 255);  // the blur softened the edge
    EXPECT_NEAR(px.at(20, 20).r, std::lround((std::sin(5.1 * M_PI) * 0.5 + 0.5) * 255), 1);
}

}  // namespace
