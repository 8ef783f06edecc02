/*
 * Drives lk::Input with hand-made touches, keys and axis events and checks which listeners hear
 * them, in what order, and when an event stops being passed on. Most tests build overlapping boxes
 * under one root group, send phases at chosen points and compare the fixture's log of "name:phase"
 * entries. A listener's return value steers the path: true claims the event, false lets it go to
 * whatever lies below. Focus, modal roots, masks, removal and visibility each change that path. A
 * touch stays down until its id gets an Ended or a cancel, so tests that leave touches open use a
 * new id for the next one.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/mask.hpp"
#include "platform/display/shapes.hpp"

namespace {

using lk::TouchPhase;

// The root is declared before the input because the input is built from a reference to it. Members
// are destroyed in reverse order, so the root also outlives the input.
class InputTest : public ::testing::Test {
  protected:
    lk::GroupPtr root = lk::Group::create();
    lk::Input input{*root};
    std::vector<std::string> log;

    // A 100 x 100 box centred at (x, y) that logs "name:phase" and claims when told.
    std::shared_ptr<lk::Rect> box(const std::string& name, double x, double y, bool claims,
                                  lk::Group* parent = nullptr) {
        auto r = lk::Rect::create(x, y, 100, 100);
        r->name = name;
        (parent ? *parent : *root).insert(r);
        // Name and claims are copied into the listener, since both are parameters that end with
        // this call. The log is reached through the fixture and so is shared by all boxes of a
        // test.
        input.addTouchListener(*r, [this, name, claims](const lk::TouchEvent& e) {
            log.push_back(name + ":" + std::string(lk::touchPhaseName(e.phase)));
            return claims;
        });
        return r;
    }
    // Both phases use the same point and the same id, so the Ended closes exactly the touch that
    // the Began opened. Where one box claims, this gives two log entries.
    void tap(double x, double y, int id = 0) {
        input.touch(TouchPhase::Began, x, y, id);
        input.touch(TouchPhase::Ended, x, y, id);
    }
};

TEST_F(InputTest, AMaskedGroupsChildrenTakeNoTouchesOutsideTheMask) {
    box("under", 300, 100, true);
    // A 200 x 200 window at the origin (the mask is centred on maskX/maskY),
    // with a child pushed out of it over the box below.
    auto window = lk::Group::create();
    root->insert(window);
    window->setMask(lk::Mask::fromPixels(lk::PixelBuffer(200, 200, lk::Rgba{255, 255, 255, 255})));
    // A 200 x 200 mask centred on (100, 100) covers 0 to 200 on both axes, which is where the
    // window is meant to be.
    window->maskX = 100;
    window->maskY = 100;
    box("inside", 100, 100, true, window.get());
    box("outside", 300, 100, true, window.get());
    tap(100, 100);
    // Both "outside" and "under" span x 250 to 350, and "outside" is on top. The point x = 300
    // lies beyond the mask's right edge at 200, so the touch falls through to "under".
    tap(300, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"inside:began", "inside:ended", "under:began",
                                             "under:ended"}));
}

TEST_F(InputTest, TouchGoesTopmostFirstAndPassesDownUntilClaimed) {
    auto background = box("bg", 100, 100, true);
    // Centred on (100, 100), the background reaches from -300 to 500 across and from -140 to 340
    // down, so it lies beneath both smaller boxes.
    background->setSize(800, 480);
    box("under", 100, 100, true);
    box("over", 100, 100, false);  // listens but does not claim
    // This listener would claim, but the first touch is claimed by "under" before it gets this
    // far. It is heard once nothing in the tree takes the touch.
    input.addStageTouchListener([this](const lk::TouchEvent&) {
        log.push_back("stage");
        return true;
    });
    input.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"over:began", "under:began"}));

    log.clear();
    // Id 1 is new because touch 0 is still down. The point is on the background's right edge, x =
    // 500, so the expectation also needs an edge to count as inside.
    input.touch(TouchPhase::Began, 500, 300, 1);  // only the background is there
    EXPECT_EQ(log, (std::vector<std::string>{"bg:began"}));

    log.clear();
    background->removeSelf();
    input.touch(TouchPhase::Began, 500, 300, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"stage"}));
}

TEST_F(InputTest, TransparentAndHiddenObjectsTakeNoTouches) {
    struct Case {
        double alpha;
        bool visible, hitTestable, reached;
    };
    // Any alpha above 0 still takes touches, as the 0.01 case shows. Alpha 0 or being invisible
    // each shut the object out, and isHitTestable overrides either of them.
    for (Case c :
         {Case{1, true, false, true}, Case{0.01, true, false, true}, Case{0, true, false, false},
          Case{1, false, false, false}, Case{0, true, true, true}, Case{1, false, true, true}}) {
        log.clear();
        auto bottom = box("bottom", 100, 100, true);
        auto top = box("top", 100, 100, true);
        top->alpha = c.alpha;
        top->isVisible = c.visible;
        top->isHitTestable = c.hitTestable;
        tap(100, 100);
        // Guards the log[0] below, which would be out of range if neither box had been reached.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], c.reached ? "top:began" : "bottom:began")
            << "alpha " << c.alpha << " visible " << c.visible << " hitTestable " << c.hitTestable;
        // Both boxes must go before the next case, or the old pair would still lie under the new
        // one and could take touches meant to reach nothing but this round's boxes.
        top->removeSelf();
        bottom->removeSelf();
    }
}

TEST_F(InputTest, ChildrenOfATransparentGroupTakeNoTouches) {
    auto g = lk::Group::create();
    root->insert(g);
    box("child", 100, 100, true, g.get());
    // The child's own alpha is left alone; the group's zero is enough to keep touches from it, and
    // with nothing else in the tree the log stays empty.
    g->alpha = 0;
    tap(100, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, GroupListenerIsReachedAfterItsChildren) {
    auto g = lk::Group::create();
    root->insert(g);
    // The child does not claim, which is what lets the touch go on to its group. The group has no
    // shape of its own here and is hit through the child.
    box("child", 100, 100, false, g.get());
    input.addTouchListener(*g, [this](const lk::TouchEvent& e) {
        // The part after the colon comes from the event's target, so "group:group" shows that the
        // target is the group whose listener runs and not the child that was hit.
        log.push_back(std::string("group:") + e.target->kind());
        return true;
    });
    input.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"child:began", "group:group"}));
}

TEST_F(InputTest, FocusedObjectGetsEveryPhaseWhereverTheTouchGoes) {
    auto knob = box("knob", 100, 100, false);  // the second listener claims
    box("other", 400, 100, true);
    lk::DisplayObject* k = knob.get();
    input.addTouchListener(*knob, [this, k](const lk::TouchEvent& e) {
        // Focus is tied to the touch id. From here on id 3 goes to the knob, so neither the box at
        // x = 400 nor the empty spot at (700, 400) changes who hears it.
        if (e.phase == TouchPhase::Began) input.setFocus(k, e.id);
        return true;
    });
    input.touch(TouchPhase::Began, 100, 100, 3);
    input.touch(TouchPhase::Moved, 400, 100, 3);  // over "other"
    input.touch(TouchPhase::Moved, 700, 400, 3);  // over nothing
    input.touch(TouchPhase::Ended, 700, 400, 3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"knob:began", "knob:moved", "knob:moved", "knob:ended"}));
    EXPECT_EQ(input.focusOf(3), nullptr);  // let go when the touch ended

    log.clear();
    // The same id starts afresh: with the focus released, the point alone decides, and (400, 100)
    // is inside "other".
    input.touch(TouchPhase::Began, 400, 100, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"other:began"}));
}

TEST_F(InputTest, MultiTouchKeepsEachFingersFocusApart) {
    auto a = box("a", 100, 100, true);
    auto b = box("b", 400, 100, true);
    // Focus can be set for an id before that touch begins. Both Began events below land at (700,
    // 400), over neither box, yet reach a and b.
    input.setFocus(a.get(), 1);
    input.setFocus(b.get(), 2);
    input.touch(TouchPhase::Began, 700, 400, 1);
    input.touch(TouchPhase::Began, 700, 400, 2);
    input.touch(TouchPhase::Moved, 100, 100, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "b:moved"}));
    // Clearing the focus of id 2 sends it back to ordinary hit testing, so the same point (100,
    // 100) that went to b now goes to a.
    input.setFocus(nullptr, 2);
    log.clear();
    input.touch(TouchPhase::Moved, 100, 100, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:moved"}));
    // Losing focus does not lift a finger: ids 1 and 2 have begun and not ended, so both still
    // count as down.
    EXPECT_EQ(input.counts().touchesDown, 2);
    input.cancelAllTouches();
    EXPECT_EQ(input.counts().touchesDown, 0);
}

TEST_F(InputTest, RemovedObjectsLoseListenersFocusAndOwnedKeyListeners) {
    auto a = box("a", 100, 100, true);
    int keys = 0;
    // The box's reference makes it the owner of this key listener. The comma expression counts the
    // call and returns false, so the key is not consumed.
    input.addKeyListener([&](const lk::KeyEvent&) { return ++keys, false; }, a->ref());
    input.setFocus(a.get(), 0);
    EXPECT_EQ(input.counts().touchListeners, 1);
    // The test still holds the box through its shared_ptr, so leaving the tree, not being
    // destroyed, is what drops its listeners and focus.
    a->removeSelf();
    EXPECT_EQ(input.counts().touchListeners, 0);
    EXPECT_EQ(input.counts().keyListeners, 0);
    EXPECT_EQ(input.focusOf(0), nullptr);
    input.key("a", "down");
    tap(100, 100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys, 0);
}

TEST_F(InputTest, RemovingTheNextTargetDuringDispatchIsSafe) {
    auto under = box("under", 100, 100, true);
    auto over = lk::Rect::create(100, 100, 100, 100);
    root->insert(over);
    input.addTouchListener(*over, [&](const lk::TouchEvent&) {
        log.push_back("over");
        // Dispatch must cope with its list of targets changing under it: the next object in line
        // is removed here, and so is the one whose listener is running. The tap's Ended then finds
        // nothing, which is why "over" is logged once.
        under->removeSelf();
        over->removeSelf();
        return false;  // passes on, but what was below is gone
    });
    tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"over"}));
}

TEST_F(InputTest, ThrowingListenerIsAbandonedNotPassedOn) {
    box("under", 100, 100, true);
    auto over = lk::Rect::create(100, 100, 100, 100);
    root->insert(over);
    // The exception must not escape touch(), or the test itself would fail. A throw does not count
    // as an unclaimed touch either, so "under" hears nothing.
    input.addTouchListener(*over,
                           [](const lk::TouchEvent&) -> bool { throw std::runtime_error("x"); });
    input.touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, TapsComeAfterAShortTouch) {
    auto a = lk::Rect::create(100, 100, 100, 100);
    root->insert(a);
    int taps = 0;
    input.addTapListener(*a, [&](const lk::TapEvent& e) {
        EXPECT_EQ(e.target, a.get());
        return ++taps, true;
    });
    tap(100, 100);
    EXPECT_EQ(taps, 1);
    // Both points are inside the box, which spans x 50 to 150. The 80 units between them rule out
    // a tap, not leaving the target.
    input.touch(TouchPhase::Began, 60, 100);
    input.touch(TouchPhase::Ended, 140, 100);  // a drag, not a tap
    EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, ModalRootTakesEveryTouch) {
    box("scene", 100, 100, true);
    auto alert = lk::Group::create();
    root->insert(alert);
    box("button", 400, 240, true, alert.get());
    // While a modal root is set, touches are looked for in its subtree alone. "scene" lies outside
    // that subtree, so its tap reaches nobody even though nothing covers it.
    input.setModalRoot(alert.get());
    tap(100, 100);
    EXPECT_TRUE(log.empty());
    tap(400, 240);
    EXPECT_EQ(log[0], "button:began");
    // A null root lifts the restriction, and the scene is hit as before.
    input.setModalRoot(nullptr);
    log.clear();
    tap(100, 100);
    EXPECT_EQ(log[0], "scene:began");
}

TEST_F(InputTest, KeyAndAxisListenersRunInOrderUntilConsumed) {
    std::vector<std::string> seen;
    input.addKeyListener([&](const lk::KeyEvent& e) {
        seen.push_back("back-key " + e.keyName + " " + e.phase);
        // Consumes the press of "back" but not its release, so the second listener sees the "up"
        // alone.
        return e.keyName == "back" && e.phase == "down";
    });
    auto second = input.addKeyListener([&](const lk::KeyEvent& e) {
        seen.push_back("other " + e.keyName + " " + e.phase);
        return true;
    });
    EXPECT_TRUE(input.key("back", "down"));
    EXPECT_TRUE(input.key("back", "up"));
    EXPECT_EQ(seen, (std::vector<std::string>{"back-key back down", "back-key back up",
                                              "other back up"}));
    input.removeListener(second);
    // The remaining listener returns false for "left", and key() reports that nobody consumed it.
    EXPECT_FALSE(input.key("left", "down"));

    double value = 0;
    // The assignment binds tighter than the comma, so the value is stored first and true is
    // returned.
    input.addAxisListener([&](const lk::AxisEvent& e) { return value = e.normalizedValue, true; });
    lk::AxisEvent ev;
    ev.axisType = "leftX";
    ev.normalizedValue = -0.8;
    EXPECT_TRUE(input.axis(ev));
    EXPECT_EQ(value, -0.8);
}

TEST_F(InputTest, RotatedAndScaledTargetsAreHitWhereTheyAreDrawn) {
    auto bar = lk::Rect::create(400, 240, 200, 20);
    root->insert(bar);
    bool hit = false;
    input.addTouchListener(*bar, [&](const lk::TouchEvent&) { return hit = true; });
    // Turned by 90 degrees, the 200 x 20 bar covers x 390 to 410 and y 140 to 340. The point (400,
    // 320) is now inside, while (480, 240), which the unturned bar covers, is outside.
    bar->rotation = 90;  // now a vertical bar
    input.touch(TouchPhase::Began, 400, 320);
    EXPECT_TRUE(hit);
    hit = false;
    input.touch(TouchPhase::Began, 480, 240, 1);
    EXPECT_FALSE(hit);
    bar->rotation = 0;
    // Twice the length makes the bar reach from x 200 to 600. The point 590 is a hit that the
    // unscaled bar, ending at 500, would miss, and the negative sign must not turn the hit area
    // inside out.
    bar->xScale = -2;  // flipped and twice as long
    input.touch(TouchPhase::Began, 590, 240, 2);
    EXPECT_TRUE(hit);
}

}  // namespace
