// Think-bubble letter pick (learn34): the mascot thinks of one of two
// consonants that peek out from behind bushes; wrong and right picks, the
// bubble letter, the peek beat, auto-solve, the remote.
#include <cmath>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/common/think_bubble.hpp"

namespace lumeko::fixtures {
namespace {

using ThinkBubblePick = lessons::common::ThinkBubble;

bool inFront(const ThinkBubblePick& l, std::size_t i) {
    return l.peekers()[i].pic->parent() == l.showGroup().get();
}

TEST(ThinkBubblePick, AWrongPickLeavesTheRightOneOpenAndTheRightOneWins) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 34);
    auto* l = h.open<ThinkBubblePick>(34);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const auto& ls = l->peekers();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_NE(ls[0].name, ls[1].name);
    const std::size_t right = l->ran();
    const std::size_t wrong = 1 - right;
    EXPECT_TRUE(ls[right].correct);
    EXPECT_FALSE(ls[wrong].correct);
    EXPECT_EQ(l->thought()->name, ls[right].name);
    EXPECT_NEAR(l->thought()->xScale, 0.5 * h.g().dxScale, 1e-6);
    EXPECT_EQ(l->word(), h.g().wordsOf(ls[right].name).front());
    // The thought bubble stands over the mascot.
    const lk::Bounds mascot = h.control().tumbi->group->contentBounds();
    EXPECT_LT(l->bubble()->contentBounds().centerY(), mascot.yMin);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.countHeard("letter/" + ls[right].name + "."), 1) << "the mascot's letter";
    EXPECT_TRUE(inFront(*l, 0));
    EXPECT_TRUE(inFront(*l, 1));
    h.tapOn(*ls[wrong].pic);
    EXPECT_FALSE(h.g().isTouch) << "a wrong pick does not lock the lesson";
    h.wait(600);              // the try-again reaction has begun
    h.tapOn(*ls[wrong].pic);  // each letter takes one tap
    EXPECT_EQ(h.countHeard("letter/" + ls[wrong].name + "."), 1);
    const int wins = h.g().countWin;
    h.tapOn(*ls[right].pic);
    EXPECT_TRUE(l->decided());
    h.wait(2500);
    EXPECT_EQ(ls[wrong].pic->alpha, 0);
    EXPECT_GT(l->vocabulary()->alpha, 0.9);
    EXPECT_NEAR(ls[right].pic->contentBounds().yMax, l->vocabulary()->contentBounds().yMax, 1);
    EXPECT_NEAR(ls[right].pic->contentBounds().xMax, 500, 1) << "just left of the word";
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.countHeard("alp_voc/" + ls[right].name + "_" + l->word()), 1);
}

TEST(ThinkBubblePick, EachLetterPeeksOnItsOwnBeat) {
    CategoryHarness h("letters");
    auto* l = h.open<ThinkBubblePick>(34);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 2; ++i) {
        const double p = l->peekers()[i].period;
        EXPECT_GE(p, 2100);
        EXPECT_LE(p, 2500);
        EXPECT_EQ(std::fmod(p, 100), 0);
    }
    // Watch both letters for three beats of the slower one.
    std::vector<std::vector<double>> flips(2);
    std::vector<bool> was = {inFront(*l, 0), inFront(*l, 1)};
    const double t0 = h.now();
    while (h.now() - t0 < 7600) {
        h.wait(lk::Clock::kFrameMs);
        for (std::size_t i = 0; i < 2; ++i)
            if (inFront(*l, i) != was[i]) {
                was[i] = !was[i];
                flips[i].push_back(h.now());
                EXPECT_EQ(l->peekers()[i].hide, !was[i]);
            }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_GE(flips[i].size(), 3u) << i;
        for (std::size_t k = 1; k < flips[i].size(); ++k)
            EXPECT_NEAR(flips[i][k] - flips[i][k - 1], l->peekers()[i].period,
                        lk::Clock::kFrameMs + 1)
                << i;
    }
}

TEST(ThinkBubblePick, TheBubbleLetterSaysTheTargetAgainAndCutsChannelFour) {
    CategoryHarness h("letters");
    auto* l = h.open<ThinkBubblePick>(34);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    const std::size_t wrong = 1 - l->ran();
    h.tapOn(*l->peekers()[wrong].pic);
    h.wait(50);
    h.tapOn(*l->thought());
    EXPECT_TRUE(h.g().isTouch);
    const auto ch4 = h.soundsOn(4);
    ASSERT_EQ(ch4.size(), 2u);
    EXPECT_NE(ch4[1].find("letter/" + l->thought()->name + "."), std::string::npos);
    ASSERT_TRUE(h.waitReady(3000)) << "free again when the letter has been said";
    EXPECT_FALSE(l->decided());
}

TEST(ThinkBubblePick, AutoSolveAfterAWrongPickNamesTheRightLetterWithoutTheWord) {
    CategoryHarness h("letters");
    auto* l = h.open<ThinkBubblePick>(34);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const std::size_t right = l->ran();
    h.tapOn(*l->peekers()[1 - right].pic);
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.countHeard("alp_voc/"), 0);
    EXPECT_EQ(l->vocabulary()->alpha, 0);
    EXPECT_EQ(h.soundsOn(4).size(), 2u) << "the wrong pick, then the right letter";
}

TEST(ThinkBubblePick, WordPicturesComeInEveryLookAndTheRemoteFindsTheRightLetter) {
    std::set<std::string> looks;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CategoryHarness h("letters", "tvos", seed);
        auto* l = h.open<ThinkBubblePick>(34);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        const std::string file = l->vocabulary()->fileImage;
        const char look = file.size() > 5 ? file[file.size() - 5] : ' ';
        looks.insert(look == '1' || look == '2' ? std::string(1, look) : "plain");
        ASSERT_TRUE(h.waitReady()) << seed;
        h.wait(100);
        const auto* right = l->peekers()[l->ran()].pic.get();
        if (h.focused() != right) h.button("right");
        ASSERT_EQ(h.focused(), right) << seed;
        h.button("select");
        expectCleanWin(h, scene);
        EXPECT_EQ(h.mascotWrong(), 0);
    }
    EXPECT_GE(looks.size(), 2u) << "plain and variant pictures";
}

}  // namespace
}  // namespace lumeko::fixtures
