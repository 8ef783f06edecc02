// The main menu on the whole app, on the virtual clock: its music, what it
// resets when it shows, the preloaded next lesson it drops, the ways into the
// chooser, its buttons, the exit question of the back key on every shell
// screen, and the second menu layout.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "framework/loading.hpp"
#include "framework/save_data.hpp"
#include "promo/more_apps_cache.hpp"
#include "screens/app_settings.hpp"
#include "screens/menu.hpp"
#include "screens/menu_tv.hpp"
#include "screens/select_grade.hpp"
#include "screens/sticker_gift.hpp"

namespace lumeko::fixtures {
namespace {

constexpr const char* kMenuMusic = "audio/common/menu.mp3";

// Writes a settings file with only the music flag chosen, the other fields keeping their defaults.
// It goes through the beforeStart hook, since the test reads the menu's music as soon as the
// harness is built. The lambda takes the flag by value because it runs after this function has
// returned.
ScreensOptions withMusic(bool music, std::string platform = "linux") {
    return {.platform = std::move(platform), .beforeStart = [music](const std::string& docs) {
                LocalStore(docs).saveLocalData(settingsToJson({._bgMusic = music}), kSettingsFile);
            }};
}

// Into a lesson through the chooser's first tile, until its task is ready.
void enterLesson(ScreensHarness& h) {
    // The menu must be the current scene here, as the pointer is used unchecked. A failed ASSERT
    // in this helper returns from the helper only, so the calling test runs on and needs its own
    // checks.
    h.current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    h.current<SelectGradeScene>()->chooseTile(*h.current<SelectGradeScene>()->part[0]);
    // The level is read after the tile was chosen, so the expected name follows whatever lesson
    // the chooser picked: level 7 gives "script.shapes_colors.learn7".
    ASSERT_TRUE(h.waitScene(
        "script.shapes_colors.learn" + std::to_string(h.app().ranlevel().getcurlevel()), 3000));
    h.wait(3000);
}

TEST(Menu, PlaysTheMenuMusicOnChannelTenOnlyWhenMusicIsOn) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        ScreensHarness h(withMusic(music));
        ASSERT_EQ(h.scene(), kMenuScene);
        EXPECT_EQ(h.g().music, music);
        // The two checks below differ: playedOn lists each sound started on the channel, so size 1
        // means one start, while isChannelActive tells whether something still sounds there.
        const auto ch10 = h.playedOn(10);
        if (music) {
            ASSERT_EQ(ch10.size(), 1u);
            EXPECT_EQ(ch10[0].file, kMenuMusic);
            EXPECT_TRUE(h.app().audio().isChannelActive(10));
        } else {
            EXPECT_TRUE(ch10.empty());
            EXPECT_FALSE(h.app().audio().isChannelActive(10));
        }
        EXPECT_TRUE(h.playedOn(11).empty());
    }
}

TEST(Menu, TheMusicPlaysOnThroughTheChooserAndIsNotStartedTwice) {
    ScreensHarness h(withMusic(true));
    h.current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    EXPECT_TRUE(h.app().audio().isChannelActive(10));
    h.current<SelectGradeScene>()->goBack();
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    // The log is not cleared in this test, so it covers both visits to the menu. One entry means
    // that the second visit found the music playing and left it alone; a restart would make two.
    EXPECT_EQ(h.playedOn(10).size(), 1u);
    EXPECT_TRUE(h.app().audio().isChannelActive(10));
}

TEST(Menu, ComingHomeFromALessonResetsTheWinsDropsThePreloadedLessonAndStopsItsMusic) {
    ScreensHarness h(withMusic(true));
    enterLesson(h);
    // The name and the scene must both exist before the lesson is left, or finding them gone
    // afterwards would prove nothing.
    const std::string next = h.g().loadSceneName;
    ASSERT_FALSE(next.empty());
    ASSERT_NE(h.engine().scenes().scene(next), nullptr);
    // Values a fresh menu would not have, so that the zero and the false checked below can only
    // come from a reset.
    h.g().countWin = 4;
    h.g().isTouch = true;
    // Drops the music start of the first menu visit. Without this the count on channel 10 at the
    // end would take in that start too.
    h.clearLog();

    h.key(h.engine().system().backKeyName());
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_EQ(h.g().countWin, 0);
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_TRUE(h.g().loadSceneName.empty());
    EXPECT_EQ(h.engine().scenes().scene(next), nullptr);
    EXPECT_EQ(h.g().pageName, kMenuScene);
    EXPECT_FALSE(h.app().audio().isChannelActive(11));
    EXPECT_FALSE(h.app().control().group->isVisible);
    // The lesson page stopped the menu music; home starts it again.
    ASSERT_EQ(h.playedOn(10).size(), 1u);
}

