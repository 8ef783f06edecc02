// The settings screen on the whole app: the two switches, the music they
// start and stop at once, the file the back button writes and the next start
// reads, and what it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "framework/loading.hpp"
#include "framework/save_data.hpp"
#include "screens/app_settings.hpp"
#include "screens/menu.hpp"

namespace lumeko::fixtures {
namespace {

// Works only from the menu, because the current scene is dereferenced as MenuScene to find its
// button. Gives nullptr when the settings scene has not come up within 2000 ms.
AppSettingsScene* openSettings(ScreensHarness& h) {
    h.tapOn(*h.current<MenuScene>()->btConfigure);
    if (!h.waitScene(kSettingsScene, 2000)) return nullptr;
    return h.current<AppSettingsScene>();
}

// Taps the label rather than a switch, so the same call works whichever of yes and no is showing.
void tapRow(ScreensHarness& h, const AppSettingsScene::Row& row) {
    h.tapOn(*row.label);
}

// Builds options that write the settings file into the documents folder from the beforeStart hook,
// so that the app finds it when it reads its settings. The lambda copies the settings, since it
// runs after this function has returned.
ScreensOptions stored(Settings s, std::string docs = "") {
    return {.documents = std::move(docs), .beforeStart = [s](const std::string& d) {
                LocalStore(d).saveLocalData(settingsToJson(s), kSettingsFile);
            }};
}

TEST(Settings, TheBackButtonStoresBothSwitchesAndTheNextStartReadsThem) {
    // Both harnesses below are given this one folder; it is all that links the first run to the
    // second.
    const std::string docs = freshFolder("h9-restart");
    {
        // The inner scope destroys this harness before the second one opens the same folder. The
        // stored values are the reverse of what the test ends with, so neither switch can pass by
        // simply staying as it was.
        ScreensHarness h(stored({._isKidmode = false, ._bgMusic = true}, docs));
        AppSettingsScene* s = openSettings(h);
        ASSERT_NE(s, nullptr);
        tapRow(h, s->kidsRow);
        tapRow(h, s->musicRow);
        EXPECT_TRUE(s->kidsMode);
        EXPECT_FALSE(s->music);
        // Nothing is stored before the back button.
        EXPECT_TRUE(h.g().music);
        EXPECT_FALSE(h.g()._isKidmode);
        // Drops earlier writes from the log, so the check after the tap sees the back button's
        // write alone: one save, of one file.
        h.saves.clear();
        h.tapOn(*s->frame.back);
        EXPECT_EQ(h.saves, std::vector<std::string>{kSettingsFile});
        EXPECT_TRUE(h.g()._isKidmode);
        EXPECT_FALSE(h.g().music);
        const auto file = h.readDocument(kSettingsFile);
        ASSERT_TRUE(file.has_value());
        // Compares the whole object, so an extra key in the file fails as surely as a wrong value.
        EXPECT_EQ(*file, (nlohmann::json{{"_isKidmode", true}, {"_bgMusic", false}}));
        EXPECT_TRUE(h.waitScene(kMenuScene, 2000));
        // Returning to the menu must not start the music again once it is switched off.
        EXPECT_FALSE(h.app().audio().isChannelActive(10));
    }
    {
        // No beforeStart here: the values must come from the file that the first run left behind.
        ScreensHarness again({.documents = docs});
        EXPECT_TRUE(again.g()._isKidmode);
        EXPECT_FALSE(again.g().music);
        // Stronger than finding the channel idle: the music must not have been played at all
        // during this start.
        EXPECT_TRUE(again.playedOn(10).empty());
        AppSettingsScene* s = openSettings(again);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->kidsRow.yes->isVisible);
        EXPECT_FALSE(s->musicRow.yes->isVisible);
        EXPECT_TRUE(s->musicRow.no->isVisible);
    }
    // Passing an error code keeps a failed clean-up from throwing and failing the test.
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
}

TEST(Settings, TheMusicSwitchActsAtOnceOnChannelTen) {
    ScreensHarness h(stored({._bgMusic = true}));
    AppSettingsScene* s = openSettings(h);
    // The music has to be running first, or finding the channel inactive after the tap would prove
    // nothing.
    ASSERT_TRUE(h.app().audio().isChannelActive(10));
    EXPECT_TRUE(s->musicRow.yes->isVisible);
    // From here the log holds only what the two taps cause: one stop, one new start on channel 10
    // and two clicks on channel 32.
    h.clearLog();
    tapRow(h, s->musicRow);
    EXPECT_FALSE(h.app().audio().isChannelActive(10));
    EXPECT_EQ(std::count(h.stops.begin(), h.stops.end(), 10), 1);
    tapRow(h, s->musicRow);
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(h.playedOn(10).size(), 1u);
    EXPECT_EQ(h.playedOn(10)[0].file, "audio/common/menu.mp3");
    // Each touch clicked.
    EXPECT_EQ(h.playedOn(32).size(), 2u);
}

TEST(Settings, SwitchingARowTwiceStoresTheValueItHadOnEntry) {
    // Both starting values are tried, so a screen that always stored the same value would fail one
    // of the passes.
    for (bool kids : {false, true}) {
        SCOPED_TRACE(kids);
        ScreensHarness h(stored({._isKidmode = kids, ._bgMusic = true}));
        AppSettingsScene* s = openSettings(h);
        tapRow(h, s->kidsRow);
        tapRow(h, s->kidsRow);
        h.tapOn(*s->frame.back);
        // The fallback is the opposite of the expected value, so a missing key fails too: with
        // kids true, an absent key reads as false.
        EXPECT_EQ(h.readDocument(kSettingsFile)->value("_isKidmode", !kids), kids);
        EXPECT_EQ(h.g()._isKidmode, kids);
    }
}

TEST(Settings, AWholeRowTakesTheTouchAndKidsModeLeavesTheMusicAlone) {
    ScreensHarness h;
    AppSettingsScene* s = openSettings(h);
    h.clearLog();
    // The far left of the description line and the switch itself.
    const lk::Bounds d = s->kidsRow.description->contentBounds();
    // Two units inside the left edge at mid height, a point on the text and away from the switch.
    h.tap(d.xMin + 2, d.centerY());
    EXPECT_TRUE(s->kidsMode);
    // Kids mode is on after the first tap, so the yes picture is the one showing; tapping it turns
    // the mode off again.
    h.tapOn(*s->kidsRow.yes);
    EXPECT_FALSE(s->kidsMode);
    EXPECT_TRUE(s->kidsRow.no->isVisible);
    EXPECT_EQ(std::count(h.stops.begin(), h.stops.end(), 10), 0);
    EXPECT_TRUE(h.playedOn(10).empty());
}

TEST(Settings, TheScreenShowsItsTitleAndPlainWords) {
    ScreensHarness h;
    AppSettingsScene* s = openSettings(h);
    EXPECT_EQ(s->frame.title->text(), "Lumeko");
    EXPECT_EQ(s->kidsRow.label->text(), "Kids mode");
    EXPECT_EQ(s->kidsRow.description->text(),
              "Enable Kids-mode to disable ads. Default is Disabled");
    EXPECT_EQ(s->musicRow.label->text(), "Background music");
    EXPECT_EQ(s->musicRow.description->text(), "On / Off background music for app.");
    EXPECT_NEAR(s->kidsRow.label->x, 80, 1e-9);
    EXPECT_NEAR(s->musicRow.label->y, 180, 1e-9);
    // The off switch is greyed.
    EXPECT_EQ(s->kidsRow.no->tint, (lk::Color{0.5, 0.5, 0.5, 1}));
    // The back button lies on the stage at the top right.
    const lk::Bounds b = s->frame.back->contentBounds();
    EXPECT_NEAR(b.xMax, 799, 1e-6);
    EXPECT_NEAR(s->frame.back->y, s->frame.icon->y, 1e-9);
}

TEST(Settings, LeavingTheAppFromTheScreenStoresNothing) {
    ScreensHarness h(stored({._isKidmode = false, ._bgMusic = true}));
    AppSettingsScene* s = openSettings(h);
    tapRow(h, s->kidsRow);
    h.saves.clear();
    // The back key raises an alert instead of leaving at once; answering it with Ok is what
    // requests the quit.
    h.key(h.engine().system().backKeyName());
    ASSERT_TRUE(h.engine().system().answerAlert("Ok"));
    EXPECT_TRUE(h.engine().system().quitRequested());
    EXPECT_TRUE(h.saves.empty());
    // Reads true if the key is missing, so this passes only when the stored false is still in the
    // file. The tapped row changed the scene's own value and nothing else.
    EXPECT_EQ(h.readDocument(kSettingsFile)->value("_isKidmode", true), false);
    EXPECT_FALSE(h.g()._isKidmode);
}

TEST(Settings, OnTheTvTheRowsAndTheBackButtonAreTheFocusList) {
    ScreensHarness h({.platform = "tvos"});
    AppSettingsScene* s = openSettings(h);
    const ScreenFocus* f = screenFocus(h.app());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->items.size(), 3u);
    // The list holds weak pointers, so each is locked and compared with the row's group cast to
    // the same base type. The order matters as well: kids row, music row, then back.
    EXPECT_EQ(f->items[0].lock(), std::static_pointer_cast<lk::DisplayObject>(s->kidsRow.group));
    EXPECT_EQ(f->items[1].lock(), std::static_pointer_cast<lk::DisplayObject>(s->musicRow.group));
    EXPECT_EQ(f->items[2].lock(), std::static_pointer_cast<lk::DisplayObject>(s->frame.back));
    // A press on the back button by remote leaves as a touch does.
    s->frame.back->release();
    EXPECT_TRUE(h.waitScene(kMenuScene, 2000));
}

}  // namespace
}  // namespace lumeko::fixtures
