// Think-bubble animal pick (learn33): the mascot thinks of one of two
// peeking animals; a wrong pick is named and fades after the try-again, the
// right one is named with its cry and wins. The peek beat and the remote, as
// the letters and the numbers play them too: think_bubble_test.
#include "fixtures/category_harness.hpp"
#include "lessons/common/think_bubble.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::ThinkBubble;

TEST(ThinkBubble, AWrongPickFadesThenTheRightOneWinsAfterItsCry) {
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 33);
    auto* l = h.open<ThinkBubble>(33);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->peekers().size(), 2u);
    EXPECT_NE(l->peekers()[0].name, l->peekers()[1].name);
    const auto& right = l->peekers()[l->ran()];
    const auto& wrong = l->peekers()[1 - l->ran()];
    const HeldSounds held = holdKeys(h, {right.name, wrong.name});
    ASSERT_TRUE(h.waitReady(20000));
    EXPECT_GT(l->thought()->alpha, 0.99) << "the thought shows before the animals";
    EXPECT_TRUE(h.heard("vocabulary/" + right.name));
    h.wait(400);
    const int wins = h.g().countWin;
    h.tapOn(*wrong.pic);
    h.wait(50);
    EXPECT_NE(h.soundsOn(4).back().find("vocabulary/" + wrong.name), std::string::npos);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    h.wait(400);
    EXPECT_LT(wrong.pic->alpha, 0.01) << "the wrong animal fades away";
    const std::size_t from = h.mark();
    h.tapOn(*right.pic);
    ASSERT_TRUE(h.waitLeft(h.sceneOf(33)));
    const double praise = h.firstHeardAt("tumbi/true/", from);
    const double cry = h.firstHeardAt("sound_animal/" + right.name, from);
    ASSERT_GE(praise, 0);
    if (l->targetCries()) {
        ASSERT_GE(cry, 0);
        EXPECT_GE(praise, cry + 300) << "the praise follows the cry";
    } else {
        EXPECT_LT(cry, 0);
    }
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectReleased(h, held);
}

TEST(ThinkBubble, ReplayBringsBothAnimalsBackAndTheAutoSolveWins) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<ThinkBubble>(33);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(*l->peekers()[1 - l->ran()].pic);
    ASSERT_TRUE(h.waitReady());
    h.wait(400);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady(5000));
    h.wait(400);
    for (const auto& a : l->peekers()) EXPECT_GT(a.pic->alpha, 0.99) << a.name;
    const std::string name = l->peekers()[l->ran()].name;
    expectAutoSolveWin(h, h.sceneOf(33));
    EXPECT_NE(h.soundsOn(4).back().find("vocabulary/" + name), std::string::npos);
}

// Unlike a letter or a number, a wrong animal keeps its touch: while it fades
// it is named again and brings another try-again; once gone it takes none.
TEST(ThinkBubble, AWrongAnimalStillTakesATapWhileItFades) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<ThinkBubble>(33);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    h.wait(400);  // faded in
    const auto& wrong = l->peekers()[1 - l->ran()];
    const std::string name = "vocabulary/" + wrong.name + ".";
    h.tapOn(*wrong.pic);
    // Until the try-again has ended and the fade begun.
    for (int i = 0; i < 300 && (h.g().isTouch || wrong.pic->alpha > 0.9); ++i)
        h.wait(lk::Clock::kFrameMs);
    ASSERT_GT(wrong.pic->alpha, 0.2) << "fading";
    h.tapOn(*wrong.pic);
    EXPECT_EQ(h.countHeard(name), 2);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 2);
    h.wait(400);
    EXPECT_LT(wrong.pic->alpha, 0.01);
    h.tapOn(*wrong.pic);
    EXPECT_EQ(h.countHeard(name), 2) << "gone, it takes no tap";
    EXPECT_FALSE(l->decided());
}

}  // namespace
}  // namespace lumeko::fixtures
