#pragma once
// A small world for the effects and builders: a virtual clock and motion,
// `global`, the tween presets, a recording sound device, the content tables,
// and a root group standing in for the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/content.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/movieludra.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/image.hpp"
#include "platform/motion/motion.hpp"

namespace functest {

struct FakeClip : lk::AudioClip {
    explicit FakeClip(double ms) : ms(ms) {}
    double durationMs() const override { return ms; }
    double ms;
};

// Every file decodes (500 ms); starts are recorded by file.
struct RecordingBackend : lk::AudioBackend {
    std::vector<std::string>* starts;
    explicit RecordingBackend(std::vector<std::string>* s) : starts(s) {}
    std::unique_ptr<lk::AudioClip> decode(const std::string&, std::string&) override {
        return std::make_unique<FakeClip>(500);
    }
    void start(int ch, const lk::AudioClip&, int) override {
        starts->push_back("ch" + std::to_string(ch));
    }
    void halt(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, double) override {}
};

class FuncWorld : public ::testing::Test {
  protected:
    FuncWorld() { lk::Assets::setRoot(LUMEKO_ASSET_DIR); }

    void SetUp() override {
        global.random.seed(7);
        baseObjects = lk::DisplayObject::liveCount();
        baseMotion = motion.counts();
    }

    // Runs whole frames until at least ms of app time have passed.
    void advance(double ms) {
        const double end = clock.now() + ms;
        while (clock.now() < end - 1e-9) frame();
    }
    void frame() {
        motion.advanceFrame();
        audio.update(clock.now());
    }

    // The engine's live counters are back where they were at the start.
    void expectNoLeaks() {
        EXPECT_EQ(lk::DisplayObject::liveCount(), baseObjects);
        const lk::MotionCounts c = motion.counts();
        EXPECT_EQ(c.timers, baseMotion.timers);
        EXPECT_EQ(c.tweens, baseMotion.tweens);
        EXPECT_EQ(c.frameListeners, baseMotion.frameListeners);
    }

    static lumeko::ContentTables loadContent() {
        return lumeko::ContentTables::loadFile(std::string(LUMEKO_SOURCE_DIR) +
                                               "/assets/content.json");
    }

    static bool near(double a, double b, double eps = 1e-6) { return std::abs(a - b) <= eps; }

    lk::Clock clock;
    lk::Motion motion{clock};
    lumeko::Global global;
    lumeko::Animation animation{motion, global};
    std::vector<std::string> soundStarts;
    lk::Audio audio{std::make_unique<RecordingBackend>(&soundStarts),
                    [this] { return clock.now(); }};
    lumeko::ContentTables content = loadContent();
    lumeko::MovieLudra movieludra{motion, [](const std::string& f, double w, double h) {
                                      return lk::Image::create(f, w, h);
                                  }};
    lumeko::Func func{motion, global, animation, &audio, &content};
    lk::GroupPtr root = lk::Group::create();

    long baseObjects = 0;
    lk::MotionCounts baseMotion;
};

}  // namespace functest
