/*
 * Drives the system object through alerts, application events, URL opening and its settings, and
 * checks the dispatcher for unhandled errors. The fixture joins a stage, its input and a system,
 * so an alert drawn on the stage's alert layer can be answered with simulated touches as well as
 * by name or index. Log entries land in a vector through a sink shared by the whole process, which
 * each test has to release again. The error tests run without the fixture and wrap throwing
 * functions in a guard to see what gets logged.
 */
#include "platform/system/system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"
#include "platform/scene/stage.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"
#include "unit/platform/close_fonts.hpp"

namespace {

// Member order matters: input is built on the stage's root, and system on both input and the alert
// layer, so each must be declared after what it refers to.
class SystemTest : public ::testing::Test {
  protected:
    lk::Stage stage;
    lk::Input input{stage.root()};
    lk::System system{{.environment = "simulator", .platform = "tvos"}, input, stage.alertLayer()};
    std::vector<nlohmann::json> events;
    void SetUp() override {
        lk::Log::setSink([this](const nlohmann::json& j) { events.push_back(j); });
    }
    // The sink captures this, so it must go before the fixture does.
    void TearDown() override { lk::Log::setSink(nullptr); }
    // Began and Ended at the same point, so the touch never leaves what it started on.
    void tap(double x, double y) {
        input.touch(lk::TouchPhase::Began, x, y);
        input.touch(lk::TouchPhase::Ended, x, y);
    }
};

TEST_F(SystemTest, NamesComeFromTheLauncherSettings) {
    EXPECT_EQ(system.platformName(), "tvos");
    EXPECT_EQ(system.environment(), "simulator");
    EXPECT_EQ(system.backKeyName(), "escape");
    // Differs from the fixture's system in both environment and platform, so the two key names
    // below do not tell which of them decides.
    lk::System device{{.environment = "device", .platform = "android"}, input, stage.alertLayer()};
    EXPECT_EQ(device.backKeyName(), "back");
    EXPECT_EQ(device.platformName(), "android");
    // Device-only calls are harmless here.
    device.setKeepAwake(true);
    device.setStatusBarHidden(true);
    device.setImmersive("immersiveSticky");
    device.setMultitouch(true);
    EXPECT_TRUE(device.keepAwake());
}

TEST_F(SystemTest, AlertIsLoggedDrawnModalAndAnsweredByTapping) {
    bool sceneTouched = false;
    auto under = lk::Group::create();
    stage.sceneLayer().insert(under);
    // The lambda returns the value of the assignment, so it both records the touch and reports it
    // as handled.
    input.addStageTouchListener([&](const lk::TouchEvent&) { return sceneTouched = true; });
    std::vector<std::string> answers;
    // The callback joins the button's text and its zero-based index, so the second button gives
    // "Cancel1".
    system.showAlert(
        "Lumeko", "Do you want to exit game?", {"Ok", "Cancel"},
        [&](const lk::AlertResult& r) { answers.push_back(r.button + std::to_string(r.index)); });
    // The alert must be in the log as soon as showAlert returns, before anyone answers it. It is
    // searched for so that other entries do not matter.
    auto alert =
        std::find_if(events.begin(), events.end(), [](auto& j) { return j["ev"] == "alert"; });
    ASSERT_NE(alert, events.end());
    EXPECT_EQ((*alert)["title"], "Lumeko");
    EXPECT_EQ((*alert)["message"], "Do you want to exit game?");
    EXPECT_EQ((*alert)["buttons"], (nlohmann::json{"Ok", "Cancel"}));
    EXPECT_TRUE(system.hasAlert());
    EXPECT_EQ(stage.alertLayer().numChildren(), 1);

    tap(20, 20);  // outside the panel: swallowed by the shade
    EXPECT_FALSE(sceneTouched);
    EXPECT_TRUE(system.hasAlert());

    // Find the "Cancel" button (the second one) and tap its middle.
    auto view = stage.alertLayer().child(0);
    std::vector<lk::Bounds> buttons;
    // The alert's view must be a Group for this cast to hold, and its buttons are found by name,
    // so renaming them in the alert code breaks this test.
    for (auto& c : std::static_pointer_cast<lk::Group>(view)->children()) {
        if (c->name == "alertButton") buttons.push_back(c->contentBounds());
    }
    ASSERT_EQ(buttons.size(), 2u);
    // Buttons run from left to right in the order they were given, which makes the second one
    // Cancel.
    EXPECT_LT(buttons[0].centerX(), buttons[1].centerX());
    tap(buttons[1].centerX(), buttons[1].centerY());
    EXPECT_EQ(answers, (std::vector<std::string>{"Cancel1"}));
    EXPECT_FALSE(system.hasAlert());
    EXPECT_EQ(stage.alertLayer().numChildren(), 0);
    // The same point as the swallowed tap earlier, so the different result can only come from the
    // alert being gone.
    tap(20, 20);
    EXPECT_TRUE(sceneTouched);  // no longer modal
}

TEST_F(SystemTest, AlertAnsweredByName) {
    std::string answer;
    system.showAlert("T", "M", {"Ok", "Cancel"},
                     [&](const lk::AlertResult& r) { answer = r.button; });
    // A name that matches no button is refused and leaves the alert open for a proper answer.
    EXPECT_FALSE(system.answerAlert("Maybe"));
    EXPECT_TRUE(system.hasAlert());
    EXPECT_TRUE(system.answerAlert("Ok"));
    EXPECT_EQ(answer, "Ok");
    EXPECT_FALSE(system.answerAlert("Ok"));  // nothing open any more
    // An empty list still yields one button, so an alert can always be closed; index 0 then
    // answers it.
    system.showAlert("No buttons", "", {});
    EXPECT_EQ(system.alertButtons(), (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(system.answerAlertIndex(0));
}

TEST_F(SystemTest, SuspendResumeAndExitEventsRunOnce) {
    std::vector<std::string> seen;
    system.addSystemListener([&](const lk::SystemEvent& e) { seen.push_back(e.name()); });
    // This listener throws during suspend(). The exception must not escape to the caller, nor keep
    // the other listener from its event.
    int bad =
        system.addSystemListener([](const lk::SystemEvent&) { throw std::runtime_error("x"); });
    system.suspend();
    system.suspend();
    EXPECT_TRUE(system.isSuspended());
    // Removed by the number that adding it returned, so it takes no part in resume or quit.
    system.removeSystemListener(bad);
    system.resume();
    system.resume();
    system.quit();
    system.quit();
    EXPECT_TRUE(system.quitRequested());
    // Six calls give three events: a repeated suspend, resume or quit adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"applicationSuspend", "applicationResume",
                                              "applicationExit"}));
}

