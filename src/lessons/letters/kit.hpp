#pragma once
// Small helpers the letters lessons share: the run of consonants, random
// draws, the letter picture and focus registration on the TV platform.
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "lessons/common/draws.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::letters {

using common::consonants;
using common::pick;
using common::takeOne;

// "letter/<l>.png" at a scale, aspect-corrected; its name is the letter.
inline lk::ImagePtr letterPicture(App& app, const std::string& l, double scale = 1) {
    Func& f = app.func();
    auto pic = f.picture("letter/" + l + ".png");
    pic->name = l;
    pic->xScale = pic->yScale = scale;
    f.ScalseObj(*pic);
    return pic;
}

// Sets a picture's own scale again, aspect-corrected.
inline void rescale(App& app, lk::DisplayObject& obj, double scale) {
    obj.xScale = obj.yScale = scale;
    app.func().ScalseObj(obj);
}

// What several letters families share beyond the lesson base: a question
// that names its letter, and a spawner that keeps bringing new items.
class LetterLesson : public Lesson {
  public:
    using Lesson::Lesson;
    bool spawning() const { return spawner_.isActive(); }

  protected:
    // The lesson's question names the letter, in upper case after its
    // caption, and the letter's sound follows the question voice (until the
    // game is decided).
    void askNaming(const std::string& letter, const lk::SoundPtr& sound) {
        std::string upper = letter;
        for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        editQuestion().appendCaption(" " + upper);
        followQuestionWith({sound}, true);
    }
    // Every `periodMs`, without end, `spawn` runs; with `unlockFirst` its
    // first tick also frees input (after a Replay). The lesson's own timer:
    // cancelled at a start, at the final answer and at the hide.
    void startSpawner(double periodMs, bool unlockFirst, std::function<void()> spawn) {
        spawner_.cancel();
        auto first = std::make_shared<bool>(unlockFirst);
        spawner_ = ownTimer(
            periodMs,
            [this, first, spawn] {
                if (*first) {
                    *first = false;
                    ready();
                }
                spawn();
            },
            0);
    }
    void stopSpawner() { spawner_.cancel(); }

  private:
    lk::TimerHandle spawner_;
};

}  // namespace lumeko::lessons::letters
