// The whole app booted headless on the virtual clock: through the loading
// screen to the menu, and the three app-wide listeners.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boot/boot.hpp"
#include "framework/app.hpp"
#include "framework/loading.hpp"
#include "platform/audio/audio.hpp"
#include "platform/backend/raster.hpp"
#include "platform/display/image.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;
using lumeko::App;
using nlohmann::json;

// Stands in for the overlay, so the listeners' steps can be watched.
class FakeOverlay : public lumeko::OverlayPort {
  public:
    // The names are kept in call order, so a test can compare the whole list and catch an extra
    // call as well as a missing one. actionView is left out and counted in actions.
    std::vector<std::string> calls;
    // What hasActionView answers; a test switches it to say whether there is a play to restart.
    bool action = false;
    int actions = 0;
    // Runs inside leaveForMenu, so a test can look at the app's state at the very moment of that
    // call and not only after the key press has returned.
    std::function<void()> onLeave;
    void hide() override { calls.push_back("hide"); }
    void hideMenu() override { calls.push_back("hideMenu"); }
    bool hasActionView() const override { return action; }
    void actionView() override { ++actions; }
    void leaveForMenu() override {
        calls.push_back("leaveForMenu");
        if (onLeave) onLeave();
    }
};

// Gives each test its own engine, app and documents folder, and collects every logged event.
// Nothing is built in SetUp: a test calls boot or bootToMenu first, since the other helpers that
// touch engine_ or app_ need them to exist.
class BootTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder; clearing it first makes the app start with nothing saved.
        docs_ = fs::temp_directory_path() /
                ("lumeko_boot_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(docs_);
        // Set before the engine exists, so that events logged during start are caught too. The
        // sink holds this, so TearDown has to take it off.
        lk::Log::setSink([this](const json& j) { events_.push_back(j); });
    }
    void TearDown() override {
        // The app was built on a reference to the engine, so it goes first. The sink is taken off
        // after both, so whatever they log while closing still has a live fixture to go to.
        app_.reset();
        engine_.reset();
        lk::detail::closeFonts();  // the font cache outlives an engine
        lk::Log::setSink(nullptr);
        fs::remove_all(docs_);
    }
    // Starts the app but leaves the clock at 0, so the caller sees the loading screen. Call it
    // once in a test: a second call would replace the engine while the first app still refers to
    // it.
    App& boot(std::string env = "simulator", std::string contentDir = {}) {
        engine_ = std::make_unique<lk::Engine>(lk::EngineOptions{.system = {.environment = env},
                                                                 .assetDir = LUMEKO_ASSET_DIR,
                                                                 .documentsDir = docs_.string()});
        app_ =
            std::make_unique<App>(*engine_, lumeko::AppOptions{.seed = 11, .assets = contentDir, .parts = lumeko::appParts()});
        app_->start();
        return *app_;
    }
    // Boots and waits for the menu.
    App& bootToMenu(std::string env = "simulator") {
        App& app = boot(env);
        // The menu comes at about 700 ms of virtual time, so 1200 ms is past the change.
        engine_->advance(1200);
        return app;
    }
    // Copies the events of one kind in the order they were logged. The events are const here, so
    // each must have an "ev" key: the json library's const lookup does not add a missing one.
    std::vector<json> eventsNamed(const std::string& ev) const {
        std::vector<json> out;
        for (const auto& e : events_) {
            if (e["ev"] == ev) out.push_back(e);
        }
        return out;
    }
    // Asked of the system because it depends on the environment given to boot: escape on the
    // simulator, back on a device.
    std::string backKey() const { return engine_->system().backKeyName(); }
    // A scene that stands for a lesson: it takes the lesson page name.
    void addLessonScene(int* created = nullptr) {
        // The callbacks stay with the engine after this method returns, so they take plain
        // pointers. The counter behind created must live as long as the scene can still be made.
        App* app = app_.get();
        engine_->scenes().registerScene(
            "script.test.learn1",
            lk::SceneCallbacks{.create =
                                   [created](lk::Scene&, const lk::SceneEvent&) {
                                       if (created) ++*created;
                                   },
                               .show =
                                   [app](lk::Scene&, const lk::SceneEvent& ev) {
                                       if (ev.phase == lk::ScenePhase::Will)
                                           app->global().pageName = "play";
                                   }});
    }

    fs::path docs_;
    std::vector<json> events_;
    std::unique_ptr<lk::Engine> engine_;
    // Declared after engine_, so that it is also destroyed before it.
    std::unique_ptr<App> app_;
};