TEST_F(SystemTest, OpenUrlGoesThroughTheSlotOrIsLogged) {
    // With no opener set, the address is logged and reported as opened.
    EXPECT_TRUE(system.openUrl("https://example.org/app"));
    EXPECT_EQ(events.back()["ev"], "url");
    EXPECT_EQ(events.back()["url"], "https://example.org/app");
    std::string opened;
    // The comma stores the address first and then returns false, which openUrl passes on to its
    // caller.
    system.setUrlOpener([&](const std::string& u) { return opened = u, false; });
    EXPECT_FALSE(system.openUrl("store://x"));
    EXPECT_EQ(opened, "store://x");
}

TEST(ErrorDispatcher, LogsUnhandledErrorsAndAsksTheListenerFirst) {
    std::vector<std::string> errors;
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "error") errors.push_back(j["msg"]);
    });
    // guard() answers false when the function threw and true when it ran to its end.
    EXPECT_FALSE(lk::Errors::guard([] { throw std::runtime_error("bad index"); }));
    EXPECT_TRUE(lk::Errors::guard([] {}));
    int asked = 0;
    // Counts the question, then claims only the first error as handled, so "handled" stays out of
    // the log and "declined" gets in.
    lk::Errors::setListener([&](std::string_view) { return ++asked, asked == 1; });
    lk::Errors::guard([] { throw std::runtime_error("handled"); });
    lk::Errors::guard([] { throw std::runtime_error("declined"); });
    lk::Errors::setListener(
        [](std::string_view) -> bool { throw std::logic_error("listener broke"); });
    // An int carries no message, so it is logged as an unknown exception. The listener throws as
    // well, and its own failure is logged just before.
    lk::Errors::guard([] { throw 7; });
    // Both hooks are shared by the process and the sink refers to locals here, so they are cleared
    // before the assertion below, which may leave the test early.
    lk::Errors::setListener(nullptr);
    lk::Log::setSink(nullptr);
    EXPECT_EQ(asked, 2);
    // Four entries: bad index, declined, the broken listener and the unknown exception. The
    // handled one is missing by design.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Handling the unhandled error bad index");
    EXPECT_EQ(errors[1], "Handling the unhandled error declined");
    EXPECT_NE(errors[2].find("listener broke"), std::string::npos);
    EXPECT_EQ(errors[3], "Handling the unhandled error unknown exception");
}

}  // namespace
