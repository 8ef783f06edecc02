// The lesson page: backgrounds, the next lesson's slide-in scenery, the
// background listeners and the page turn.
#include <gtest/gtest.h>

#include <set>

#include "fixtures/lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

TEST(PageBackgrounds, TheNextBackgroundFollowsAndThreeWrapsToOne) {
    const std::pair<int, int> rows[] = {{1, 2}, {2, 3}, {3, 1}};
    for (auto [from, to] : rows) EXPECT_EQ(Page::followingBg(from), to) << from;
}

TEST(PageBackgrounds, TheFirstLessonOfACategoryGetsARandomBackground) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        LessonHarness h({}, seed);
        h.enter("puzzles");
        seen.insert(h.app().page().currentBg);
        EXPECT_FALSE(h.lesson()->group().params.idbg.has_value());
    }
    EXPECT_GE(seen.size(), 2u);
    for (int bg : seen) {
        EXPECT_GE(bg, 1);
        EXPECT_LE(bg, 3);
    }
}

// Plays by Next until the page on screen leads to another scenery group.
bool untilOtherScenery(LessonHarness& h) {
    for (int i = 0; i < 40; ++i) {
        if (!h.waitReady(5000)) return false;
        auto page = h.lesson()->group().page;
        if (page->curMau != page->nextMau) return true;
        const std::string from = h.scene();
        h.control().pressNext();
        if (!h.waitForSceneChange(from, 10000)) return false;
    }
    return false;
}

TEST(PageSlideIn, TheNextLessonsSceneryLoadsNothingIntoTheSharedSoundTable) {
    LessonHarness h({.loadsSceneryVoice = true});
    h.enter("shapes_colors");
    ASSERT_TRUE(untilOtherScenery(h));
    // The lesson on screen built its scenery with its own "circle" voice;
    // the page then built the next lesson's scenery for the slide-in.
    Global& g = h.g();
    ASSERT_TRUE(g.audio.has("circle"));
    const lk::SoundPtr mine = g.audio.get("circle");
    auto page = h.lesson()->group().page;
    ASSERT_TRUE(page->nextbg);
    auto* next = dynamic_cast<FixtureLesson*>(h.engine().scenes().scene(g.loadSceneName));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->sceneryBuilds, 1);
    EXPECT_EQ(g.audio.get("circle"), mine);
    EXPECT_TRUE(mine->loaded());
    // Building it again leaves the table and the live sounds as they were.
    const long live = lk::Sound::liveCount();
    auto again = h.control().nextView();
    EXPECT_TRUE(again);
    EXPECT_EQ(g.audio.get("circle"), mine);
    EXPECT_EQ(lk::Sound::liveCount(), live);
}

TEST(PageTurn, APageTurnsOnce) {
    LessonHarness h;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    h.g().maxWin = 100;
    auto page = h.lesson()->group().page;
    h.clearLog();
    page->trangage();
    page->trangage();
    h.wait(6000);
    EXPECT_EQ(h.scenes.size(), 1u);
}

TEST(PageTurn, OverlayAndInputStayLockedFromTheTurnToTheNextPage) {
    LessonHarness h;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    h.g().maxWin = 100;
    const std::string from = h.scene();
    h.lesson()->group().page->trangage();
    while (h.scene() == from) {
        ASSERT_TRUE(h.control().isTouch);
        ASSERT_TRUE(h.g().isTouch);
        // A stale unlock (say, of a callback that missed the sweep) is refused.
        h.control().unLock();
        h.wait(lk::Clock::kFrameMs);
    }
    EXPECT_TRUE(h.waitReady(3000));  // the new page unlocked it, the new start is done
}

TEST(PageTurn, NextBeforeASlideDoesNotSkipTheExitOfTheLessonAfter) {
    LessonHarness h({.exitTime = 300});
    h.g().maxWin = 1000;
    h.enter("shapes_colors");
    ASSERT_TRUE(untilOtherScenery(h));
    std::string from = h.scene();
    h.control().pressNext();  // the slide clears the Next mark
    ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(h.waitReady(5000));
        FixtureLesson* l = h.lesson();
        auto page = l->group().page;
        from = h.scene();
        if (page->curMau == page->nextMau) {
            EXPECT_FALSE(h.control().touchNext);
            h.tapItem(l->params().right);
            ASSERT_TRUE(h.waitForSceneChange(from, 10000));
            EXPECT_EQ(l->exits, 1);
            return;
        }
        h.tapItem(l->params().right);
        ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    }
    FAIL() << "no lesson of the same scenery came";
}

TEST(PageListeners, ALessonsBackgroundListenerIsAttachedOnce) {
    LessonHarness h;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    auto page = h.lesson()->group().page;
    int calls = 0;
    auto listener = [&](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began) ++calls;
        return true;
    };
    page->addEventbg(listener);
    page->addEventbg(listener);
    auto idle = h.control().nextTimer;
    h.tap(60, 400);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(idle.isActive());  // the idle timers were put off too
    EXPECT_TRUE(h.control().nextTimer.isActive());
    page->removeEventbg();
    h.tap(60, 400);
    EXPECT_EQ(calls, 1);
}

TEST(PageListeners, ABackgroundTapPutsTheIdleTimersOff) {
    LessonHarness h;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    auto before = h.control().nextTimer;
    h.tap(60, 400);
    EXPECT_FALSE(before.isActive());
    EXPECT_TRUE(h.control().nextTimer.isActive());
}

}  // namespace
}  // namespace lumeko::fixtures
