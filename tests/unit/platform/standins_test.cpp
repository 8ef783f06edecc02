#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/backend/raster.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"
#include "platform/system/standins.hpp"

namespace {

namespace fs = std::filesystem;

// The sink and the launcher both capture this, so they write into the fixture's own vectors. The
// launcher lives in the standins member, but the sink is set through a static call and must be
// taken out by hand.
class StandinsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lk::Log::setSink([this](const nlohmann::json& j) { log.push_back(j); });
        standins.setLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The sink would otherwise outlast the fixture and push into a destroyed vector on the
        // next log call.
        lk::Log::setSink(nullptr);
        lk::detail::closeFonts();  // the web view's note opened one
    }
    // Picks the entries of one kind in the order they were logged, so tests can index them without
    // counting unrelated entries.
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& j : log) {
            if (j["ev"] == ev) out.push_back(j);
        }
        return out;
    }

    lk::Standins standins;
    std::vector<std::string> launched;
    std::vector<nlohmann::json> log;
};

TEST_F(StandinsTest, OnlyWebAddressesReachTheDesktop) {
    struct Case {
        std::string url;
        bool opened;
    };
    // Only the http and https addresses without a space are expected to pass. The one with a space
    // has a good scheme and is still refused, as is the empty string.
    for (const Case& c :
         {Case{"https://example.org/apps?id=1", true}, Case{"http://example.org", true},
          Case{"lumekoapp://", false}, Case{"socialapp://profile/123", false},
          Case{"appstore://app/id1", false}, Case{"store://details?id=com.example", false},
          Case{"mailto:a@b.c", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"https://example.org/a b", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.url);
        // The log is not cleared along with it: the checks below read its last entry, and since
        // each case has its own URL, an entry left from the case before would fail the comparison.
        launched.clear();
        EXPECT_EQ(standins.openUrl(c.url), c.opened);
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(launched[0], c.url);
        }
        // Refused addresses must be logged too, with opened set to false. Asserting first keeps
        // back() off an empty vector.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back()["ev"], "url");
        EXPECT_EQ(log.back()["url"], c.url);
        EXPECT_EQ(log.back()["opened"], c.opened);
    }
    // A launcher that fails or throws answers "cannot be opened".
    standins.setLauncher([](const std::string&) -> bool { throw std::runtime_error("no opener"); });
    EXPECT_FALSE(standins.openUrl("https://example.org"));
    standins.setLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(standins.openUrl("https://example.org"));
}

TEST_F(StandinsTest, NoAppIsInstalledAndTheStoreIsOnlyLogged) {
    EXPECT_FALSE(standins.isAppInstalled("com.example.story"));
    standins.setInstalledApps({"com.example.story"});
    EXPECT_TRUE(standins.isAppInstalled("com.example.story"));
    EXPECT_FALSE(standins.isAppInstalled("com.example.other"));

    // Answers false even though this package was marked as installed above; the popup has its log
    // entry as its only visible effect here.
    EXPECT_FALSE(standins.showStorePopup(
        {.iOSAppId = "",
         .nookAppEAN = "",
         .androidAppPackageName = "com.example.story",
         .supportedAndroidStores = {"google", "amazon", "nook", "samsung"}}));
    auto store = events("store");
    // Three lookups and one popup: entries 0 to 2 come from isAppInstalled (false, true, false)
    // and entry 3 from the popup.
    ASSERT_EQ(store.size(), 4u);
    EXPECT_EQ(store[0]["installed"], false);
    EXPECT_EQ(store[1]["installed"], true);
    EXPECT_EQ(store[3]["action"], "popup");
    EXPECT_EQ(store[3]["androidAppPackageName"], "com.example.story");
    EXPECT_EQ(store[3]["stores"], nlohmann::json({"google", "amazon", "nook", "samsung"}));
    EXPECT_TRUE(launched.empty());
}

