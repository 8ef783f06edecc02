// Every category on the headless app, from its tile on the chooser: the
// lessons of its table in a row, left to their auto-solve (or, for a
// demonstration, to its own end) and, where the category asks for it, played
// by a scripted child tapping over the stage. Every lesson is reached, none
// twice in a row, the sticker rewards come when due, nothing is missing,
// nothing fails, a lesson holds the same on a later visit as on its first,
// and back at the menu the engine holds no more than it did there before.
// Rows not built yet are stood in by the fixture lesson, so the page turn
// always lands. A picture of lessons mid-task, rendered headless, to look at.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "fixtures/clip_frames.hpp"
#include "fixtures/fixture_lesson.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/page.hpp"
#include "lessons/tables.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/texture.hpp"
#include "platform/physics/physics.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"

namespace lumeko::fixtures {
namespace {

// What the auto-solve run asserts of the wins it sees.
enum class Wins {
    // The auto-solve counts no win, and a sticker comes exactly when a
    // counted win passes its mark.
    NoneWhenAutoSolved,
    // A lesson counts its win exactly when it was not auto-solved (a
    // demonstration ends by itself and counts its win); built lessons only.
    UnlessAutoSolved,
    NotChecked,
};

struct Shot {
    int lesson;
    double ms;  // how long after the lesson is entered
};

struct CategoryCase {
    const char* name;  // of the test case
    const char* category;
    // Page turns of a run; 0: twice the rows of the table (the chooser plays
    // each row once before any comes again, so every row comes up).
    int turns = 0;
    unsigned autoSeed = 21;
    // 0: no run by touch.
    unsigned touchSeed = 22;
    int touchRewards = 1;  // at least this many stickers in the run by touch
    Wins wins = Wins::NoneWhenAutoSolved;
    // Every row of the table is reached, not only the built ones.
    bool everyRowReached = true;
    // Every row is built: no lesson is stood in by the fixture lesson.
    bool everyRowBuilt = false;
    // The frame listeners and runs of the shared lists grow with the drawn
    // count of things in flight in some categories; there they are not part
    // of what a lesson must hold the same on every visit.
    bool runsHeld = true;
    // The mid-task pictures: into build/shots/<shotsFolder>; no lessons
    // listed: every built lesson, shotMs after it is entered, or (shotAfterReady)
    // once it takes input, then half a second.
    const char* shotsFolder = nullptr;
    std::vector<Shot> shots = {};
    double shotMs = 4500;
    bool shotAfterReady = false;
};

std::ostream& operator<<(std::ostream& os, const CategoryCase& c) { return os << c.category; }

const CategoryCase kCategories[] = {
    {.name = "ShapesColors",
     .category = "shapes_colors",
     .turns = 60,
     .touchRewards = 2,
     .shotsFolder = "shapes_second",
     .shots = {{4, 6000},
               {5, 3000},
               {6, 1500},
               {7, 2000},
               {8, 3000},
               {9, 1500},
               {47, 2000},
               {51, 3000},
               {52, 3000},
               {55, 1500},
               {61, 6000}}},
    {.name = "Letters",
     .category = "letters",
     .autoSeed = 31,
     .touchSeed = 0,
     .wins = Wins::UnlessAutoSolved,
     .everyRowReached = false,
     .shotsFolder = "letters"},
    {.name = "VerbsNouns",
     .category = "verbs_nouns",
     .turns = 60,
     .touchRewards = 2,
     .shotsFolder = "verbs_nouns",
     .shots = {{1, 2500},  {2, 2500},  {3, 2500},  {6, 3000},  {7, 9000},  {8, 9000},
               {9, 3000},  {10, 2500}, {12, 2000}, {13, 2000}, {14, 2000}, {15, 3000},
               {16, 3000}, {17, 3000}, {18, 2500}, {33, 9000}, {48, 2000}, {62, 11000}}},
    {.name = "Numbers",
     .category = "numbers",
     .autoSeed = 31,
     .touchSeed = 0,
     .wins = Wins::NotChecked,
     .everyRowReached = false,
     .shotsFolder = "numbers_first",
     .shots = {{1, 1500},
               {2, 4500},
               {4, 1500},
               {5, 4500},
               {23, 2500},
               {38, 1500},
               {45, 1000},
               {54, 4000},
               {60, 5000}}},
    // The frame listeners of the shared list grow with the drawn count of
    // fruits in flight.
    {.name = "Counting", .category = "counting", .turns = 36, .runsHeld = false},
    {.name = "PositionsSize",
     .category = "positions_size",
     .turns = 52,
     .shotsFolder = "positions_size",
     .shotAfterReady = true},
    {.name = "Memory", .category = "memory", .turns = 44, .everyRowBuilt = true},
};

struct Counters {
    long objects = 0, textures = 0, sounds = 0;
    int timers = 0, tweens = 0, frames = 0, touchListeners = 0, stageListeners = 0,
        keyListeners = 0, scenes = 0, bodies = 0;
    std::size_t sharedRuns = 0;
    bool runsHeld = true;
    // What a lesson holds whatever its drawn content and wherever its motion is.
    auto structure() const {
        return std::tuple(stageListeners, keyListeners, scenes, bodies,
                          runsHeld ? sharedRuns : 0);
    }
};

std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "objects " << c.objects << ", textures " << c.textures << ", sounds " << c.sounds
              << ", timers " << c.timers << ", tweens " << c.tweens << ", frames " << c.frames
              << ", touch " << c.touchListeners << ", stage " << c.stageListeners << ", keys "
              << c.keyListeners << ", scenes " << c.scenes << ", bodies " << c.bodies << ", runs "
              << c.sharedRuns;
}

Counters read(CategoryHarness& h, const CategoryCase& c) {
    lumeko::testing::decodeEveryClipFrame(h.screens().engine().stage().root());
    const lk::EngineCounts e = h.screens().engine().counts();
    Counters n;
    n.objects = lk::DisplayObject::liveCount();
    n.textures = lk::Texture::liveCount();
    n.sounds = lk::Sound::liveCount();
    n.timers = e.motion.timers;
    n.tweens = e.motion.tweens;
    n.frames = e.motion.frameListeners;
    n.touchListeners = e.input.touchListeners;
    n.stageListeners = e.input.stageListeners;
    n.keyListeners = e.input.keyListeners;
    n.scenes = e.scenes;
    n.bodies = h.app().physics().counts().bodies;
    n.sharedRuns = h.g().run.size();
    n.runsHeld = c.runsHeld;
    return n;
}

int lessonNumber(const CategoryHarness& h, const std::string& scene) {
    const std::string prefix = "script." + h.category() + ".learn";
    if (scene.rfind(prefix, 0) != 0) return -1;
    return std::stoi(scene.substr(prefix.size()));
}

// The category's tile of the chooser, as a child would open it from the menu.
void openTile(CategoryHarness& h) {
    h.screens().current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.screens().waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    auto* chooser = h.screens().current<SelectGradeScene>();
    ASSERT_NE(chooser, nullptr);
    std::size_t tile = 0;
    while (tile < std::size(kGradeTiles) && kGradeTiles[tile].txtPath != h.category()) ++tile;
    ASSERT_LT(tile, chooser->part.size()) << h.category();
    h.tapOn(*chooser->part[tile]);
    const double end = h.now() + 5000;
    while (h.now() < end && lessonNumber(h, h.scene()) < 0) h.wait(lk::Clock::kFrameMs);
    ASSERT_GE(lessonNumber(h, h.scene()), 0) << h.scene();
}

// A child tapping over the play area, away from the overlay's buttons.
class Toucher {
  public:
    explicit Toucher(CategoryHarness& h) : h_(h) {
        for (double y = 100; y <= 450; y += 50)
            for (double x = 50; x <= 760; x += 60) grid_.push_back({x, y});
    }
    // Taps until the lesson decides or `budgetMs` pass.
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
    CategoryHarness& h_;
    std::vector<Point> grid_;
    std::mt19937 rng_{12};
};

struct RunResult {
    std::set<int> reached;
    int rewards = 0, touchWins = 0;
};

// Home to the menu, settled; what the engine holds there.
Counters home(CategoryHarness& h, const CategoryCase& c) {
    // The shuffling memory lessons take input only after about 11 s.
    h.waitReady(20000);
    h.control().pressHome();
    EXPECT_TRUE(h.screens().waitScene(kMenuScene, 8000)) << h.scene();
    h.wait(3000);
    return read(h, c);
}

// The lessons of the category this build has.
std::set<int> builtLessons(const std::string& category) {
    const LessonRegistry built = lessons::allTables();
    std::set<int> out;
    for (const auto& row : Ranlevel::lessonTable().at(category))
        if (built.has("script." + category + ".learn" + std::to_string(row.lesson)))
            out.insert(row.lesson);
    return out;
}

void runCategory(CategoryHarness& h, const CategoryCase& c, bool byTouch, RunResult& out) {
    const std::set<int> built = builtLessons(c.category);
    ASSERT_FALSE(built.empty());
    h.wait(1000);
    // The baseline: the menu after one lesson, so that what a first visit
    // leaves for good (the menu as it is after a return) is in it.
    openTile(h);
    if (::testing::Test::HasFatalFailure()) return;
    const Counters atMenu = home(h, c);
    openTile(h);
    if (::testing::Test::HasFatalFailure()) return;
    Toucher toucher(h);
    const int turns = c.turns ? c.turns : 2 * int(Ranlevel::lessonTable().at(c.category).size());
    std::map<std::string, Counters> firstVisit;
    std::string previous;
    for (int n = 0; n < turns; ++n) {
        const std::string scene = h.scene();
        const int number = lessonNumber(h, scene);
        ASSERT_NE(number, -1) << "lesson " << n << ": " << scene;
        EXPECT_NE(scene, previous) << "an immediate repeat at lesson " << n;
        if (c.everyRowBuilt) {
            EXPECT_EQ(dynamic_cast<FixtureLesson*>(h.screens().engine().scenes().currentScene()),
                      nullptr)
                << scene << " is not built";
        }
        out.reached.insert(number);
        const int winsAtEntry = h.g().countWin;
        const int stickersAtEntry = h.count("sticker");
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
            const Counters now = read(h, c);
            auto [it, fresh] = firstVisit.emplace(scene, now);
            if (!fresh) {
                EXPECT_EQ(now.structure(), it->second.structure()) << scene << "\n" << now;
            }
        }
        const int wins = h.g().countWin, due = h.g().maxWin;
        const int stickers = h.count("sticker");
        if (byTouch) toucher.play(scene, 25000);
        stay(90000, false);
        ASSERT_NE(h.scene(), scene) << "stuck in " << scene;
        const bool reward = h.count("sticker") > stickers;
        const bool won = reward || h.g().countWin > wins;
        out.touchWins += won;
        out.rewards += reward;
        if (c.wins == Wins::NoneWhenAutoSolved || byTouch) {
            // The sticker reward runs exactly when the count of wins passes its mark.
            EXPECT_EQ(reward, won && wins + 1 > due)
                << scene << " wins " << wins << " due " << due;
        } else if (c.wins == Wins::UnlessAutoSolved && built.count(number)) {
            // Counted from the entry: a demonstration may win before it settles.
            const bool wonHere =
                h.count("sticker") > stickersAtEntry || h.g().countWin > winsAtEntry;
            EXPECT_EQ(wonHere, !autoSolved) << scene;
        }
        previous = scene;
    }
    EXPECT_EQ(h.problems(), "");
    for (const auto& row : Ranlevel::lessonTable().at(c.category)) {
        if (c.everyRowReached || built.count(row.lesson)) {
            EXPECT_TRUE(out.reached.count(row.lesson)) << "learn" << row.lesson << " never came";
        }
    }
    // Home again: what the engine holds is what it held at the menu before.
    const Counters back = home(h, c);
    EXPECT_EQ(back.bodies, 0);
    EXPECT_EQ(back.structure(), atMenu.structure()) << back << "\n" << atMenu;
    EXPECT_LE(back.objects, atMenu.objects) << back << "\n" << atMenu;
    EXPECT_LE(back.sounds, atMenu.sounds) << back << "\n" << atMenu;
    EXPECT_LE(back.timers, atMenu.timers) << back << "\n" << atMenu;
    EXPECT_LE(back.touchListeners, atMenu.touchListeners) << back << "\n" << atMenu;
}

