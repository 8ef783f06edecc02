// Focus navigation over lists and grids, the press in each of its four ways,
// "selectOnce", weak handles and the highlight styles' effects.
#include <gtest/gtest.h>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "platform/display/shapes.hpp"
#include "platform/widget/button.hpp"

namespace lumeko::fixtures {
namespace {

class Focus : public ::testing::Test {
  protected:
    void SetUp() override {
        pc = presetControls(h.app());
        ASSERT_NE(pc, nullptr);
        board = lk::Group::create();
        h.engine().scenes().currentScene()->view().insert(board);
    }
    void make(int n) {
        for (int i = 0; i < n; ++i) {
            auto r = lk::Rect::create(100 + 100 * (i % 3), 100 + 100 * (i / 3), 80, 80);
            board->insert(r);
            items.push_back(r);
        }
    }
    std::vector<lk::DisplayRef> refs() const {
        std::vector<lk::DisplayRef> out;
        for (auto& i : items) out.push_back(i);
        return out;
    }
    void registerAll(ControlOptions o) {
        pc->addControls(refs(), std::move(o));
        frame();
    }
    void frame() { h.wait(lk::Clock::kFrameMs); }
    void keyUp(const std::string& k) {
        h.engine().input().key(k, "down");
        h.engine().input().key(k, "up");
    }
    void focusOn(int i) {
        while (pc->focusIndex() != i) pc->moveFocus("right");
    }

