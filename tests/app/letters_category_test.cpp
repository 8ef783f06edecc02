// The whole letters category on the headless app, from the chooser's letters
// tile: every lesson the build has, played in a row and each left to its
// auto-solve (or, for a demonstration, to its own end); every built lesson is
// reached, none twice in a row, no win is counted, nothing is missing,
// nothing fails, and what the engine holds does not grow from lesson to
// lesson. Lessons of the category that are not built yet are stood in by the
// fixture lesson, so the run covers the rest of the category as it lands.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "fixtures/category_harness.hpp"
#include "fixtures/clip_frames.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/page.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/texture.hpp"
#include "platform/physics/physics.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"

namespace lumeko::fixtures {
namespace {

constexpr const char* kCategory = "letters";
constexpr int kLettersTile = 1;  // the chooser's second tile

struct Counters {
    long objects = 0, textures = 0, sounds = 0;
    int timers = 0, tweens = 0, frames = 0, touchListeners = 0, stageListeners = 0,
        keyListeners = 0, scenes = 0, bodies = 0;
    std::size_t sharedRuns = 0;
    // What a lesson holds whatever its drawn content and wherever its motion is.
    auto structure() const {
        return std::tie(stageListeners, keyListeners, scenes, bodies, sharedRuns);
    }
};

std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "objects " << c.objects << ", textures " << c.textures << ", sounds " << c.sounds
              << ", timers " << c.timers << ", tweens " << c.tweens << ", frames " << c.frames
              << ", touch " << c.touchListeners << ", stage " << c.stageListeners << ", keys "
              << c.keyListeners << ", scenes " << c.scenes << ", bodies " << c.bodies << ", runs "
              << c.sharedRuns;
}

Counters read(CategoryHarness& h) {
    lumeko::testing::decodeEveryClipFrame(h.screens().engine().stage().root());
    const lk::EngineCounts e = h.screens().engine().counts();
    Counters c;
    c.objects = lk::DisplayObject::liveCount();
    c.textures = lk::Texture::liveCount();
    c.sounds = lk::Sound::liveCount();
    c.timers = e.motion.timers;
    c.tweens = e.motion.tweens;
    c.frames = e.motion.frameListeners;
    c.touchListeners = e.input.touchListeners;
    c.stageListeners = e.input.stageListeners;
    c.keyListeners = e.input.keyListeners;
    c.scenes = e.scenes;
    c.bodies = h.app().physics().counts().bodies;
    c.sharedRuns = h.g().run.size();
    return c;
}

int lessonNumber(const std::string& scene) {
    const std::string prefix = std::string("script.") + kCategory + ".learn";
    if (scene.rfind(prefix, 0) != 0) return -1;
    return std::stoi(scene.substr(prefix.size()));
}

// The letters tile of the chooser, as a child would open it from the menu.
void openTile(CategoryHarness& h) {
    h.screens().current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.screens().waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    auto* chooser = h.screens().current<SelectGradeScene>();
    ASSERT_NE(chooser, nullptr);
    h.tapOn(*chooser->part[kLettersTile]);
    const double end = h.now() + 5000;
    while (h.now() < end && lessonNumber(h.scene()) < 0) h.wait(lk::Clock::kFrameMs);
    ASSERT_GE(lessonNumber(h.scene()), 0) << h.scene();
}

Counters home(CategoryHarness& h) {
    h.waitReady(10000);
    h.control().pressHome();
    EXPECT_TRUE(h.screens().waitScene(kMenuScene, 8000)) << h.scene();
    h.wait(3000);
    return read(h);
}

// The lessons of the category this build has.
std::set<int> builtLessons() {
    const LessonRegistry built = LessonRegistry::builtIn();
    std::set<int> out;
    for (const auto& row : Ranlevel::lessonTable().at(kCategory))
        if (built.has(std::string("script.") + kCategory + ".learn" + std::to_string(row.lesson)))
            out.insert(row.lesson);
    return out;
}

TEST(LettersCategory, EveryBuiltLessonInARowByAutoSolve) {
    const std::set<int> built = builtLessons();
    ASSERT_FALSE(built.empty());
    CategoryHarness h(kCategory, "linux", 31);
    h.wait(1000);
    // The baseline: the menu after one lesson, so that what a first visit
    // leaves for good is in it.
    openTile(h);
    if (HasFatalFailure()) return;
    const Counters atMenu = home(h);
    openTile(h);
    if (HasFatalFailure()) return;
    // Enough page turns for every row to come up: the chooser plays each
    // row once before any comes again.
    const int lessons = 2 * int(Ranlevel::lessonTable().at(kCategory).size());
    std::map<std::string, Counters> firstVisit;
    std::set<int> reached;
    std::string previous;
    for (int n = 0; n < lessons; ++n) {
        const std::string scene = h.scene();
        ASSERT_NE(lessonNumber(scene), -1) << "lesson " << n << ": " << scene;
        EXPECT_NE(scene, previous) << "an immediate repeat at lesson " << n;
        reached.insert(lessonNumber(scene));
        // Left alone, a lesson is solved by its auto-solve, which counts no
        // win; a demonstration ends by itself and counts its win.
        const int wins = h.g().countWin;
        const int stickers = h.count("sticker");
        bool autoSolved = false;
        auto stay = [&](double ms, bool untilReady) {
            const double end = h.now() + ms;
            while (h.scene() == scene && h.now() < end) {
                if (untilReady && !h.g().isTouch && !h.control().isTouch) return;
                h.wait(lk::Clock::kFrameMs);
                autoSolved = autoSolved || h.g().auto_;
            }
        };
        // Some lessons show before they ask (a demonstration): wait for input
        // a while, then settle (the question voice, the old scene's removal).
        stay(10000, true);
        stay(1500, false);
        if (h.scene() == scene) {
            const Counters now = read(h);
            auto [it, fresh] = firstVisit.emplace(scene, now);
            if (!fresh) {
                EXPECT_EQ(now.structure(), it->second.structure()) << scene << "\n" << now;
            }
        }
        stay(90000, false);
        ASSERT_NE(h.scene(), scene) << "stuck in " << scene;
        // A counted win shows as a grown count or, when it was due, a sticker.
        const bool won = h.count("sticker") > stickers || h.g().countWin > wins;
        if (built.count(lessonNumber(scene))) {
            EXPECT_EQ(won, !autoSolved) << scene;
        }
        previous = scene;
    }
    EXPECT_EQ(h.problems(), "");
    for (int lesson : built) {
        EXPECT_TRUE(reached.count(lesson)) << "learn" << lesson << " never came";
    }
    const Counters back = home(h);
    EXPECT_EQ(back.bodies, 0);
    EXPECT_EQ(back.structure(), atMenu.structure()) << back << "\n" << atMenu;
    EXPECT_LE(back.objects, atMenu.objects) << back << "\n" << atMenu;
    EXPECT_LE(back.sounds, atMenu.sounds) << back << "\n" << atMenu;
    EXPECT_LE(back.timers, atMenu.timers) << back << "\n" << atMenu;
    EXPECT_LE(back.touchListeners, atMenu.touchListeners) << back << "\n" << atMenu;
}

std::string shotsDir() {
    const char* env = std::getenv("LUMEKO_SHOTS_DIR");
    std::string dir = env && *env ? env : std::string(LUMEKO_BINARY_DIR) + "/shots/letters";
    std::filesystem::create_directories(dir);
    return dir;
}

// A picture of each built lesson mid-task, rendered headless, to look at.
TEST(LettersCategory, ShotOfEachBuiltLessonMidTask) {
    for (int n : builtLessons()) {
        CategoryHarness h(kCategory, "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(n), nullptr) << n;
        // Past the question voice and the first start: the task is under way.
        h.wait(4500);
        const std::string file = shotsDir() + "/learn" + std::to_string(n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
