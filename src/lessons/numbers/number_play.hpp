#pragma once
// What the number lessons of the second group share: the pool of numbers
// 0 to 20, number pictures and voices that the lesson itself owns, touch
// listening on an item, the usual sparkle and the remote's focus set.
//
// Number voices are the lesson's own sounds (not kept under the whole-number
// keys of the shared table, which the sticker reward also fills while a
// lesson is still on screen), so a reward can neither replace a lesson's
// voice nor have its own voices disposed by the lesson's hide.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/image.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::numbers {

// Most of these lessons praise this long after their fireworks have begun.
inline constexpr double kPraiseAfterBurstMs = 300;

// The 21 values 0 to 20 and the draw that takes one out of them.
using common::numberValues;
using common::takeOne;

inline std::string numberPicture(int v) {
    return "number/" + std::to_string(v) + ".png";
}

// A lesson of numbers whose voices it loads once and owns.
class NumberLesson : public Lesson {
  public:
    using Lesson::Lesson;

    // The voice of a number, loaded on first use; released at the hide.
    lk::SoundPtr voice(int v) {
        auto it = voices_.find(v);
        if (it != voices_.end()) return it->second;
        auto s = loadSound("number/" + std::to_string(v));
        voices_[v] = s;
        return s;
    }
    // Its length in ms (0 for a voice that failed to load).
    double voiceLength(int v) { return lk::Audio::getDuration(voice(v)); }
    const std::map<int, lk::SoundPtr>& voices() const { return voices_; }

  protected:
    // Says a number: stops `channel` first when one is named (0: a free one).
    double say(int v, int channel = 0, std::function<void()> then = {}) {
        if (channel > 0) app.audio().stop(channel);
        return playSound(voice(v), channel, std::move(then));
    }
    lk::ImagePtr picture(const std::string& name, double scale = 1) { return scaledPicture(name, scale); }
    void forgetVoices() { voices_.clear(); }

  private:
    std::map<int, lk::SoundPtr> voices_;
};

}  // namespace lumeko::lessons::numbers
