// The shadow highlight: a soft dark silhouette behind the focused object.
#include <gtest/gtest.h>

#include "controls/preset_controls.hpp"
#include "controls/shadow.hpp"
#include "fixtures/screens_harness.hpp"
#include "platform/display/assets.hpp"

namespace lumeko::fixtures {
namespace {

TEST(Shadow, ASoftDarkSilhouetteMovedFivePointsAgainstTheLight) {
    lk::Assets::setRoot(LessonHarness::assetDir());
    Shadow shadow;
    auto pic = lk::Image::create("control/cursor.png");  // 80 x 80
    ASSERT_FALSE(pic->isPlaceholder());
    pic->x = 100;
    pic->y = 100;
    pic->xScale = 0.5;
    pic->yScale = 2;  // a silhouette takes the x scale on both axes
    auto s = shadow.createShadow(*pic);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->alpha, 0.7);
    EXPECT_DOUBLE_EQ(s->xScale, 0.5);
    EXPECT_DOUBLE_EQ(s->yScale, 0.5);
    EXPECT_DOUBLE_EQ(s->width(), 160);  // a margin of half the size on every side
    EXPECT_NEAR(s->x, 100 + 5 * 0.5, 1e-9);
    EXPECT_NEAR(s->y, 100, 1e-9);
    const lk::PixelBuffer px = s->texture()->pixels();
    int dark = 0, coloured = 0, soft = 0;
    for (const auto& p : px.pixels) {
        if (p.a == 0) continue;
        ++dark;
        if (p.r || p.g || p.b) ++coloured;
        if (p.a < 255) ++soft;
    }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(soft, 0);
    // 540 degrees is 180.
    auto again = shadow.createShadow(*pic, {.angle = 540});
    EXPECT_EQ(again->texture()->pixels().pixels, px.pixels);
    EXPECT_NEAR(again->x, s->x, 1e-9);
    // An object without a picture gets the shadow of its box.
    auto group = lk::Group::create();
    group->insert(lk::Rect::create(0, 0, 40, 20));
    auto box = shadow.createShadow(*group);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->width(), 80);
    EXPECT_EQ(shadow.createShadow(*lk::Group::create()), nullptr);
}

TEST(Shadow, TheFocusedObjectGetsItBehindItAndLosesItWithTheFocus) {
    ScreensHarness h({.platform = "tvos", .lessons = false});
    PresetControls& pc = *presetControls(h.app());
    auto board = lk::Group::create();
    h.engine().scenes().currentScene()->view().insert(board);
    auto a = lk::Image::create("control/cursor.png");
    auto b = lk::Group::create();  // a group whose picture is named in "image"
    auto inner = lk::Image::create("control/cursor.png");
    b->insert(inner);
    b->setField<lk::DisplayRef>("image", inner->ref());
    a->x = 100;
    a->y = b->y = 100;  // on the stage, where the child sees them
    b->x = 300;
    board->insert(a);
    board->insert(b);
    pc.addControls({a, b}, {.typeView = "shadow"});
    h.wait(lk::Clock::kFrameMs);
    auto s = pc.stylePicture();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), board.get());
    EXPECT_LT(board->indexOf(*s), board->indexOf(*a));
    pc.moveFocus("right");
    EXPECT_TRUE(s->isRemoved());
    auto s2 = pc.stylePicture();
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->parent(), b.get());
    EXPECT_EQ(b->indexOf(*s2), 0);
}

}  // namespace
}  // namespace lumeko::fixtures
