// The share button on the whole app, against the engine's scriptable
// stand-in for the social network: the post's fields by platform, and the
// alert (or none) for each log-in and dialog answer.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "platform/system/standins.hpp"
#include "promo/social.hpp"

namespace lumeko::fixtures {
namespace {

using nlohmann::json;

// Holds the two kinds of log events the tests read, in the order they were logged; watch() fills
// it.
struct Seen {
    std::vector<json> social, alerts;
};

// The server is the front part of the post's link and picture. The site name comes back twice: as
// the post's caption and as the title of the thank-you alert.
const SocialSettings kSettings{
    .facebookAppId = "app-1", .server = "https://srv.example", .siteName = "Maker"};
// Each option ends up in a different post field: the title in the name and description, the image
// in the picture's path, the index in the link's query.
const FacebookOptions kOptions{.title = "Lumeko", .image = "lumeko.jpg", .index = "lumeko"};

// The sink keeps a reference to `seen`, so `seen` must stay alive until another sink, or nullptr,
// is set.
void watch(Seen& seen) {
    lk::Log::setSink([&seen](const json& e) {
        // An event without "ev" reads as an empty string and matches neither list.
        const std::string ev = e.value("ev", "");
        if (ev == "social") seen.social.push_back(e);
        if (ev == "alert") seen.alerts.push_back(e);
    });
}

TEST(SocialShare, EachLogInAndDialogAnswerGivesItsAlert) {
    struct Case {
        const char* login;
        bool dialogError;
        const char* response;
        const char* title;  // "" : no alert
        const char* message;
    };
    // Thanks need a log-in, a dialog without error and a post id in the response. The third row
    // has post_id=1 but also the error flag, so it stays silent just like the second, which has no
    // id.
    const std::vector<Case> cases = {
        {"login", false, "fbconnect://success?post_id=123_456", "Maker",
         "Thanks for sharing our app on Facebook."},
        {"login", false, "fbconnect://success", "", ""},  // closed without a post
        {"login", true, "fbconnect://success?post_id=1", "", ""},
        {"login", false, "", "", ""},
        {"loginFailed", false, "", "Login Error",
         "Login failed, please check your network connection."},
        {"loginCancelled", false, "", "", ""},
        {"logout", false, "", "", ""},
        {"somethingElse", false, "", "Network Error",
         "Connect failed. Please check your network connection."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " " + c.response);
        // A new app for each case, so no alert or scripted answer carries over from the one
        // before.
        ScreensHarness h;
        Seen seen;
        watch(seen);
        ClassSocial social(h.app(), kSettings);
        auto button = social.newFacebook("app-1", kOptions);
        h.engine().stage().sceneLayer().insert(button);
        // Both answers are scripted before the tap, because the tap is what starts the log-in.
        h.app().standins().setSocialLoginPhase(c.login);
        h.app().standins().setSocialDialogAnswer(c.dialogError, c.response);
        h.tapOn(*button);
        h.wait(200);
        const bool dialogShown =
            std::any_of(seen.social.begin(), seen.social.end(),
                        [](const json& e) { return e.value("action", "") == "dialog"; });
        // Only the "login" phase goes on to the dialog; in the other rows the dialog answer is
        // never used.
        EXPECT_EQ(dialogShown, std::string(c.login) == "login");
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(seen.alerts.empty());
            EXPECT_FALSE(h.engine().system().hasAlert());
        } else {
            // Stops here when there is no alert, since the lines below read element 0.
            ASSERT_EQ(seen.alerts.size(), 1u);
            EXPECT_EQ(seen.alerts[0]["title"], c.title);
            EXPECT_EQ(seen.alerts[0]["message"], c.message);
            EXPECT_EQ(seen.alerts[0]["buttons"], json({"OK"}));
            EXPECT_TRUE(h.engine().system().answerAlert("OK"));
        }
        lk::Log::setSink(nullptr);
        button->removeSelf();
    }
}

// Only android and ios go into the link under their own names; WinPhone, tvos and linux all become
// os=other.
TEST(SocialShare, ThePostsLinkNamesThePlatformAndTheShareKey) {
    for (auto [platform, os] :
         std::vector<std::pair<std::string, std::string>>{{"android", "android"},
                                                          {"ios", "ios"},
                                                          {"WinPhone", "other"},
                                                          {"tvos", "other"},
                                                          {"linux", "other"}}) {
        SCOPED_TRACE(platform);
        ScreensHarness h({.platform = platform});
        Seen seen;
        watch(seen);
        ClassSocial social(h.app(), kSettings);
        auto button = social.newFacebook("app-1", kOptions);
        h.engine().stage().sceneLayer().insert(button);
        // No dialog answer is scripted: the fields are logged with the dialog itself, so its
        // outcome doesn't matter here.
        h.app().standins().setSocialLoginPhase("login");
        h.tapOn(*button);
        h.wait(200);
        // Stays null if no dialog is logged, and then the comparisons below fail instead of
        // passing unnoticed.
        json fields;
        for (const auto& e : seen.social) {
            if (e.value("action", "") == "publishInstall") {
                EXPECT_EQ(e["appId"], "app-1");
            }
            if (e.value("action", "") == "dialog") fields = e["fields"];
        }
        EXPECT_EQ(fields["link"],
                  "https://srv.example/serverapis/sharefb/gotolink.php?os=" + os + "&index=lumeko");
        EXPECT_EQ(fields["picture"], "https://srv.example/serverapis/sharefb/lumeko.jpg");
        EXPECT_EQ(fields["name"], "Lumeko");
        EXPECT_EQ(fields["caption"], "Maker");
        EXPECT_EQ(fields["description"],
                  "Congratulation! You have finished reading the \"Lumeko\" story app.");
        lk::Log::setSink(nullptr);
        button->removeSelf();
    }
}

// Both buttons come from one ClassSocial. The post's options are shared and the latest newFacebook
// call sets them, while the app id belongs to the button. So a tap on the first logs in as app-1
// but posts "Other".
TEST(SocialShare, ASecondButtonSharesTheNewOptionsEachLogsInWithItsOwnId) {
    ScreensHarness h;
    Seen seen;
    watch(seen);
    ClassSocial social(h.app(), kSettings);
    auto first = social.newFacebook("app-1", kOptions);
    auto second = social.newFacebook("app-2", {.title = "Other", .image = "o.jpg", .index = "o"});
    // The buttons stand 300 apart in one row so that each tap lands on its own button.
    first->x = 100;
    second->x = 400;
    first->y = second->y = 200;
    h.engine().stage().sceneLayer().insert(first);
    h.engine().stage().sceneLayer().insert(second);
    h.app().standins().setSocialLoginPhase("login");
    std::vector<std::string> logins, names;
    for (auto* b : {first.get(), second.get()}) {
        // Without this the second round would count the first tap's events again and give app-1,
        // app-1, app-2.
        seen.social.clear();
        h.tapOn(*b);
        h.wait(200);
        for (const auto& e : seen.social) {
            if (e.value("action", "") == "login") logins.push_back(e["appId"]);
            if (e.value("action", "") == "dialog") names.push_back(e["fields"]["name"]);
        }
    }
    EXPECT_EQ(logins, (std::vector<std::string>{"app-1", "app-2"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Other", "Other"}));
    lk::Log::setSink(nullptr);
}

TEST(SocialShare, WithoutSettingsNothingIsBuiltIn) {
    ScreensHarness h;
    ClassSocial social(h.app());
    EXPECT_EQ(social.settings().facebookAppId, "");
    EXPECT_EQ(social.settings().server, "");
    // The stand-in's default answer: the log-in fails, no post is claimed.
    Seen seen;
    watch(seen);
    auto button = social.newFacebook("", kOptions);
    h.engine().stage().sceneLayer().insert(button);
    h.tapOn(*button);
    h.wait(200);
    ASSERT_EQ(seen.alerts.size(), 1u);
    // The same title as the "loginFailed" row of the first test.
    EXPECT_EQ(seen.alerts[0]["title"], "Login Error");
    lk::Log::setSink(nullptr);
}

}  // namespace
}  // namespace lumeko::fixtures
