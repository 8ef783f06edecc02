// Two shapes on a board (learn7): each tap names a shape and takes it off;
// the second wins.
#include "lessons/shapes_colors/shape_board.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::ShapeBoard;

// Three taps reach the board but only two may count: the repeated tap on the first shape must
// neither raise the count nor say the name again, which is why two sounds are expected on channel
// 2 at the end.
TEST(ShapeBoard, EachShapeCountsOnceAndTheSecondWins) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 7);
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->shapes().size(), 2u);
    EXPECT_NE(l->shapes()[0]->name, l->shapes()[1]->name);
    EXPECT_LT(l->shapes()[0]->x, l->shapes()[1]->x);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    // The same shape twice: counted once; the lesson waits for the other.
    h.tapOn(*l->shapes()[0]);
    h.wait(100);
    h.tapOn(*l->shapes()[0]);
    // Time for a win set off by the repeated tap to show itself: the next checks want one shape
    // counted, no praise and the same scene.
    h.wait(2000);
    EXPECT_EQ(l->count(), 1);
    EXPECT_EQ(h.mascotRight(), 0);
    EXPECT_EQ(h.scene(), scene);
    h.tapOn(*l->shapes()[1]);
    const auto names = h.soundsOn(2);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find("shape/" + l->shapes()[0]->name), std::string::npos);
    EXPECT_NE(names[1].find("shape/" + l->shapes()[1]->name), std::string::npos);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

// When the fireworks and the mascot's praise of a win begin (app ms; -1: not
// within the lesson). The praise is timed by its voice, which the mascot
// begins 100 ms into its reaction.
struct ShapeBoardPace {
    double fireworks = -1, praise = -1;
};
// Steps the app frame by frame until both moments are found, the scene changes or 60 s of app time
// pass. The fireworks are stamped when their group is first seen with children, so they can be up
// to a frame late; the praise takes the time written in its sound event. A mark below 0 is still
// open, and once set it is not moved by later frames or sounds.
ShapeBoardPace paceOfWin(ShapesHarness& h, Lesson& l, const std::string& scene) {
    ShapeBoardPace p;
    const double end = h.now() + 60000;
    while (h.now() < end && h.scene() == scene && (p.fireworks < 0 || p.praise < 0)) {
        if (p.fireworks < 0 && l.group().geff->numChildren() > 0) p.fireworks = h.now();
        for (const auto& e : h.events)
            if (p.praise < 0 && e.value("ev", "") == "sound" &&
                e.value("file", "").find("tumbi/true/") != std::string::npos)
                p.praise = e.value("t", 0.0) - 100;
        h.wait(lk::Clock::kFrameMs);
    }
    return p;
}

TEST(ShapeBoard, TheFireworksStartAtTheSecondTapAndThePraiseOnceItsNameIsSaid) {
    ShapesHarness h;
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    h.tapOn(*l->shapes()[0]);
    ASSERT_TRUE(h.waitReady());
    // The praise is due when this name ends: with a name of 700 ms and a tap at 5000, the
    // fireworks are expected at 5000 and the praise at 5700. A very short name would leave the two
    // too close to tell apart.
    const double said = h.g().audio.length(l->shapes()[1]->name);
    ASSERT_GT(said, 300);
    h.tapOn(*l->shapes()[1]);
    const double tapped = h.now();
    const ShapeBoardPace p = paceOfWin(h, *l, scene);
    EXPECT_NEAR(p.fireworks, tapped, lk::Clock::kFrameMs);
    EXPECT_NEAR(p.praise, tapped + said, 2 * lk::Clock::kFrameMs);
}

TEST(ShapeBoard, LeftAloneThePraiseFollowsTheFireworks600MsLater) {
    ShapesHarness h;
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const ShapeBoardPace p = paceOfWin(h, *l, h.scene());
    // Without this, fireworks left at -1 would enter the subtraction below as if that were a time.
    ASSERT_GT(p.fireworks, 0);
    EXPECT_NEAR(p.praise - p.fireworks, 600, 2 * lk::Clock::kFrameMs);
}

TEST(ShapeBoard, AShapeTappedAsItLandsStillLeavesTheBoard) {
    ShapesHarness h;
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    // The first tap the lesson takes comes while both shapes still pulse
    // from their landing.
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->shapes()[0]);
    EXPECT_EQ(l->count(), 1);
    // After this the tapped shape must be gone: a pulse left from the landing may not keep it
    // visible, and the other shape stays in full.
    h.wait(1500);
    EXPECT_LT(l->shapes()[0]->alpha, 0.01);
    EXPECT_GT(l->shapes()[1]->alpha, 0.99);
}

TEST(ShapeBoard, AutoSolveAfterOneTapNamesOnlyTheOtherShape) {
    ShapesHarness h;
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const std::string first = l->shapes()[0]->name, second = l->shapes()[1]->name;
    h.tapOn(*l->shapes()[0]);
    const HeldSounds held = holdKeys(h, {first, second});
    expectAutoSolveWin(h, scene);
    // One hearing each: the first name from the tap, the second from the auto-solve, which must
    // not say the first again.
    EXPECT_EQ(h.countHeard("shape/" + first), 1);
    EXPECT_EQ(h.countHeard("shape/" + second), 1);
    expectReleased(h, held);
}

TEST(ShapeBoard, ReplayAfterOneTapBringsBothBack) {
    ShapesHarness h;
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->shapes()[0]);
    h.wait(1500);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 0);
    EXPECT_GT(l->shapes()[0]->alpha, 0.99);
    h.tapOn(*l->shapes()[0]);
    h.wait(100);
    h.tapOn(*l->shapes()[1]);
    expectCleanWin(h, scene);
}

TEST(ShapeBoard, TheRemoteTakesBothShapes) {
    ShapesHarness h("tvos");
    auto* l = h.open<ShapeBoard>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    EXPECT_EQ(h.focused(), l->shapes()[0].get());
    h.button("select");
    ASSERT_TRUE(h.waitReady());
    // No direction key is pressed in between: the focus has to leave the taken shape by itself, or
    // this press would not bring the second count.
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
