// Hide-and-seek letters: three consonants behind three bushes come out one
// at a time, bush 3's first; each tap names one; all three win. Replay and
// the remote, as the numbers play them too: hiding_test.
#include <set>

#include "fixtures/category_harness.hpp"
#include "framework/func.hpp"
#include "lessons/common/hiding.hpp"

namespace lumeko::fixtures {
namespace {

using HidingLetters = lessons::common::Hiding;

TEST(HidingLetters, ThreeDifferentConsonants) {
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<HidingLetters>(31);
        ASSERT_NE(l, nullptr);
        std::set<std::string> names;
        for (const auto& x : l->hiders()) {
            EXPECT_FALSE(Func::isVowel(x.name)) << x.name;
            names.insert(x.name);
        }
        EXPECT_EQ(names.size(), 3u);
    }
}

TEST(HidingLetters, LettersComeOutFromBushThreeToBushOneAndEachTapNamesOne) {
    CategoryHarness h("letters", "linux", 8);
    const int wins = h.g().countWin;
    auto* l = h.open<HidingLetters>(31);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, askEntry(h, 31).caption, askEntry(h, 31).voice);
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(50);
    const auto front = l->scenery()->bui[2]->contentBounds();
    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(l->out(), i);
        const auto& x = l->hiders()[std::size_t(i)];
        // Out in front of the front bush, its bottom 20 points below the bush's.
        EXPECT_EQ(x.obj->parent(), l->scenery()->gshow.get());
        EXPECT_NEAR(x.obj->x, 420, 1e-6);
        EXPECT_NEAR(x.obj->contentBounds().yMax, front.yMax + 20, 1e-6);
        // A letter still behind its bush takes no tap.
        if (i > 0) {
            h.tapOn(*l->hiders()[0].obj);
            EXPECT_EQ(l->count(), 2 - i);
        }
        h.tapOn(*x.obj);
        EXPECT_EQ(l->count(), 3 - i);
        EXPECT_TRUE(h.heard("letter/" + x.name + ".mp3"));
        h.tapOn(*x.obj);
        EXPECT_EQ(l->count(), 3 - i) << "a letter counts once";
        // The next comes out 300 + 300 + 500 + 320 ms after the tap.
        if (i > 0) {
            h.wait(1400);
            EXPECT_EQ(l->out(), -1);
            h.wait(100);
        }
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(31));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
