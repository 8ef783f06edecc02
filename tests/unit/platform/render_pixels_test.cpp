// What the renderer draws, read back from the headless opengl renderer:
// colours, tint, alpha, masks, capture, placeholders, text, texture lifetimes.
#include <gtest/gtest.h>

#include <SDL_image.h>  // fixture pictures only (a JPEG to load)

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "fixtures/held_workers.hpp"
#include "platform/backend/backend.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/capture.hpp"
#include "platform/display/decoding.hpp"
#include "platform/display/image.hpp"
#include "platform/display/mask.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/text.hpp"
#include "platform/display/texture.hpp"
#include "platform/motion/motion.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/stage.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;

::testing::AssertionResult near(lk::Rgba got, lk::Rgba want, int tol = 6) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ")";
}

constexpr lk::Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255},
    kBlue{0, 0, 255, 255};

class RenderPixels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("lumeko-render-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "image");
        backend_ = lk::Backend::create({.headless = true}).release();
        ASSERT_NE(backend_, nullptr);
        // Fixture pictures: a 40x20 PNG, red left half and blue right half, and a JPEG.
        lk::PixelBuffer px(40, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) px.at(x, y) = x < 20 ? kRed : kBlue;
        ASSERT_TRUE(lk::Backend::savePng(px, (dir_ / "image/halves.png").string()));
        SDL_Surface* s = IMG_Load((dir_ / "image/halves.png").c_str());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SaveJPG(s, (dir_ / "image/halves.jpg").c_str(), 95), 0);
        SDL_FreeSurface(s);
    }
    static void TearDownTestSuite() {
        delete backend_;  // owned here for the whole suite
        backend_ = nullptr;
        fs::remove_all(dir_);
    }
    void SetUp() override {
        lk::Assets::setRoot(dir_.string());
        textures_ = lk::Texture::liveCount();
        objects_ = lk::DisplayObject::liveCount();
        stage_ = lk::Group::create();
    }
    void TearDown() override {
        stage_.reset();
        lk::Log::setSink(nullptr);
        EXPECT_EQ(lk::DisplayObject::liveCount(), objects_);
        EXPECT_EQ(lk::Texture::liveCount(), textures_);
    }
    // An opaque picture of one colour over the whole stage, under what a test puts on it.
    static constexpr lk::Rgba kBack{40, 60, 80, 255};
    void putBackground() {
        auto bg = lk::Image::fromPixels(lk::PixelBuffer(800, 480, kBack));
        bg->x = 400;
        bg->y = 240;
        stage_->insert(bg);
    }
    lk::PixelBuffer draw() {
        backend_->render(*stage_);
        return backend_->readPixels();
    }

    static inline lk::Backend* backend_ = nullptr;
    static inline fs::path dir_;
    long textures_ = 0, objects_ = 0;
    lk::GroupPtr stage_;
};

TEST_F(RenderPixels, OpenglRendererAtStageSize) {
    EXPECT_EQ(backend_->rendererName(), "opengl");
    EXPECT_EQ(backend_->outputWidth(), 800);
    EXPECT_EQ(backend_->contentScale().sx, 1);
    auto px = draw();
    EXPECT_EQ(px.width, 800);
    EXPECT_EQ(px.height, 480);
    EXPECT_TRUE(near(px.at(400, 240), kBlack));
}

TEST_F(RenderPixels, FillsTintAndAlpha) {
    auto red = lk::Rect::create(100, 100, 100, 100);
    red->setFillColor({1, 0, 0});
    stage_->insert(red);
    auto tinted = lk::Image::fromPixels(lk::PixelBuffer(50, 50, kWhite));
    tinted->x = 300;
    tinted->y = 100;
    tinted->tint = {1, 0.5, 0};
    stage_->insert(tinted);
    auto half = lk::Rect::create(500, 100, 50, 50);
    half->alpha = 0.5;
    stage_->insert(half);
    auto group = lk::Group::create();
    group->alpha = 0.5;  // multiplies its children
    auto child = lk::Rect::create(700, 100, 50, 50);
    child->alpha = 0.5;
    group->insert(child);
    stage_->insert(group);
    auto hidden = lk::Rect::create(100, 300, 50, 50);
    hidden->isVisible = false;
    stage_->insert(hidden);
    auto stroked = lk::Rect::create(300, 300, 100, 100);
    stroked->setFillColor({0, 0, 1});
    stroked->strokeWidth = 10;
    stroked->setStrokeColor({0, 1, 0});
    stage_->insert(stroked);

    auto px = draw();
    EXPECT_TRUE(near(px.at(100, 100), kRed));
    EXPECT_TRUE(near(px.at(300, 100), {255, 128, 0, 255}));
    EXPECT_TRUE(near(px.at(500, 100), {128, 128, 128, 255}));
    EXPECT_TRUE(near(px.at(700, 100), {64, 64, 64, 255}));
    EXPECT_TRUE(near(px.at(100, 300), kBlack));
    EXPECT_TRUE(near(px.at(300, 300), kBlue));
    EXPECT_TRUE(near(px.at(300, 251), {0, 255, 0, 255}));  // the stroke straddles the edge
    EXPECT_TRUE(near(px.at(300, 246), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px.at(300, 243), kBlack));
}

TEST_F(RenderPixels, PicturesFromFilesAtNaturalAndGivenSize) {
    for (const char* file : {"image/halves.png", "image/halves.jpg"}) {
        SCOPED_TRACE(file);
        stage_->removeAll();
        auto natural = lk::Image::create(file);
        EXPECT_FALSE(natural->isPlaceholder());
        EXPECT_EQ(natural->width(), 40);
        EXPECT_EQ(natural->height(), 20);
        EXPECT_EQ(natural->fileImage, file);
        natural->x = 100;
        natural->y = 100;
        auto big = lk::Image::create(file, 200, 100);
        big->x = 400;
        big->y = 240;
        big->xScale = -1;  // flipped: blue on the left
        stage_->insert(natural);
        stage_->insert(big);
        auto px = draw();
        const int tol = 40;  // JPEG
        EXPECT_TRUE(near(px.at(85, 100), kRed, tol));
        EXPECT_TRUE(near(px.at(115, 100), kBlue, tol));
        EXPECT_TRUE(near(px.at(330, 240), kBlue, tol));
        EXPECT_TRUE(near(px.at(470, 240), kRed, tol));
        EXPECT_TRUE(near(px.at(400, 300), kBlack, tol));
    }
}

TEST_F(RenderPixels, MissingPictureGivesPlaceholderAndEvent) {
    std::vector<nlohmann::json> events;
    lk::Log::setSink([&](const nlohmann::json& j) { events.push_back(j); });
    auto img = lk::Image::create("image/nope/absent.png", 100, 100);
    EXPECT_TRUE(img->isPlaceholder());
    EXPECT_EQ(img->width(), 100);
    EXPECT_EQ(img->fileImage, "image/nope/absent.png");
    img->x = 400;
    img->y = 240;
    stage_->insert(img);
    auto natural = lk::Image::create("image/nope/other.png");
    EXPECT_EQ(natural->width(), 64);
    bool missingEvent = false, errorEvent = false;
    for (const auto& e : events) {
        if (e.value("ev", "") == "missing" && e.value("file", "") == "image/nope/absent.png") {
            missingEvent = true;
        }
        if (e.value("ev", "") == "error" &&
            e.value("msg", "").find("image/nope/absent.png") != std::string::npos) {
            errorEvent = true;
        }
    }
    EXPECT_TRUE(missingEvent);
    EXPECT_TRUE(errorEvent);
    // Magenta and black checks are drawn, clearly visible.
    auto px = draw();
    int magenta = 0;
    for (int x = 360; x < 440; ++x) magenta += near(px.at(x, 246), {255, 0, 255, 255}, 10) ? 1 : 0;
    EXPECT_GT(magenta, 20);
    // A sprite sheet and a mask from missing files do not crash either.
    auto sheet = lk::ImageSheet::create("image/nope/sheet.png", {.frameWidth = 10});
    auto sprite = lk::Sprite::create(sheet);
    sprite->setFrame(5);
    stage_->insert(sprite);
    auto mask = lk::Mask::load("image/nope/mask.png");
    img->setMask(mask);
    draw();
}

