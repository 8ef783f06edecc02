// The category chooser on the whole app: every tile into its category's
// first lesson, the lock that lets one tile through, the layout, the back
// button, a category without lessons, and the focus list on the TV.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/screens_harness.hpp"
#include "framework/loading.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"

namespace lumeko::fixtures {
namespace {

SelectGradeScene* openChooser(ScreensHarness& h, double settleMs = 400) {
    h.current<MenuScene>()->openChooser();
    if (!h.waitScene(kSelectGradeScene, 2000)) return nullptr;
    h.wait(settleMs);
    return h.current<SelectGradeScene>();
}

bool inTable(const std::string& category, int lesson) {
    const auto& rows = Ranlevel::lessonTable().at(category);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const LessonRow& r) { return r.lesson == lesson; });
}

TEST(SelectGrade, EveryTileOpensADrawnLessonOfItsCategory) {
    ScreensHarness h;
    for (int i = 0; i < 9; ++i) {
        const std::string key = kGradeTiles[i].txtPath;
        SCOPED_TRACE(key);
        SelectGradeScene* chooser = openChooser(h);
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->part.size(), 9u);
        EXPECT_EQ(chooser->part[std::size_t(i)]->path, key);
        h.clearLog();
        h.tapOn(*chooser->part[std::size_t(i)]);
        EXPECT_TRUE(h.g().isTouch);
        ASSERT_FALSE(h.playedOn(32).empty());
        EXPECT_EQ(h.g().levelpath, "script." + key + ".learn");
        const int drawn = h.app().ranlevel().getnextlevel();
        EXPECT_TRUE(inTable(key, drawn)) << drawn;
        // The squash runs first (600 ms), then the lesson opens.
        h.wait(400);
        EXPECT_EQ(h.scene(), kSelectGradeScene);
        ASSERT_TRUE(h.waitScene(h.g().levelpath + std::to_string(drawn), 1000));
        EXPECT_NE(dynamic_cast<FixtureLesson*>(h.engine().scenes().currentScene()), nullptr);
        h.wait(1000);
        h.key(h.engine().system().backKeyName());
        ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    }
}

TEST(SelectGrade, OnlyTheFirstTileTapCountsEvenWhenItCameDuringTheEntrySlide) {
    // 100 ms: in the middle of the 300 ms entry slide; 400 ms: after it.
    for (double settle : {100.0, 400.0}) {
        SCOPED_TRACE(settle);
        ScreensHarness h;
        SelectGradeScene* chooser = openChooser(h, settle);
        ASSERT_NE(chooser, nullptr);
        h.tapOn(*chooser->part[1]);  // letters
        // The entry slide ends meanwhile when the tap came during it.
        h.wait(350);
        h.tapOn(*chooser->part[3]);  // numbers
        EXPECT_EQ(h.app().ranlevel().category(), "letters");
        ASSERT_TRUE(
            h.waitScene(h.g().levelpath + std::to_string(h.app().ranlevel().getnextlevel()), 2000));
        h.wait(1000);
        EXPECT_EQ(std::count(h.scenes.begin(), h.scenes.end(), h.scene()), 1);
        EXPECT_NE(h.scene().find("script.letters.learn"), std::string::npos);
    }
}

TEST(SelectGrade, ATouchThatBeganElsewhereAndEndsOnATileChoosesIt) {
    ScreensHarness h;
    SelectGradeScene* chooser = openChooser(h);
    const lk::Bounds b = chooser->part[4]->contentBounds();
    h.touch(lk::TouchPhase::Began, 5, 5);
    h.touch(lk::TouchPhase::Moved, b.centerX(), b.centerY());
    h.touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
    EXPECT_EQ(h.app().ranlevel().category(), "counting");
}

TEST(SelectGrade, TheTilesStandInRowsOfFiveAndFourCentredUnderTheLogo) {
    ScreensHarness h;
    SelectGradeScene* chooser = openChooser(h);
    std::vector<lk::Bounds> b;
    for (const auto& t : chooser->part) b.push_back(t->img->contentBounds());
    for (int i = 1; i < 9; ++i) {
        if (i == 5) continue;
        EXPECT_NEAR(b[std::size_t(i)].xMin - b[std::size_t(i - 1)].xMax, 5, 1e-6) << i;
        EXPECT_NEAR(b[std::size_t(i)].yMin, b[std::size_t(i - 1)].yMin, 1e-6) << i;
    }
    EXPECT_NEAR(b[5].xMin, b[0].xMin, 1e-6);
    EXPECT_NEAR(b[5].yMin - b[0].yMax, 10, 1e-6);
    const lk::Bounds all = chooser->tiles->contentBounds();
    EXPECT_NEAR(all.centerX(), 400, 1e-6);
    EXPECT_NEAR(all.centerY(), 264, 1e-6);
    EXPECT_LT(chooser->logo->contentBounds().yMax, all.yMin);
    // The back button sits in the corner, on the stage, pointing back.
    const lk::Bounds back = chooser->back->contentBounds();
    EXPECT_LE(back.xMax, 800 + 1e-6);
    EXPECT_LE(back.yMax, 480 + 1e-6);
    EXPECT_DOUBLE_EQ(chooser->back->rotation, 180);
}

