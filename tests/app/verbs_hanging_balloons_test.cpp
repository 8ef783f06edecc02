// Three pictures in front of balloons (learn15 items, learn16 fruits,
// learn17 animals): each tapped picture pops its balloon, vanishes and says
// its word; the third wins. Replay brings all three back; the auto-solve pops
// only what is left; the remote plays it too.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/hanging_balloons.hpp"
#include "platform/display/shapes.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::HangingBalloons;

struct BalloonCase {
    int number;
    bool tapsDuringDropIn;
};

class HangingBalloonsTest : public ::testing::TestWithParam<BalloonCase> {};

TEST_P(HangingBalloonsTest, ThreeTapsPopThreeBalloonsAndWin) {
    const BalloonCase c = GetParam();
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<HangingBalloons>(c.number);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, before.caption, before.voice);
    std::set<std::string> words;
    std::vector<std::string> keys;
    for (const auto& hg : l->hangers()) {
        words.insert(hg.name);
        keys.push_back(hg.name);
    }
    EXPECT_EQ(words.size(), 3u);
    const HeldSounds held = holdKeys(h, keys);
    // The items take a tap while they drop in; fruits and animals a second later.
    h.wait(100);
    EXPECT_EQ(!h.g().isTouch, c.tapsDuringDropIn);
    const int wins = h.g().countWin;
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        const auto& hg = l->hangers()[k];
        h.tapOn(*hg.obj);
        h.wait(50);
        EXPECT_LT(hg.obj->alpha, 0.01) << "the picture vanishes";
        EXPECT_LT(hg.bb->obj->alpha, 0.01) << "its balloon pops";
        const auto said = h.soundsOn(4);
        ASSERT_EQ(said.size(), k + 1);
        EXPECT_NE(said.back().find("vocabulary/" + hg.name), std::string::npos);
        // A popped hanger takes no tap any more.
        h.tapOn(*hg.bb->obj);
    }
    expectCleanWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.soundsOn(4).size(), 3u);
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectReleased(h, held);
}

TEST_P(HangingBalloonsTest, ReplayBringsEveryHangerBackAndTheAutoSolvePopsWhatIsLeft) {
    const BalloonCase c = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<HangingBalloons>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(1000);
    h.tapOn(*l->hangers()[0].obj);
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    h.wait(3000);
    for (const auto& hg : l->hangers()) {
        EXPECT_GT(hg.obj->alpha, 0.99) << hg.name;
        EXPECT_GT(hg.bb->obj->alpha, 0.99) << hg.name;
        EXPECT_TRUE(hg.loopTimer.isActive()) << hg.name << " wiggles again";
    }
    EXPECT_EQ(l->count(), 0);
    // Two pops, then the idle lesson pops the third alone.
    h.tapOn(*l->hangers()[1].obj);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->hangers()[2].obj);
    ASSERT_TRUE(h.waitReady());
    const std::size_t said = h.soundsOn(4).size();
    expectAutoSolveWin(h, h.sceneOf(c.number));
    const auto after = h.soundsOn(4);
    ASSERT_EQ(after.size(), said + 1) << "only the last balloon is popped";
    EXPECT_NE(after.back().find(l->hangers()[0].name), std::string::npos);
}

TEST_P(HangingBalloonsTest, TheRemotePopsTheBalloons) {
    const BalloonCase c = GetParam();
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<HangingBalloons>(c.number);
    ASSERT_NE(l, nullptr);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        h.wait(100);
        EXPECT_EQ(h.focused(), l->hangers()[k].obj.get()) << k;
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, HangingBalloonsTest,
                         ::testing::Values(BalloonCase{15, true}, BalloonCase{16, false}, BalloonCase{17, false}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

// Each hanger overlaps the one before it: a tap in the clear margin of the
// later picture, where the earlier one is drawn, pops the earlier one. (The
// items' pictures keep inside the part of their box that no other covers.)
TEST(HangingBalloonsOverlap, ATapInTheClearMarginOfOnePopsTheOneDrawnBelow) {
    for (int number : {16, 17}) {
        bool met = false;
        for (std::uint32_t seed = 1; seed <= 8 && !met; ++seed) {
            CategoryHarness h("verbs_nouns", "linux", seed);
            auto* l = h.open<HangingBalloons>(number);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(h.waitReady());
            const auto& below = l->hangers()[0];
            const auto& above = l->hangers()[1];
            // Left of where the later picture shows anything, inside its box, a
            // pixel that the earlier one shows (not every draw has one).
            const lk::Bounds drawn = below.obj->drawnBounds();
            const lk::Bounds aboveBox = above.obj->contentBounds();
            std::optional<lk::Point> at;
            for (double x = std::min(drawn.xMax, above.obj->drawnBounds().xMin) - 1;
                 x > aboveBox.xMin && !at; --x)
                for (double y = drawn.yMin; y < drawn.yMax && !at; ++y)
                    if (below.obj->hitTest(x, y)) at = lk::Point{x, y};
            if (!at) continue;
            met = true;
            h.tap(at->x, at->y);
            h.wait(50);
            EXPECT_LT(below.obj->alpha, 0.01) << "the one drawn there pops";
            EXPECT_GT(above.obj->alpha, 0.99);
        }
        EXPECT_TRUE(met) << number << ": no draw overlapped a clear margin with the one before";
    }
}

// A word with variant pictures shows any of its three; its sound is the
// plain word's. Item words come spelled as the pack spells them ("shoes").
TEST(HangingBalloonsPictures, AVariantWordShowsOneOfItsThreePictures) {
    std::map<std::string, std::set<std::string>> files;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        CategoryHarness h("verbs_nouns", "linux", seed);
        auto* l = h.open<HangingBalloons>(15);
        ASSERT_NE(l, nullptr);
        for (const auto& hg : l->hangers()) {
            files[hg.name].insert(hg.file);
            if (!h.g().hasPictureVariants(hg.name)) {
                EXPECT_EQ(hg.file, "vocabulary/" + hg.name + ".png");
            }
        }
        EXPECT_EQ(h.problems(), "");
    }
    std::size_t varied = 0;
    for (const auto& [word, seen] : files) {
        for (const auto& f : seen) {
            EXPECT_TRUE(f == "vocabulary/" + word + ".png" || f == "vocabulary/" + word + "1.png" ||
                        f == "vocabulary/" + word + "2.png")
                << f;
        }
        varied += seen.size() > 1;
    }
    EXPECT_GE(varied, 2u) << "variant pictures come for the words that have them";
}

}  // namespace
}  // namespace lumeko::fixtures