TEST_F(RenderPixels, TextureCacheSharesAndFrees) {
    const std::string file = "image/halves.png";
    {
        auto a = lk::Image::create(file);
        auto b = lk::Image::create(file, 10, 10);
        EXPECT_EQ(a->texture(), b->texture());
        EXPECT_EQ(lk::Texture::liveCount(), textures_ + 1);
        EXPECT_EQ(lk::TextureCache::useCount(file), 2);
        stage_->insert(a);
        stage_->insert(b);
        draw();  // uploads
        a->removeSelf();
        a.reset();
        EXPECT_EQ(lk::TextureCache::useCount(file), 1);
        stage_->removeAll();
    }
    EXPECT_EQ(lk::TextureCache::useCount(file), 0);
    EXPECT_EQ(lk::Texture::liveCount(), textures_);
    EXPECT_TRUE(lk::TextureCache::exists(file));
    EXPECT_FALSE(lk::TextureCache::exists("image/none.png"));
}

// A mask picture: white on the left half, black on the right, 100x100.
lk::MaskPtr halfMask() {
    lk::PixelBuffer px(100, 100, {0, 0, 0, 255});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) px.at(x, y) = kWhite;
    return lk::Mask::fromPixels(px);
}

TEST_F(RenderPixels, MaskShowsWhiteHidesBlackAndOutside) {
    auto img = lk::Image::fromPixels(lk::PixelBuffer(300, 300, kWhite));
    img->x = 400;
    img->y = 240;
    img->setMask(halfMask());  // covers 350..450 x 190..290; white part 350..400
    stage_->insert(img);
    auto px = draw();
    EXPECT_TRUE(near(px.at(375, 240), kWhite));
    EXPECT_TRUE(near(px.at(425, 240), kBlack));
    EXPECT_TRUE(near(px.at(300, 240), kBlack));  // picture, but outside the mask
    EXPECT_TRUE(near(px.at(375, 320), kBlack));

    img->maskScaleX = 2;  // white part now 300..400
    img->maskX = 50;      // and moved: 350..450
    px = draw();
    EXPECT_TRUE(near(px.at(360, 240), kWhite));
    EXPECT_TRUE(near(px.at(440, 240), kWhite));
    EXPECT_TRUE(near(px.at(460, 240), kBlack));
    EXPECT_TRUE(near(px.at(340, 240), kBlack));

    // The mask follows the object's own transform.
    img->maskScaleX = 1;
    img->maskX = 0;
    img->rotation = 180;  // the white half is now on the right
    px = draw();
    EXPECT_TRUE(near(px.at(425, 240), kWhite));
    EXPECT_TRUE(near(px.at(375, 240), kBlack));
}

TEST_F(RenderPixels, GreyMaskAndMaskedGroupsNest) {
    lk::PixelBuffer grey(100, 100, {128, 128, 128, 255});
    auto outer = lk::Group::create();
    outer->x = 200;
    outer->y = 200;
    outer->setMask(lk::Mask::fromPixels(grey));
    auto r = lk::Rect::create(0, 0, 200, 200);
    outer->insert(r);
    stage_->insert(outer);

    auto g = lk::Group::create();
    g->x = 600;
    g->y = 200;
    g->setMask(halfMask());
    auto inner = lk::Group::create();
    inner->setMask(lk::Mask::fromPixels(lk::PixelBuffer(40, 40, kWhite)));
    auto blue = lk::Rect::create(0, 0, 200, 200);
    blue->setFillColor({0, 0, 1});
    inner->insert(blue);
    g->insert(inner);
    auto red = lk::Rect::create(20, 40, 20, 20);  // right half: hidden by g's mask
    red->setFillColor({1, 0, 0});
    g->insert(red);
    stage_->insert(g);

    auto px = draw();
    EXPECT_TRUE(near(px.at(200, 200), {128, 128, 128, 255}, 8));
    EXPECT_TRUE(near(px.at(590, 200), kBlue));   // inside both masks
    EXPECT_TRUE(near(px.at(570, 200), kBlack));  // outside the inner 40x40 mask
    EXPECT_TRUE(near(px.at(610, 200), kBlack));  // right half hidden by the outer mask
    EXPECT_TRUE(near(px.at(620, 240), kBlack));  // red child hidden too
}

TEST_F(RenderPixels, CaptureMatchesTheStage) {
    auto group = lk::Group::create();
    group->x = 200;
    group->y = 200;
    auto red = lk::Rect::create(0, 0, 100, 60);
    red->setFillColor({1, 0, 0});
    auto blue = lk::Circle::create(0, 0, 20);
    blue->setFillColor({0, 0, 1});
    group->insert(red);
    group->insert(blue);
    stage_->insert(group);

    lk::Bounds b;
    auto px = lk::captureToPixels(*group, &b);
    ASSERT_EQ(px.width, 100);
    ASSERT_EQ(px.height, 60);
    EXPECT_TRUE(near(px.at(50, 30), kBlue));
    EXPECT_TRUE(near(px.at(5, 5), kRed));

    auto shot = lk::capture(*group);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 60);
    EXPECT_EQ(shot->x, 200);
    EXPECT_EQ(shot->y, 200);
    // The capture drawn elsewhere looks like the group.
    shot->x = 500;
    stage_->insert(shot);
    auto stage = draw();
    for (int dy = -25; dy <= 25; dy += 5) {
        for (int dx = -45; dx <= 45; dx += 5) {
            ASSERT_TRUE(near(stage.at(500 + dx, 200 + dy), stage.at(200 + dx, 200 + dy), 8))
                << dx << "," << dy;
        }
    }

    // A half-transparent object captures as straight alpha.
    auto ghost = lk::Rect::create(100, 400, 20, 20);
    ghost->setFillColor({0, 1, 0});
    ghost->alpha = 0.5;
    stage_->insert(ghost);
    auto gp = lk::captureToPixels(*ghost);
    ASSERT_FALSE(gp.empty());
    EXPECT_TRUE(near(gp.at(10, 10), {0, 255, 0, 128}, 4));

    // Capture of a masked group inside a masked group keeps the masks.
    group->setMask(halfMask());
    auto masked = lk::captureToPixels(*group);
    ASSERT_FALSE(masked.empty());
    EXPECT_TRUE(near(masked.at(30, 30), kBlue));
    EXPECT_EQ(masked.at(80, 30).a, 0);

    // Nothing to capture: empty, logged.
    auto empty = lk::Group::create();
    EXPECT_TRUE(lk::captureToPixels(*empty).empty());
    EXPECT_EQ(lk::capture(*empty), nullptr);
}