TEST_F(StandinsTest, SocialLogInFailsLaterAndScriptsCanAnswerOtherwise) {
    standins.socialPublishInstall("123");
    std::vector<std::string> got;
    // Flattens an event to type:phase, then adds :error and the response when present. A dialog
    // event has an empty phase, which is why its strings show two colons in a row, as in
    // "dialog::error".
    auto record = [&](const lk::SocialEvent& e) {
        got.push_back(e.type + ":" + e.phase + (e.isError ? ":error" : "") +
                      (e.response.empty() ? "" : ":" + e.response));
    };
    standins.socialLogin("123", record);
    EXPECT_TRUE(got.empty());  // never inside the call
    standins.update();
    EXPECT_EQ(got, (std::vector<std::string>{"login:loginFailed"}));

    // From here on the scripted phase replaces the default loginFailed.
    standins.setSocialLoginPhase("login");
    standins.socialLogin("123", record);
    standins.socialShowDialog(
        "feed", {{"name", "Lumeko"}, {"link", "http://server/x?os=other&index=lumeko"}}, record);
    // One update delivers both waiting answers, in the order the calls were made.
    standins.update();
    EXPECT_EQ(got[1], "login:login");
    EXPECT_EQ(got[2], "dialog::error");
    // With false and a response set, the next dialog reports no error and hands back this string.
    standins.setSocialDialogAnswer(false, "social://success?post_id=1");
    standins.socialShowDialog("feed", {}, record);
    standins.update();
    EXPECT_EQ(got[3], "dialog::social://success?post_id=1");

    auto social = events("social");
    // Five calls, five entries: the install at 0, the two logins at 1 and 2, the two dialogs at 3
    // and 4. They are logged apart from the callbacks, which got only four events.
    ASSERT_EQ(social.size(), 5u);
    EXPECT_EQ(social[0]["action"], "publishInstall");
    EXPECT_EQ(social[1]["answer"], "loginFailed");
    EXPECT_EQ(social[3]["fields"]["name"], "Lumeko");
}

TEST_F(StandinsTest, AWebViewSendsItsPageToTheBrowser) {
    auto view = standins.newWebView(760, 410);
    view->x = 400;
    view->y = 270;
    EXPECT_NEAR(view->contentBounds().width(), 760, 1e-9);
    EXPECT_TRUE(
        view->request("https://social.example/share?url=site/projects/sharefb/?index=lumeko"));
    EXPECT_EQ(launched.size(), 1u);
    // A page that is not a web address is not launched, yet the view still takes it as its current
    // URL.
    EXPECT_FALSE(view->request("about:blank"));
    EXPECT_EQ(view->url(), "about:blank");
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(StandinsTest, AttachedToTheEngineItAnswersItsUrlsAndSocialEvents) {
    lk::Engine engine;
    standins.attach(engine);
    EXPECT_FALSE(engine.system().openUrl("lumekoapp://"));
    EXPECT_TRUE(engine.system().openUrl("https://example.org"));
    bool answered = false;
    standins.socialLogin("1", [&](const lk::SocialEvent&) { answered = true; });
    engine.step();
    EXPECT_TRUE(answered);
    // The engine is a local and dies at the end of this test, while standins belongs to the
    // fixture and lives longer, so the tie is cut first.
    standins.detach();
}

TEST(DesktopLaunch, TheAddressReachesTheOpenerAsOneArgumentAndNoShell) {
    // The process id in the name keeps test processes running side by side out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("lumeko_open_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "args";
    {
        // The script appends each argument on a line of its own, so the number of lines tells how
        // many arguments arrived. The inner block closes the stream, so the script is complete on
        // disk before it is run.
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string()
          << "'; done\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned; an unset
    // PATH becomes an empty string.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // A shell would split this at the semicolon and run touch, leaving a file behind, and
    // splitting at the space would give two lines. desktopLaunch is called directly, as openUrl
    // refuses an address with a space.
    const std::string url =
        "https://example.org/a?b=c;touch " + (dir / "pwned").string() + "&d=$(id)";
    EXPECT_TRUE(lk::Standins::desktopLaunch(url));
    // The opener runs on its own, so its output is polled for, up to 100 times 20 ms, or two
    // seconds.
    for (int i = 0; i < 100 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the file before printf has written to it, so seeing it exist does not yet
    // mean the line is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line)) args.push_back(line);
    EXPECT_EQ(args, (std::vector<std::string>{url}));
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // An app without a window (a headless run, a test) never opens anything,
    // and says it did, so flows go on.
    fs::remove(out);
    {
        lk::Engine headless({.backend = lk::BackendMode::Headless});
        lk::Standins standins;
        // Neither a launcher nor an engine is set here, and the answer is still true; the same is
        // then asked through an attached headless engine.
        EXPECT_TRUE(standins.openUrl("https://example.org"));
        standins.attach(headless);
        EXPECT_TRUE(headless.system().openUrl("https://example.org"));
        standins.detach();
    }
    // Gives an opener started by mistake time to write its file, since checking at once could miss
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(out));

    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
}

}  // namespace