TEST(Menu, PlayButtonMascotAndLogoOpenTheChooser) {
    enum class Way { Play, Mascot, Logo };
    for (Way way : {Way::Play, Way::Mascot, Way::Logo}) {
        SCOPED_TRACE(int(way));
        ScreensHarness h;
        MenuScene* menu = h.current<MenuScene>();
        ASSERT_NE(menu, nullptr);
        // The casts give the nested conditional one common type, whatever class each of the three
        // parts has.
        const lk::DisplayPtr target = way == Way::Play     ? lk::DisplayPtr(menu->btnlearn)
                                      : way == Way::Mascot ? lk::DisplayPtr(menu->scenery->tumbi)
                                                           : lk::DisplayPtr(menu->logo);
        h.clearLog();
        h.tapOn(*target);
        h.wait(100);
        EXPECT_EQ(h.scene(), kSelectGradeScene);
        // An ASSERT, because the next line reads element 0 and an empty log would make that
        // undefined.
        ASSERT_FALSE(h.playedOn(32).empty());
        EXPECT_NE(h.playedOn(32)[0].file.find("click1"), std::string::npos);
    }
}

TEST(Menu, TheLogoAndTheMascotWaitForTheInputLockButThePlayButtonDoesNot) {
    ScreensHarness h;
    MenuScene* menu = h.current<MenuScene>();
    // Sets the input lock by hand. It stays set for all three taps, so the chooser opening at the
    // end shows that the play button does not look at it.
    h.g().isTouch = true;
    h.tapOn(*menu->logo);
    h.tapOn(*menu->scenery->tumbi);
    h.wait(100);
    EXPECT_EQ(h.scene(), kMenuScene);
    h.tapOn(*menu->btnlearn);
    h.wait(100);
    EXPECT_EQ(h.scene(), kSelectGradeScene);
}

TEST(Menu, TheButtonColumnStandsRightOfPlayAndMoreAppsNeverShows) {
    ScreensHarness h;
    MenuScene* menu = h.current<MenuScene>();
    const lk::Bounds play = menu->btnlearn->contentBounds();
    const lk::Bounds settings = menu->btConfigure->contentBounds();
    const lk::Bounds album = menu->btGift->contentBounds();
    EXPECT_GT(settings.xMin, play.xMax - 1e-6);
    EXPECT_NEAR(settings.centerY(), 440, 1e-6);
    EXPECT_NEAR(album.centerX(), settings.centerX(), 1e-6);
    // Y grows downwards, so a yMax above the other's yMin in number would overlap it: the album
    // button has to end before the settings button begins, standing over it in the column.
    EXPECT_LT(album.yMax, settings.yMin + 1e-6);
    // Every button lies on the stage where a finger reaches it.
    for (const lk::Bounds& b : {settings, album}) {
        EXPECT_GE(b.xMin, 0);
        EXPECT_LE(b.xMax, 800 + 1e-6);
    }
    // On this platform the button is built but hidden, and a tap on its place must lead nowhere.
    // On the two platforms further down it is not built at all, so code that uses the pointer has
    // to allow for null.
    ASSERT_NE(menu->btMoreApps, nullptr);
    EXPECT_FALSE(menu->btMoreApps->isVisible);
    h.tapOn(*menu->btMoreApps);
    h.wait(1000);
    EXPECT_EQ(h.scene(), kMenuScene);

    for (const char* platform : {"WinPhone", "tvos"}) {
        ScreensHarness p({.platform = platform});
        EXPECT_EQ(p.current<MenuScene>()->btMoreApps, nullptr) << platform;
    }
}