TEST_F(RenderPixels, TextFallbackFontWrapAndColour) {
    std::vector<nlohmann::json> events;
    lk::Log::setSink([&](const nlohmann::json& j) { events.push_back(j); });
    // A missing font is reported once a process: a name no test opened
    // before, in any order or on a repeated run.
    static int runs = 0;
    const std::string absent = "fonts/absent-" + std::to_string(++runs) + ".ttf";
    auto t = lk::Text::create({.text = "Hello", .font = absent, .fontSize = 40, .color = {1, 0, 0}});
    EXPECT_GT(t->width(), 60);
    EXPECT_GT(t->height(), 30);
    bool missing = false;
    for (const auto& e : events) missing |= e.value("file", "") == absent;
    EXPECT_TRUE(missing);

    auto one = lk::Text::create({.text = "one two three four", .font = "fonts/absent.ttf"});
    auto wrapped = lk::Text::create(
        {.text = "one two three four", .font = "fonts/absent.ttf", .wrapWidth = 80});
    EXPECT_EQ(wrapped->width(), 80);
    EXPECT_GT(wrapped->height(), 2 * one->height() - 2);
    auto empty = lk::Text::create({.text = ""});
    EXPECT_EQ(empty->width(), 0);
    empty->setText("now");
    EXPECT_GT(empty->width(), 0);

    // A big filled glyph: the middle of an "I" bar is red.
    auto bar = lk::Text::create({.text = "I", .font = "fonts/absent.ttf", .fontSize = 200});
    bar->setColor({1, 0, 0});
    bar->x = 400;
    bar->y = 240;
    stage_->insert(bar);
    auto px = draw();
    int red = 0;
    for (int x = 380; x < 420; ++x) red += near(px.at(x, 240), kRed, 10) ? 1 : 0;
    EXPECT_GT(red, 5);
}

TEST_F(RenderPixels, LinesPolygonsAndSprites) {
    auto line = lk::Line::create({{0, 0}, {200, 0}, {200, 100}}, 10, {1, 1, 1});
    line->x = 100;
    line->y = 100;
    stage_->insert(line);
    std::vector<lk::Point> vee = {{0, 0}, {50, 100}, {100, 0}, {50, 40}};
    auto poly = lk::Polygon::create(500, 100, vee);
    poly->setFillColor({0, 0, 1});
    stage_->insert(poly);
    lk::PixelBuffer sheetPx(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) sheetPx.at(x, y) = x < 10 ? kRed : kBlue;
    auto sheet = std::make_shared<lk::ImageSheet>(lk::TextureCache::fromPixels(sheetPx),
                                                  lk::SheetOptions{10, 10, 2});
    auto sprite = lk::Sprite::create(sheet);
    sprite->x = 400;
    sprite->y = 400;
    sprite->xScale = sprite->yScale = 4;
    stage_->insert(sprite);

    auto px = draw();
    EXPECT_TRUE(near(px.at(200, 100), kWhite));
    EXPECT_TRUE(near(px.at(300, 150), kWhite));
    EXPECT_TRUE(near(px.at(200, 120), kBlack));
    EXPECT_TRUE(near(px.at(500, 120), kBlue));  // lower part of the V
    EXPECT_TRUE(near(px.at(500, 60), kBlack));  // the notch
    EXPECT_TRUE(near(px.at(400, 400), kRed));
    sprite->setFrame(2);
    px = draw();
    EXPECT_TRUE(near(px.at(400, 400), kBlue));
}

long differing(const lk::PixelBuffer& a, const lk::PixelBuffer& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const auto &p = a.pixels[i], &q = b.pixels[i];
        n += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
    }
    return n;
}

// A stage of every kind of thing the renderer draws, and changes to it.
struct ChangingStage {
    explicit ChangingStage(lk::Group& stage) : stage_(stage) {
        // Shaded across and down, so that a background copied from the
        // wrong place or the wrong way up shows.
        lk::PixelBuffer bgPx(800, 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 800; ++x) {
                bgPx.at(x, y) = {Uint8(x * 255 / 799), Uint8(y * 255 / 479), 80, 255};
            }
        }
        bg = lk::Image::fromPixels(bgPx);
        bg->x = 400;
        bg->y = 240;
        stage.insert(bg);
        for (int i = 0; i < 4; ++i) {
            auto r = lk::Rect::create(200 + 30 * i, 200, 80, 80, i == 1 ? 10 : 0);
            r->setFillColor({0.2 * i, 1 - 0.2 * i, 0.5});
            r->alpha = 0.8;
            stage.insert(r);
            boxes.push_back(r);
        }
        group = lk::Group::create();
        group->x = 600;
        group->y = 120;
        label = lk::Text::create({.text = "one", .font = "fonts/absent.ttf", .fontSize = 30});
        group->insert(label);
        stage.insert(group);
        masked = lk::Image::fromPixels(lk::PixelBuffer(200, 200, kWhite));
        masked->x = 120;
        masked->y = 380;
        masked->setMask(halfMask());
        stage.insert(masked);
        lk::PixelBuffer sheetPx(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) sheetPx.at(x, y) = x < 10 ? kRed : kBlue;
        sprite = lk::Sprite::create(std::make_shared<lk::ImageSheet>(
            lk::TextureCache::fromPixels(sheetPx), lk::SheetOptions{10, 10, 2}));
        sprite->x = 700;
        sprite->y = 400;
        sprite->xScale = sprite->yScale = 3;
        stage.insert(sprite);
        thin = lk::Line::create({{0, 0}, {100, 30}}, 6, {1, 1, 0});
        thin->x = 450;
        thin->y = 60;
        stage.insert(thin);
        blades = lk::Image::fromPixels(crossPixels());
        blades->x = 520;
        blades->y = 300;
        blades->rotation = 10;
        stage.insert(blades);
    }

    // A cross with soft edges, clear all around it (as a windmill's blades).
    static lk::PixelBuffer crossPixels() {
        lk::PixelBuffer px(120, 120, {0, 0, 0, 0});
        for (int y = 20; y < 100; ++y) {
            for (int x = 20; x < 100; ++x) {
                const int dx = std::abs(2 * x + 1 - 120), dy = std::abs(2 * y + 1 - 120);
                if (dx < 16 || dy < 16) px.at(x, y) = {250, 240, 200, 255};
                else if (dx < 20 || dy < 20) px.at(x, y) = {200, 120, 60, 128};
            }
        }
        return px;
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    std::vector<Change> changes() {
        return {
            {"move", [this] { boxes[0]->x += 7.3; }},
            {"alpha", [this] { boxes[2]->alpha = 0.3; }},
            {"tint",
             [this] {
                 boxes[3]->tint = {1, 0, 0};
             }},
            {"rotate a group", [this] { group->rotation = 20; }},
            {"new text", [this] { label->setText("three"); }},
            {"remove", [this] { boxes[1]->removeSelf(); }},
            {"insert below", [this] { stage_.insert(lk::Rect::create(260, 240, 40, 40), 1); }},
            // a P b Q -> b Q a P: neither P nor Q moves among its neighbours'
            // order, yet their own order flips where they overlap.
            {"reorder",
             [this] {
                 stage_.toFront(*boxes[0]);
                 stage_.toFront(*boxes[2]);
                 stage_.toBack(*boxes[3]);
                 stage_.toBack(*bg);
             }},
            {"move the mask", [this] { masked->maskX = 30; }},
            {"move the masked", [this] { masked->y -= 15; }},
            {"sprite frame", [this] { sprite->setFrame(2); }},
            {"bend the line",
             [this] {
                 thin->append({140, 90});
             }},
            {"hide", [this] { group->isVisible = false; }},
            {"off the stage and back", [this] { boxes[2]->x = -500; }},
            {"stroke", [this] { boxes[3]->strokeWidth = 6; }},
            {"turn a picture clear at its corners", [this] { blades->rotation += 35; }},
            {"turn it magnified", [this] {
                 blades->xScale = blades->yScale = 2.5;
                 blades->rotation += 5;
             }},
            {"turn it shrunk, off the pixel grid", [this] {
                 blades->xScale = blades->yScale = 0.45;
                 blades->x += 0.3;
                 blades->rotation += 50;
             }},
            // Pictures over the boxes, and a box moving under them: the
            // opaque one hides what is below, the see-through one does not.
            {"a see-through picture over the boxes", [this] {
                 auto veil = lk::Image::fromPixels(lk::PixelBuffer(300, 200, {255, 255, 255, 90}));
                 veil->x = 300;
                 veil->y = 240;
                 stage_.insert(veil);
             }},
            {"move under it", [this] { boxes[2]->x = 290; }},
            {"an opaque picture over the boxes", [this] {
                 auto card = lk::Image::fromPixels(lk::PixelBuffer(160, 160, {90, 200, 90, 255}));
                 card->x = 290;
                 card->y = 200;
                 stage_.insert(card);
             }},
            {"move under that", [this] { boxes[2]->x = 292; }},
            // Two areas far apart in one frame, each redrawn in its own.
            {"two far apart at once",
             [this] {
                 sprite->x -= 9;
                 thin->y += 11;
             }},
            // Areas painted over different backgrounds in one frame: two
            // that cross (their union costs too much to be one), one under
            // the opaque picture, one far off.
            {"crossing bars, one under the card, one far off",
             [this] {
                 auto tall = lk::Rect::create(650, 170, 8, 160);
                 auto wide = lk::Rect::create(570, 246, 160, 8);
                 tall->setFillColor({1, 0.5, 0});
                 wide->setFillColor({0, 0.5, 1});
                 wide->alpha = 0.6;
                 stage_.insert(tall);
                 stage_.insert(wide);
                 boxes[2]->x = 294;
                 sprite->x += 5;
             }},
            {"nothing", [] {}},
        };
    }

    lk::Group& stage_;
    std::shared_ptr<lk::Image> bg, masked, blades;
    std::vector<std::shared_ptr<lk::Rect>> boxes;
    lk::GroupPtr group;
    std::shared_ptr<lk::Text> label;
    std::shared_ptr<lk::Sprite> sprite;
    std::shared_ptr<lk::Line> thin;
};

