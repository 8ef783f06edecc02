// The whole numbers category on the headless app, from its tile on the
// chooser: every row of the lesson table twice over, each lesson left to its
// auto-solve. Every lesson this build registers is reached, none twice in a
// row, nothing is missing, nothing fails, a lesson holds the same on its
// second visit as on its first, and back at the menu the engine holds no
// more than it did there before. Rows not built yet are stood in by the
// fixture lesson, so the page turn always lands.
#include "fixtures/category_harness.hpp"
#include "fixtures/clip_frames.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/page.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/texture.hpp"
#include "platform/physics/physics.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace lumeko::fixtures {
namespace {

const std::string kCategory = "numbers";

struct Held {
    long objects = 0, sounds = 0;
    int timers = 0, touchListeners = 0, stageListeners = 0, keyListeners = 0, scenes = 0,
        bodies = 0;
    std::size_t sharedRuns = 0;
    // What a lesson holds whatever its drawn content and wherever its motion is.
    auto structure() const {
        return std::tie(stageListeners, keyListeners, scenes, bodies, sharedRuns);
    }
};

std::ostream& operator<<(std::ostream& os, const Held& c) {
    return os << "objects " << c.objects << ", sounds " << c.sounds << ", timers " << c.timers
              << ", touch " << c.touchListeners << ", stage " << c.stageListeners << ", keys "
              << c.keyListeners << ", scenes " << c.scenes << ", bodies " << c.bodies << ", runs "
              << c.sharedRuns;
}

Held read(CategoryHarness& h) {
    lumeko::testing::decodeEveryClipFrame(h.screens().engine().stage().root());
    const lk::EngineCounts e = h.screens().engine().counts();
    Held c;
    c.objects = lk::DisplayObject::liveCount();
    c.sounds = lk::Sound::liveCount();
    c.timers = e.motion.timers;
    c.touchListeners = e.input.touchListeners;
    c.stageListeners = e.input.stageListeners;
    c.keyListeners = e.input.keyListeners;
    c.scenes = e.scenes;
    c.bodies = h.app().physics().counts().bodies;
    c.sharedRuns = h.g().run.size();
    return c;
}

int lessonNumber(const std::string& scene) {
    const std::string prefix = "script." + kCategory + ".learn";
    if (scene.rfind(prefix, 0) != 0) return -1;
    return std::stoi(scene.substr(prefix.size()));
}

void openTile(CategoryHarness& h) {
    h.screens().current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.screens().waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    auto* chooser = h.screens().current<SelectGradeScene>();
    ASSERT_NE(chooser, nullptr);
    std::size_t tile = 0;
    while (tile < 9 && kGradeTiles[tile].txtPath != kCategory) ++tile;
    ASSERT_LT(tile, chooser->part.size());
    h.tapOn(*chooser->part[tile]);
    const double end = h.now() + 5000;
    while (h.now() < end && lessonNumber(h.scene()) < 0) h.wait(lk::Clock::kFrameMs);
    ASSERT_GE(lessonNumber(h.scene()), 0) << h.scene();
}

Held home(CategoryHarness& h) {
    h.waitReady(10000);
    h.control().pressHome();
    EXPECT_TRUE(h.screens().waitScene(kMenuScene, 8000)) << h.scene();
    h.wait(3000);
    return read(h);
}

TEST(NumbersCategory, EveryRowTwiceByAutoSolveFromTheChooser) {
    CategoryHarness h(kCategory, "linux", 31);
    const auto& rows = Ranlevel::lessonTable().at(kCategory);
    const LessonRegistry built = LessonRegistry::builtIn();
    h.wait(1000);
    // The baseline: the menu after one lesson, so that what a first visit
    // leaves for good (the menu as it is after a return) is in it.
    openTile(h);
    if (HasFatalFailure()) return;
    const Held atMenu = home(h);
    openTile(h);
    if (HasFatalFailure()) return;

    std::map<std::string, Held> firstVisit;
    std::set<int> reached;
    std::string previous;
    const int lessons = int(rows.size()) * 2;
    for (int n = 0; n < lessons; ++n) {
        const std::string scene = h.scene();
        ASSERT_GE(lessonNumber(scene), 0) << "lesson " << n << ": " << scene;
        EXPECT_NE(scene, previous) << "an immediate repeat at lesson " << n;
        reached.insert(lessonNumber(scene));
        h.waitReady(10000);
        h.wait(1500);
        const Held now = read(h);
        auto [it, fresh] = firstVisit.emplace(scene, now);
        if (!fresh) {
            EXPECT_EQ(now.structure(), it->second.structure()) << scene << "\n" << now;
        }
        ASSERT_TRUE(h.waitLeft(scene, 90000)) << "stuck in " << scene;
        previous = scene;
    }
    EXPECT_EQ(h.problems(), "");
    for (const auto& row : rows) {
        if (built.has(h.sceneOf(row.lesson))) {
            EXPECT_TRUE(reached.count(row.lesson)) << "learn" << row.lesson << " never came";
        }
    }
    const Held back = home(h);
    EXPECT_EQ(back.bodies, 0);
    EXPECT_EQ(back.structure(), atMenu.structure()) << back << "\n" << atMenu;
    EXPECT_LE(back.objects, atMenu.objects) << back << "\n" << atMenu;
    EXPECT_LE(back.sounds, atMenu.sounds) << back << "\n" << atMenu;
    EXPECT_LE(back.timers, atMenu.timers) << back << "\n" << atMenu;
    EXPECT_LE(back.touchListeners, atMenu.touchListeners) << back << "\n" << atMenu;
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

std::string shotsDir() {
    const char* env = std::getenv("LUMEKO_SHOTS_DIR");
    std::string dir = env ? env : std::string(LUMEKO_BINARY_DIR) + "/shots/numbers_first";
    std::filesystem::create_directories(dir);
    return dir;
}

// A picture of each lesson of the first group mid-task, rendered headless.
TEST(NumbersCategory, ShotOfEachLessonOfTheFirstGroupMidTask) {
    const std::pair<int, double> shots[] = {{1, 1500},  {2, 4500},  {4, 1500},
                                            {5, 4500},  {23, 2500}, {38, 1500},
                                            {45, 1000}, {54, 4000}, {60, 5000}};
    for (const auto& [n, ms] : shots) {
        CategoryHarness h(kCategory, "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(n), nullptr) << n;
        h.wait(ms);
        const std::string file = shotsDir() + "/learn" + std::to_string(n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
