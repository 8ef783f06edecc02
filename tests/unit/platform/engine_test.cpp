/*
 * Drives real engines by hand through step() and advance(), then checks what the frames did and
 * what remains once an engine is gone. Callbacks write into locals of the test, which it reads
 * after stepping. The log sink and the count of live display objects are reached through static
 * calls and outlive any one engine, so the sink is cleared after use and the count is compared
 * before and after.
 */
#include "platform/engine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"
#include "unit/platform/close_fonts.hpp"

namespace {

// The process id keeps test programs running side by side out of each other's documents; engines
// within one process share the folder.
lk::EngineOptions testOptions() {
    lk::EngineOptions o;
    o.documentsDir =
        (std::filesystem::temp_directory_path() / ("lumeko-engine-" + std::to_string(::getpid())))
            .string();
    return o;
}

TEST(Engine, FrameRunsInputMotionThenUpdatersInPhaseOrder) {
    lk::Engine engine(testOptions());
    std::vector<std::string> order;
    // Registration goes physics, late, audio, net, unlike the expected run, so the phase decides
    // the order and not the sequence of these calls.
    engine.addUpdater(lk::UpdatePhase::Physics,
                      [&](const lk::FrameInfo&) { order.push_back("physics"); });
    engine.addUpdater(lk::UpdatePhase::Late,
                      [&](const lk::FrameInfo&) { order.push_back("late"); });
    engine.addUpdater(lk::UpdatePhase::Audio, [&](const lk::FrameInfo& f) {
        order.push_back("audio");
        EXPECT_NEAR(f.dt, lk::Clock::kFrameMs, 1e-9);
    });
    engine.addUpdater(lk::UpdatePhase::Net, [&](const lk::FrameInfo&) { order.push_back("net"); });
    engine.motion().after(0, [&] { order.push_back("timer"); });
    engine.motion().onEnterFrame([&](const lk::FrameEvent&) { order.push_back("frame"); });
    engine.step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"timer", "frame", "audio", "net", "physics", "late"}));
    EXPECT_NEAR(engine.clock().now(), lk::Clock::kFrameMs, 1e-9);
}

TEST(Engine, AdvanceRunsTheFramesThatCoverTheTime) {
    lk::Engine engine(testOptions());
    // 30 frames cover 1000 ms exactly, so 10 ms more takes a whole new frame; 31 frames of 1000/30
    // ms make 1033.3, logged as 1033.
    engine.advance(1000);
    EXPECT_EQ(engine.clock().frame(), 30);
    engine.advance(10);
    EXPECT_EQ(engine.clock().frame(), 31);
    engine.advance(0);
    engine.advance(-5);
    EXPECT_EQ(engine.clock().frame(), 31);
    // Log lines carry the engine's app time.
    std::vector<nlohmann::json> lines;
    lk::Log::setSink([&](const nlohmann::json& j) { lines.push_back(j); });
    lk::Log::event("probe");
    // Cleared before the assertion: a failed ASSERT leaves the test at once, and the sink would
    // still refer to the dead vector.
    lk::Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["t"], 1033);
}

TEST(Engine, ThrowingUpdaterIsReportedAndTheLoopGoesOn) {
    lk::Engine engine(testOptions());
    int ran = 0;
    // Audio runs before Net, so a count of 3 shows that the throw stops neither the later phase
    // nor the next frame.
    engine.addUpdater(lk::UpdatePhase::Audio,
                      [](const lk::FrameInfo&) { throw std::runtime_error("x"); });
    int id = engine.addUpdater(lk::UpdatePhase::Net, [&](const lk::FrameInfo&) { ++ran; });
    engine.step(3);
    EXPECT_EQ(ran, 3);
    engine.removeUpdater(id);
    engine.step(1);
    EXPECT_EQ(ran, 3);
}

TEST(Engine, UpdaterRemovedByAnotherInTheSameFrameDoesNotRun) {
    lk::Engine engine(testOptions());
    int second = 0, id = 0;
    // Captures id by reference because it is filled in only by the next registration, before the
    // first step.
    engine.addUpdater(lk::UpdatePhase::Audio,
                      [&](const lk::FrameInfo&) { engine.removeUpdater(id); });
    id = engine.addUpdater(lk::UpdatePhase::Audio, [&](const lk::FrameInfo&) { ++second; });
    engine.step();
    EXPECT_EQ(second, 0);
}

TEST(Engine, QuitStopsSteppingAndEnginesAreIndependent) {
    lk::Engine a(testOptions());
    {
        lk::Engine b(testOptions());
        b.step(5);
        b.system().quit();
        b.step(5);
        EXPECT_EQ(b.clock().frame(), 5);
    }
    a.step(2);
    EXPECT_EQ(a.clock().frame(), 2);
    EXPECT_FALSE(a.quitRequested());
}

TEST(Engine, TearDownWithLiveScenesTweensAndListenersIsClean) {
    long before = lk::DisplayObject::liveCount();
    {
        lk::Engine engine(testOptions());
        engine.scenes().registerScene(
            "s", lk::SceneCallbacks{.create = [&](lk::Scene& s, const lk::SceneEvent&) {
                auto g = lk::Group::create();
                s.view().insert(g);
                engine.motion().to(*g, {{lk::Prop::X, 100}}, {.time = 10000});
                engine.input().addTouchListener(*g, [](const lk::TouchEvent&) { return true; });
            }});
        engine.scenes().goTo("s", {.effect = "fade", .time = 1000});
        engine.step(3);
        engine.system().showAlert("t", "m", {"Ok"});
        // The 10000 ms tween outlasts three frames; these counts prove there is live work to tear
        // down, or the final check would mean little.
        auto c = engine.counts();
        EXPECT_EQ(c.scenes, 1);
        EXPECT_EQ(c.alerts, 1);
        EXPECT_GE(c.motion.tweens, 1);
    }
    EXPECT_EQ(lk::DisplayObject::liveCount(), before);
}

TEST(Engine, WithoutADocumentsFolderItUsesItsOwnTemporaryOne) {
    std::string dir;
    {
        lk::Engine engine;
        // Kept outside the engine's scope to check that destroying the engine deletes the folder,
        // document included.
        dir = engine.files().documentsDir();
        EXPECT_EQ(dir.find(lk::defaultDocumentsDir()), std::string::npos);
        EXPECT_TRUE(engine.files().writeDocument("gift.json", "{}"));
        EXPECT_TRUE(std::filesystem::exists(dir + "/gift.json"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Engine, DefaultDocumentsFolderIsPerUser) {
    // An unset variable is saved as an empty string and stays unset at the end. The copy is needed
    // because setenv may invalidate the pointer from getenv.
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(lk::defaultDocumentsDir(), "/tmp/xdg-test/lumeko");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_NE(lk::defaultDocumentsDir().find("/.local/share/lumeko"), std::string::npos);
    if (!saved.empty()) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