TEST_F(BootTest, BootsThroughTheLoadingScreenToTheMenu) {
    App& app = boot();
    // No time has passed yet: start itself enters the loading screen.
    EXPECT_EQ(engine_->scenes().current(), lumeko::kLoadingScene);
    engine_->advance(1200);
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene);
    EXPECT_EQ(engine_->scenes().scene(lumeko::kLoadingScene), nullptr);
    EXPECT_EQ(app.global().pageName, lumeko::kMenuScene);
    EXPECT_TRUE(app.sharedSoundsLoaded());
    const auto scenes = eventsNamed("scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], lumeko::kLoadingScene);
    // Times in the log are virtual milliseconds, so the first scene is at exactly 0 and the menu
    // may come between 666 and 734.
    EXPECT_EQ(scenes[0]["t"], 0);
    EXPECT_EQ(scenes[1]["name"], lumeko::kMenuScene);
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 700, 34);
    const auto saves = eventsNamed("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["file"], "gift.json");
}

// The content tables come with the app; when they cannot be read, no lesson
// could be played, so the app says so and leaves once the message is answered.
TEST_F(BootTest, DamagedContentTablesAreToldAndTheAppLeaves) {
    // A sibling of the documents folder and not a part of it, so TearDown does not remove it and
    // the test does so itself.
    const fs::path pack = docs_.string() + "_pack";
    fs::create_directories(pack);
    // The list and the object are never closed, so parsing fails. The unnamed stream closes at the
    // end of the statement, which puts the text on disk before the app reads it.
    std::ofstream(pack / "content.json") << "{\"ask\": [";
    App& app = boot("simulator", pack.string());
    EXPECT_FALSE(app.contentLoaded());
    const auto alerts = eventsNamed("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["message"],
              "Some of the app's files are damaged. Please install the app again.");
    // The open message does not hold up the loading screen; only its answer makes the app quit.
    engine_->advance(1200);
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene);
    EXPECT_FALSE(engine_->quitRequested());
    EXPECT_TRUE(engine_->system().answerAlert("Ok"));
    EXPECT_TRUE(engine_->quitRequested());
    fs::remove_all(pack);
}

