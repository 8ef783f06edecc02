// The whole memory category on the headless app, from the chooser's seventh
// tile: every lesson of the table in a row, several passes, once left to the
// auto-solve and once played by a scripted child tapping over the stage;
// every lesson of the table is reached, none twice in a row, the sticker
// rewards come when due, nothing is missing, nothing fails, and what the
// engine holds does not grow from lesson to lesson.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "fixtures/clip_frames.hpp"
#include "framework/page.hpp"
#include "memory_kit.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/texture.hpp"
#include "platform/physics/physics.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"

namespace lumeko::fixtures {
namespace {

constexpr int kLessons = 44;

struct Counters {
    long objects = 0, textures = 0, sounds = 0;
    int timers = 0, tweens = 0, frames = 0, touchListeners = 0, stageListeners = 0,
        keyListeners = 0, scenes = 0, bodies = 0;
    std::size_t sharedTimers = 0, sharedTweens = 0, sharedRuns = 0, soundTable = 0;
    auto tie() const {
        return std::tie(objects, textures, sounds, timers, tweens, frames, touchListeners,
                        stageListeners, keyListeners, scenes, bodies, sharedTimers, sharedTweens,
                        sharedRuns, soundTable);
    }
    // What a lesson holds whatever its drawn content and wherever its motion is.
    auto structure() const {
        return std::tie(stageListeners, keyListeners, scenes, bodies, sharedRuns);
    }
};

std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "objects " << c.objects << ", textures " << c.textures << ", sounds " << c.sounds
              << ", timers " << c.timers << ", tweens " << c.tweens << ", frames " << c.frames
              << ", touch " << c.touchListeners << ", stage " << c.stageListeners << ", keys "
              << c.keyListeners << ", scenes " << c.scenes << ", bodies " << c.bodies << ", lists "
              << c.sharedTimers << "/" << c.sharedTweens << "/" << c.sharedRuns << ", sound table "
              << c.soundTable;
}

Counters read(MemoryHarness& h) {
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
    c.sharedTimers = h.g().timer.size();
    c.sharedTweens = h.g().tween.size();
    c.sharedRuns = h.g().run.size();
    c.soundTable = h.g().audio.size();
    return c;
}

int lessonNumber(const std::string& scene) {
    const auto at = scene.rfind("learn");
    return at == std::string::npos ? -1 : std::stoi(scene.substr(at + 5));
}

// The memory tile of the chooser, as a child would open it from the menu.
void openFirstTile(MemoryHarness& h) {
    h.screens().current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.screens().waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    auto* chooser = h.screens().current<SelectGradeScene>();
    ASSERT_NE(chooser, nullptr);
    h.tapOn(*chooser->part[6]);
    const double end = h.now() + 5000;
    while (h.now() < end && lessonNumber(h.scene()) < 0) h.wait(lk::Clock::kFrameMs);
    ASSERT_NE(h.scene().find("script.memory.learn"), std::string::npos) << h.scene();
}

// A child tapping over the play area, away from the overlay's buttons.
class Toucher {
  public:
    explicit Toucher(MemoryHarness& h) : h_(h) {
        for (double y = 100; y <= 450; y += 50)
            for (double x = 50; x <= 760; x += 60) grid_.push_back({x, y});
    }
    // Taps until the lesson decides or `budgetMs` pass; true when it was won by touch.
    void play(const std::string& scene, double budgetMs) {
        std::shuffle(grid_.begin(), grid_.end(), rng_);
        const double end = h_.now() + budgetMs;
        std::size_t k = 0;
        while (h_.now() < end && h_.scene() == scene) {
            auto* l = dynamic_cast<Lesson*>(h_.screens().engine().scenes().currentScene());
            if (l && l->decided()) return;
            if (h_.g().isTouch) {
                h_.wait(100);
                continue;
            }
            const Point p = grid_[k++ % grid_.size()];
            if (!overlayAt(p)) h_.tap(p.x, p.y);
            h_.wait(300);
        }
    }