    ScreensHarness h{{.platform = "tvos", .lessons = false}};
    PresetControls* pc = nullptr;
    lk::GroupPtr board;
    std::vector<lk::DisplayPtr> items;
};

TEST_F(Focus, GridsOfThreeAndListsWrapAsTheTableSays) {
    make(7);
    registerAll({.row = 3, .typeView = "none"});
    struct Case {
        int from;
        const char* action;
        int to;
    };
    const Case cases[] = {
        {3, "down", 6},  {6, "down", 3},  // position 9 holds nothing
        {1, "up", 7},    {3, "up", 6},   {7, "down", 1}, {4, "up", 1},
        {7, "right", 1}, {1, "left", 7}, {5, "left", 4},
    };
    for (const auto& c : cases) {
        focusOn(c.from);
        pc->moveFocus(c.action);
        EXPECT_EQ(pc->focusIndex(), c.to) << c.from << " " << c.action;
    }
    // With one per row, up and down step like left and right.
    registerAll({.row = 1});
    focusOn(2);
    pc->moveFocus("up");
    EXPECT_EQ(pc->focusIndex(), 1);
    pc->moveFocus("up");
    EXPECT_EQ(pc->focusIndex(), 7);
    // Row 0 switches up and down off (keys w and s of the keyboard).
    registerAll({.row = 0});
    keyUp("s");
    EXPECT_EQ(pc->focusIndex(), 1);
    keyUp("d");
    EXPECT_EQ(pc->focusIndex(), 2);
}

TEST_F(Focus, HiddenTransparentAndRemovedObjectsAreSkippedAndTheSearchEnds) {
    make(4);
    registerAll({.typeView = "none"});
    items[1]->isVisible = false;
    items[2]->alpha = 0;
    pc->moveFocus("right");
    EXPECT_EQ(pc->focusIndex(), 4);
    // Removed by its lesson: its handle is gone, nothing breaks.
    items[3]->removeSelf();
    items[3].reset();
    pc->moveFocus("left");
    EXPECT_EQ(pc->focusIndex(), 1);
    pc->moveFocus("right");
    EXPECT_EQ(pc->focusIndex(), 1);  // the one visible object
    // Nothing visible at all: the search stops and the focus stays.
    items[0]->isVisible = false;
    pc->moveFocus("right");
    EXPECT_EQ(pc->focusIndex(), 1);
    keyUp("f");
    frame();
    pc->updateHighlight();
}

// Items that float up past the top or have not come up from below yet are
// off the screen: the mark skips them and lands on what the child sees.
TEST_F(Focus, ItemsOffTheStageAreSkipped) {
    make(5);
    registerAll({.typeView = "zoom2"});
    items[1]->y = -120;  // risen past the top
    items[2]->y = 560;   // still below
    items[3]->x = 900;   // past the right edge
    pc->moveFocus("right");
    EXPECT_EQ(pc->focusIndex(), 5);
    pc->moveFocus("left");
    EXPECT_EQ(pc->focusIndex(), 1);
    pc->moveFocus("down");
    EXPECT_EQ(pc->focusIndex(), 5);
    // Half out, its middle still on the stage: the child sees it.
    items[2]->y = 470;
    pc->moveFocus("left");
    EXPECT_EQ(pc->focusIndex(), 3);
}

// The mark stays only on what the child sees: an item that floats off the
// stage between two presses hands it to the nearest item in sight; with
// none in sight it is hidden and a press presses nothing, until one comes
// back. An item fading in keeps it.
TEST_F(Focus, TheMarkLeavesAnItemGoneOutOfSightForTheNearestInSight) {
    make(3);  // at x 100, 200, 300 on one row
    int pressed = 0;
    for (auto& i : items)
        h.engine().input().addTouchListener(*i, [&pressed](const lk::TouchEvent& e) {
            if (e.phase == lk::TouchPhase::Began) ++pressed;
            return true;
        });
    registerAll({.typeView = "zoom2"});
    focusOn(2);
    frame();
    ASSERT_TRUE(PresetControls::isPulsing(*items[1]));
    // Risen past the top, nearer the third than the first.
    items[1]->x = 270;
    items[1]->y = -200;
    frame();
    EXPECT_EQ(pc->focused(), items[2]);
    EXPECT_TRUE(PresetControls::isPulsing(*items[2]));
    EXPECT_FALSE(PresetControls::isPulsing(*items[1]));
    // None in sight: no mark, and a press presses nothing.
    items[0]->y = items[2]->y = 600;
    frame();
    EXPECT_EQ(pc->focused(), nullptr);
    for (auto& i : items) EXPECT_FALSE(PresetControls::isPulsing(*i));
    keyUp("f");
    h.wait(100);
    EXPECT_EQ(pressed, 0);
    // The first comes back: the mark with it.
    items[0]->y = 100;
    frame();
    EXPECT_EQ(pc->focused(), items[0]);
    EXPECT_TRUE(PresetControls::isPulsing(*items[0]));
    keyUp("f");
    h.wait(100);
    EXPECT_EQ(pressed, 1);
    // One focused while it still fades in keeps the mark; faded out, it hands it on.
    items[2]->y = 100;
    items[1]->x = 200;
    items[1]->y = 100;
    items[1]->alpha = 0;
    h.engine().motion().to(*items[1], {{lk::Prop::Alpha, 1}}, {.time = 300});
    pc->addControls(refs(), {.typeView = "zoom2", .focusAt = 2});
    frame();
    frame();
    EXPECT_EQ(pc->focused(), items[1]);
    h.wait(400);
    EXPECT_EQ(pc->focused(), items[1]);
    items[1]->alpha = 0;
    frame();
    EXPECT_NE(pc->focused(), items[1]);
    EXPECT_NE(pc->focused(), nullptr);
}

// What floats behind the question bar is hidden by it.
TEST_F(Focus, AnItemBehindTheQuestionBarIsOutOfSight) {
    make(2);
    Control& c = h.app().control();
    c.show();
    c.c_title_text(h.app().global().ask.at("letters").at("learn3"));
    h.wait(1000);
    ASSERT_TRUE(c.title && c.title->worldAlpha() > 0.9);
    const lk::Bounds bar = c.title->contentBounds();
    registerAll({.typeView = "zoom2"});
    EXPECT_EQ(pc->focused(), items[0]);
    items[0]->x = bar.centerX();
    items[0]->y = bar.centerY();
    EXPECT_FALSE(pc->inSight(*items[0]));
    EXPECT_TRUE(pc->hiddenByBar(*items[0]));
    frame();
    EXPECT_EQ(pc->focused(), items[1]);
    // Half below its lower edge the child sees it, and the rule of what the
    // bar hides says the same.
    items[0]->y = bar.yMax + 5;
    EXPECT_TRUE(pc->inSight(*items[0]));
    EXPECT_FALSE(pc->hiddenByBar(*items[0]));
    // Off the stage it is out of sight, but not for the bar.
    items[0]->y = -200;
    EXPECT_FALSE(pc->inSight(*items[0]));
    EXPECT_FALSE(pc->hiddenByBar(*items[0]));
}

TEST_F(Focus, ThePressReachesAnObjectInEachOfItsFourWays) {
    std::vector<std::string> seen;
    auto viaField = lk::Rect::create(100, 100, 80, 80);
    viaField->setField<FocusTouch>("touch", [&](const lk::TouchEvent& e) {
        seen.push_back(std::string("field ") + std::string(lk::touchPhaseName(e.phase)) + " " +
                       std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) +
                       (e.target == viaField.get() ? " self" : ""));
        return true;
    });
    auto& input = h.engine().input();
    auto button = lk::Button::create(
        input,
        {.defaultFile = "control/cursor.png",
         .onPress = [&](const lk::ButtonEvent&) { seen.push_back("button press"); },
         .onRelease =
             [&](const lk::ButtonEvent& e) { seen.push_back("button release " + e.phase); }});
    button->x = 300;
    button->y = 100;
    auto inner = lk::Button::create(
        input, {.defaultFile = "control/cursor.png",
                .onPress = [&](const lk::ButtonEvent&) { seen.push_back("inner press"); }});
    auto holder = lk::Group::create();
    holder->insert(inner);
    holder->x = 500;
    holder->y = 100;
    holder->setField<lk::DisplayRef>("button", inner->ref());
    auto listened = lk::Rect::create(700, 100, 80, 80);
    input.addTouchListener(*listened, [&](const lk::TouchEvent& e) {
        seen.push_back("listener " + std::string(lk::touchPhaseName(e.phase)));
        return true;
    });
    // Something on top of it does not catch the press.
    auto cover = lk::Rect::create(700, 100, 80, 80);
    input.addTouchListener(*cover, [&](const lk::TouchEvent&) {
        seen.push_back("cover");
        return true;
    });
    auto inert = lk::Rect::create(400, 300, 80, 80);
    for (auto o : std::vector<lk::DisplayPtr>{viaField, button, holder, listened, cover, inert})
        board->insert(o);
    items = {viaField, button, holder, listened, inert};
    registerAll({.typeView = "zoom2"});
    const std::vector<std::vector<std::string>> expected = {
        {"field began 100,100 self", "field ended 100,100 self"},
        {"button release ended"},  // not its press handler
        {"inner press"},           // no release handler: the press one
        {"listener began", "listener ended"},
        {}};
    for (size_t i = 0; i < expected.size(); ++i) {
        seen.clear();
        keyUp("f");
        EXPECT_TRUE(seen.empty());  // one frame later
        // The pulse stops before the handler runs.
        frame();
        EXPECT_EQ(seen, expected[i]) << i;
        EXPECT_EQ(pc->focusIndex(), int(i) + 1);  // "multi": the list stays
        pc->moveFocus("right");
    }
}

TEST_F(Focus, ASnapshotWhoseObjectsAreGoneRestoresWithoutHarm) {
    make(3);
    registerAll({.typeView = "zoom2"});
    pc->moveFocus("right");
    pc->moveFocus("right");
    pc->saveControls();
    // The lesson that registered them is gone.
    board->removeSelf();
    board.reset();
    items.clear();
    pc->loadControls();
    h.wait(200);
    EXPECT_TRUE(pc->hasList());
    EXPECT_EQ(pc->focused(), nullptr);
    keyUp("d");
    keyUp("f");
    h.wait(100);
    pc->removeControls();
}

TEST_F(Focus, SelectOnceTakesThePressedObjectOut) {
    make(3);
    registerAll({.typeView = "zoom2", .typeChoice = "selectOnce"});
    focusOn(3);
    pc->pressFocused();
    EXPECT_EQ(pc->focusObjects().size(), 2u);
    EXPECT_EQ(pc->focusIndex(), 2);
    EXPECT_FALSE(PresetControls::isPulsing(*items[2]));
    EXPECT_TRUE(PresetControls::isPulsing(*items[1]));
    pc->pressFocused();
    EXPECT_EQ(pc->focusIndex(), 1);
    pc->pressFocused();
    EXPECT_TRUE(pc->focusObjects().empty());
    EXPECT_EQ(pc->focusIndex(), 0);
    pc->pressFocused();  // nothing left: nothing happens
    keyUp("d");
    EXPECT_EQ(pc->focusIndex(), 0);
}

// A lesson that offers its items again while the remote is on one puts
// that one first; until the new list is focused (a frame later) the item
// the remote is on is that first one, not the one at the old index, so a
// second offer in the same frame keeps it too.
TEST_F(Focus, AListNotYetFocusedHasItsFirstObjectAsTheRemotesItem) {
    make(4);
    registerAll({.typeView = "none"});
    focusOn(3);
    ASSERT_EQ(pc->focusedItem(), items[2]);
    pc->offerItems({items[2], items[0], items[1], items[3]}, {.typeView = "none"});
    EXPECT_EQ(pc->focusedItem(), items[2]);
    pc->offerItems({items[2], items[3]}, {.typeView = "none"});
    EXPECT_EQ(pc->focusedItem(), items[2]);
    frame();
    EXPECT_EQ(pc->focusIndex(), 1);
    EXPECT_EQ(pc->focusedItem(), items[2]);
    // A restored snapshot keeps its own focus at once.
    focusOn(2);
    pc->saveControls();
    pc->offerItems({items[0], items[1]}, {.typeView = "none"});
    pc->loadControls();
    h.wait(100);
    EXPECT_EQ(pc->focusedItem(), items[3]);
    pc->removeControls();
    EXPECT_EQ(pc->focusedItem(), nullptr);
}

// A move in the frame a list is offered starts from the item the list will
// focus, and is not undone when the list takes its focus a frame later.
TEST_F(Focus, AMoveBeforeANewListIsFocusedStartsFromItsItemAndStays) {
    make(4);
    registerAll({.typeView = "zoom2"});
    focusOn(2);
    pc->offerItems(refs(), {.typeView = "zoom2", .focusAt = 3});
    keyUp("d");  // right
    EXPECT_EQ(pc->focusedItem(), items[3]);
    frame();
    EXPECT_EQ(pc->focusIndex(), 4);
    EXPECT_TRUE(PresetControls::isPulsing(*items[3]));
    EXPECT_FALSE(PresetControls::isPulsing(*items[1]));
}

// The press comes a frame after the button; a lesson whose items come and
// go may offer them anew in between (in another order, or without the one
// the mark was on). The press still reaches the item the child saw marked,
// or none, never the one that took its place in the list.
TEST_F(Focus, ThePressReachesTheMarkedItemAlsoWhenTheListIsOfferedAnewBeforeIt) {
    make(4);
    std::vector<int> pressed;
    for (int i = 0; i < 4; ++i)
        items[std::size_t(i)]->setField<FocusTouch>("touch",
                                                    [&pressed, i](const lk::TouchEvent& e) {
                                                        if (e.phase == lk::TouchPhase::Began)
                                                            pressed.push_back(i);
                                                        return true;
                                                    });
    auto offer = [&](std::vector<int> order, int focusAt) {
        std::vector<lk::DisplayRef> list;
        for (int i : order) list.push_back(items[std::size_t(i)]);
        pc->offerItems(list, {.typeView = "zoom2", .typeChoice = "selectOnce", .focusAt = focusAt});
    };
    struct Case {
        const char* what;
        std::vector<int> order;  // the list offered between the button and the press
        int focusAt;
        std::vector<int> pressed;
        std::size_t left;  // objects in the list after the press
    };
    const Case cases[] = {
        {"reordered, the mark kept", {3, 2, 0, 1}, 2, {2}, 3},
        {"the marked one gone", {0, 1, 3}, 1, {}, 3},
        {"nothing new", {}, 0, {2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        offer({0, 1, 2, 3}, 1);
        frame();
        focusOn(3);
        ASSERT_EQ(pc->focusedItem(), items[2]);
        keyUp("f");
        if (!c.order.empty()) offer(c.order, c.focusAt);
        frame();
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(pc->focusObjects().size(), c.left);
        if (!c.pressed.empty()) {
            for (const auto& o : pc->focusObjects())
                EXPECT_NE(o.get(), items[2].get()) << "selectOnce";
        }
    }
    // A list offered and then pressed in the same frame: the press reaches
    // the item the new list marks, also when the list before was emptied
    // by its last press (the next item comes out as the child presses).
    pressed.clear();
    offer({1, 3, 0}, 2);
    keyUp("f");
    frame();
    EXPECT_EQ(pressed, std::vector<int>{3});
    offer({1}, 1);
    frame();
    keyUp("f");
    frame();
    ASSERT_TRUE(pc->focusObjects().empty());
    ASSERT_EQ(pc->focusIndex(), 0);
    pressed.clear();
    offer({0}, 1);
    keyUp("f");
    frame();
    EXPECT_EQ(pressed, std::vector<int>{0});
    // The marked item freed before the press (a balloon popped away), and
    // another offered in its place: that one was never marked, so nothing is
    // pressed.
    pressed.clear();
    auto balloon = lk::Rect::create(400, 300, 80, 80);
    board->insert(balloon);
    pc->offerItems({items[0], balloon}, {.typeView = "zoom2", .typeChoice = "selectOnce"});
    frame();
    focusOn(2);
    ASSERT_EQ(pc->focusedItem(), balloon);
    keyUp("f");
    balloon->removeSelf();
    balloon.reset();
    offer({0, 1}, 2);
    frame();
    EXPECT_EQ(pressed, std::vector<int>{});
    pc->removeControls();
}

TEST_F(Focus, AHandlerThatDropsTheListEndsThePress) {
    make(2);
    items[0]->setField<FocusTouch>("touch", [this](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Ended) pc->removeControls();
        return true;
    });
    registerAll({.typeView = "zoom2", .typeChoice = "selectOnce"});
    pc->pressFocused();
    EXPECT_FALSE(pc->hasList());
    EXPECT_FALSE(PresetControls::isPulsing(*items[0]));
    EXPECT_EQ(items[0]->xScale, 1);
}

TEST_F(Focus, ZoomMovesThePulseAndTheFrameFromOneObjectToTheNext) {
    make(2);
    items[0]->xScale = items[0]->yScale = 0.5;
    registerAll({.typeView = "zoom"});
    h.wait(250);
    EXPECT_TRUE(PresetControls::isPulsing(*items[0]));
    EXPECT_GT(items[0]->xScale, 0.5);
    ASSERT_NE(pc->framePicture(), nullptr);
    EXPECT_NEAR(pc->framePicture()->xScale, 40 * 1.1 / 431, 1e-9);
    pc->moveFocus("right");
    EXPECT_FALSE(PresetControls::isPulsing(*items[0]));
    EXPECT_EQ(items[0]->xScale, 0.5);  // its rest scale, in the same update
    EXPECT_TRUE(PresetControls::isPulsing(*items[1]));
    EXPECT_EQ(pc->framePicture()->x, items[1]->x);
    pc->removeControls();
    EXPECT_FALSE(PresetControls::isPulsing(*items[1]));
    EXPECT_EQ(pc->framePicture(), nullptr);
}

// An item offered while its entrance runs (it grows from a dot, or fades
// in) pulses about where the entrance leaves it, and is put back there when
// the focus leaves it.
TEST_F(Focus, AnItemOfferedWhileItComesInRestsWhereItsEntranceEnds) {
    struct Case {
        const char* style;
        lk::Prop prop;
        double from, to;
    };
    const Case cases[] = {
        {"zoom2", lk::Prop::XScale, 0.01, 1},
        {"zoom", lk::Prop::XScale, 0.01, 0.8},
        {"fade", lk::Prop::Alpha, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        board->removeAll();
        items.clear();
        make(2);
        items[0]->setProp(c.prop, c.from);
        if (c.prop == lk::Prop::XScale) items[0]->yScale = c.from;
        std::vector<lk::PropValue> props = {{c.prop, c.to}};
        if (c.prop == lk::Prop::XScale) props.push_back({lk::Prop::YScale, c.to});
        h.engine().motion().to(*items[0], props, {.time = 400});
        registerAll({.typeView = c.style});
        ASSERT_NE(PresetControls::orgData(*items[0]), nullptr);
        h.wait(1500);
        // Pulsing about its rest, never left near where it began.
        EXPECT_GT(std::abs(items[0]->getProp(c.prop) - c.from), 0.3 * std::abs(c.to - c.from));
        pc->moveFocus("right");
        EXPECT_DOUBLE_EQ(items[0]->getProp(c.prop), c.to);
        if (c.prop == lk::Prop::XScale) {
            EXPECT_DOUBLE_EQ(items[0]->yScale, c.to);
        }
        pc->removeControls();
    }
}

TEST_F(Focus, FadeOverlayMoveUpAndBorderAreUndone) {
    make(2);
    registerAll({.typeView = "fade"});
    h.wait(250);
    EXPECT_LT(items[0]->alpha, 1);
    pc->removeControls();
    EXPECT_EQ(items[0]->alpha, 1);

    registerAll({.typeView = "overlay"});
    EXPECT_EQ(items[0]->tint, (lk::Color{1, 174 / 255.0, 0, 1}));
    pc->moveFocus("right");
    EXPECT_EQ(items[0]->tint, lk::Color{});
    pc->removeControls();
    EXPECT_EQ(items[1]->tint, lk::Color{});

    auto partner = lk::Rect::create(0, 400, 10, 10);
    board->insert(partner);
    pc->addControls(refs(), {.typeView = "moveUp", .dataViewObjects = {partner, {}}});
    frame();
    EXPECT_EQ(items[0]->y, 80);
    EXPECT_EQ(partner->y, 380);
    pc->moveFocus("right");
    EXPECT_EQ(items[0]->y, 100);
    EXPECT_EQ(partner->y, 400);
    EXPECT_EQ(items[1]->y, 80);
    pc->removeControls();
    EXPECT_EQ(items[1]->y, 100);

    registerAll({.typeView = "border"});
    auto border = std::dynamic_pointer_cast<lk::Rect>(pc->stylePicture());
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(border->hasFill);
    EXPECT_EQ(border->strokeWidth, 5);
    EXPECT_EQ(border->width(), 80);
    EXPECT_EQ(border->parent(), board.get());
    pc->moveFocus("right");
    EXPECT_TRUE(border->isRemoved());
}

TEST_F(Focus, TheCursorStandsOnTheObjectInStagePoints) {
    auto offset = lk::Group::create();
    offset->x = 200;
    offset->y = 50;
    board->insert(offset);
    auto r = lk::Rect::create(100, 200, 80, 60);
    offset->insert(r);
    items = {r};
    registerAll({.typeView = "cursor"});
    const auto& c = pc->cursor();
    EXPECT_TRUE(c->isVisible);
    EXPECT_EQ(c->parent(), &h.engine().stage().overlayLayer());
    EXPECT_EQ(c->x, 300);
    EXPECT_EQ(c->y, 250 - 30);
    EXPECT_EQ(c->rotation, 90);
    EXPECT_EQ(c->xScale, 0.5);
    pc->removeControls();
    EXPECT_FALSE(c->isVisible);
}

}  // namespace
}  // namespace lumeko::fixtures