std::string caseName(const ::testing::TestParamInfo<CategoryCase>& info) {
    return info.param.name;
}

// The categories a test applies to.
template <class Pred>
std::vector<CategoryCase> categoriesWhere(Pred pred) {
    std::vector<CategoryCase> out;
    for (const CategoryCase& c : kCategories)
        if (pred(c)) out.push_back(c);
    return out;
}

class Category : public ::testing::TestWithParam<CategoryCase> {};
class CategoryByTouch : public ::testing::TestWithParam<CategoryCase> {};
class CategoryShots : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(Category, EveryLessonInTurnByAutoSolve) {
    const CategoryCase& c = GetParam();
    CategoryHarness h(c.category, "linux", c.autoSeed);
    RunResult r;
    runCategory(h, c, false, r);
    if (c.wins == Wins::NoneWhenAutoSolved) {
        EXPECT_EQ(r.rewards, 0);
    }
}

TEST_P(CategoryByTouch, EveryLessonInTurnByScriptedTouch) {
    const CategoryCase& c = GetParam();
    CategoryHarness h(c.category, "linux", c.touchSeed);
    RunResult r;
    runCategory(h, c, true, r);
    EXPECT_GT(r.touchWins, c.turns / 2) << "most lessons are won by the taps";
    EXPECT_GE(r.rewards, c.touchRewards);
}

TEST_P(CategoryShots, ShotOfEachLessonMidTask) {
    const CategoryCase& c = GetParam();
    std::vector<Shot> shots = c.shots;
    if (shots.empty()) {
        for (int n : builtLessons(c.category)) shots.push_back({n, c.shotMs});
    }
    for (const auto& [n, ms] : shots) {
        CategoryHarness h(c.category, "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(n), nullptr) << n;
        if (c.shotAfterReady) {
            ASSERT_TRUE(h.waitReady());
            h.wait(500);
        } else {
            h.wait(ms);
        }
        const std::string file = shotsDir(c.shotsFolder) + "/learn" + std::to_string(n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Categories, Category, ::testing::ValuesIn(kCategories), caseName);
INSTANTIATE_TEST_SUITE_P(Categories, CategoryByTouch,
                         ::testing::ValuesIn(categoriesWhere([](const CategoryCase& c) {
                             return c.touchSeed != 0;
                         })),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Categories, CategoryShots,
                         ::testing::ValuesIn(categoriesWhere([](const CategoryCase& c) {
                             return c.shotsFolder != nullptr;
                         })),
                         caseName);

}  // namespace
}  // namespace lumeko::fixtures