// Each change, drawn by the changed-area path, shows what a whole redraw of
// the same stage shows; the last frame's picture is read back each time.
TEST_F(RenderPixels, ChangedAreasEqualTheWholeRedraw) {
    ChangingStage scene(*stage_);
    backend_->render(*stage_);
    for (const auto& c : scene.changes()) {
        const lk::RenderStats before = backend_->stats();
        c.apply();
        backend_->render(*stage_);
        const lk::RenderStats after = backend_->stats();
        const long calls = backend_->drawCallsLastFrame();
        const lk::PixelBuffer shown = backend_->readPixels();
        backend_->invalidate();
        backend_->render(*stage_);
        EXPECT_EQ(differing(shown, backend_->readPixels()), 0) << c.what;
        if (std::string(c.what) == "nothing") {
            EXPECT_EQ(after.unchanged, before.unchanged + 1);
            EXPECT_EQ(calls, 0);
        } else {
            EXPECT_EQ(after.partial, before.partial + 1) << c.what;
            EXPECT_LT(after.lastChangedFraction, 0.5) << c.what;
        }
    }
}

// A turning picture changes the box around what it shows, not the box
// around its whole rectangle turned (for these blades a ninth of the stage).
TEST_F(RenderPixels, ATurningPictureRedrawsOnlyAroundWhatItShows) {
    putBackground();
    lk::PixelBuffer px(200, 200, {0, 0, 0, 0});  // a disc of radius 50 amid clear pixels
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 99.5) * (x - 99.5) + (y - 99.5) * (y - 99.5) < 50 * 50) px.at(x, y) = kWhite;
    auto disc = lk::Image::fromPixels(px);
    disc->x = 300;
    disc->y = 200;
    stage_->insert(disc);
    backend_->render(*stage_);
    for (const double turn : {5.0, 40.0, 45.0}) {
        disc->rotation = turn;
        const lk::PixelBuffer shown = draw();
        SCOPED_TRACE(turn);
        // The disc's box and a little: 110 x 110 of 800 x 480.
        EXPECT_LT(backend_->stats().lastChangedFraction, 0.035);
        backend_->invalidate();
        EXPECT_EQ(differing(shown, draw()), 0);
    }
}

// A changed area that reaches what a picture shows by a single row (a dot
// passing under the tip of a blade), or only the clear corner of its box,
// shows there what a whole redraw shows.
TEST_F(RenderPixels, AnAreaTouchingAPictureByItsTipOrItsClearCorner) {
    const lk::Rgba back = kBack;
    putBackground();
    auto dot = lk::Rect::create(40, 40, 6, 6);
    dot->setFillColor({1, 0, 0});
    stage_->insert(dot);
    auto blades = lk::Image::fromPixels(ChangingStage::crossPixels());
    blades->x = 400;
    blades->y = 240;
    stage_->insert(blades);
    // Puts the dot's middle at (x, y): its area is its box and two pixels.
    auto dotAt = [&](double x, double y) {
        dot->x = x - (dot->anchorX - 0.5) * 6;
        dot->y = y - (dot->anchorY - 0.5) * 6;
    };
    for (const double turn : {0.0, 30.0, 45.0}) {
        SCOPED_TRACE(turn);
        blades->rotation = turn;
        dotAt(40, 40);
        // The blades' topmost shown pixel.
        const lk::PixelBuffer alone = draw();
        int tipX = -1, tipY = -1;
        for (int y = 0; y < 480 && tipY < 0; ++y) {
            for (int x = 300; x < 500 && tipY < 0; ++x) {
                const lk::Rgba p = alone.at(x, y);
                if (p.r != back.r || p.g != back.g || p.b != back.b) tipX = x, tipY = y;
            }
        }
        ASSERT_GE(tipY, 0);
        // Under the tip, the dot's area ending on the tip's row; then in the
        // box's corner, clear of the cross (texture pixel 25, 25).
        double cx, cy;
        blades->worldMatrix().apply(-35, -35, cx, cy);
        for (const auto& [x, y] : {std::pair{tipX + 0.5, tipY - 4.0}, {cx, cy}}) {
            dotAt(x, y);
            const lk::PixelBuffer shown = draw();
            backend_->invalidate();
            EXPECT_EQ(differing(shown, draw()), 0) << x << ", " << y;
        }
    }
}

