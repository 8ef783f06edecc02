// Think-bubble letter pick (learn34): the mascot thinks of one of two
// consonants that peek out from behind bushes; wrong and right picks, the
// thought bubble over the mascot. The peek beat, the bubble letter, the word
// pictures, the auto-solve and the remote, as the numbers and the animals
// play them too: think_bubble_test.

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

}  // namespace
}  // namespace lumeko::fixtures
