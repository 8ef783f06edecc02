// Soak: the fixture lessons played by their auto-solve through 300 page
// turns, with sticker rewards among them. After every lesson change the live
// counters (display objects, textures, timers, tweens, frame listeners, touch
// listeners, loaded sounds, playing channels, scenes) stand at the same
// figures as after every other change of the same kind: nothing grows.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "fixtures/clip_frames.hpp"
#include "fixtures/lesson_harness.hpp"
#include "platform/display/texture.hpp"

namespace lumeko::fixtures {
namespace {

struct SoakCounters {
    long objects = 0, textures = 0, sounds = 0;
    int timers = 0, tweens = 0, frames = 0, touchListeners = 0, channels = 0, scenes = 0;
    std::size_t sharedTimers = 0, sharedTweens = 0, sharedRuns = 0, soundTable = 0;
    auto tie() const {
        return std::tie(objects, textures, sounds, timers, tweens, frames, touchListeners, channels,
                        scenes, sharedTimers, sharedTweens, sharedRuns, soundTable);
    }
    bool operator==(const SoakCounters& o) const { return tie() == o.tie(); }
};

std::ostream& operator<<(std::ostream& os, const SoakCounters& c) {
    return os << "objects " << c.objects << ", textures " << c.textures << ", sounds " << c.sounds
              << ", timers " << c.timers << ", tweens " << c.tweens << ", frames " << c.frames
              << ", touch listeners " << c.touchListeners << ", channels " << c.channels
              << ", scenes " << c.scenes << ", shared lists " << c.sharedTimers << "/"
              << c.sharedTweens << "/" << c.sharedRuns << ", sound table " << c.soundTable;
}

SoakCounters read(LessonHarness& h) {
    lumeko::testing::decodeEveryClipFrame(h.engine().stage().root());
    const lk::EngineCounts e = h.engine().counts();
    SoakCounters c;
    c.objects = lk::DisplayObject::liveCount();
    c.textures = lk::Texture::liveCount();
    c.sounds = lk::Sound::liveCount();
    c.timers = e.motion.timers;
    c.tweens = e.motion.tweens;
    c.frames = e.motion.frameListeners;
    c.touchListeners = e.input.touchListeners;
    c.channels = h.app().audio().playingChannels();
    c.scenes = e.scenes;
    c.sharedTimers = h.g().timer.size();
    c.sharedTweens = h.g().tween.size();
    c.sharedRuns = h.g().run.size();
    c.soundTable = h.g().audio.size();
    return c;
}

TEST(SoakFixture, ThreeHundredPageTurnsWithRewardsLeaveTheCountersFlat) {
    LessonHarness h;
    h.enter("shapes_colors");
    // What differs by design between two lesson changes: whether the page
    // carries the next lesson's scenery, and how many large stickers the gift
    // panel shows (one to four).
    std::map<std::pair<bool, std::size_t>, SoakCounters> firstOfKind;
    int rewards = 0, turns = 0, compared = 0;
    while (turns < 300) {
        ASSERT_TRUE(h.waitReady(5000)) << "turn " << turns;
        FixtureLesson* l = h.lesson();
        ASSERT_NE(l, nullptr);
        // Settle: the question voice ends, the old scene is removed.
        h.wait(2000);
        const auto page = l->group().page;
        // The next lesson is preloaded afresh, even when it is the one just left.
        auto* next = dynamic_cast<FixtureLesson*>(h.engine().scenes().scene(h.g().loadSceneName));
        ASSERT_NE(next, nullptr) << "turn " << turns;
        EXPECT_EQ(next->starts, 0) << "turn " << turns;
        EXPECT_FALSE(next->onScreen());
        const std::pair<bool, std::size_t> kind{bool(page->nextbg), h.control().ggift->rows.size()};
        const SoakCounters now = read(h);
        auto [it, fresh] = firstOfKind.emplace(kind, now);
        if (!fresh) {
            ++compared;
            ASSERT_EQ(now, it->second) << "after " << turns << " page turns";
        }
        // Every seventh lesson hands out a sticker.
        if (turns % 7 == 3) {
            h.g().countWin = h.g().maxWin + 1;
            ++rewards;
        }
        // The idle timer's auto-solve, without the 30 s wait.
        h.g().auto_ = true;
        ASSERT_TRUE(bool(h.g().effwin));
        auto solve = h.g().effwin;
        solve();
        const std::string from = h.scene();
        ASSERT_TRUE(h.waitForSceneChange(from, 60000)) << "turn " << turns;
        ++turns;
    }
    EXPECT_GE(rewards, 40);
    EXPECT_GT(compared, 250);
    EXPECT_EQ(h.g().countWin, 0);
}

}  // namespace
}  // namespace lumeko::fixtures
