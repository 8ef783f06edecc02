// The two bush lessons on the whole app: numbers that come out from behind
// bushes one at a time, and the pick of the number the mascot thinks of
// among two that peek out and duck back. What both families do in the other
// categories too: hiding_test and think_bubble_test.
#include <set>

#include "app/numbers_second_kit.hpp"
#include "framework/control.hpp"
#include "lessons/common/hiding.hpp"
#include "lessons/common/think_bubble.hpp"

namespace lumeko::fixtures {
namespace {

using BushNumbers = lessons::common::Hiding;
using fixtures::heldVoices;

std::vector<lk::SoundPtr> heldVoices(const BushNumbers& l) {
    std::vector<lk::SoundPtr> out;
    for (const auto& h : l.hiders()) out.push_back(h.sound);
    return out;
}
using ThinkBubblePick = lessons::common::ThinkBubble;

std::vector<lk::SoundPtr> heldVoices(const ThinkBubblePick& l) {
    std::vector<lk::SoundPtr> out;
    for (const auto& p : l.peekers()) out.push_back(p.sound);
    return out;
}
// The number a peeker shows.
int value(const ThinkBubblePick::Peeker& p) {
    return std::stoi(p.name);
}

TEST(BushNumbers, TheNumbersComeOutInFrontOfTheFrontBushOneAtATime) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<BushNumbers>(32);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 32);
        const auto& nums = l->hiders();
        std::set<int> values;
        for (const auto& h : nums) values.insert(std::stoi(h.name));
        EXPECT_EQ(values.size(), 3u);
        ASSERT_TRUE(k.waitReady());
        k.wait(100);
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const auto from = k.mark();
        const double frontX = l->bushes()[2]->x;
        for (int found = 0; found < 3; ++found) {
            const std::size_t out = std::size_t(2 - found);
            ASSERT_TRUE(k.waitReady()) << found;
            k.wait(1500);  // the next one is out
            EXPECT_EQ(nums[out].obj->parent(), l->showGroup().get()) << found;
            EXPECT_NEAR(nums[out].obj->x, frontX, 1e-6) << found;
            // Taps on the hidden numbers reach only the background.
            for (std::size_t i = 0; i < out; ++i) k.tapOn(*nums[i].obj);
            EXPECT_EQ(l->count(), found);
            k.tapOn(*nums[out].obj);
            EXPECT_EQ(l->count(), found + 1);
            k.tapOn(*nums[out].obj);
            EXPECT_EQ(l->count(), found + 1);
        }
        EXPECT_TRUE(l->decided());
        EXPECT_EQ(k.said(2, from),
                  (std::vector<int>{std::stoi(nums[2].name), std::stoi(nums[1].name),
                                    std::stoi(nums[0].name)}));
        expectCleanWin(k, k.sceneOf(32));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

// Until the two numbers have shown and listen.
void waitChoosing(NumbersKit& k) {
    ASSERT_TRUE(k.waitReady(15000));
}

TEST(ThinkBubblePick, AWrongPickLeavesTheGameAndTheRightOneWins) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<ThinkBubblePick>(35);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 35);
        const auto& nums = l->peekers();
        EXPECT_NE(value(nums[0]), value(nums[1]));
        const std::size_t right = l->ran();
        const std::size_t wrong = 1 - right;
        // The first start waits for the question voice, then 1500 ms more.
        const double t0 = k.now();
        waitChoosing(k);
        EXPECT_GE(k.now() - t0, l->group().timeAction + 1500 - 200);
        EXPECT_EQ(k.said(-1).front(), value(nums[right]));  // the bubble says it
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const int wrongBefore = k.mascotWrong();
        const auto from = k.mark();
        k.tapOn(*nums[wrong].pic);
        EXPECT_EQ(k.said(4, from), std::vector<int>{value(nums[wrong])});
        EXPECT_FALSE(l->decided());
        waitChoosing(k);
        EXPECT_EQ(k.mascotWrong(), wrongBefore + 1);
        k.wait(400);
        EXPECT_TRUE(nums[wrong].gone);
        EXPECT_EQ(nums[wrong].pic->alpha, 0);
        k.tapOn(*nums[wrong].pic);
        EXPECT_EQ(k.said(4, from).size(), 1u);
        k.tapOn(*nums[right].pic);
        EXPECT_TRUE(l->decided());
        EXPECT_EQ(k.said(4, from), (std::vector<int>{value(nums[wrong]), value(nums[right])}));
        expectCleanWin(k, k.sceneOf(35));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

// (The peek beat, the bubble's number, the auto-solve and the remote, as
// the letters and the animals play them too: think_bubble_test.)
TEST(ThinkBubblePick, ReplayShowsTheSameNumbersAgainAndAHidingOneIsPickedThroughItsBush) {
    NumbersKit k("linux", 2);
    auto* l = k.open<ThinkBubblePick>(35);
    ASSERT_NE(l, nullptr);
    waitChoosing(k);
    const auto& nums = l->peekers();
    // Replay shows everything again 300 ms later, with the same numbers.
    const int values[2] = {value(nums[0]), value(nums[1])};
    const std::size_t right = l->ran();
    k.replay();
    k.wait(100);
    const double t0 = k.now();
    EXPECT_EQ(nums[0].pic->alpha, 0);
    waitChoosing(k);
    EXPECT_LT(k.now() - t0, 1800 + 400);
    EXPECT_EQ(value(nums[0]), values[0]);
    EXPECT_EQ(value(nums[1]), values[1]);
    EXPECT_EQ(l->ran(), right);
    // A number hiding behind its bush is picked through the bush.
    for (int i = 0; i < 40 && nums[right].pic->parent() != l->hidingGroup().get(); ++i) k.wait(100);
    ASSERT_EQ(nums[right].pic->parent(), l->hidingGroup().get());
    k.tapOn(*nums[right].pic);
    EXPECT_TRUE(l->decided());
    expectCleanWin(k, k.sceneOf(35));
}

}  // namespace
}  // namespace lumeko::fixtures
