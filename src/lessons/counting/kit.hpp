#pragma once
// What the counting lessons share: the lesson base with the helpers every
// family of the category uses (pictures with the aspect correction, number
// pictures and voices, sparkles, touch listening, the remote's focus set,
// presets whose completions belong to the current play), the pool of numbers
// 0 to 20, and the mascot's thought bubble with its numerals.
//
// Number voices are held by the lesson itself, not under the whole-number
// keys of the shared sound table: the sticker reward of the page turn fills
// those keys with its own counting voices while the lesson is still shown.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::counting {

// The numbers 0 to 20 as texts: "0" to "10" of `number`, then 11 to 20.
using common::numberNames;

class CountingLesson : public Lesson {
  public:
    using Lesson::Lesson;

  protected:
    // A picture under the picture folder at a scale, aspect-corrected.
    lk::ImagePtr picture(const std::string& name, double scale = 1) {
        return scaledPicture(name, scale);
    }
    lk::ImagePtr numberPicture(const std::string& value, double scale = 1) {
        return picture("number/" + value + ".png", scale);
    }
    void corrected(lk::DisplayObject& obj) { app.func().ScalseObj(obj); }
    void setScale(lk::DisplayObject& obj, double s) {
        obj.xScale = s;
        obj.yScale = s;
        corrected(obj);
    }
    // The voice of a number, loaded once per lesson and held by it.
    lk::SoundPtr numberVoice(const std::string& value);
    lk::SoundPtr numberVoice(int value) { return numberVoice(std::to_string(value)); }
    double voiceLength(int value) { return lk::Audio::getDuration(numberVoice(value)); }
    // Says the count `c` on channel 3; as it ends the next tap is the child's,
    // unless `c` was the last of `of`. Its length.
    double sayCount(int c, int of) {
        return playSound(numberVoice(c), 3, [this, c, of] {
            if (c < of) takeNextTap();
        });
    }

    // A sparkle burst at a stage point, on top of the lesson group (or into `into`).
    void sparkle(Point at, SparkleOptions o, lk::Group* into = nullptr);

    // Listens to every phase of the touches on an object; each is consumed.
    void listen(lk::DisplayObject& obj, std::function<void(const lk::TouchEvent&)> fn);

    // Presets whose completions belong to the current play.
    void showPreset(const lk::DisplayPtr& obj, PresetOptions o = {});
    void hidePreset(const lk::DisplayPtr& obj, PresetOptions o = {});
    void pulse(const lk::DisplayPtr& obj, std::function<void()> then = {});
    void arc(const lk::DisplayPtr& obj, ArcOptions o);
    void stopChannel(int channel) {
        if (channel > 0) app.audio().stop(channel);
    }
    void chime(const std::string& key, int channel) {
        stopChannel(channel);
        playSound(global().audio.get(key), channel);
    }

    // A fruit's flight on an arc into a basket or box: a trail of sparkles
    // into `trail` on every frame, the arc to `target` (radius r, time ms),
    // and a shrink to `scaleTo` with a whole turn; `then` runs at its end.
    // A non-positive time sets the fruit down at once.
    void arcFlight(const lk::DisplayPtr& fruit, Point target, double r, double time, bool clockwise,
                   const lk::GroupPtr& trail, double scaleTo, std::function<void()> then);

    // The numeral in the thought bubble or above the items: a press says its
    // number again (input held until the voice ends); `rearm` re-arms the
    // idle timers at once.
    void numeralTouch(const lk::DisplayPtr& numeral, int value, int channel, bool rearm);

    // The mascot's thought bubble and the numerals 1..n inside it, all
    // transparent; `across` is how far right of the mascot it stands, in
    // mascot widths.
    struct Bubble {
        lk::ImagePtr think;
        std::vector<lk::ImagePtr> num;  // num[i - 1] shows i
    };
    Bubble thoughtBubble(lk::Group& into, int n, double across);
    // The numeral of `count` fades in and the one before out.
    void stepNumeral(Bubble& b, int count);

    // Tap-to-count numerals (num[i - 1] shows i): the one of `from` leaves
    // upwards and the one of `to` drops in.
    void swapNumeral(const std::vector<lk::ImagePtr>& num, int from, int to);
    // The final count: the numeral flies to the stage's centre at scale 1,
    // says its number on channel 3 and pulses; 500 ms later the win.
    void finalCount(const lk::ImagePtr& numeral, int value);

  private:
    std::map<std::string, lk::SoundPtr> voices_;
};

}  // namespace lumeko::lessons::counting
