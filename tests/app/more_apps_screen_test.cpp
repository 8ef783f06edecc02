// The more-apps screen on the whole app: tiles from an empty and a filled
// cache, the four category views, scrolling, the badge, the footer, the back
// button, and the parental gate before every opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "platform/display/image.hpp"
#include "platform/system/standins.hpp"
#include "platform/widget/button.hpp"
#include "platform/widget/scroll_view.hpp"
#include "promo/more_apps_screen.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"

namespace lumeko::fixtures {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Searches depth first and in child order: the object itself is tested before its children, so
// with two buttons of the same id the one met first is returned. The pointer is only borrowed from
// the scene tree, and null means that no button has the id.
lk::Button* findButton(lk::DisplayObject& obj, const std::string& id) {
    if (auto* b = dynamic_cast<lk::Button*>(&obj); b && b->id() == id) return b;
    if (auto* g = dynamic_cast<lk::Group*>(&obj)) {
        for (const auto& c : g->children()) {
            if (auto* f = findButton(*c, id)) return f;
        }
    }
    return nullptr;
}

// A cache of two adverts (an app, then a web page) and one app, with their pictures.
void fillCache(const std::string& docs) {
    // The same built-in picture is copied under the three names, so each is a readable image.
    // copy_file without options throws if the target exists, so this can run only once on a
    // documents folder.
    const fs::path pic = fs::path(LessonHarness::assetDir()) / "module/mMoreApps/app_edu1.png";
    for (const char* f : {"moreapps_ads_a.png", "moreapps_ads_b.png", "moreapps_c.png"}) {
        fs::copy_file(pic, fs::path(docs) / f);
    }
    // The stream is a temporary that closes at the end of this statement, so the whole list is on
    // disk when fillCache returns. The order of the rows matters: tests take tile 0 for the app
    // advert and tile 1 for the web page.
    std::ofstream(fs::path(docs) / "moreapps.txt") << json{
        {"ads",
         {{{"image", "moreapps_ads_a.png"},
           {"type", "app"},
           {"scheme", "adapp"},
           {"iOSAppId", "11"},
           {"nookAppEAN", ""},
           {"androidAppPackageName", "org.ad.app"}},
          {{"image", "moreapps_ads_b.png"},
           {"type", "link"},
           {"link", "https://ad.example/page"}}}},
        {"apps",
         {{{"image", "moreapps_c.png"},
           {"scheme", "capp"},
           {"androidAppPackageName", "org.c.app"}}}}}.dump();
}

// Each test calls boot, or builds the harness itself when it needs other cache files, then taps
// tiles and reads back what the app logged. Nothing is really opened to check: the logged events
// are the evidence, and the tests clear them between steps so that of() sees just the latest tap.
class MoreAppsScreen : public ::testing::Test {
  protected:
    std::unique_ptr<ScreensHarness> h;
    std::vector<json> events;  // "url", "store" and "alert" events