TEST_F(BootTest, BackKeyOnTheMenuAsksToQuit) {
    App& app = bootToMenu();
    const std::string pageBefore = app.global().pageName;
    const int winsBefore = app.global().countWin;
    EXPECT_TRUE(engine_->input().key(backKey(), "down"));
    ASSERT_TRUE(engine_->system().hasAlert());
    EXPECT_EQ(engine_->system().alertTitle(), "Lumeko");
    EXPECT_EQ(engine_->system().alertButtons(), (std::vector<std::string>{"Ok", "Cancel"}));
    const auto alerts = eventsNamed("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["message"], "Do you want to exit game?");
    // A second press while it is open asks nothing more.
    EXPECT_TRUE(engine_->input().key(backKey(), "down"));
    // The second press is still taken, as its true result shows, but the number of open alerts
    // stays at 1.
    EXPECT_EQ(engine_->system().openAlerts(), 1);

    ASSERT_TRUE(engine_->system().answerAlert("Cancel"));
    engine_->advance(500);
    EXPECT_FALSE(engine_->system().hasAlert());
    EXPECT_FALSE(engine_->quitRequested());
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene);
    EXPECT_EQ(app.global().pageName, pageBefore);
    EXPECT_EQ(app.global().countWin, winsBefore);

    // Cancel must also end the guard against a second question, or this press would open nothing
    // to answer.
    EXPECT_TRUE(engine_->input().key(backKey(), "down"));
    ASSERT_TRUE(engine_->system().answerAlert("Ok"));
    EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(BootTest, OtherKeysAreLeftToOthers) {
    App& app = bootToMenu();
    FakeOverlay overlay;
    app.setOverlay(&overlay);
    // On this page an accepted back key would call the overlay, so the empty list below shows that
    // none of the three keys was acted on.
    app.global().pageName = "play";
    EXPECT_FALSE(engine_->input().key(backKey(), "up"));
    EXPECT_FALSE(engine_->input().key("a", "down"));
    EXPECT_FALSE(engine_->input().key("back", "down")) << "the simulator's back key is escape";
    EXPECT_TRUE(overlay.calls.empty());
    EXPECT_FALSE(engine_->system().hasAlert());
    // The overlay is a local that ends before TearDown destroys the app, so the app must let go of
    // it here.
    app.setOverlay(nullptr);
}

TEST_F(BootTest, BackKeyInALessonGoesHome) {
    App& app = bootToMenu();
    int created = 0;
    addLessonScene(&created);
    engine_->scenes().goTo("script.test.learn1");
    engine_->advance(100);
    ASSERT_EQ(app.global().pageName, "play");

    FakeOverlay overlay;
    app.setOverlay(&overlay);
    lumeko::Global& g = app.global();
    int fired = 0;
    // One entry for each of the three lists that a sweep empties. Each leaves a trace if it
    // survives: the timer and the frame listener raise fired, the tween brings x to 100.
    g.timer.push_back(engine_->motion().after(100, [&] { ++fired; }));
    auto box = lk::Image::create("nothing.png", 10, 10);
    g.tween.push_back(engine_->motion().to(*box, {{lk::Prop::X, 100}}, {.time = 300}));
    g.run.push_back(engine_->motion().onEnterFrame([&](const lk::FrameEvent&) { ++fired; }));
    auto loop = app.audio().loadSound("audio/common/hand.mp3");
    app.audio().play(loop, {.channel = 13, .loops = -1});
    // No time passes between this check and the key press, so the channel can fall silent only
    // through the key's handling.
    ASSERT_TRUE(app.audio().isChannelActive(13));
    int dropped = 0;
    app.setPendingReaction([&] { ++dropped; });
    bool sweptFirst = false;
    // The state is judged from within leaveForMenu: checked after the key press, it would not show
    // which step came first.
    overlay.onLeave = [&] {
        sweptFirst = g.timer.empty() && g.tween.empty() && g.run.empty() &&
                     !app.audio().isChannelActive(13) && dropped == 1;
    };

    EXPECT_TRUE(engine_->input().key(backKey(), "down"));
    EXPECT_FALSE(engine_->system().hasAlert());
    EXPECT_TRUE(sweptFirst) << "sweep, channel 13 and the pending reaction come before the overlay";
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"leaveForMenu"}));
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene) << "at once, no transition";
    // Well past the timer's 100 ms and the tween's 300 ms, so anything left running would have
    // shown itself.
    engine_->advance(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(dropped, 1);
    EXPECT_NE(box->x, 100);
    app.setOverlay(nullptr);
}

TEST_F(BootTest, BackKeyOnADeviceIsBack) {
    App& app = bootToMenu("device");
    // Escape may be taken or not on a device; what must not happen is that it opens the question.
    EXPECT_FALSE(engine_->input().key("escape", "down") && engine_->system().hasAlert());
    EXPECT_TRUE(engine_->input().key("back", "down"));
    EXPECT_TRUE(engine_->system().hasAlert());
    (void)app;
}

TEST_F(BootTest, ResumeRestartsThePlay200msLater) {
    App& app = bootToMenu();
    FakeOverlay overlay;
    app.setOverlay(&overlay);

    engine_->system().suspend();
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"hideMenu"}));

    // Without actionView nothing restarts.
    engine_->system().resume();
    engine_->advance(500);
    EXPECT_EQ(overlay.actions, 0);

    // With it: 200 ms later, once, whatever a sweep does meanwhile.
    overlay.action = true;
    engine_->system().suspend();
    engine_->system().resume();
    // Still 50 ms short of the restart. The sweep then empties the app's timer list, so the
    // restart must not wait in that list; 100 ms more brings the time to 250 ms and it has run.
    engine_->advance(150);
    EXPECT_EQ(overlay.actions, 0);
    app.global().sweep();
    engine_->advance(100);
    EXPECT_EQ(overlay.actions, 1);
    engine_->advance(1000);
    EXPECT_EQ(overlay.actions, 1);

    // Cleared in those 200 ms (the lesson was won): nothing.
    engine_->system().suspend();
    engine_->system().resume();
    engine_->advance(100);
    // Cleared at 100 ms, halfway through the wait, so hasActionView has to be asked again when the
    // 200 ms end and not only at the resume.
    overlay.action = false;
    engine_->advance(300);
    EXPECT_EQ(overlay.actions, 1);
    app.setOverlay(nullptr);
}

