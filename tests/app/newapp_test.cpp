// The two-app promotion screen on the whole app: its layout, the icons'
// entry, the store popup behind the gate, the home button and the back key;
// and screenshots of it and of the more-apps screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "fixtures/shots_dir.hpp"
#include "platform/display/image.hpp"
#include "platform/system/standins.hpp"
#include "platform/widget/button.hpp"
#include "platform/widget/scroll_view.hpp"
#include "promo/newapp.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"

namespace lumeko::fixtures {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns as soon as the scene is reached, with no extra wait, because callers read the icons'
// alpha of 0 before their entry begins.
void open(ScreensHarness& h) {
    h.engine().scenes().goTo(kNewAppScene);
    ASSERT_TRUE(h.waitScene(kNewAppScene, 1000));
}

TEST(NewApp, IconsAndHomeButtonStandWhereTheyShouldAndEnterAfter200Ms) {
    ScreensHarness h;
    h.g().loadSceneName = "script.menu.preloaded";  // a name nothing holds: cleared all the same
    open(h);
    EXPECT_EQ(h.g().pageName, "menu");
    EXPECT_TRUE(h.g().loadSceneName.empty());
    auto& view = h.engine().scenes().currentScene()->view();
    auto* a = findNamed(view, "icon_app1");
    auto* b = findNamed(view, "icon_app2");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(a->x, 190);
    EXPECT_DOUBLE_EQ(a->y, 150);
    EXPECT_DOUBLE_EQ(b->y, 150);
    // Same widths: the gap between them is 0.4 of a width.
    EXPECT_NEAR((b->x - b->width() / 2) - (a->x + a->width() / 2), 0.4 * a->width(), 1e-9);
    EXPECT_DOUBLE_EQ(a->alpha, 0);
    h.wait(150);
    // 150 ms is still inside the delay of 200 ms; the next check, at 550 ms in all, leaves 350 ms
    // for the fade itself.
    EXPECT_DOUBLE_EQ(a->alpha, 0);
    h.wait(400);
    EXPECT_DOUBLE_EQ(a->alpha, 1);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
}

TEST(NewApp, AnIconShowsItsStorePageBehindTheGate) {
    // Each platform gets its own harness and its own list, so the count of one store event below
    // is per platform. Unlike the app tiles of the more-apps screen, an icon here logs its popup
    // on linux too.
    for (const char* platform : {"linux", "ios"}) {
        SCOPED_TRACE(platform);
        ScreensHarness h({.platform = platform});
        std::vector<json> stores;
        lk::Log::setSink([&stores](const json& e) {
            if (e.value("ev", "") == "store") stores.push_back(e);
        });
        open(h);
        // Lets the icons finish their entry before one is tapped.
        h.wait(500);
        auto* icon = findNamed(h.engine().scenes().currentScene()->view(), "icon_app2");
        h.tapOn(*icon);
        h.wait(50);
        if (std::string(platform) == "ios") {
            // The tap alone must not reach the store on ios; the event may come only after the
            // code has been entered.
            EXPECT_TRUE(stores.empty());
            auto gate = parentalGates(h.app()).current();
            ASSERT_NE(gate, nullptr);
            for (int n : std::vector<int>(gate->code)) parentalGates(h.app()).pressNumber(n);
            h.wait(50);
        }
        ASSERT_EQ(stores.size(), 1u);
        // icon_app2 belongs to index 1, as the packages count from 0.
        EXPECT_EQ(stores[0]["androidAppPackageName"], kNewAppPackages[1]);
        EXPECT_EQ(stores[0]["iOSAppId"], "");
        EXPECT_EQ(stores[0]["nookAppEAN"], "");
        EXPECT_EQ(stores[0]["stores"], json({"google", "amazon", "nook", "samsung"}));
        // The sink refers to stores, which ends with this turn of the loop, so it is removed
        // before the next harness starts up.
        lk::Log::setSink(nullptr);
    }
}

TEST(NewApp, HomeAndTheBackKeyGoToTheMenuAndTheScreenIsBuiltAnew) {
    ScreensHarness h;
    open(h);
    h.wait(500);
    auto* home = findNamed(h.engine().scenes().currentScene()->view(), "");
    (void)home;
    // The home button is tapped by its place on the screen, 55 and 395, so this also fails if the
    // button is moved.
    h.tap(55, 480 - 50 - 35);
    EXPECT_TRUE(h.waitScene(kMenuScene, 1000));
    h.wait(1200);
    open(h);
    auto* icon = findNamed(h.engine().scenes().currentScene()->view(), "icon_app1");
    ASSERT_NE(icon, nullptr);
    EXPECT_DOUBLE_EQ(icon->alpha, 0);  // a fresh build enters again
    h.wait(500);
    // Escape plays the back key here. The screen is open for the second time, so this also shows
    // that a rebuilt screen still listens to it.
    h.key("escape");
    EXPECT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_FALSE(h.engine().system().hasAlert());  // no "leave the app?" question
}

// Checks only that each picture can be rendered and written; what they look like is left to
// whoever views them. The cache holds one advert, using a menu icon as its picture, so that the
// badge has a tile to sit on.
TEST(PromoShots, TheMoreAppsScreenAndTheTwoAppScreen) {
    ScreensHarness h(
        {.lessons = false,
         .backend = lk::BackendMode::Headless,
         .beforeStart = [](const std::string& d) {
             const fs::path pic = fs::path(LessonHarness::assetDir()) / "image/menu/icon_app1.png";
             fs::copy_file(pic, fs::path(d) / "moreapps_ads_a.png");
             std::ofstream(fs::path(d) / "moreapps.txt")
                 << R"({"ads": [{"image": "moreapps_ads_a.png", "type": "app"}], "apps": []})";
         }});
    // Without a renderer there is nothing to draw, so the test is skipped rather than failed.
    if (!h.engine().backend()) GTEST_SKIP() << "no renderer";
    const std::string dir = shotsDir("promo");
    h.engine().scenes().goTo(kMoreAppsScene, {.effect = "fade", .time = kScreenFadeMs});
    ASSERT_TRUE(h.waitScene(kMoreAppsScene, 2000));
    h.wait(500);
    EXPECT_TRUE(h.engine().screenshot(dir + "/more_apps.png"));
    // Scrolled to its start: the advert with its badge in the first place.
    auto* apps = dynamic_cast<lk::ScrollView*>(
        findNamed(h.engine().scenes().currentScene()->view(), "viewApps"));
    ASSERT_NE(apps, nullptr);
    // The first picture shows the screen as it opens, scrolled one column in, where the advert is
    // out of view; this brings it back for the second.
    apps->scrollTo(0, 0);
    EXPECT_TRUE(h.engine().screenshot(dir + "/more_apps_start.png"));
    h.engine().scenes().goTo(kNewAppScene);
    ASSERT_TRUE(h.waitScene(kNewAppScene, 1000));
    // Longer than the 550 ms after which the icons are known to be fully visible, so they aren't
    // caught half faded.
    h.wait(600);
    EXPECT_TRUE(h.engine().screenshot(dir + "/newapp.png"));
}

}  // namespace
}  // namespace lumeko::fixtures