// A picture clear at its corners is drawn over its outline only; what it
// shows, turned and scaled, is what the same picture shows drawn over its
// whole box (its corner pixels barely there, in the background's colour).
TEST_F(RenderPixels, APictureDrawnOverItsOutlineShowsWhatItsWholeBoxShows) {
    const lk::Rgba back = kBack;
    putBackground();
    const lk::PixelBuffer cross = ChangingStage::crossPixels();
    lk::PixelBuffer boxed = cross;
    const int n = cross.width - 1;
    for (auto [x, y] : {std::pair{0, 0}, {n, 0}, {0, n}, {n, n}}) {
        boxed.at(x, y) = {back.r, back.g, back.b, 1};
    }
    struct Place {
        double rotation, scale, dx;
    };
    for (const Place& p : {Place{30, 1, 0}, {10, 2.5, 0}, {50, 0.45, 0.3}, {0, 1, 0}}) {
        SCOPED_TRACE(p.rotation);
        lk::PixelBuffer shown[2];
        for (int k = 0; k < 2; ++k) {
            auto pic = lk::Image::fromPixels(k == 0 ? cross : boxed);
            pic->x = 400 + p.dx;
            pic->y = 240;
            pic->rotation = p.rotation;
            pic->xScale = pic->yScale = p.scale;
            stage_->insert(pic);
            shown[k] = draw();
            pic->removeSelf();
        }
        int worst = 0;
        for (std::size_t i = 0; i < shown[0].pixels.size(); ++i) {
            const auto &a = shown[0].pixels[i], &b = shown[1].pixels[i];
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_LE(worst, 2);
    }
}

// A background whose pixels land one for one on the output's shows exactly
// its pixels, whole or in changed areas; half a pixel off, or scaled, it is
// filtered as any picture (each output pixel mixes two of its columns).
TEST_F(RenderPixels, ABackgroundOnThePixelGridShowsItsOwnPixels) {
    lk::PixelBuffer px(800, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x)
            px.at(x, y) = x % 2 ? lk::Rgba{250, 10, 30, 255} : lk::Rgba{10, 200, 250, 255};
    auto bg = lk::Image::fromPixels(px);
    bg->x = 400;
    bg->y = 240;
    stage_->insert(bg);
    EXPECT_EQ(differing(draw(), px), 0);
    auto dot = lk::Rect::create(100, 100, 20, 20);
    stage_->insert(dot);
    draw();
    dot->x = 300;  // its old place is redrawn from the background alone
    EXPECT_TRUE(near(draw().at(100, 100), px.at(100, 100), 0));
    EXPECT_LT(backend_->stats().lastChangedFraction, 0.01);
    // Output column 450 falls between two of the picture's columns.
    for (const auto& [dx, scale] : {std::pair{0.5, 1.0}, {0.0, 1.01}}) {
        bg->x = 400 + dx;
        bg->xScale = scale;
        const lk::Rgba mid = draw().at(450, 300);
        EXPECT_FALSE(near(mid, px.at(449, 300), 20)) << dx << " " << scale;
        EXPECT_FALSE(near(mid, px.at(450, 300), 20)) << dx << " " << scale;
    }
}

// Something moving by a fraction of a pixel a frame is redrawn only once it
// is half a pixel from where it was drawn, and it is drawn exactly where it
// stops; the changed-area path and the whole redraw agree at every frame.
TEST_F(RenderPixels, SlowMotionIsRedrawnByHalfPixelsAndDrawnExactlyWhereItStops) {
    putBackground();
    lk::PixelBuffer px(100, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) px.at(x, y) = {std::uint8_t(2 * x), std::uint8_t(4 * y), 200, 255};
    struct Case {
        const char* what;
        std::function<void(lk::DisplayObject&)> step;
        int redrawEvery;  // frames
    };
    const Case cases[] = {
        {"drift 0.2 px a frame", [](lk::DisplayObject& o) { o.x += 0.2; }, 3},
        // Its outline's sides, 50.5 px from the centre, move 0.11 px a frame.
        {"widen", [](lk::DisplayObject& o) { o.xScale += 0.11 / 50.5; }, 5},
        {"turn", [](lk::DisplayObject& o) { o.rotation += 0.1; }, 0},
        {"drift 0.6 px a frame", [](lk::DisplayObject& o) { o.x += 0.6; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto pic = lk::Image::fromPixels(px);
        pic->x = 300.25;
        pic->y = 200;
        stage_->insert(pic);
        draw();
        long redrawn = 0;
        for (int f = 1; f <= 16; ++f) {
            c.step(*pic);
            const long before = backend_->stats().partial;
            const lk::PixelBuffer shown = draw();
            const bool drew = backend_->stats().partial > before;
            redrawn += drew ? 1 : 0;
            if (c.redrawEvery > 0) {
                EXPECT_EQ(drew, f % c.redrawEvery == 0) << "frame " << f;
            }
            backend_->invalidate();
            EXPECT_EQ(differing(shown, draw()), 0) << "frame " << f;
        }
        if (c.redrawEvery == 0) {
            // 0.1 degrees turn the farthest corner (59 px out) 0.1 px a frame.
            EXPECT_GE(redrawn, 2);
            EXPECT_LE(redrawn, 4);
        }
        // At rest: drawn where it is, as the same picture put there afresh
        // is. (The same texture: where a turned picture lies on its atlas
        // page moves its filtered pixels by a level, and the page holds
        // what earlier tests left.)
        const lk::PixelBuffer stopped = draw();
        auto fresh = lk::Image::fromTexture(pic->texture());
        fresh->x = pic->x, fresh->y = pic->y, fresh->rotation = pic->rotation;
        fresh->xScale = pic->xScale, fresh->yScale = pic->yScale;
        pic->removeSelf();
        stage_->insert(fresh);
        EXPECT_EQ(differing(stopped, draw()), 0);
        fresh->removeSelf();
    }
}

TEST_F(RenderPixels, PresentsOnlyFramesThatChanged) {
    auto r = lk::Rect::create(100, 100, 50, 50);
    stage_->insert(r);
    backend_->render(*stage_);
    backend_->present();
    const lk::RenderStats s0 = backend_->stats();
    for (int i = 0; i < 3; ++i) {
        backend_->render(*stage_);
        backend_->present();
    }
    lk::RenderStats s1 = backend_->stats();
    EXPECT_EQ(s1.presented, s0.presented);
    EXPECT_EQ(s1.unchanged, s0.unchanged + 3);
    r->x = 300;
    backend_->render(*stage_);
    backend_->render(*stage_);  // unchanged, but the change is still to be shown
    backend_->present();
    s1 = backend_->stats();
    EXPECT_EQ(s1.presented, s0.presented + 1);
    // Another stage: what the last one drew goes.
    auto other = lk::Group::create();
    backend_->render(*other);
    backend_->present();
    EXPECT_EQ(backend_->stats().presented, s1.presented + 1);
    EXPECT_TRUE(near(backend_->readPixels().at(300, 100), kBlack));
}

// The pictures a scene makes while a go-to builds it (in its create and its
// "will") are decoded on workers; drawn in the same frame, they show.
TEST_F(RenderPixels, AGoToDecodesTheScenesPicturesAside) {
    lk::TextureCache::dropIdle();  // what earlier tests left
    lk::Clock clock;
    lk::Motion motion{clock};
    lk::Stage stage;
    lk::SceneManager scenes{stage.sceneLayer(), motion};
    scenes.registerScene("pictures",
                         {.create =
                              [](lk::Scene& s, const lk::SceneEvent&) {
                                  auto png = lk::Image::create("image/halves.png", 200, 100);
                                  png->x = 200;
                                  png->y = 100;
                                  s.view().insert(png);
                              },
                          .show =
                              [](lk::Scene& s, const lk::SceneEvent& e) {
                                  if (e.phase != lk::ScenePhase::Will) return;
                                  auto jpg = lk::Image::create("image/halves.jpg", 200, 100);
                                  jpg->x = 600;
                                  jpg->y = 300;
                                  s.view().insert(jpg);
                              }});
    const long before = lk::backgroundDecodesStarted();
    scenes.goTo("pictures");
    EXPECT_EQ(lk::backgroundDecodesStarted(), before + 2);
    backend_->render(stage.root());
    const lk::PixelBuffer px = backend_->readPixels();
    EXPECT_TRUE(near(px.at(150, 100), kRed));
    EXPECT_TRUE(near(px.at(250, 100), kBlue));
    EXPECT_TRUE(near(px.at(550, 300), kRed, 12));  // a JPEG
    EXPECT_TRUE(near(px.at(650, 300), kBlue, 12));
    backend_->invalidate();
}

// Pictures decoded aside are taken when ready, but a file that turns out
// unreadable is reported at a time that does not depend on the workers: when
// its picture is first drawn, or ten frame starts after it was loaded.
TEST_F(RenderPixels, AFileThatFailsToDecodeAsideIsReportedWhenNeededOrByItsDeadline) {
    lk::TextureCache::dropIdle();
    {
        // A PNG whose header gives a size, with nothing after it.
        std::ifstream in((dir_ / "image/halves.png").string(), std::ios::binary);
        char head[33];
        in.read(head, sizeof head);
        std::ofstream((dir_ / "image/cut1.png").string(), std::ios::binary).write(head, 33);
        std::ofstream((dir_ / "image/cut2.png").string(), std::ios::binary).write(head, 33);
    }
    std::vector<std::string> reported;
    lk::Log::setSink([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "missing") reported.push_back(e.value("file", ""));
    });
    lk::ImagePtr drawn = lk::Image::create("image/cut1.png");
    lk::ImagePtr unseen = lk::Image::create("image/cut2.png");
    lk::ImagePtr good = lk::Image::create("image/halves.png");
    EXPECT_EQ(unseen->width(), 40);  // from the header, before any decoding
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lk::attachBackgroundDecodes();
    EXPECT_TRUE(reported.empty());  // decoded or not, nothing is said before it is needed
    drawn->x = 400;
    drawn->y = 240;
    stage_->insert(drawn);
    auto px = draw();
    EXPECT_EQ(reported, std::vector<std::string>{"image/cut1.png"});
    int magenta = 0;  // the placeholder's checks, at the size the header gave
    for (int x = 380; x < 420; ++x) magenta += near(px.at(x, 236), {255, 0, 255, 255}, 10) ? 1 : 0;
    EXPECT_GT(magenta, 10);
    for (int frame = 2; frame < 10; ++frame) lk::attachBackgroundDecodes();
    EXPECT_EQ(reported.size(), 1u);
    lk::attachBackgroundDecodes();  // the tenth frame start since they were loaded
    EXPECT_EQ(reported, (std::vector<std::string>{"image/cut1.png", "image/cut2.png"}));
    EXPECT_TRUE(good->texture()->holdsPixels());
    stage_->removeAll();
    drawn.reset();
    unseen.reset();
    good.reset();
    lk::TextureCache::dropIdle();
    backend_->invalidate();
}

std::atomic<int> gRemadeRows{0};
void countRow(lk::Rgba*, int) {
    ++gRemadeRows;
}

// A picture remade from a file (a mask's coverage) is made on a worker:
// given up (and let go by the cache) before any worker began it, it is never
// made; made and never taken, its pixels go with it (the fixture's count and
// the leak check).
TEST_F(RenderPixels, ARemadePictureIsMadeAsideOrNotAtAll) {
    using lumeko::fixtures::drainWorkers;
    lk::TextureCache::dropIdle();
    gRemadeRows = 0;
    {
        lumeko::fixtures::HeldWorkers held;
        auto dropped = lk::TextureCache::loadRemade("image/halves.png", countRow);
        EXPECT_EQ(dropped->width(), 40);  // from the header, before any decoding
        EXPECT_EQ(dropped->height(), 20);
        dropped.reset();
        lk::TextureCache::dropIdle();
    }
    drainWorkers();
    EXPECT_EQ(gRemadeRows.load(), 0);
    auto made = lk::TextureCache::loadRemade("image/halves.png", countRow);
    drainWorkers();
    EXPECT_EQ(gRemadeRows.load(), 20);  // a row at a time, on a worker
    made.reset();
    lk::TextureCache::dropIdle();
    // Asked for while every worker is busy, it is made where it is asked.
    lumeko::fixtures::HeldWorkers held;
    auto here = lk::TextureCache::loadRemade("image/halves.png", countRow);
    EXPECT_EQ(here->alphaAt(0, 0), 255);
    EXPECT_EQ(gRemadeRows.load(), 40);
}

// Every ask for a file remade by one remake, while one is held or the cache
// keeps it idle, gets that one: decoded and remade once. The file's own
// picture and its other remakes are pictures of their own, and a mask read
// from the shared coverage is the mask its picture's pixels make.
TEST_F(RenderPixels, RemadePicturesOfAFileAreSharedAndMadeOnce) {
    using lumeko::fixtures::drainWorkers;
    lk::TextureCache::dropIdle();
    gRemadeRows = 0;
    const std::string file = "image/halves.png";
    const long decodes = lk::backgroundDecodesStarted();
    auto a = lk::TextureCache::loadRemade(file, countRow);
    auto b = lk::TextureCache::loadRemade(file, countRow);
    EXPECT_EQ(a, b);
    EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 1);
    EXPECT_EQ(lk::TextureCache::useCount(file, countRow), 2);
    drainWorkers();
    EXPECT_EQ(gRemadeRows.load(), 20);

    const lk::MaskPtr mask = lk::Mask::load(file);
    const lk::MaskPtr twin = lk::Mask::load(file);
    const lk::TexturePtr picture = lk::TextureCache::load(file);
    EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 3);
    EXPECT_EQ(twin->coverage(), mask->coverage());
    EXPECT_NE(mask->coverage(), a);
    EXPECT_NE(picture, a);
    EXPECT_NE(picture, mask->coverage());
    EXPECT_EQ(lk::TextureCache::useCount(file), 1);  // the plain picture's holders only
    const lk::MaskPtr want = lk::Mask::fromPixels(picture->pixels());
    EXPECT_TRUE(near(picture->pixels().at(0, 0), kRed));
    int differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) differ += twin->valueAt(x, y) != want->valueAt(x, y);
    EXPECT_EQ(differ, 0);

    // Let go by both holders, it waits idle for the next ask.
    a.reset();
    b.reset();
    EXPECT_EQ(lk::TextureCache::useCount(file, countRow), 0);
    auto again = lk::TextureCache::loadRemade(file, countRow);
    EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 3);
    drainWorkers();
    EXPECT_EQ(gRemadeRows.load(), 20);
}