TEST(Menu, SettingsAndAlbumButtonsOpenTheirScreens) {
    ScreensHarness h;
    h.tapOn(*h.current<MenuScene>()->btConfigure);
    EXPECT_TRUE(h.waitScene(kSettingsScene, 2000));
    // Escape raises the exit question here. Cancel closes it and leaves the settings screen
    // current, which the goBack call relies on.
    h.key("escape");
    ASSERT_TRUE(h.engine().system().answerAlert("Cancel"));
    h.current<AppSettingsScene>()->goBack();
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    h.tapOn(*h.current<MenuScene>()->btGift);
    EXPECT_TRUE(h.waitScene(kStickerScene, 2000));
}

// Two menu buttons tapped within the moments of one scene change (the
// settings screen's fade, the album behind a gate that passes at once, the
// chooser): only the first leads off, and the screen's back button leads to
// the menu, however often it is tapped.
TEST(Menu, OnceAButtonHasBegunASceneChangeNoOtherTakesATouch) {
    using Pick = lk::DisplayPtr (*)(MenuScene&);
    // Lambdas without captures convert to the plain function pointer Pick. Taking the menu as an
    // argument lets the table be built once, while each case looks up the buttons of its own new
    // menu.
    const Pick settings = [](MenuScene& m) -> lk::DisplayPtr { return m.btConfigure; };
    const Pick album = [](MenuScene& m) -> lk::DisplayPtr { return m.btGift; };
    const Pick play = [](MenuScene& m) -> lk::DisplayPtr { return m.btnlearn; };
    const Pick logo = [](MenuScene& m) -> lk::DisplayPtr { return m.logo; };
    struct Case {
        const char* name;
        Pick first, second;
        const char* opens;
    };
    const Case cases[] = {{"settings, then album", settings, album, kSettingsScene},
                          {"album, then settings", album, settings, kStickerScene},
                          {"settings, then play", settings, play, kSettingsScene},
                          {"album, then the logo", album, logo, kStickerScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensHarness h;
        MenuScene* menu = h.current<MenuScene>();
        ASSERT_NE(menu, nullptr);
        // Picked before the first tap, while the menu is certain to be there. The second tap then
        // goes through this handle and not through the raw menu pointer.
        const lk::DisplayPtr second = c.second(*menu);
        h.clearLog();
        h.tapOn(*c.first(*menu));
        h.wait(100);  // the menu still shows as it fades out
        h.tapOn(*second);
        ASSERT_TRUE(h.waitScene(c.opens, 2000));
        h.wait(1000);
        // The whole list is compared, not just the current scene: a second change that was begun
        // and then overtaken would still leave an extra entry.
        EXPECT_EQ(h.scenes, std::vector<std::string>{c.opens});
        // Back, four times 1500 ms apart, as a child taps: home, and home it stays.
        for (int i = 0; i < 4; ++i) {
            // The lookup gives null unless that screen is current, so at most the showing screen's
            // back button is tapped. Once the menu is back, the remaining rounds only let time
            // pass, in which a late scene change would show up in the list below.
            if (auto* s = h.current<AppSettingsScene>()) h.tapOn(*s->frame.back);
            if (auto* a = h.current<StickerGiftScene>()) h.tapOn(*a->frame.back);
            h.wait(1500);
        }
        EXPECT_EQ(h.scene(), kMenuScene);
        EXPECT_EQ(h.scenes, (std::vector<std::string>{c.opens, kMenuScene}));
        // Exactly one save is expected in the album cases too, where the settings screen is never
        // entered. Both none and two fail.
        EXPECT_EQ(std::count(h.saves.begin(), h.saves.end(), kSettingsFile), 1);
    }
}

TEST(Menu, EachVisitBuildsTheMenuAnewAndItsSceneryStopsWhenHidden) {
    ScreensHarness h;
    MenuScene* first = h.current<MenuScene>();
    // A copy of the handle, so that the windmill can still be examined after its menu has left the
    // screen and be compared with the new menu's one at the end.
    auto windmill = first->scenery->coi[0];
    ASSERT_TRUE(windmill->timer.isActive());
    first->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    // The timer has to stop when the menu is hidden, which comes before the scene itself is
    // removed; that removal is checked only after another 300 ms.
    EXPECT_FALSE(windmill->timer.isActive());
    h.wait(300);
    EXPECT_EQ(h.engine().scenes().scene(kMenuScene), nullptr);
    h.current<SelectGradeScene>()->goBack();
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_NE(h.current<MenuScene>()->scenery->coi[0], windmill);
}

TEST(Menu, TouchingTheBladesTwiceStopsThemAndTurnsThemOnFromWhereTheyStood) {
    ScreensHarness h;
    auto& w = *h.current<MenuScene>()->scenery->coi[0];
    const lk::Bounds b = w.quat->contentBounds();
    h.touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    h.touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
    EXPECT_FALSE(w.isxoay);
    // The angle is read after the stop and serves twice: the blades must not move from it during
    // the pause, and the turning must resume from it.
    const double stoodAt = w.quat->rotation;
    h.wait(500);
    EXPECT_DOUBLE_EQ(w.quat->rotation, stoodAt);
    h.touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    h.touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
    EXPECT_TRUE(w.isxoay);
    h.wait(100);
    EXPECT_GT(w.quat->rotation, stoodAt);
    // The upper bound allows four steps of 5 in the 100 ms. Stopped at 40, the blades may stand at
    // 60 at most; a jump caused by counting the 500 ms pause would go past that.
    EXPECT_LE(w.quat->rotation, stoodAt + 5 * 4 + 1e-9);
}

TEST(Menu, TheWindmillTowersStandStillWhileTheirBladesTurn) {
    ScreensHarness h;
    const auto& mills = h.current<MenuScene>()->scenery->coi;
    ASSERT_EQ(mills.size(), 3u);
    std::vector<lk::Bounds> towers, blades;
    for (const auto& w : mills) {
        // The bounds are taken once, before the loop, so each frame is measured against the start.
        // Comparing with the previous frame would let a slow drift through.
        towers.push_back(w->coi->child(0)->contentBounds());
        blades.push_back(w->quat->contentBounds());
    }
    // Through a quarter turn and more, frame by frame.
    for (int frame = 0; frame < 30; ++frame) {
        h.wait(1000.0 / 30);
        for (std::size_t i = 0; i < mills.size(); ++i) {
            SCOPED_TRACE("windmill " + std::to_string(i) + ", frame " + std::to_string(frame));
            const lk::Bounds t = mills[i]->coi->child(0)->contentBounds();
            EXPECT_NEAR(t.xMin, towers[i].xMin, 1e-6);
            EXPECT_NEAR(t.yMin, towers[i].yMin, 1e-6);
            EXPECT_NEAR(t.xMax, towers[i].xMax, 1e-6);
            EXPECT_NEAR(t.yMax, towers[i].yMax, 1e-6);
            // The blades turn about their hub, which stays on the tower.
            const lk::Bounds b = mills[i]->quat->contentBounds();
            // A turning shape's bounding box changes size, so only its centre can be held fixed
            // here, whereas the tower is compared on all four edges.
            EXPECT_NEAR(b.centerX(), blades[i].centerX(), 1e-6);
            EXPECT_NEAR(b.centerY(), blades[i].centerY(), 1e-6);
        }
    }
}

TEST(Menu, EachButterflysFirstFlightGoesToItsWaypointB) {
    ScreensHarness h;
    MenuScene* menu = h.current<MenuScene>();
    ASSERT_EQ(menu->scenery->buom.size(), 2u);
    auto& b1 = *menu->scenery->buom[0];
    auto& b2 = *menu->scenery->buom[1];
    // The two butterflies start facing opposite ways, and the sign of xScale turns over for each
    // by the end of its flight. That is why 1 becomes -1 below, and -1 becomes 1.
    EXPECT_DOUBLE_EQ(b1.xScale, 1);
    EXPECT_DOUBLE_EQ(b2.xScale, -1);
    // Butterfly 1 sets off 9 s after the menu showed and flies for 3 s.
    h.wait(9000 + 3000 + 100 - 600);
    // The wait comes to 11500 ms. With the 600 ms taken off for time the menu has already been up,
    // that is 12100 ms, 100 ms after the landing at 9000 + 3000.
    EXPECT_DOUBLE_EQ(b1.xScale, -1);
    EXPECT_NEAR(b1.x, 260, 1e-6);
    EXPECT_NEAR(b1.y, 425 + 5, 1e-6);
    // Butterfly 2 sets off at 12 s and flies for 5 s.
    h.wait(5000);
    // Another 5000 ms brings the menu's age to 17100 ms, again 100 ms past the landing, which
    // falls at 12000 + 5000.
    EXPECT_DOUBLE_EQ(b2.xScale, 1);
    EXPECT_NEAR(b2.x, 30, 1e-6);
    EXPECT_NEAR(b2.y, 390 + 5, 1e-6);
}

TEST(Menu, ASecondPressOnPlayRestartsTheSquashFromTheRestScale) {
    ScreensHarness h;
    MenuScene* menu = h.current<MenuScene>();
    // Read from the button and not assumed to be 1, before any touch can change it.
    const double rest = menu->btnlearn->xScale;
    const lk::Bounds b = menu->btnlearn->contentBounds();
    h.touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    // Stops partway through the squash, so the second press finds the button at some other scale.
    // If that scale were taken as the rest scale, the button would settle at a wrong size, further
    // off with each hurried press.
    h.wait(150);
    h.touch(lk::TouchPhase::Cancelled, b.centerX(), b.centerY());
    h.touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    EXPECT_DOUBLE_EQ(menu->btnlearn->xScale, rest);
    // The finger is still down while the squash runs out, which shows that the scale comes back
    // without a release. The chooser opens only after the Ended touch.
    h.wait(500);
    EXPECT_NEAR(menu->btnlearn->xScale, rest, 1e-9);
    h.touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
    h.wait(100);
    EXPECT_EQ(h.scene(), kSelectGradeScene);
}

TEST(Menu, TheBackKeyOnEveryShellScreenAsksWhetherToLeave) {
    const std::vector<std::string> screens = {kMenuScene, kSelectGradeScene, kSettingsScene,
                                              kStickerScene};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen);
        // A new app for each screen, because answering Ok leaves the quit request set and would
        // spoil the next round's check that Cancel does not quit.
        ScreensHarness h;
        if (screen != kMenuScene) {
            h.engine().scenes().goTo(screen);
            ASSERT_TRUE(h.waitScene(screen, 2000));
        }
        auto& sys = h.engine().system();
        h.key(sys.backKeyName());
        ASSERT_TRUE(sys.hasAlert());
        EXPECT_EQ(sys.alertTitle(), "Lumeko");
        EXPECT_EQ(sys.alertButtons(), (std::vector<std::string>{"Ok", "Cancel"}));
        ASSERT_TRUE(sys.answerAlert("Cancel"));
        EXPECT_FALSE(sys.quitRequested());
        EXPECT_EQ(h.scene(), screen);
        // The first answer closed the question, so the key has to raise it again before Ok can be
        // given.
        h.key(sys.backKeyName());
        ASSERT_TRUE(sys.answerAlert("Ok"));
        EXPECT_TRUE(sys.quitRequested());
    }
}

