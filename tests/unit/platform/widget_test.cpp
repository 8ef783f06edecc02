/*
 * Tests buttons, scroll views, table views and the spinner by sending touches or frames and
 * reading the resulting positions, pictures and callbacks. The fixture gives each test an empty
 * root group and an input built on it; a widget has to be inserted under that root before touches
 * can find it. Two plain button pictures are written once for the suite and shared. Scroll
 * positions are zero or negative: content moves left or up, and the limit is the window's size
 * minus the content's size.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/motion.hpp"
#include "platform/widget/button.hpp"
#include "platform/widget/scroll_view.hpp"
#include "platform/widget/spinner.hpp"
#include "platform/widget/table_view.hpp"

namespace {

namespace fs = std::filesystem;
using lk::TouchPhase;

// The picture directory is static and lives for the whole suite, while root and input are new for
// each test. The input refers to the root, so root must stay declared before it.
class WidgetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time from deleting each other's
        // pictures.
        dir = fs::temp_directory_path() / ("lumeko_widget_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(lk::Backend::savePng(lk::PixelBuffer(100, 100, {0, 0, 255, 255}),
                                         (dir / "btn.png").string()));
        ASSERT_TRUE(lk::Backend::savePng(lk::PixelBuffer(100, 100, {255, 0, 0, 255}),
                                         (dir / "btnOver.png").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static std::string file(const char* name) { return (dir / name).string(); }

    // A full touch from a to b in a few moves.
    void drag(double x0, double y0, double x1, double y1, bool end = true) {
        input.touch(TouchPhase::Began, x0, y0);
        // Four equal steps, the last of them at the end point: from 400 to 300 the moves are at
        // 375, 350, 325 and 300. Tests with a movement threshold depend on these steps.
        for (int i = 1; i <= 4; ++i) {
            input.touch(TouchPhase::Moved, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
        }
        if (end) input.touch(TouchPhase::Ended, x1, y1);
    }

    static inline fs::path dir;
    lk::GroupPtr root = lk::Group::create();
    lk::Input input{*root};
};

TEST_F(WidgetTest, ButtonShowsItsPressedPictureAndReleasesOnlyOnItself) {
    std::vector<std::string> calls;
    auto b = lk::Button::create(
        input,
        {.id = "btnlearn",
         .defaultFile = file("btn.png"),
         .overFile = file("btnOver.png"),
         .onPress = [&](const lk::ButtonEvent& e) { calls.push_back("press " + e.phase); },
         .onRelease = [&](const lk::ButtonEvent& e) { calls.push_back("release " + e.phase); }});
    // The position is the button's centre, so with a 100 x 100 picture it covers x 550 to 650 and
    // y 390 to 490. The touch points below are chosen around those edges.
    b->x = 600;
    b->y = 440;
    root->insert(b);
    // Shows that the picture was really loaded, since the later hit tests rest on its size.
    ASSERT_DOUBLE_EQ(b->defaultImage()->width(), 100);

    input.touch(TouchPhase::Began, 620, 450);
    EXPECT_TRUE(b->isPressed());
    EXPECT_FALSE(b->defaultImage()->isVisible);
    EXPECT_TRUE(b->overImage()->isVisible);
    EXPECT_EQ(calls, (std::vector<std::string>{"press began"}));
    // Sliding off shows the normal picture; coming back, the pressed one.
    input.touch(TouchPhase::Moved, 700, 300);
    EXPECT_TRUE(b->defaultImage()->isVisible);
    input.touch(TouchPhase::Moved, 590, 430);
    EXPECT_TRUE(b->overImage()->isVisible);
    input.touch(TouchPhase::Ended, 590, 430);
    EXPECT_EQ(calls, (std::vector<std::string>{"press began", "release ended"}));
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(b->defaultImage()->isVisible);

    // Let go beside it: nothing released. A cancelled touch neither.
    calls.clear();
    // Ends 100 to the right of the right edge, so only the press is reported.
    drag(600, 440, 750, 440);
    input.touch(TouchPhase::Began, 600, 440);
    input.touch(TouchPhase::Cancelled, 600, 440);
    // One press from the drag and one from the cancelled touch, with no release from either.
    EXPECT_EQ(calls, (std::vector<std::string>{"press began", "press began"}));
    EXPECT_TRUE(b->defaultImage()->isVisible);

    // Just outside its 100 x 100 box it is not touched at all.
    calls.clear();
    input.touch(TouchPhase::Began, 651, 440);
    input.touch(TouchPhase::Ended, 651, 440);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(b->id(), "btnlearn");
}

TEST_F(WidgetTest, HiddenOrDisabledButtonsLetTouchesThrough) {
    int released = 0, below = 0;
    // Covers the whole 800 x 480 area and goes in first, so it lies beneath the button and catches
    // what the button lets through.
    auto under = lk::Rect::create(400, 240, 800, 480);
    root->insert(under);
    input.addTouchListener(*under, [&](const lk::TouchEvent& e) {
        // Counts Began only, so one tap adds one and not two.
        if (e.phase == TouchPhase::Began) ++below;
        return true;
    });
    auto b = lk::Button::create(input, {.defaultFile = file("btn.png"),
                                        .onRelease = [&](const lk::ButtonEvent&) { ++released; }});
    b->x = 400;
    b->y = 240;
    root->insert(b);

    struct Case {
        double alpha;
        bool enabled;
        int released, below;
    };
    // Expected counts are released, then below. An alpha of 0 lets the touch through, while 0.01
    // still takes it: what matters is being fully invisible, not being hard to see.
    for (const Case& c :
         {Case{1, true, 1, 0}, Case{0, true, 0, 1}, Case{0.01, true, 1, 0}, Case{1, false, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " enabled " << c.enabled);
        released = below = 0;
        b->alpha = c.alpha;
        b->setEnabled(c.enabled);
        input.touch(TouchPhase::Began, 400, 240);
        input.touch(TouchPhase::Ended, 400, 240);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(below, c.below);
    }
}

TEST_F(WidgetTest, ButtonHandlersRunWithoutATouchAndMayRemoveTheButton) {
    std::vector<std::string> calls;
    auto b = lk::Button::create(
        input, {.defaultFile = file("btn.png"),
                .onPress = [&](const lk::ButtonEvent& e) { calls.push_back(e.phase); }});
    root->insert(b);
    EXPECT_TRUE(b->hasPressHandler());
    EXPECT_FALSE(b->hasReleaseHandler());
    // Calls the handler directly with the phase "began", just as a touch would.
    b->press();
    b->release();  // no release handler: nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"began"}));

    // The handler removes its own button while the touch is still being handled, so the button
    // code must cope with its target leaving the tree in the middle of a call.
    b->setOnRelease([&](const lk::ButtonEvent& e) {
        calls.push_back("release");
        e.target->removeSelf();
    });
    // A weak pointer watches the button without keeping it alive. Once the tree lets go it must
    // expire, which fails if an input listener or the finished touch still owns it.
    std::weak_ptr<lk::Button> weak = b;
    b.reset();  // only the tree holds it now
    // The button was never moved, so its box is centred on the origin and this point hits it.
    input.touch(TouchPhase::Began, 0, 0);
    input.touch(TouchPhase::Ended, 0, 0);
    EXPECT_EQ(calls.back(), "release");
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(input.touch(TouchPhase::Began, 0, 0));  // its listener went with it
}

TEST_F(WidgetTest, TableRowsStackRenderOnceAndScrollWithinTheirLimits) {
    std::vector<std::string> rendered;
    // Six rows of 120 give 720 of content in a window of 480, so scrollY can run from 0 down to
    // -240.
    auto table = lk::TableView::create(
        input, {.left = 643,
                .top = 0,
                .width = 157,
                .height = 480,
                .rowHeight = 120,
                .onRowRender = [&](const lk::TableRow& r) {
                    rendered.push_back(std::to_string(r.index) + ":" +
                                       std::any_cast<std::string>(*r.params));
                    auto pic = lk::Rect::create(r.width / 2, r.height / 2, 100, 100);
                    r.row->insert(pic);
                }});
    root->insert(table);
    for (const char* p : {"p1", "p2", "p3", "p4", "p5", "p6"})
        table->insertRow({.params = std::string(p)});
    EXPECT_EQ(table->numRows(), 6);
    // Checked right after inserting, with no frame run in between, so rows are rendered as they
    // are inserted.
    EXPECT_EQ(rendered.front(), "0:p1");
    EXPECT_EQ(rendered.back(), "5:p6");
    // Row indexes start at 0, so row 3 lies at 3 * 120 = 360.
    EXPECT_DOUBLE_EQ(table->row(3)->y, 360);
    EXPECT_DOUBLE_EQ(table->scrollHeight(), 720);

    drag(720, 400, 720, 300);  // up by 100
    EXPECT_DOUBLE_EQ(table->scrollY(), -100);
    drag(720, 400, 700, -600);  // far past the end: held at the last row
    EXPECT_DOUBLE_EQ(table->scrollY(), 480 - 720);
    // Down by 800 from the lower limit of -240, held at 0 at the top.
    drag(720, 100, 720, 900);
    EXPECT_DOUBLE_EQ(table->scrollY(), 0);
    drag(650, 100, 790, 100);  // sideways does nothing
    EXPECT_DOUBLE_EQ(table->content().x, 0);
    // A touch that barely moves does not scroll.
    drag(720, 100, 720, 95);
    EXPECT_DOUBLE_EQ(table->scrollY(), 0);

    // Kept so the row can still be asked whether it was removed after the table has dropped it.
    auto first = table->row(0);
    // Puts row 2 at the top of the window: -2 * 120 = -240, which is also the lowest position
    // allowed.
    table->scrollToIndex(2);
    EXPECT_DOUBLE_EQ(table->scrollY(), -240);
    table->deleteAllRows();
    EXPECT_EQ(table->numRows(), 0);
    EXPECT_TRUE(first->isRemoved());
    // Deleting the rows also brings the scroll position back to the top.
    EXPECT_DOUBLE_EQ(table->scrollY(), 0);
    EXPECT_EQ(table->content().numChildren(), 0);
}

TEST_F(WidgetTest, WhatScrolledOutOfTheWindowTakesNoTouches) {
    // The window shows y 0 to 240, so of the four rows only 0 and 1 are in view at first.
    auto table = lk::TableView::create(
        input, {.left = 0, .top = 0, .width = 200, .height = 240, .rowHeight = 120});
    root->insert(table);
    std::vector<int> hits;
    for (int i = 0; i < 4; ++i) {
        table->insertRow();
        // Fills its row completely, so whether a touch counts depends on the window alone.
        auto cell = lk::Rect::create(100, 60, 200, 120);
        table->row(i)->insert(cell);
        // i is captured by value, as the loop variable is gone by the time the touches arrive.
        input.addTouchListener(*cell, [&hits, i](const lk::TouchEvent& e) {
            if (e.phase == TouchPhase::Began) hits.push_back(i);
            return true;
        });
    }
    input.touch(TouchPhase::Began, 100, 300);  // row 2 lies here, but outside the window
    input.touch(TouchPhase::Ended, 100, 300);
    EXPECT_TRUE(hits.empty());
    // Moves row 2 from 240-360 to 120-240, so a touch at y 200 now falls on it inside the window.
    table->scrollToY(-120);
    input.touch(TouchPhase::Began, 100, 200);
    input.touch(TouchPhase::Ended, 100, 200);
    EXPECT_EQ(hits, (std::vector<int>{2}));
}

TEST_F(WidgetTest, HorizontalScrollViewKeepsItsContentInReach) {
    auto view = lk::ScrollView::create(
        input, {.left = 110, .top = 5, .width = 690, .height = 470, .verticalScroll = false});
    root->insert(view);
    // Centred at 812, so it spans 0 to 1624. Its alpha of 0 keeps it out of sight, yet it still
    // counts towards the content's width.
    auto size = lk::Rect::create(1624 / 2.0, 240, 1624, 480);  // gives the content its size
    size->alpha = 0;
    view->add(size);
    EXPECT_DOUBLE_EQ(view->scrollWidth(), 1624);
    view->scrollTo(-340, 0);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -340);
    // Starts from -340, so 200 to the left gives -540; the downward part is dropped because
    // vertical scrolling is off.
    drag(500, 200, 300, 400);  // left by 200, down by 200: only x moves
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -540);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
    view->scrollTo(-5000, 0);
    // Held at the limit, 690 - 1624 = -934.
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 690 - 1624);

    // A content narrower than asked for scrolls only as far as it goes.
    auto narrow = lk::ScrollView::create(input, {.width = 690, .height = 470, .scrollWidth = 696});
    narrow->scrollTo(-340, 0);
    EXPECT_DOUBLE_EQ(narrow->contentPosition().x, -6);
}

TEST_F(WidgetTest, AChildHandsItsDragToTheView) {
    auto view = lk::ScrollView::create(
        input, {.width = 400, .height = 400, .scrollWidth = 1200, .verticalScroll = false});
    root->insert(view);
    auto tile = lk::Rect::create(100, 100, 150, 150);
    view->add(tile);
    int opened = 0;
    // The tile handles its moves itself and hands the touch to the view once it has gone more than
    // 10 from its start. After that the end of the touch goes to the view, so opened is not
    // counted.
    input.addTouchListener(*tile, [&](const lk::TouchEvent& e) {
        if (e.phase == TouchPhase::Moved && std::abs(e.x - e.xStart) > 10) {
            view->takeFocus(e);
        } else if (e.phase == TouchPhase::Ended) {
            ++opened;
        }
        return true;
    });
    // The moves reach at most 8 from the start, below the tile's own limit of 10.
    drag(100, 100, 108, 100);  // a tap-sized move keeps it a tile touch
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
    // The tile covers x 25 to 175, so a start at 300 misses it and the view takes the drag from
    // the beginning.
    drag(300, 100, 100, 100);  // begins on empty space: scrolls
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -200);
    opened = 0;
    view->scrollTo(0, 0);
    // Begins on the tile, then drags: the tile hands over, the view scrolls, the tile opens
    // nothing.
    input.touch(TouchPhase::Began, 100, 100);
    // 20 from the start, past the limit: this move triggers the handover and does not scroll by
    // itself.
    input.touch(TouchPhase::Moved, 80, 100);
    input.touch(TouchPhase::Moved, 0, 100);
    input.touch(TouchPhase::Ended, 0, 100);
    EXPECT_EQ(opened, 0);
    // Scrolling is measured from where the view took over, 80 to 0, and not from the first touch
    // at 100; hence -80 and not -100.
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -80);
}

TEST_F(WidgetTest, ATileThatLetsItsMovesPassIsDraggedWithTheView) {
    auto view = lk::ScrollView::create(
        input, {.width = 400, .height = 400, .scrollWidth = 1200, .verticalScroll = false});
    root->insert(view);
    auto tile = lk::Rect::create(100, 100, 150, 150);
    view->add(tile);
    int opened = 0;
    // Returning false for moves lets them go on to the view below, so the view decides by itself
    // when a drag begins. The tile still claims the start and the end of a touch.
    input.addTouchListener(*tile, [&](const lk::TouchEvent& e) {
        if (e.phase == TouchPhase::Moved) return false;
        if (e.phase == TouchPhase::Ended) ++opened;
        return true;
    });
    // Too short for the view to take over, so the tile still receives the end.
    drag(100, 100, 103, 102);  // a jittery tap opens the tile
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
    drag(100, 100, 40, 100);  // a drag scrolls by its whole length and opens nothing
    EXPECT_EQ(opened, 1);
    // Unlike a handover through takeFocus, nothing is lost here: 100 to 40 scrolls the full 60.
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -60);
}

TEST_F(WidgetTest, SpinnerTurnsWhileStartedAndStopsWithItsObject) {
    // The clock is declared before the motion that uses it, so it is destroyed after it. Time
    // passes only through advanceFrame, which makes the angles exact.
    lk::Clock clock;
    lk::Motion motion(clock);
    auto s = lk::Spinner::create(motion, {.radius = 30, .stepMs = 80});
    s->x = 400;
    s->y = 240;
    root->insert(s);
    EXPECT_EQ(s->numChildren(), 12);
    for (int i = 0; i < 10; ++i) motion.advanceFrame();
    EXPECT_DOUBLE_EQ(s->rotation, 0);  // not started
    s->start();
    for (int i = 0; i < 10; ++i) motion.advanceFrame();  // 333 ms: four whole steps
    // Four steps of 30 degrees, a twelfth of a turn each, matching the twelve children.
    EXPECT_DOUBLE_EQ(s->rotation, 120);
    s->stop();
    EXPECT_FALSE(s->isSpinning());
    // Stopping keeps the angle reached; further frames neither turn it nor set it back.
    for (int i = 0; i < 10; ++i) motion.advanceFrame();
    EXPECT_DOUBLE_EQ(s->rotation, 120);
    s->start();
    // One listener after start, stop and start again, so restarting does not pile them up.
    EXPECT_EQ(motion.counts().frameListeners, 1);
    s->removeSelf();
    // The spinner is still held by s, so it is its removal from the tree, not its destruction,
    // that ends the listener. One frame is run before the count is read.
    motion.advanceFrame();
    EXPECT_EQ(motion.counts().frameListeners, 0);
}

}  // namespace