// A mask that several pictures share stays whole while any of them holds it:
// one going leaves the others' drawing and hit tests as they were. Once the
// last goes it is idle in the cache (no leak), and freed when the cache lets
// it go.
TEST_F(RenderPixels, ASharedMaskLivesAsLongAsItsLastHolder) {
    lk::TextureCache::dropIdle();
    const std::string file = "image/leftmask.png";
    lk::PixelBuffer left(40, 40, kBlack);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) left.at(x, y) = kWhite;
    ASSERT_TRUE(lk::Backend::savePng(left, (dir_ / file).string()));
    std::weak_ptr<lk::Texture> coverage;
    {
        std::vector<lk::ImagePtr> masked;
        for (int i = 0; i < 3; ++i) {
            masked.push_back(lk::Image::fromPixels(lk::PixelBuffer(40, 40, kWhite)));
            masked.back()->x = 200 + 200 * i;
            masked.back()->y = 240;
            masked.back()->setMask(lk::Mask::load(file));
            stage_->insert(masked.back());
        }
        coverage = masked[0]->mask->coverage();
        EXPECT_EQ(masked[2]->mask->coverage(), coverage.lock());
        for (int gone = 0; gone < 3; ++gone) {
            SCOPED_TRACE(gone);
            const auto px = draw();
            for (int i = gone; i < 3; ++i) {
                const int x = 200 + 200 * i;
                EXPECT_TRUE(near(px.at(x - 10, 240), kWhite));
                EXPECT_TRUE(near(px.at(x + 10, 240), kBlack));
                EXPECT_TRUE(masked[std::size_t(i)]->hitTest(x - 10, 240));
                EXPECT_FALSE(masked[std::size_t(i)]->hitTest(x + 10, 240));
            }
            EXPECT_FALSE(coverage.expired());
            masked[std::size_t(gone)]->removeSelf();
            masked[std::size_t(gone)].reset();
        }
        draw();
    }
    EXPECT_FALSE(coverage.expired());  // idle: kept for the next scene, not held
    EXPECT_EQ(lk::Texture::liveCount(), textures_);
    lk::TextureCache::dropIdle();
    EXPECT_TRUE(coverage.expired());
}