TEST(SelectGrade, TheBackButtonLeadsHomeAndBeatsARunningSquash) {
    ScreensHarness h;
    SelectGradeScene* chooser = openChooser(h);
    h.tapOn(*chooser->part[0]);
    h.wait(200);
    h.tapOn(*chooser->back);
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    h.wait(1500);
    EXPECT_EQ(h.scene(), kMenuScene);
    // The category stays chosen until the next tile.
    EXPECT_EQ(h.app().ranlevel().category(), "shapes_colors");
    // The chooser is built anew on the next visit.
    EXPECT_EQ(h.engine().scenes().scene(kSelectGradeScene), nullptr);
}

// The chooser fades out behind the menu after its back button: a tile of it
// tapped then opens nothing, and the chooser entered again at once (before
// its removal) takes taps as before.
TEST(SelectGrade, ATileOfTheChooserFadingOutLeadsNowhereAndTheNextVisitWorks) {
    ScreensHarness h;
    SelectGradeScene* chooser = openChooser(h);
    h.tapOn(*chooser->back);
    h.wait(100);
    ASSERT_EQ(h.scene(), kMenuScene);
    h.tapOn(*chooser->part[0]);
    h.wait(450);  // the fade has ended; the chooser is not removed yet
    ASSERT_TRUE(h.waitScene(kMenuScene, 1000));
    EXPECT_FALSE(h.g().isTouch);
    h.current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    h.wait(1500);
    EXPECT_EQ(h.scene(), kSelectGradeScene);
    chooser = h.current<SelectGradeScene>();
    h.tapOn(*chooser->part[0]);
    EXPECT_TRUE(h.waitScene(
        "script.shapes_colors.learn" + std::to_string(h.app().ranlevel().getcurlevel()), 3000))
        << h.scene();
}

TEST(SelectGrade, ATileWhoseCategoryHasNoLessonsOpensTheEmptyLesson) {
    ScreensHarness h({.lessons = false, .builtInLessons = false});
    SelectGradeScene* chooser = openChooser(h);
    h.tapOn(*chooser->part[6]);
    ASSERT_TRUE(h.waitScene(kTemplateScene, 2000));
    EXPECT_TRUE(std::any_of(h.errors.begin(), h.errors.end(), [](const std::string& e) {
        return e.find("script.memory.learn") != std::string::npos;
    }));
    // Its overlay leads home.
    h.wait(1000);
    h.key(h.engine().system().backKeyName());
    EXPECT_TRUE(h.waitScene(kMenuScene, 2000));
}

TEST(SelectGrade, TheLogoPulsesAndAChooserTapSetsNoPageName) {
    ScreensHarness h;
    SelectGradeScene* chooser = openChooser(h);
    const double rest = chooser->logo->xScale;
    h.tapOn(*chooser->logo);
    h.wait(100);
    EXPECT_NE(chooser->logo->xScale, rest);
    h.wait(500);
    EXPECT_NEAR(chooser->logo->xScale, rest, 1e-9);
    EXPECT_EQ(h.g().pageName, kMenuScene);
}

TEST(SelectGrade, OnTheTvTheNineTilesInReadingOrderAndTheBackButtonAreTheFocusList) {
    ScreensHarness h({.platform = "tvos"});
    SelectGradeScene* chooser = openChooser(h);
    const ScreenFocus* f = screenFocus(h.app());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->items.size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f->items[std::size_t(i)].lock(),
                  std::static_pointer_cast<lk::DisplayObject>(chooser->part[std::size_t(i)]));
    EXPECT_EQ(f->items[9].lock(), std::static_pointer_cast<lk::DisplayObject>(chooser->back));
    EXPECT_EQ(f->options.row, 5);
    // A remote's press reaches a tile as a touch that begins and ends on it.
    chooser->chooseTile(*chooser->part[8]);
    EXPECT_EQ(h.app().ranlevel().category(), "body_parts");
}

}  // namespace
}  // namespace lumeko::fixtures