TEST(Menu, OnTheTvThePlayAndSettingsButtonsAreTheFocusList) {
    ScreensHarness h({.platform = "tvos"});
    MenuScene* menu = h.current<MenuScene>();
    const ScreenFocus* f = screenFocus(h.app());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->items.size(), 2u);
    // The list holds weak pointers and does not keep the buttons alive. If a button were gone,
    // lock() would give an empty pointer and the comparison would fail.
    EXPECT_EQ(f->items[0].lock(), std::static_pointer_cast<lk::DisplayObject>(menu->btnlearn));
    EXPECT_EQ(f->items[1].lock(), std::static_pointer_cast<lk::DisplayObject>(menu->btConfigure));
    EXPECT_EQ(f->options.typeView, "zoom2");
    menu->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    // The chooser handed its own list.
    ASSERT_NE(screenFocus(h.app()), nullptr);
    // Ten items in place of the menu's two show that the list was replaced and not added to.
    EXPECT_EQ(screenFocus(h.app())->items.size(), 10u);

    // On the default platform there is no focus list, so callers of screenFocus must be ready for
    // null.
    ScreensHarness off;
    EXPECT_EQ(screenFocus(off.app()), nullptr);
}

// --- the second layout -----------------------------------------------------------

TEST(MenuTv, PlayGoesToTheChooserAndTheLayoutKeepsItsOwnPageName) {
    ScreensHarness h;
    h.engine().scenes().goTo(kMenuTvScene);
    ASSERT_TRUE(h.waitScene(kMenuTvScene, 2000));
    // The first layout is checked against its scene name; this one has a page name of its own, so
    // pageName cannot be used to look up its scene.
    EXPECT_EQ(h.g().pageName, "menu");
    auto* tv = h.current<MenuTvScene>();
    ASSERT_NE(tv->btMoreApps, nullptr);
    ASSERT_NE(tv->shareFB, nullptr);
    // This layout leaves the settings button null, unlike the first. The badge is null as well,
    // since no cache file was written for this app.
    EXPECT_EQ(tv->btConfigure, nullptr);
    EXPECT_EQ(tv->newapp, nullptr);
    h.tapOn(*tv->btnlearn);
    h.wait(100);
    EXPECT_EQ(h.scene(), kSelectGradeScene);
}