// A missing mask file is reported once however many pictures ask for it,
// as a mask, with what stands in: a white 64 x 64 box, all of which shows.
TEST_F(RenderPixels, AMissingMaskIsReportedOnceForAllItsHolders) {
    lk::TextureCache::dropIdle();
    std::vector<std::string> missing, errors;
    lk::Log::setSink([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "missing") missing.push_back(e.value("file", ""));
        if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
    });
    const std::string file = "image/nope/hole.png";
    std::vector<lk::MaskPtr> masks;
    for (int i = 0; i < 3; ++i) masks.push_back(lk::Mask::load(file));
    EXPECT_EQ(missing, std::vector<std::string>{file});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("missing mask: " + file + " (", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("a white 64 x 64 one stands in"), std::string::npos) << errors[0];
    for (const auto& m : masks) {
        EXPECT_EQ(m->coverage(), masks[0]->coverage());
        EXPECT_EQ(m->valueAt(0, 0), 1.0);
        EXPECT_EQ(m->valueAt(63, 63), 1.0);
        EXPECT_EQ(m->valueAt(64, 0), 0.0);
    }
    // Let go and asked for again while the cache keeps it: nothing new is said.
    masks.clear();
    masks.push_back(lk::Mask::load(file));
    lk::attachBackgroundDecodes();
    EXPECT_EQ(missing.size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

// A mask's file that cannot be decoded is reported when the mask is first
// read, not before, and the mask shows all of the box its header gave; a
// missing one is reported at once and shows all of 64 x 64. Reading a mask
// copies no picture's pixels.
TEST_F(RenderPixels, AMaskWhoseFileFailsShowsAllOfItsBox) {
    lk::TextureCache::dropIdle();
    {
        std::ifstream in((dir_ / "image/halves.png").string(), std::ios::binary);
        char head[33];
        in.read(head, sizeof head);
        std::ofstream((dir_ / "image/cutmask.png").string(), std::ios::binary).write(head, 33);
    }
    std::vector<std::string> reported, errors;
    lk::Log::setSink([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "missing") reported.push_back(e.value("file", ""));
        if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
    });
    const long copies = lk::Texture::pixelCopies();
    auto cut = lk::Mask::load("image/cutmask.png");
    auto cutToo = lk::Mask::load("image/cutmask.png");
    EXPECT_EQ(cut->width(), 40);
    EXPECT_EQ(cut->height(), 20);
    lumeko::fixtures::drainWorkers();
    lk::attachBackgroundDecodes();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(cut->valueAt(39, 19), 1.0);
    EXPECT_EQ(cut->valueAt(40, 0), 0.0);
    EXPECT_EQ(cutToo->valueAt(39, 19), 1.0);
    EXPECT_EQ(reported, std::vector<std::string>{"image/cutmask.png"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "missing mask: image/cutmask.png (could not be decoded); a white 40 x 20 one stands "
              "in");
    auto missing = lk::Mask::load("image/nope/mask.png");
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(missing->width(), 64);
    EXPECT_EQ(missing->valueAt(63, 63), 1.0);
    EXPECT_EQ(missing->valueAt(64, 0), 0.0);
    EXPECT_EQ(lk::Texture::pixelCopies(), copies);
    lk::attachBackgroundDecodes();  // nothing more is said of either
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(RenderPixels, CachedPicturesOutliveTheirHoldersWithinTheBudget) {
    const std::string file = "image/halves.png";  // 40 x 20: 3200 bytes
    const auto budget = lk::TextureCache::budget();
    lk::TextureCache::dropIdle();  // what earlier tests left
    {
        auto img = lk::Image::create(file);
        EXPECT_TRUE(img->texture()->holdsPixels());
        stage_->insert(img);
        draw();  // uploads, then lets the decoded pixels go
        EXPECT_FALSE(img->texture()->holdsPixels());
        // Read from the file again when asked for.
        const lk::PixelBuffer px = img->texture()->pixels();
        ASSERT_EQ(px.width, 40);
        EXPECT_TRUE(near(px.at(5, 5), kRed));
        EXPECT_TRUE(near(px.at(35, 5), kBlue));
        stage_->removeAll();
    }
    // Nothing holds it, the cache still does: the next load is the same picture.
    EXPECT_EQ(lk::TextureCache::useCount(file), 0);
    EXPECT_EQ(lk::TextureCache::idleCount(), 1);
    EXPECT_EQ(lk::TextureCache::idleBytes(), 3200u);
    const long live = lk::Texture::liveCount();
    {
        auto again = lk::Image::create(file);
        again->x = 400;
        again->y = 240;
        EXPECT_EQ(lk::Texture::liveCount(), live + 1);
        EXPECT_EQ(lk::TextureCache::idleCount(), 0);
        stage_->insert(again);
        auto px = draw();  // drawn again from what the GPU keeps
        EXPECT_TRUE(near(px.at(400 - 10, 240), kRed));
        stage_->removeAll();
    }
    // Past the budget the least recently used idle pictures go.
    lk::TextureCache::setBudget(1000);
    EXPECT_EQ(lk::TextureCache::idleCount(), 0);
    EXPECT_EQ(lk::TextureCache::useCount(file), 0);
    lk::TextureCache::setBudget(budget);
}

// A picture from a file knows its drawn box after its pixels went to the
// GPU, and when it is taken from the cache again to be decoded anew: laying
// a scene out by it neither reads its file again nor copies its pixels.
TEST_F(RenderPixels, APictureKnowsItsDrawnBoxWithoutItsPixels) {
    lk::TextureCache::dropIdle();
    lk::PixelBuffer px(40, 20);  // a red bar in a clear margin, in a faint shadow
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 38; ++x) px.at(x, y) = {0, 0, 0, 30};
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x) px.at(x, y) = kRed;
    ASSERT_TRUE(lk::Backend::savePng(px, (dir_ / "image/bar.png").string()));
    const lk::PixelBox bar{10, 5, 30, 15};
    {
        auto img = lk::Image::create("image/bar.png", 80, 40);
        EXPECT_EQ(img->texture()->drawnBox(), bar);  // waits for its decode
        img->x = 400;
        img->y = 240;  // box 360..440 x 220..260
        stage_->insert(img);
        draw();
        ASSERT_FALSE(img->texture()->holdsPixels());
        const long copies = lk::Texture::pixelCopies();
        const lk::Bounds b = img->drawnBounds();
        EXPECT_NEAR(b.xMin, 380, 1e-6);
        EXPECT_NEAR(b.yMin, 230, 1e-6);
        EXPECT_NEAR(b.xMax, 420, 1e-6);
        EXPECT_NEAR(b.yMax, 250, 1e-6);
        EXPECT_EQ(lk::Texture::pixelCopies(), copies);
        stage_->removeAll();
    }
    // Never drawn, its pixels given back when scenes went by; then taken from
    // the cache again while it is decoded anew.
    fs::copy_file(dir_ / "image/bar.png", dir_ / "image/bar2.png",
                  fs::copy_options::overwrite_existing);
    auto unseen = lk::Image::create("image/bar2.png");
    lk::finishBackgroundDecodes();
    lk::beginSceneChange();
    lk::beginSceneChange();
    lk::releaseUndrawnPixels();
    ASSERT_FALSE(unseen->texture()->holdsPixels());
    const long copies = lk::Texture::pixelCopies();
    EXPECT_EQ(unseen->texture()->drawnBox(), bar);
    unseen.reset();
    auto again = lk::Image::create("image/bar2.png");
    EXPECT_EQ(again->texture()->drawnBox(), bar);
    EXPECT_EQ(lk::Texture::pixelCopies(), copies);
    lk::finishBackgroundDecodes();
    EXPECT_EQ(again->texture()->drawnBox(), bar);
    again.reset();
    lk::TextureCache::dropIdle();
    backend_->invalidate();
}

