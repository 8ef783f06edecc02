// Find on the close-up: the asked part of the head (both points of the eyes
// or the ears), of the arm (always in the plural) and of the leg (the corner
// layout); a wrong point first brings the try-again, the asked one wins.
// Played by touch, by the auto-solve and by the remote.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/body_parts_kit.hpp"
#include "framework/global.hpp"
#include "lessons/body_parts/find_on_closeup.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::body_parts::FindOnCloseUp;

struct FindCase {
    int n;
    std::size_t points;
};
const FindCase kFindCases[] = {{5, 7}, {6, 3}, {7, 3}};

// The caption and the question's voice as each lesson edits the shared entry.
std::pair<std::string, std::string> expectedQuestion(int n, int ind, const std::string& part) {
    const bool pair = n == 5 && (ind == 2 || ind == 5);
    const bool plural = pair || n == 6;
    const bool are = plural || (n == 7 && ind == 2);
    return {std::string("Look! Where ") + (are ? "are" : "is") + " the " + part +
                (plural ? "s ?" : " ?"),
            std::string("look_where_") + (are ? "are" : "is") + "_the"};
}

std::vector<std::size_t> askedPoints(const FindOnCloseUp& l) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < l.points().size(); ++k)
        if (l.asked(k)) out.push_back(k);
    return out;
}

class FindOnCloseUpTest : public ::testing::TestWithParam<FindCase> {};

// Over several draws (for the head both a pair and a single part): the
// question names the part, a wrong point says its word and brings the
// try-again and stays, then the asked point (both halves of a pair) wins;
// the entry reads its stored text again afterwards.
TEST_P(FindOnCloseUpTest, AWrongPointFirstThenTheAskedPartWins) {
    const FindCase& c = GetParam();
    bool sawPair = false, sawSingle = false;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        CategoryHarness h("body_parts", "linux", seed);
        auto* l = h.open<FindOnCloseUp>(c.n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        ASSERT_EQ(l->points().size(), c.points);
        const int ind = l->ind();
        const std::string part = l->points()[std::size_t(ind - 1)].name;
        const auto [caption, voice] = expectedQuestion(c.n, ind, part);
        h.wait(1500);  // the asked part's word follows the question's voice
        expectQuestion(h, caption, voice);
        const bool plural = c.n == 6 || (c.n == 5 && (ind == 2 || ind == 5));
        EXPECT_TRUE(h.heard("body/" + part + (plural ? "s." : "."))) << part;
        const auto asked = askedPoints(*l);
        ASSERT_EQ(asked.size(), c.n == 5 && (ind == 2 || ind == 5) ? 2u : 1u);
        (asked.size() == 2 ? sawPair : sawSingle) = true;

        const int wins = h.g().countWin;
        std::size_t wrong = 0;
        while (l->asked(wrong)) ++wrong;
        const int before = h.mascotWrong();
        h.tapOn(*l->points()[wrong].point);
        ASSERT_TRUE(h.waitReady(8000));
        EXPECT_EQ(h.mascotWrong(), before + 1);
        EXPECT_NE(h.soundsOn(2).back().find("body/" + l->points()[wrong].name + "."),
                  std::string::npos)
            << "the wrong point says its own word";
        EXPECT_GT(l->points()[wrong].point->alpha, 0.01) << "a wrong point stays";
        EXPECT_FALSE(l->decided());

        for (std::size_t i = 0; i < asked.size(); ++i) {
            h.tapOn(*l->points()[asked[i]].point);
            if (i + 1 < asked.size()) {
                ASSERT_TRUE(h.waitReady(8000));
                EXPECT_EQ(l->count(), 1);
                EXPECT_FALSE(l->decided()) << "half a pair does not win";
                EXPECT_LT(l->points()[asked[i]].point->alpha, 0.01) << "the found half vanishes";
            }
        }
        // The word ends before the game is decided.
        for (int t = 0; t < 80 && !l->decided(); ++t) h.wait(100);
        EXPECT_TRUE(l->decided()) << "found " << l->count() << " of " << asked.size() << " ind "
                                  << ind << " " << part;
        EXPECT_EQ(h.mascotWrong(), before + 1);
        expectCleanWin(h, h.sceneOf(c.n));
        EXPECT_EQ(h.g().countWin, wins + 1);
        // The edit was put back: the next lesson, if it asks the same entry,
        // edits the stored text, not this lesson's.
        const std::string& next = askEntry(h, 5).caption;
        const bool same = h.scene() == h.sceneOf(5) || h.scene() == h.sceneOf(6) ||
                          h.scene() == h.sceneOf(7);
        EXPECT_EQ(next.rfind("Look! Where ", 0), 0u) << next;
        EXPECT_EQ(std::count(next.begin(), next.end(), '?'), same ? 1 : 0) << next;
        if (c.n != 5 && seed >= 3) break;
        if (sawPair && sawSingle) break;
    }
    if (c.n == 5) {
        EXPECT_TRUE(sawPair && sawSingle) << "twelve draws gave no pair or no single";
    }
}