    // The cache is written in beforeStart so that the app finds it when it starts. Calling boot
    // again builds the new harness before the old one is destroyed by the assignment, so views and
    // tiles taken earlier must be fetched again afterwards.
    void boot(const std::string& platform, bool filled) {
        h = std::make_unique<ScreensHarness>(
            ScreensOptions{.platform = platform, .beforeStart = [filled](const std::string& d) {
                               if (filled) fillCache(d);
                           }});
        // Set after the harness is built but before the scene change, so events from opening the
        // screen are recorded as well.
        lk::Log::setSink([this](const json& e) {
            const std::string ev = e.value("ev", "");
            if (ev == "url" || ev == "store") events.push_back(e);
        });
        h->engine().scenes().goTo(kMoreAppsScene, {.effect = "fade", .time = kScreenFadeMs});
        ASSERT_TRUE(h->waitScene(kMoreAppsScene, 2000));
        h->wait(400);
    }
    // The sink holds this fixture's address and is not owned by it, so it has to be taken out
    // before the fixture is destroyed.
    void TearDown() override { lk::Log::setSink(nullptr); }
    lk::Group& sceneView() { return h->engine().scenes().currentScene()->view(); }
    lk::ScrollView& view(const std::string& id) {
        auto* v = dynamic_cast<lk::ScrollView*>(findNamed(sceneView(), id));
        EXPECT_NE(v, nullptr) << id;
        return *v;
    }
    // Gives the tiles in child order, which the tests rely on when they index them. It is a
    // snapshot: choosing a category moves tiles from one view to another, so it has to be called
    // again after each press.
    std::vector<lk::DisplayPtr> tiles(const std::string& id) {
        std::vector<lk::DisplayPtr> out;
        for (const auto& c : view(id).content().children()) {
            if (c->name == "tile") out.push_back(c);
        }
        return out;
    }
    void press(const std::string& id) {
        auto* b = findButton(sceneView(), id);
        ASSERT_NE(b, nullptr) << id;
        h->tapOn(*b);
        h->wait(50);
    }
    // An empty action matches every event of the kind, and an event without an action field reads
    // as an empty one. So of("store") also counts "installed" queries, while of("store", "popup")
    // leaves them out.
    std::vector<json> of(const std::string& ev, const std::string& action = "") const {
        std::vector<json> out;
        for (const auto& e : events) {
            if (e.value("ev", "") == ev && (action.empty() || e.value("action", "") == action))
                out.push_back(e);
        }
        return out;
    }
    // The loop runs over a copy of the code, so it doesn't depend on what pressNumber does to the
    // gate, which the last digit may close.
    void passGate() {
        auto gate = parentalGates(h->app()).current();
        ASSERT_NE(gate, nullptr);
        for (int n : std::vector<int>(gate->code)) parentalGates(h->app()).pressNumber(n);
        h->wait(50);
    }
};

// Widths are whole columns of 232 with three tiles in each: 24 tiles give 8 columns, the 14 of Edu
// give 5 (the last one not full) and the 2 of Other give 1. The hidden views have their widths
// already while all 24 tiles still stand in viewApps.
TEST_F(MoreAppsScreen, AnEmptyCacheGivesTheBuiltInTilesInTheirViews) {
    boot("linux", false);
    EXPECT_EQ(tiles("viewApps").size(), 24u);
    EXPECT_DOUBLE_EQ(view("viewApps").scrollWidth(), 8 * 232);
    EXPECT_DOUBLE_EQ(view("viewEdu").scrollWidth(), 5 * 232);
    EXPECT_DOUBLE_EQ(view("viewStory").scrollWidth(), 3 * 232);
    EXPECT_DOUBLE_EQ(view("viewOther").scrollWidth(), 1 * 232);
    EXPECT_TRUE(view("viewApps").isVisible);
    for (const char* v : {"viewEdu", "viewStory", "viewOther"}) EXPECT_FALSE(view(v).isVisible);
    // Scrolled by a whole column: the first column in view stands whole at
    // the window's left edge, right of the category buttons.
    EXPECT_DOUBLE_EQ(view("viewApps").contentPosition().x, -232);
    // Tiles whose right edge is at 110 or less are scrolled out and skipped. A tile cut by the
    // edge would have xMin below 110 and fail the first check; if no tile were in view, the value
    // would stay 1e9 and fail the second.
    double leftmost = 1e9;
    for (const auto& t : tiles("viewApps")) {
        const lk::Bounds b = t->contentBounds();
        if (b.xMax > 110) leftmost = std::min(leftmost, b.xMin);
    }
    EXPECT_GE(leftmost, 110);
    EXPECT_LE(leftmost, 120);
    // Every grid place is taken once.
    std::set<std::pair<double, double>> places;
    // Two tiles on one place would collapse into a single entry and leave fewer than 24.
    for (const auto& t : tiles("viewApps")) places.insert({t->x, t->y});
    EXPECT_EQ(places.size(), 24u);
    EXPECT_EQ(findNamed(sceneView(), "new"), nullptr);
}

// Tiles are moved, not copied: with 14 gathered in viewEdu, viewApps keeps 24 - 14 = 10, and
// choosing all brings it back to 24 and empties viewEdu.
TEST_F(MoreAppsScreen, CategoriesGatherAndSpreadTheTiles) {
    boot("linux", false);
    press("btCateEdu");
    auto edu = tiles("viewEdu");
    ASSERT_EQ(edu.size(), 14u);
    EXPECT_EQ(tiles("viewApps").size(), 10u);
    EXPECT_TRUE(view("viewEdu").isVisible);
    EXPECT_FALSE(view("viewApps").isVisible);
    for (int k = 1; k <= 3; ++k) {
        // Gathered tiles are placed anew from the first column: k = 1, 2, 3 gives y = 70, 200,
        // 330, all at x = 110.
        EXPECT_DOUBLE_EQ(edu[std::size_t(k - 1)]->x, 110);
        EXPECT_DOUBLE_EQ(edu[std::size_t(k - 1)]->y, 70 + 130 * (k - 1));
    }
    press("btCateAll");
    EXPECT_EQ(tiles("viewApps").size(), 24u);
    EXPECT_TRUE(tiles("viewEdu").empty());
    press("btCateOther");
    EXPECT_EQ(tiles("viewOther").size(), 2u);
    press("btCateOther");  // already chosen: nothing changes
    EXPECT_EQ(tiles("viewOther").size(), 2u);
    EXPECT_TRUE(view("viewOther").isVisible);
}

TEST_F(MoreAppsScreen, AFilledCachePutsTheAdvertsFirstWithTheBadge) {
    boot("android", true);
    auto all = tiles("viewApps");
    // The 24 built-in tiles, two adverts and one cached app.
    ASSERT_EQ(all.size(), 27u);
    EXPECT_DOUBLE_EQ(all[0]->x, 110);
    EXPECT_DOUBLE_EQ(all[0]->y, 70);
    EXPECT_DOUBLE_EQ(all[1]->x, 110);
    EXPECT_DOUBLE_EQ(all[1]->y, 200);
    // Knows the badge by its picture and looks only at the tile's direct children. The static cast
    // requires every tile to be a Group.
    auto hasBadge = [](const lk::DisplayPtr& t) {
        for (const auto& c : static_cast<lk::Group&>(*t).children()) {
            if (c->fileImage == "module/mMoreApps/new.png") return true;
        }
        return false;
    };
    EXPECT_TRUE(hasBadge(all[0]));
    EXPECT_FALSE(hasBadge(all[1]));
    // Choosing "all" again draws new places for all but the adverts.
    press("btCateEdu");
    press("btCateAll");
    // Fetched again because the presses have moved tiles out of viewApps and back, so the old list
    // need not match its order now.
    all = tiles("viewApps");
    EXPECT_DOUBLE_EQ(all[0]->y, 70);
    EXPECT_DOUBLE_EQ(all[1]->y, 200);
}

// Cached rows whose picture is gone from the documents folder, or is there
// but no picture, are left out with a log line: a parent never sees a broken
// tile, and the good rows keep their places (the advert still first).
TEST_F(MoreAppsScreen, ARowWhosePictureIsGoneOrBrokenIsLeftOut) {
    std::vector<std::string> errors;
    // Built without boot because the files must be spoiled before the app starts and the log is
    // searched for errors instead of openings.
    h = std::make_unique<ScreensHarness>(ScreensOptions{
        .platform = "android", .beforeStart = [](const std::string& d) {
            // The full cache comes first and is then damaged, so moreapps.txt still names all
            // three pictures: one is now missing and one exists but can't be decoded.
            fillCache(d);
            fs::remove(fs::path(d) / "moreapps_ads_b.png");
            std::ofstream(fs::path(d) / "moreapps_c.png", std::ios::trunc) << "not a picture";
        }});
    lk::Log::setSink([&errors](const json& e) {
        if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
    });
    h->engine().scenes().goTo(kMoreAppsScene, {.effect = "fade", .time = kScreenFadeMs});
    ASSERT_TRUE(h->waitScene(kMoreAppsScene, 2000));
    h->wait(400);
    // The sink refers to the local errors, and TearDown runs only after this body has ended, so it
    // is taken out here.
    lk::Log::setSink(nullptr);
    auto all = tiles("viewApps");
    EXPECT_EQ(all.size(), 25u);  // the built-in 24 and the one advert whose picture is good
    ASSERT_FALSE(all.empty());
    EXPECT_DOUBLE_EQ(all[0]->x, 110);
    EXPECT_DOUBLE_EQ(all[0]->y, 70);
    // A std::function, because a lambda held in auto couldn't call itself by name. It looks
    // through the whole tile, since a placeholder may sit below its top level.
    std::function<bool(const lk::DisplayObject&)> broken = [&](const lk::DisplayObject& o) {
        if (auto* img = dynamic_cast<const lk::Image*>(&o); img && img->isPlaceholder())
            return true;
        if (auto* g = dynamic_cast<const lk::Group*>(&o)) {
            for (const auto& c : g->children())
                if (broken(*c)) return true;
        }
        return false;
    };
    for (const auto& t : all) EXPECT_FALSE(broken(*t)) << t->x << "," << t->y;
    // Both texts must be in the same message, so an error that names the file for another reason
    // doesn't count.
    auto mentions = [&errors](const std::string& file) {
        return std::any_of(errors.begin(), errors.end(), [&file](const std::string& m) {
            return m.find(file) != std::string::npos && m.find("left out") != std::string::npos;
        });
    };
    EXPECT_TRUE(mentions("moreapps_ads_b.png"));
    EXPECT_TRUE(mentions("moreapps_c.png"));
}

TEST_F(MoreAppsScreen, TheViewsScrollAndWhatIsScrolledOutTakesNoTaps) {
    boot("android", false);
    auto& v = view("viewApps");
    EXPECT_DOUBLE_EQ(v.contentPosition().x, -232);
    h->touch(lk::TouchPhase::Began, 500, 300);
    h->touch(lk::TouchPhase::Moved, 400, 300);
    h->touch(lk::TouchPhase::Moved, 300, 300);
    h->touch(lk::TouchPhase::Ended, 300, 300);
    // The finger went from 500 to 300, so the content follows by -200: -232 - 200 = -432.
    EXPECT_DOUBLE_EQ(v.contentPosition().x, -432);
    EXPECT_TRUE(events.empty());  // a drag opens nothing
    // The second column, at 342 in the content, now starts at 342 - 340 = 2 and reaches across the
    // window's edge at 110. The taps at 105 and 160 share one height, so only the edge makes the
    // difference between them.
    v.scrollTo(-340, 0);
    // Left of the window, between two category buttons, a tile stands hidden.
    events.clear();
    h->tap(105, 103);
    h->wait(50);
    EXPECT_TRUE(of("store").empty());
    h->tap(160, 103);
    h->wait(50);
    EXPECT_FALSE(of("store", "popup").empty());
}

TEST_F(MoreAppsScreen, OnIosEveryOpeningWaitsForTheGate) {
    boot("ios", true);
    auto all = tiles("viewApps");
    // The advert for an app: the gate, then its scheme, then the store.
    view("viewApps").scrollTo(0, 0);
    // The screen opens scrolled by -232, which puts the adverts at 110 - 232 = -122, outside the
    // window. That is why the view is scrolled to its start before they are tapped.
    h->tapOn(*all[0]);
    h->wait(50);
    EXPECT_TRUE(of("store").empty());
    EXPECT_TRUE(of("url").empty());
    passGate();
    ASSERT_EQ(of("store", "popup").size(), 1u);
    EXPECT_EQ(of("store", "popup")[0]["iOSAppId"], "11");
    // JSON arrays compare in order, so this checks the sequence of the stores and not just which
    // ones are there.
    EXPECT_EQ(of("store", "popup")[0]["stores"], json({"google", "samsung", "amazon", "nook"}));
    EXPECT_EQ(of("url")[0]["url"], "adapp://");
    // The advert for a web page: the gate too, then the link.
    events.clear();
    h->tapOn(*all[1]);
    h->wait(50);
    EXPECT_TRUE(of("url").empty());
    // Checked here as well because a failed assertion inside passGate would end only that helper,
    // not this test.
    ASSERT_NE(parentalGates(h->app()).current(), nullptr);
    passGate();
    ASSERT_FALSE(of("url").empty());
    EXPECT_EQ(of("url")[0]["url"], "https://ad.example/page");
    // The gate's back button opens nothing.
    events.clear();
    h->tapOn(*all[0]);
    h->wait(50);
    parentalGates(h->app()).pressBack();
    h->wait(50);
    EXPECT_TRUE(events.empty());
}

TEST_F(MoreAppsScreen, TilesOpenByPlatform) {
    {
        SCOPED_TRACE("linux: app tiles do nothing, a link opens");
        boot("linux", true);
        view("viewApps").scrollTo(0, 0);
        auto all = tiles("viewApps");
        h->tapOn(*all[0]);
        h->wait(50);
        EXPECT_TRUE(events.empty());
        h->tapOn(*all[1]);
        h->wait(50);
        ASSERT_EQ(of("url").size(), 1u);
        EXPECT_EQ(of("url")[0]["url"], "https://ad.example/page");
    }
    {
        SCOPED_TRACE("android: an advert for an app that is not installed goes to the store");
        // The fixture's list outlives the first harness and still holds the link opened on linux.
        events.clear();
        boot("android", true);
        view("viewApps").scrollTo(0, 0);
        h->tapOn(*tiles("viewApps")[0]);
        h->wait(50);
        // Exactly one query whether the app is installed; as it is not, the scheme is never tried
        // and the store popup comes directly.
        EXPECT_EQ(of("store", "installed").size(), 1u);
        EXPECT_TRUE(of("url").empty());
        ASSERT_EQ(of("store", "popup").size(), 1u);
        EXPECT_EQ(of("store", "popup")[0]["androidAppPackageName"], "org.ad.app");
        // Installed: its scheme is tried first.
        events.clear();
        // The screen isn't rebuilt for this: the installed state is looked up at the tap, so the
        // same tile now takes the other path.
        h->app().standins().setInstalledApps({"org.ad.app"});
        h->tapOn(*tiles("viewApps")[0]);
        h->wait(50);
        ASSERT_EQ(of("url").size(), 1u);
        EXPECT_EQ(of("url")[0]["url"], "adapp://");
    }
}

TEST_F(MoreAppsScreen, AnAdvertLinkThatIsNotWebIsRefused) {
    h = std::make_unique<ScreensHarness>(ScreensOptions{
        .platform = "linux", .beforeStart = [](const std::string& d) {
            fs::copy_file(fs::path(LessonHarness::assetDir()) / "module/mMoreApps/app_edu1.png",
                          fs::path(d) / "moreapps_ads_x.png");
            std::ofstream(fs::path(d) / "moreapps.txt")
                << R"({"ads": [{"image": "moreapps_ads_x.png", "type": "link", "link": "file:///etc/passwd"},
                                {"image": "../../x.png", "type": "link", "link": "https://a.example"}],
                       "apps": []})";
        }});
    lk::Log::setSink([this](const json& e) {
        if (e.value("ev", "") == "url") events.push_back(e);
    });
    h->engine().scenes().goTo(kMoreAppsScene);
    h->wait(100);
    // The row with a path for a name is not shown at all.
    ASSERT_EQ(tiles("viewApps").size(), 25u);
    view("viewApps").scrollTo(0, 0);
    h->tapOn(*tiles("viewApps")[0]);
    h->wait(50);
    EXPECT_TRUE(events.empty());
}

