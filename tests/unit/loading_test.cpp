// The loading screen's timeline on the virtual clock.
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/boot.hpp"
#include "framework/app.hpp"
#include "framework/loading.hpp"
#include "platform/backend/raster.hpp"
#include "platform/display/decoding.hpp"
#include "platform/display/image.hpp"
#include "platform/display/texture.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;
using lumeko::App;
using lumeko::LoadingScene;

// Owns the engine, the app built on it and a scratch documents folder. SetUp makes no engine: a
// test calls boot() before it uses loading() or now(), which both go through engine_.
class LoadingTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of one another's
        // folder.
        docs_ = fs::temp_directory_path() /
                ("lumeko_loading_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name, and its saved
        // data would change the timeline.
        fs::remove_all(docs_);
    }
    void TearDown() override {
        // The app was built on a reference to the engine, so it goes first. boot() keeps the same
        // order.
        app_.reset();
        engine_.reset();
        lk::detail::closeFonts();  // the font cache outlives an engine
        fs::remove_all(docs_);
    }
    // May be called repeatedly in one test: the old pair is gone before a new engine exists. The
    // documents folder is not emptied in between.
    void boot(std::uint32_t seed = 3) {
        app_.reset();
        engine_.reset();
        engine_ = std::make_unique<lk::Engine>(
            lk::EngineOptions{.assetDir = LUMEKO_ASSET_DIR, .documentsDir = docs_.string()});
        app_ = std::make_unique<App>(*engine_,
                                     lumeko::AppOptions{.seed = seed, .parts = lumeko::appParts()});
        app_->start();
    }
    // Null when the scene is gone or is of another type, so the tests read null as "removed".
    LoadingScene* loading() {
        return dynamic_cast<LoadingScene*>(engine_->scenes().scene(lumeko::kLoadingScene));
    }
    double now() { return engine_->clock().now(); }
    fs::path docs_;
    std::unique_ptr<lk::Engine> engine_;
    std::unique_ptr<App> app_;
};

TEST_F(LoadingTest, TwelveStepsThenTheMenu) {
    boot();
    LoadingScene* s = loading();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->arrstep.empty());
    EXPECT_DOUBLE_EQ(s->bg->x, 400);
    EXPECT_DOUBLE_EQ(s->bg->y, 240);
    EXPECT_DOUBLE_EQ(s->loading->y, 260);
    EXPECT_EQ(s->bg->fileImage, "image/menu/bgloading.jpg");

    double soundsAt = -1, menuAt = -1;
    std::size_t steps = 0;
    // Going frame by frame stamps an event with the time of the first frame that shows it.
    while (now() < 1500) {
        engine_->step();
        if (soundsAt < 0 && app_->sharedSoundsLoaded()) soundsAt = now();
        if (menuAt < 0 && engine_->scenes().current() == lumeko::kMenuScene) menuAt = now();
        if (LoadingScene* l = loading(); l && menuAt < 0) {
            ASSERT_GE(l->arrstep.size(), steps);
            if (l->arrstep.size() > steps) {
                steps = l->arrstep.size();
                // Step n is due at 50 n ms and comes at the first frame after.
                EXPECT_GE(now() + 1e-6, 50.0 * steps);
                // Step 3, for example, has to turn up between 150 ms and one frame later. The 1e-6
                // absorbs rounding in the summed frame times.
                EXPECT_LT(now(), 50.0 * steps + lk::Clock::kFrameMs + 1e-6);
            }
        }
    }
    EXPECT_EQ(steps, 12u);
    // The sounds come before the menu, the menu about 100 ms after the last step.
    EXPECT_GT(soundsAt, 0);
    EXPECT_LT(soundsAt, menuAt);
    // 12 steps of 50 ms make 600, and 100 more give 700.
    EXPECT_GE(menuAt + 1e-6, 700);
    EXPECT_LT(menuAt, 700 + 2 * lk::Clock::kFrameMs);
    // Left for the menu and removed 200 ms after it was hidden; shown once a
    // run, its pictures are not kept for a next time.
    EXPECT_EQ(loading(), nullptr);
    for (const char* file :
         {"image/menu/bgloading.jpg", "image/menu/loading.png", "image/menu/step.png"}) {
        // A cached picture would need no decode, so a count that rises by exactly one shows that
        // the load started afresh.
        const long decodes = lk::backgroundDecodesStarted();
        EXPECT_TRUE(lk::TextureCache::load(file));
        EXPECT_EQ(lk::backgroundDecodesStarted(), decodes + 1) << file << " was still cached";
    }
    for (const char* key :
         {"amenu", "aclick1", "aplay", "aballoon", "ting", "ting1", "ting2", "ting3", "ting4",
          "bbn", "handff", "tip1", "tip2", "tip3", "tip4", "tip5", "xylophonetoe"}) {
        ASSERT_TRUE(app_->global().audio.get(std::string(key))) << key;
    }
    // The list above has 17 keys, so an equal size rules out extra sounds.
    EXPECT_EQ(app_->global().audio.size(), 17u);
    EXPECT_EQ(app_->global().audio.get("handff")->file(), "audio/common/hand.mp3");
}

