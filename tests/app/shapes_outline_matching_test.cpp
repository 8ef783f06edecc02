// The outline matching lessons on the whole app: three hanging boards under
// their outlines (learn15), two shapes in front of a rock (learn36).
#include "app/shapes_first_kit.hpp"
#include "lessons/shapes_colors/outline_matching.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::OutlineMatching;

// What differs between the two lessons that share OutlineMatching. voice is the file name under
// title/ without its ending, and nameChannel is the sound channel on which a matched shape is
// named: 3 for learn15, 5 for learn36.
struct OutlineCase {
    int n;
    std::string caption;
    std::string voice;
    std::size_t pairs;
    int nameChannel;
};
const OutlineCase kOutlineCases[] = {
    {15, "Tap each shape", "tap_each_shape", 3, 3},
    {36, "Tap a shape to put it on its outline", "tap_a_shape_to_put_it_on_its_outline", 2, 5}};

// A finger put down on `from`, dragged to `to` and lifted there.
void drag(ShapesKit& k, const lk::DisplayObject& from, const lk::DisplayObject& to) {
    // Both boxes are read before the finger goes down, so the path stays a straight line even if
    // the dragged object moves along with it.
    const lk::Bounds a = from.contentBounds(), b = to.contentBounds();
    auto& in = k.h.engine().input();
    in.touch(lk::TouchPhase::Began, a.centerX(), a.centerY());
    // Five equal steps, each a fifth of the way; the fifth is the centre of the target, where the
    // finger is then lifted.
    for (int i = 1; i <= 5; ++i) {
        in.touch(lk::TouchPhase::Moved, a.centerX() + (b.centerX() - a.centerX()) * i / 5,
                 a.centerY() + (b.centerY() - a.centerY()) * i / 5);
        k.wait(33);
    }
    in.touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
}

// Carries no state of its own: each test runs once per OutlineCase and boots its own app.
class OutlineMatchingTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineMatchingTest, EveryPairByTouchAndByDragToACountedWin) {
    const OutlineCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<OutlineMatching>(c.n);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(k.lastCaption(), c.caption);
    EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/" + c.voice + ".mp3"));
    ASSERT_EQ(l->pairs().size(), c.pairs);
    // Different shapes in each pair.
    for (std::size_t i = 1; i < c.pairs; ++i) EXPECT_NE(l->pairs()[i]->name, l->pairs()[0]->name);
    k.wait(1000);
    ASSERT_FALSE(k.g().isTouch);
    const int wins = k.g().countWin;
    // Pair 1 by its outline, pair 2 by a drag from the shape onto the outline,
    // the rest by the shape; a second tap on a matched pair does nothing.
    for (std::size_t i = 0; i < c.pairs; ++i) {
        const auto& p = l->pairs()[i];
        // A fresh mark for each pair, so the name heard below must come from this match and not
        // from an earlier one.
        const auto from = k.mark();
        if (i == 0) {
            k.tapOn(*p->outline);
        } else if (i == 1) {
            drag(k, *p->holder, *p->outline);
        } else {
            k.tapOn(*p->holder);
        }
        // ok and count() change as soon as the gesture ends; the test does not wait for any
        // movement first.
        EXPECT_TRUE(p->ok) << i;
        EXPECT_EQ(l->count(), int(i) + 1);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(c.nameChannel, from), "shape/" + p->name + ".mp3"));
        // Left out after the last pair, because the lesson is decided by then and no longer waits
        // for answers.
        if (i + 1 < c.pairs) {
            k.wait(700);
            const auto again = k.mark();
            k.tapOn(*p->outline);
            EXPECT_TRUE(k.sounds(c.nameChannel, again).empty());
            EXPECT_EQ(l->count(), int(i) + 1);
        }
    }
    EXPECT_TRUE(l->decided());
    // Time for the last copy to land before its outline is inspected.
    k.wait(900);
    // The coloured fill and the flying copy are checked for learn15 only; learn36 is judged by its
    // matches and its win.
    if (c.n == 15) {
        // Each copy landed in its outline, which shows the coloured shape.
        for (const auto& p : l->pairs()) {
            EXPECT_NEAR(p->outlineFill->alpha, 1, 1e-6);
            EXPECT_EQ(p->outlineFill->tint, p->color);
            ASSERT_TRUE(p->copy);
            EXPECT_EQ(p->copy->tint, p->color);
        }
    }
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    // The shape names of the round must be gone from the audio store once the page has turned.
    for (const auto& p : l->pairs()) EXPECT_FALSE(k.g().audio.has(p->name));
    k.expectClean();
}

TEST_P(OutlineMatchingTest, ReplayRestoresEveryPairAndTheAutoSolveFinishesWithoutCounting) {
    const OutlineCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<OutlineMatching>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(1000);
    k.tapOn(*l->pairs()[0]->holder);
    k.wait(100);  // mid-flight
    k.replay();
    EXPECT_EQ(l->count(), 0);
    for (const auto& p : l->pairs()) {
        EXPECT_FALSE(p->ok);
        // Replay has to remove the copy and hide the fill again, or the outline would look matched
        // while ok is false.
        if (c.n == 15) {
            EXPECT_FALSE(p->copy);
            EXPECT_NEAR(p->outlineFill->alpha, 0, 1e-6);
        }
    }
    k.wait(1200);
    EXPECT_FALSE(k.g().isTouch);
    for (const auto& p : l->pairs()) EXPECT_NEAR(p->holder->alpha, 1, 1e-6);
    k.tapOn(*l->pairs()[0]->holder);  // re-arms the idle timers
    const int wins = k.g().countWin;
    // Marked after the tap, so the name of pair 0 is not counted: the auto-solve should add two
    // names in learn15 and one in learn36.
    const auto from = k.mark();
    // The two waits bracket the idle limit of 30 s: still undecided at 29 s, decided by 30.5 s. A
    // tap that failed to restart the timers would decide the lesson too early.
    k.wait(29000);
    EXPECT_FALSE(l->decided());
    k.wait(1500);
    EXPECT_TRUE(l->decided());
    k.wait(3000);
    // Only the pairs left are named.
    EXPECT_EQ(k.sounds(c.nameChannel, from).size(), c.pairs - 1);
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins);
    k.expectClean();
}

TEST_P(OutlineMatchingTest, OnTheTvTheRemoteMatchesEveryHolder) {
    const OutlineCase& c = GetParam();
    ShapesKit k("tvos");
    auto* l = k.enter<OutlineMatching>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(1200);
    ASSERT_TRUE(k.pc().hasList());
    // Only the holders can be focused, not their outlines: three entries in learn15, not six.
    EXPECT_EQ(k.pc().focusObjects().size(), c.pairs);
    EXPECT_EQ(k.pc().focused(), l->pairs()[0]->holder);
    const int wins = k.g().countWin;
    // Ten tries of about 600 ms stay far below the 30 s idle limit, so the win counted below is
    // the remote's own.
    k.pressUntil([&] { return l->decided(); }, 10, 500);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

// Names the runs learn15 and learn36 instead of 0 and 1. The names must be unique, so two cases
// may not share the same n.
INSTANTIATE_TEST_SUITE_P(Lessons, OutlineMatchingTest, ::testing::ValuesIn(kOutlineCases),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

}  // namespace
}  // namespace lumeko::fixtures