// The plural picture of the arm's part joins its picture at the win.
TEST(FindOnCloseUp, ThePluralPictureJoinsThePartsPicture) {
    CategoryHarness h("body_parts");
    auto* l = h.open<FindOnCloseUp>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    const auto& p = l->points()[std::size_t(l->ind() - 1)];
    ASSERT_TRUE(p.obj2);
    h.tapOn(*p.point);
    for (int t = 0; t < 80 && !l->decided(); ++t) h.wait(100);
    ASSERT_TRUE(l->decided());
    h.wait(2000);
    EXPECT_GT(p.obj->alpha, 0.9);
    EXPECT_GT(p.obj2->alpha, 0.9);
    expectCleanWin(h, h.sceneOf(6));
}

TEST_P(FindOnCloseUpTest, AutoSolveFindsTheAskedPartWithoutCounting) {
    CategoryHarness h("body_parts");
    auto* l = h.open<FindOnCloseUp>(GetParam().n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    const std::string part = l->points()[std::size_t(l->ind() - 1)].name;
    expectAutoSolveWin(h, h.sceneOf(GetParam().n));
    const auto ch2 = h.soundsOn(2);
    EXPECT_TRUE(std::any_of(ch2.begin(), ch2.end(), [&](const std::string& f) {
        return f.find("body/" + part + ".") != std::string::npos;
    })) << part;
}

// With half of the eyes (or ears) found, the auto-solve finds the other half.
TEST(FindOnCloseUp, AfterHalfAPairTheAutoSolvePlaysTheOtherHalf) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        CategoryHarness h("body_parts", "linux", seed);
        auto* l = h.open<FindOnCloseUp>(5);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        const auto asked = askedPoints(*l);
        if (asked.size() != 2) continue;
        h.tapOn(*l->points()[asked[0]].point);
        ASSERT_TRUE(h.waitReady(8000));
        const std::size_t heardBefore = h.soundsOn(2).size();
        expectAutoSolveWin(h, h.sceneOf(5));
        const auto ch2 = h.soundsOn(2);
        ASSERT_GT(ch2.size(), heardBefore);
        EXPECT_EQ(ch2.size() - heardBefore, 1u) << "only the other half is named";
        return;
    }
    FAIL() << "no draw asked for a pair";
}

// A Replay drops the board again and asks again for a pair's half found
// before it: both eyes (or ears) must be found anew.
TEST(FindOnCloseUp, AReplayAsksAgainForAPairsHalfFoundBefore) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        CategoryHarness h("body_parts", "linux", seed);
        auto* l = h.open<FindOnCloseUp>(5);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        const auto asked = askedPoints(*l);
        if (asked.size() != 2) continue;
        h.tapOn(*l->points()[asked[0]].point);
        ASSERT_TRUE(h.waitReady(8000));
        EXPECT_FALSE(l->asked(asked[0]));
        h.tapOn(*h.control().sh->obj);
        h.wait(1000);
        h.tapOn(*h.control().replay->obj);
        h.wait(100);
        EXPECT_LT(l->board()->y, 0) << "the board is lifted for its drop";
        ASSERT_TRUE(h.waitReady(8000));
        EXPECT_EQ(l->count(), 0);
        EXPECT_TRUE(l->asked(asked[0]) && l->asked(asked[1]));
        for (std::size_t k : asked) {
            for (int t = 0; t < 20 && l->points()[k].point->alpha < 0.5; ++t) h.wait(50);
            h.tapOn(*l->points()[k].point);
            // Until the lesson takes taps again, or is decided: after that the
            // page turn takes it away, so it is not read past its decision.
            for (int t = 0; t < 240 && !l->decided() && (h.g().isTouch || h.control().isTouch);
                 ++t)
                h.wait(lk::Clock::kFrameMs);
            ASSERT_TRUE(l->decided() || (!h.g().isTouch && !h.control().isTouch));
        }
        for (int t = 0; t < 80 && !l->decided(); ++t) h.wait(100);
        EXPECT_TRUE(l->decided());
        expectCleanWin(h, h.sceneOf(5));
        return;
    }
    FAIL() << "no draw asked for a pair";
}

// On the TV the hung close-ups show steady points (the remote's highlight
// shows the choice); the leg's points blink there too.
TEST(FindOnCloseUp, OnTheTvOnlyTheCornerLayoutBlinks) {
    for (const auto& [n, blinks] : {std::pair{5, false}, {6, false}, {7, true}}) {
        CategoryHarness h("body_parts", "tvos");
        auto* l = h.open<FindOnCloseUp>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        bool dimmed = false;
        for (int t = 0; t < 30; ++t) {
            h.wait(100);
            for (const auto& p : l->points()) dimmed = dimmed || p.point->alpha < 0.5;
        }
        EXPECT_EQ(dimmed, blinks) << "learn" << n;
    }
}

TEST_P(FindOnCloseUpTest, OnTheTvTheRemoteAloneWins) {
    const FindCase& c = GetParam();
    CategoryHarness h("body_parts", "tvos");
    auto* l = h.open<FindOnCloseUp>(c.n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    h.wait(100);
    pressUntilDecided(h, *l, 12);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(c.n));
}

INSTANTIATE_TEST_SUITE_P(Lessons, FindOnCloseUpTest, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

}  // namespace
}  // namespace lumeko::fixtures
