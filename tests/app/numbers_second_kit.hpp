#pragma once
// What the tests of the number lessons of the second group share: the
// numbers category on the headless app, the overlay's Replay, the voices a
// lesson said in order, and the checks every lesson passes (its question,
// the entry put back, its own voices released, nothing missing or failing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "lessons/numbers/number_play.hpp"

namespace lumeko::fixtures {

class NumbersKit : public CategoryHarness {
  public:
    explicit NumbersKit(const std::string& platform = "linux", std::uint32_t seed = 7,
                        const std::string& model = "Linux")
        : CategoryHarness("numbers", platform, seed, lk::BackendMode::None, model) {}

    // The numbers said (voices "number/<v>"), optionally on one channel, since `from`.
    std::vector<int> said(int ch = -1, std::size_t from = 0) const {
        std::vector<int> out;
        for (std::size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.value("ev", "") != "sound") continue;
            if (ch >= 0 && e.value("ch", 0) != ch) continue;
            const std::string f = e.value("file", "");
            const auto at = f.find("number/");
            if (at == std::string::npos) continue;
            out.push_back(std::stoi(f.substr(at + 7)));
        }
        return out;
    }
    // App time (ms) of each number said on a channel since `from`.
    std::vector<double> saidAt(int ch, std::size_t from = 0) const {
        std::vector<double> out;
        for (std::size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.value("ev", "") == "sound" && e.value("ch", 0) == ch &&
                e.value("file", "").find("number/") != std::string::npos)
                out.push_back(e.value("t", 0.0));
        }
        return out;
    }

    // Advances the clock in steps of 100 ms until `done` holds (true) or
    // maxMs have passed (false).
    template <class F>
    bool waitUntil(F done, double maxMs = 40000) {
        for (double t = 0; t < maxMs; t += 100) {
            if (done()) return true;
            wait(100);
        }
        return done();
    }
};

// The middle of what an object shows, on the stage.
inline Point centre(const lk::DisplayObject& o) {
    const auto b = o.contentBounds();
    return {b.centerX(), b.centerY()};
}

// The lesson's own voices, to check after it has gone that each was released.
inline std::vector<lk::SoundPtr> heldVoices(const lessons::numbers::NumberLesson& l) {
    std::vector<lk::SoundPtr> out;
    for (const auto& [v, s] : l.voices()) out.push_back(s);
    return out;
}

// The question of lesson n showed and was said; after the lesson has gone
// (the page turned or the child went home) the entry reads as before, the
// lesson's voices are released and nothing was missing or failed.
inline void expectLessonQuestion(NumbersKit& k, int n) {
    const QuestionEntry& q = askEntry(k, n);
    expectQuestion(k, q.caption, q.voice);
}
inline void expectLeftClean(NumbersKit& k, const std::vector<lk::SoundPtr>& voices) {
    for (const auto& s : voices) EXPECT_FALSE(s->loaded()) << s->file() << " outlived its lesson";
    EXPECT_EQ(k.problems(), "");
}

}  // namespace lumeko::fixtures