TEST(MenuTv, TheBadgeBlinksOnlyWhenTheCacheAdvertisesAnApp) {
    struct Case {
        const char* cache;
        bool badge;
    };
    // Only an entry of type "app" brings the badge, even when a link stands before it. Links
    // alone, a missing "ads" list, text that is not JSON and no file at all must each give a menu
    // without a badge, and without a failure.
    const Case cases[] = {
        {R"({"apps":[],"ads":[{"type":"link"},{"type":"app","image":"moreapps_ads_a.png"}]})",
         true},
        {R"({"apps":[],"ads":[{"type":"link"}]})", false},
        {R"({"apps":[]})", false},
        {"not json at all", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache ? c.cache : "(no file)");
        ScreensHarness h;
        // Written before the scene is entered, because the badge is looked for as soon as the
        // layout shows.
        if (c.cache) h.writeDocument(kMoreAppsCache, c.cache);
        h.engine().scenes().goTo(kMenuTvScene);
        ASSERT_TRUE(h.waitScene(kMenuTvScene, 2000));
        auto* tv = h.current<MenuTvScene>();
        // Has to be an ASSERT: in the first case the pointer is used right after, and the other
        // cases leave by the continue.
        ASSERT_EQ(tv->newapp != nullptr, c.badge);
        if (!c.badge) continue;
        const double a0 = tv->newapp->alpha;
        h.wait(420);
        EXPECT_NE(tv->newapp->alpha, a0);
    }
}

TEST(MenuTv, TheMusicButtonSwitchesTheMusicWithoutSavingIt) {
    ScreensHarness h(withMusic(true));
    h.engine().scenes().goTo(kMenuTvScene);
    ASSERT_TRUE(h.waitScene(kMenuTvScene, 2000));
    auto* tv = h.current<MenuTvScene>();
    EXPECT_TRUE(tv->timerSound.isActive());
    // Forgets any saves made on the way here, so the empty list at the end speaks only for the two
    // switches.
    h.saves.clear();
    tv->gsound->release();
    EXPECT_FALSE(h.g().music);
    EXPECT_FALSE(h.app().audio().isChannelActive(10));
    // The button's timer runs only while the music is on, so it has to stop together with channel
    // 10.
    EXPECT_FALSE(tv->timerSound.isActive());
    tv->gsound->release();
    EXPECT_TRUE(h.g().music);
    EXPECT_TRUE(h.app().audio().isChannelActive(10));
    // Neither switching off nor switching on wrote a file, so the stored setting is still the one
    // the test began with.
    EXPECT_TRUE(h.saves.empty());
}

}  // namespace
}  // namespace lumeko::fixtures