  private:
    bool overlayAt(const Point& p) {
        Control& c = h_.control();
        const std::vector<lk::DisplayPtr> parts = {c.gbtn,
                                                   c.sh ? lk::DisplayPtr(c.sh->obj) : nullptr};
        for (const lk::DisplayPtr& o : parts) {
            if (!o) continue;
            lk::Bounds b = o->contentBounds();
            if (p.x >= b.xMin - 30 && p.x <= b.xMax + 30 && p.y >= b.yMin - 30 &&
                p.y <= b.yMax + 30)
                return true;
        }
        return false;
    }
    MemoryHarness& h_;
    std::vector<Point> grid_;
    std::mt19937 rng_{12};
};

struct RunResult {
    std::set<int> reached;
    int rewards = 0, touchWins = 0;
};

// Home to the menu, settled; what the engine holds there.
Counters home(MemoryHarness& h) {
    h.waitReady(10000);
    h.control().pressHome();
    EXPECT_TRUE(h.screens().waitScene(kMenuScene, 8000)) << h.scene();
    h.wait(3000);
    return read(h);
}

void runCategory(MemoryHarness& h, bool byTouch, RunResult& out) {
    h.wait(1000);
    // The baseline: the menu after one lesson, so that what a first visit
    // leaves for good (the menu as it is after a return) is in it.
    openFirstTile(h);
    if (::testing::Test::HasFatalFailure()) return;
    const Counters atMenu = home(h);
    openFirstTile(h);
    if (::testing::Test::HasFatalFailure()) return;
    Toucher toucher(h);
    std::map<std::string, Counters> firstVisit;
    std::string previous;
    for (int n = 0; n < kLessons; ++n) {
        const std::string scene = h.scene();
        ASSERT_NE(lessonNumber(scene), -1) << "lesson " << n << ": " << scene;
        EXPECT_NE(scene, previous) << "an immediate repeat at lesson " << n;
        out.reached.insert(lessonNumber(scene));
        EXPECT_EQ(dynamic_cast<FixtureLesson*>(h.screens().engine().scenes().currentScene()),
                  nullptr)
            << scene << " is not built";
        // Some lessons show before they ask (a demonstration): wait for input
        // a while, then settle (the question voice, the old scene's removal).
        h.waitReady(10000);
        h.wait(1500);
        const Counters now = read(h);
        auto [it, fresh] = firstVisit.emplace(scene, now);
        if (!fresh) {
            EXPECT_EQ(now.structure(), it->second.structure()) << scene << "\n" << now;
        }
        const int wins = h.g().countWin, due = h.g().maxWin;
        const int stickers = h.count("sticker");
        if (byTouch) toucher.play(scene, 25000);
        ASSERT_TRUE(h.waitLeft(scene, 90000)) << "stuck in " << scene;
        // The sticker reward runs exactly when the count of wins passes its mark.
        const bool reward = h.count("sticker") > stickers;
        const bool won = reward || h.g().countWin > wins;
        out.touchWins += won;
        out.rewards += reward;
        EXPECT_EQ(reward, won && wins + 1 > due) << scene << " wins " << wins << " due " << due;
        previous = scene;
    }
    EXPECT_EQ(h.problems(), "");
    // Home again: what the engine holds is what it held at the menu before.
    const Counters back = home(h);
    EXPECT_EQ(back.bodies, 0);
    EXPECT_EQ(back.structure(), atMenu.structure()) << back << "\n" << atMenu;
    EXPECT_LE(back.objects, atMenu.objects) << back << "\n" << atMenu;
    EXPECT_LE(back.sounds, atMenu.sounds) << back << "\n" << atMenu;
    EXPECT_LE(back.timers, atMenu.timers) << back << "\n" << atMenu;
    EXPECT_LE(back.touchListeners, atMenu.touchListeners) << back << "\n" << atMenu;
}

void expectEveryRow(const RunResult& r) {
    for (const auto& row : Ranlevel::lessonTable().at("memory"))
        EXPECT_TRUE(r.reached.count(row.lesson)) << "learn" << row.lesson << " never came";
}

TEST(MemoryCategory, EveryLessonInTurnByAutoSolve) {
    MemoryHarness h("linux", 21);
    RunResult r;
    runCategory(h, false, r);
    expectEveryRow(r);
    EXPECT_EQ(r.rewards, 0);
}

TEST(MemoryCategory, EveryLessonInTurnByScriptedTouch) {
    MemoryHarness h("linux", 22);
    RunResult r;
    runCategory(h, true, r);
    expectEveryRow(r);
    EXPECT_GT(r.touchWins, kLessons / 2) << "most lessons are won by the taps";
    EXPECT_GE(r.rewards, 1);
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

// Every memory scene, the four eight-card ones too, won by the remote alone:
// whatever is focused is pressed, then the focus moves on.
TEST(MemoryCategory, EveryLessonWonByTheRemote) {
    const int lessons[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 49, 50};
    for (int n : lessons) {
        SCOPED_TRACE(n);
        MemoryHarness h("tvos", 200u + unsigned(n));
        auto* l = h.enter<Lesson>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(20000));
        h.wait(100);
        const int wins = h.g().countWin;
        for (int guard = 0; guard < 80 && !l->decided(); ++guard) {
            ASSERT_NE(h.focused(), nullptr);
            h.button("select");
            h.settle(*l);
            if (l->decided()) break;
            h.wait(100);
            h.button("right");
        }
        EXPECT_TRUE(l->decided());
        expectCleanWin(h, h.sceneOf(n));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