TEST_F(LoadingTest, StepsStandSideBySide) {
    boot();
    // 650 ms lies after the twelfth step at 600 and before the menu at 700, the stretch in which
    // the full row can be seen.
    engine_->advance(650);
    LoadingScene* s = loading();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->arrstep.size(), 12u);
    const double w = s->arrstep[0]->width();
    const double left = s->loading->x - s->loading->width() / 2;
    EXPECT_DOUBLE_EQ(s->arrstep[0]->x, left + w - 2);
    for (std::size_t i = 1; i < s->arrstep.size(); ++i) {
        // Positions one width plus 5 apart leave a gap of 5 between neighbours.
        EXPECT_DOUBLE_EQ(s->arrstep[i]->x - s->arrstep[i - 1]->x, w + 5);
        EXPECT_DOUBLE_EQ(s->arrstep[i]->y, s->loading->y - 22);
    }
    // Each step grows in 80 ms to full size.
    EXPECT_DOUBLE_EQ(s->arrstep[0]->alpha, 1);
    // The first step, due at 50 ms, is full grown by about 130. The twelfth starts at 600 and
    // would still be growing now.
    EXPECT_DOUBLE_EQ(s->arrstep[0]->xScale, 1);
}

TEST_F(LoadingTest, SoundsLoadAtOneOfFourDelays) {
    std::set<int> delays;
    // The delay depends on the seed, so enough seeds are tried for all four values to turn up.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        boot(seed);
        while (!app_->sharedSoundsLoaded() && now() < 1000) engine_->step();
        ASSERT_TRUE(app_->sharedSoundsLoaded());
        int matched = 0;
        for (int d : {160, 240, 320, 400}) {
            if (now() + 1e-6 >= d && now() < d + lk::Clock::kFrameMs + 1e-6) matched = d;
        }
        // Zero means that the load fell outside the four windows; the time is printed to show
        // where.
        ASSERT_NE(matched, 0) << now();
        delays.insert(matched);
    }
    EXPECT_EQ(delays, (std::set<int>{160, 240, 320, 400}));
}

TEST_F(LoadingTest, BackKeyBeforeTheSoundsStillLoadsThem) {
    boot();
    // Earlier than 160 ms, the shortest delay, so the sounds are still missing whatever the seed.
    engine_->advance(100);
    ASSERT_FALSE(app_->sharedSoundsLoaded());
    const std::size_t stepsBefore = loading()->arrstep.size();
    EXPECT_TRUE(engine_->input().key("escape", "down"));
    // At once, with no transition: the menu, and the shared sounds.
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene);
    EXPECT_TRUE(app_->sharedSoundsLoaded());
    EXPECT_EQ(app_->global().audio.size(), 17u);
    engine_->advance(150);
    // The scene may or may not be removed by now; if it is still there, its steps must have
    // stopped.
    if (LoadingScene* s = loading()) {
        EXPECT_EQ(s->arrstep.size(), stepsBefore);
    }
    // This brings the clock to about 1250 ms, well past the 700 at which the steps would have
    // opened the menu.
    engine_->advance(1000);
    EXPECT_EQ(loading(), nullptr) << "the loading screen is removed";
    EXPECT_EQ(engine_->scenes().current(), lumeko::kMenuScene)
        << "the steps never open the menu again";
    EXPECT_EQ(app_->global().audio.size(), 17u) << "loaded once";
}

// Quitting while the loading screen shows: the app goes first, and the engine
// destroys the screen afterwards. Its last step must not reach into the app.
TEST_F(LoadingTest, AQuitWhileItShowsLeavesItNothingOfTheAppToReachFor) {
    boot();
    engine_->advance(100);
    ASSERT_NE(loading(), nullptr);
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it is taken out again below before the list
    // goes.
    lk::Log::setSink([&errors](const nlohmann::json& e) {
        const std::string line = e.dump();
        if (line.find("unhandled error") != std::string::npos) errors.push_back(line);
    });
    app_.reset();
    engine_.reset();
    lk::Log::setSink(nullptr);
    // The message is built only on failure, when the list has a first entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