// A picture made before the scene left began and never drawn since (an
// overlay's button while the menu shows) gives its pixels back once the scene
// has settled, and shows as ever when it is drawn after all; the pictures of
// the scene shown and of the one left keep theirs until they are uploaded.
TEST_F(RenderPixels, PicturesNotDrawnForAWholeSceneLetTheirPixelsGo) {
    lk::TextureCache::dropIdle();
    lk::releaseUndrawnPixels();  // what earlier tests left
    auto old = lk::Image::create("image/halves.png");
    lk::beginSceneChange();  // the scene left
    auto left = lk::Image::create("image/halves.jpg");
    lk::beginSceneChange();  // the scene shown
    fs::copy_file(dir_ / "image/halves.png", dir_ / "image/halves2.png",
                  fs::copy_options::overwrite_existing);
    auto shown = lk::Image::create("image/halves2.png");
    lk::finishBackgroundDecodes();
    ASSERT_TRUE(old->texture()->holdsPixels());
    EXPECT_EQ(lk::releaseUndrawnPixels(), 40u * 20 * 4);
    EXPECT_FALSE(old->texture()->holdsPixels());
    EXPECT_TRUE(left->texture()->holdsPixels());
    EXPECT_TRUE(shown->texture()->holdsPixels());
    shown.reset();
    old->x = 400;
    old->y = 240;
    stage_->insert(old);
    auto px = draw();  // read from its file again
    EXPECT_TRUE(near(px.at(400 - 10, 240), kRed));
    EXPECT_TRUE(near(px.at(400 + 10, 240), kBlue));
    // Uploaded pictures keep nothing to give back.
    lk::beginSceneChange();
    lk::beginSceneChange();
    // `left`, and `shown`, idle in the cache now.
    EXPECT_EQ(lk::releaseUndrawnPixels(), 2 * 40u * 20 * 4);
    // Taken from the cache again, a picture without pixels is decoded aside
    // as a fresh one would be, not on the main thread when it is drawn.
    const long decodes = lk::backgroundDecodesStarted();
    shown = lk::Image::create("image/halves2.png");
    EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 1);
    lk::finishBackgroundDecodes();
    EXPECT_TRUE(shown->texture()->holdsPixels());
    shown->x = 400;
    shown->y = 100;
    stage_->insert(shown);
    px = draw();
    EXPECT_TRUE(near(px.at(400 - 10, 100), kRed));
    EXPECT_TRUE(near(px.at(400 + 10, 100), kBlue));
    stage_->removeAll();
    shown.reset();
    old.reset();
    left.reset();
    lk::TextureCache::dropIdle();
    backend_->invalidate();
}

// Idle pictures in the cache that are all an atlas page holds go, and the
// page with them; a page that also holds a picture shown keeps its idle ones.
TEST_F(RenderPixels, IdlePicturesAloneOnAPageLetItGo) {
    lk::TextureCache::dropIdle();
    const auto budget = lk::TextureCache::budget();
    lk::TextureCache::setBudget(64u << 20);
    std::vector<std::string> files;
    for (int i = 0; i < 60; ++i) {  // 200 x 200: 25 fill a page
        files.push_back("image/square" + std::to_string(i) + ".png");
        ASSERT_TRUE(lk::Backend::savePng(lk::PixelBuffer(200, 200, {std::uint8_t(i), 200, 0, 255}),
                                         (dir_ / files.back()).string()));
    }
    const int pages = backend_->stats().atlasPages;
    {
        std::vector<lk::ImagePtr> shown;
        for (const auto& f : files) {
            shown.push_back(lk::Image::create(f));
            shown.back()->x = 100 + 10 * int(shown.size());
            shown.back()->y = 240;
            stage_->insert(shown.back());
        }
        draw();
        ASSERT_GE(backend_->stats().atlasPages, pages + 2);
        stage_->removeAll();
        lk::ImagePtr last = shown.back();  // still shown: its page stays
        stage_->insert(last);
        shown.clear();
        const int idleBefore = lk::TextureCache::idleCount();
        ASSERT_EQ(idleBefore, 59);
        const int gone = lk::TextureCache::releaseIdlePages();
        EXPECT_GT(gone, 0);
        EXPECT_LT(gone, 59);  // not those on the first page nor beside `last`
        EXPECT_EQ(lk::TextureCache::idleCount(), idleBefore - gone);
        draw();
        EXPECT_LE(backend_->stats().atlasPages, std::max(pages, 1) + 1);
        // One that went is decoded afresh when asked for, and shows.
        const long decodes = lk::backgroundDecodesStarted();
        auto again = lk::Image::create(files[30]);
        EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 1);
        again->x = 600;
        again->y = 240;
        stage_->insert(again);
        auto px = draw();
        EXPECT_TRUE(near(px.at(600, 240), {30, 200, 0, 255}));
        stage_->removeAll();
    }
    lk::TextureCache::setBudget(budget);
    lk::TextureCache::dropIdle();
    draw();
    backend_->invalidate();
}

TEST_F(RenderPixels, EmptiedAtlasPagesAreFreed) {
    const int pages = backend_->stats().atlasPages;
    std::vector<lk::ImagePtr> many;
    // 200 x 200 pictures: 25 fill a page.
    for (int i = 0; i < 60; ++i) {
        auto img = lk::Image::fromPixels(lk::PixelBuffer(200, 200, {std::uint8_t(i), 0, 0, 255}));
        img->x = 100 + i * 10;
        img->y = 240;
        stage_->insert(img);
        many.push_back(img);
    }
    draw();
    EXPECT_GE(backend_->stats().atlasPages, pages + 2);
    stage_->removeAll();
    many.clear();
    draw();
    EXPECT_LE(backend_->stats().atlasPages, std::max(pages, 1));
}

// Scenes come and go while a few pictures stay (the overlay's buttons): the
// room the others leave on a page is used again, so the atlas does not grow
// with every scene; and a picture put in a hole draws as it should.
TEST_F(RenderPixels, RoomLeftOnAnAtlasPageIsUsedAgain) {
    auto stays = lk::Image::fromPixels(lk::PixelBuffer(100, 100, kBlue));
    stays->x = 700;
    stays->y = 400;
    stage_->insert(stays);
    draw();
    const int pages = backend_->stats().atlasPages;
    // 40 scenes of 12 pictures of mixed sizes: 2000 of them would fill 20 pages.
    for (int scene = 0; scene < 40; ++scene) {
        std::vector<lk::ImagePtr> shown;
        for (int i = 0; i < 12; ++i) {
            const int side = 60 + 40 * (i % 4);
            const std::uint8_t shade = std::uint8_t(scene * 5 + i);
            auto img = lk::Image::fromPixels(lk::PixelBuffer(side, side, {shade, 255, 0, 255}));
            img->x = 80 + 50 * i;
            img->y = 120;
            stage_->insert(img);
            shown.push_back(img);
        }
        auto px = draw();
        EXPECT_TRUE(near(px.at(80 + 50 * 11, 120), {std::uint8_t(scene * 5 + 11), 255, 0, 255}))
            << "scene " << scene;
        EXPECT_TRUE(near(px.at(700, 400), kBlue)) << "scene " << scene;
        EXPECT_LE(backend_->stats().atlasPages, pages) << "scene " << scene;
        for (auto& img : shown) img->removeSelf();
    }
    stays->removeSelf();
}

}  // namespace

namespace {

// A window that keeps its pixels between frames (Mesa's GL on an X server:
// bench/run.sh and a desktop have one, the headless tests skip this) gets
// only the changed parts drawn into it; after each change it holds what a
// whole redraw of the stage draws.
TEST(RenderWindow, ChangedPartsOfAKeptWindowEqualTheWholeRedraw) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto backend = lk::Backend::create({.headless = false});
    if (!backend || !backend->keepsWindowPixels()) GTEST_SKIP() << "the window swaps whole frames";
    auto stage = lk::Group::create();
    {
        ChangingStage scene(*stage);
        backend->render(*stage);
        backend->present();
        for (const auto& c : scene.changes()) {
            const lk::RenderStats before = backend->stats();
            c.apply();
            backend->render(*stage);
            backend->present();
            if (std::string(c.what) != "nothing") {
                EXPECT_EQ(backend->stats().partial, before.partial + 1) << c.what;
            }
            const lk::PixelBuffer shown = backend->readWindowPixels();
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(differing(shown, backend->readPixels()), 0) << c.what;
        }
    }
    stage.reset();
    lk::Log::setSink(nullptr);
}

}  // namespace
