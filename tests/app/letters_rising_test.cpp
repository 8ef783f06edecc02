// Rising letter bubbles (learn3) and falling drops (learn4): pop the ones
// that carry the asked consonant; the needed count of right pops wins. The
// remote and the auto-solve's big letter, as the other categories play them
// too: rising_items_test.
#include <cctype>
#include <set>

#include "fixtures/category_harness.hpp"
#include "framework/func.hpp"
#include "lessons/common/rising_items.hpp"

namespace lumeko::fixtures {
namespace {

using RisingLetters = lessons::common::RisingItems;
using Bubble = RisingLetters::Item;

// A bubble on the stage that takes taps and carries (or not) the letter.
std::shared_ptr<Bubble> findBubble(const RisingLetters& l, bool right) {
    for (const auto& b : l.items()) {
        if (!b->live() || !b->listening || b->isOk != right) continue;
        const auto bx = b->group->contentBounds();
        const bool byTheMascot = bx.xMin < 200 && bx.yMax > 330;
        if (bx.yMin > 60 && bx.yMax < 470 && bx.xMin > 0 && bx.xMax < 800 && !byTheMascot) return b;
    }
    return nullptr;
}

// Waits (up to maxMs) for such a bubble and for input to be free.
std::shared_ptr<Bubble> waitBubble(CategoryHarness& h, const RisingLetters& l, bool right,
                                   double maxMs = 20000) {
    const double end = h.now() + maxMs;
    while (h.now() < end) {
        if (!h.g().isTouch && !l.decided())
            if (auto b = findBubble(l, right)) return b;
        h.wait(lk::Clock::kFrameMs);
    }
    return nullptr;
}

class Rising : public ::testing::TestWithParam<int> {};

TEST_P(Rising, TheAskedConsonantRidesOneStartBubbleAmongOtherConsonants) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<RisingLetters>(GetParam());
        ASSERT_NE(l, nullptr);
        ASSERT_GE(l->items().size(), 4u);
        std::set<std::string> start;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(Func::isVowel(l->items()[i]->name));
            EXPECT_EQ(l->items()[i]->isOk, i == 0);
            start.insert(l->items()[i]->name);
            // All four wait off the stage, but within its width.
            const auto b = l->items()[i]->group->contentBounds();
            EXPECT_LE(b.xMax, 800);
            EXPECT_TRUE(b.yMin >= 480 || b.yMax <= 0);
        }
        EXPECT_EQ(start.size(), 4u);
        EXPECT_GE(l->need(), 5);
        EXPECT_LE(l->need(), 10);
        std::string caption = askEntry(h, GetParam()).caption;
        std::string x = l->target();
        x[0] = char(std::toupper(static_cast<unsigned char>(x[0])));
        EXPECT_EQ(h.captions().back().substr(h.captions().back().size() - 2), " " + x);
    }
}

TEST_P(Rising, WrongPopsTryAgainAndTheNeededRightPopsWin) {
    CategoryHarness h("letters", "linux", 16);
    const int wins = h.g().countWin;
    auto* l = h.open<RisingLetters>(GetParam());
    ASSERT_NE(l, nullptr);
    auto wrong = waitBubble(h, *l, false);
    ASSERT_NE(wrong, nullptr);
    h.tapOn(*wrong->group);
    h.wait(100);
    EXPECT_TRUE(wrong->tween.isActive()) << "a wrong bubble keeps moving";
    h.wait(3000);
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_EQ(l->count(), 0);
    while (l->count() < l->need()) {
        auto right = waitBubble(h, *l, true, 40000);
        ASSERT_NE(right, nullptr) << "count " << l->count();
        const int before = l->count();
        h.tapOn(*right->group);
        EXPECT_EQ(l->count(), before + 1);
        EXPECT_FALSE(right->listening);
    }
    EXPECT_TRUE(l->decided());
    EXPECT_FALSE(l->spawning());
    h.wait(2500);
    for (const auto& b : l->items()) EXPECT_FALSE(b->tween.isActive()) << "nothing moves any more";
    expectCleanWin(h, h.sceneOf(GetParam()));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, Rising, ::testing::Values(3, 4),
                         [](const auto& info) { return "learn" + std::to_string(info.param); });

}  // namespace
}  // namespace lumeko::fixtures