TEST_F(MoreAppsScreen, TheFooterOpensTheMakersPagesAndTheBackButtonReturns) {
    boot("linux", false);
    const fs::path settings = fs::path(h->documents()) / "promo_settings_test.json";
    std::ofstream(settings) << R"({"webSite": "https://maker.example", "facebookPageId": "42",
        "facebookPageUrl": "https://social.example/maker", "youtubeUrl": "https://video.example/maker",
        "googlePlusUrl": "https://plus.example/maker", "twitterUserId": "7",
        "twitterUrl": "https://blog.example/maker"})";
    h->app().setPromoSettingsFile(settings.string());
    h->engine().scenes().goTo(kMenuScene);
    h->wait(100);
    // The scene made by boot was built before these settings were given. The test goes to the menu
    // first so that the scene isn't the current one, then removes it, so that the next goTo builds
    // it with the new addresses.
    h->engine().scenes().remove(kMoreAppsScene);
    h->engine().scenes().goTo(kMoreAppsScene);
    h->wait(100);
    events.clear();
    // The five footer buttons stand 60 apart. Linux has no gate, so each tap logs its address at
    // once, and the expected list follows the buttons from left to right, not the keys in the
    // settings: googlePlusUrl comes before youtubeUrl.
    for (double x : {520, 580, 640, 700, 760}) {
        h->tap(x, 445);
        h->wait(50);
    }
    std::vector<std::string> urls;
    for (const auto& e : of("url")) urls.push_back(e["url"]);
    EXPECT_EQ(urls,
              (std::vector<std::string>{"https://maker.example", "https://social.example/maker",
                                        "https://plus.example/maker", "https://video.example/maker",
                                        "https://blog.example/maker"}));
    press("_btBack");
    EXPECT_TRUE(h->waitScene(kMenuScene, 2000));
    EXPECT_EQ(h->g().pageName, "script.menu");
}

// Places count from 1 and run down a column first: x = 110 + 232 * ((k - 1) / 3) in whole numbers,
// y = 70 + 130 * ((k - 1) % 3). Place 4 is therefore the top of the second column, at 342 and 70.
TEST(MoreAppsGrid, PlacesFillColumnsOfThree) {
    EXPECT_DOUBLE_EQ(moreAppsGridX(1), 110);
    EXPECT_DOUBLE_EQ(moreAppsGridY(2), 200);
    EXPECT_DOUBLE_EQ(moreAppsGridX(4), 342);
    EXPECT_DOUBLE_EQ(moreAppsGridY(4), 70);
}

}  // namespace
}  // namespace lumeko::fixtures