TEST_F(BootTest, AnUnhandledErrorIsLoggedAndTheAppGoesOn) {
    App& app = bootToMenu();
    int later = 0;
    // Thrown from a timer's callback: the error must neither leave advance nor stop the timer due
    // 50 ms after it.
    engine_->motion().after(50, [] { throw std::runtime_error("the lesson broke"); });
    engine_->motion().after(100, [&] { ++later; });
    engine_->advance(200);
    EXPECT_EQ(later, 1);
    bool logged = false;
    for (const auto& e : eventsNamed("error"))
        logged = logged || e["msg"] == "Handling the unhandled error the lesson broke";
    EXPECT_TRUE(logged);
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene);
    (void)app;
}

TEST_F(BootTest, AHiddenSceneIsAlwaysRemovedAndAPreloadGetsAFreshOne) {
    App& app = bootToMenu();
    int created = 0;
    addLessonScene(&created);
    engine_->scenes().goTo("script.test.learn1");
    engine_->advance(100);
    engine_->scenes().goTo(lumeko::kMenuScene);
    app.removeSceneLater("script.test.learn1", 500);
    EXPECT_TRUE(app.removalPending("script.test.learn1"));
    engine_->advance(200);
    app.global().sweep();  // a sweep in those 500 ms does not lose the removal
    // 200 and 400 ms make 600, past the 500 ms of the removal, with the sweep in between.
    engine_->advance(400);
    EXPECT_EQ(engine_->scenes().scene("script.test.learn1"), nullptr);
    EXPECT_FALSE(app.removalPending("script.test.learn1"));

    // Preloaded while it waits for its removal: removed first, made afresh,
    // and the old removal does not take the new one.
    engine_->scenes().goTo("script.test.learn1");
    engine_->advance(100);
    engine_->scenes().goTo(lumeko::kMenuScene);
    app.removeSceneLater("script.test.learn1", 500);
    lk::Scene* old = engine_->scenes().scene("script.test.learn1");
    ASSERT_NE(old, nullptr);
    const int before = created;
    app.preloadScene("script.test.learn1");
    // One more creation shows that the waiting scene was replaced and not reused; the 1000 ms that
    // follow outlast the old removal.
    EXPECT_EQ(created, before + 1);
    engine_->advance(1000);
    EXPECT_NE(engine_->scenes().scene("script.test.learn1"), nullptr);

    // Entered again while it waits: entered afresh, and not removed under
    // the child's feet when the old time comes.
    engine_->scenes().goTo("script.test.learn1");
    engine_->advance(100);
    engine_->scenes().goTo(lumeko::kMenuScene);
    app.removeSceneLater("script.test.learn1", 500);
    engine_->advance(100);
    const int again = created;
    // Goes through the app and not straight to the engine's scenes as above, because it is the app
    // that knows of the waiting removal. With 100 of the 500 ms gone, the old time falls within
    // the next 1000 ms.
    app.goToScene("script.test.learn1");
    EXPECT_EQ(created, again + 1);
    engine_->advance(1000);
    EXPECT_EQ(engine_->scenes().current(), "script.test.learn1");
    EXPECT_NE(engine_->scenes().scene("script.test.learn1"), nullptr);
}

TEST_F(BootTest, SoundLengthAndPictureFiles) {
    App& app = bootToMenu();
    EXPECT_EQ(App::soundLength(nullptr), 0);
    // newImage is tried in both forms: with a parent it also adds the picture to that group, and
    // with a size the width is the 30 passed in. Both note the path in fileImage.
    auto parent = lk::Group::create();
    auto img = app.newImage(parent.get(), "image/menu/step.png");
    EXPECT_EQ(img->fileImage, "image/menu/step.png");
    EXPECT_EQ(parent->numChildren(), 1);
    auto sized = app.newImage("image/nothing/here.png", 30, 20);
    EXPECT_EQ(sized->fileImage, "image/nothing/here.png");
    EXPECT_EQ(sized->width(), 30);
}

}  // namespace
