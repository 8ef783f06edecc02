#pragma once
// `global`: the one shared state of the app, made by start-up and owned by the
// App. Fields keep the names the rest of the app knows them by; `auto` is a
// keyword in C++, so that flag is `auto_`.
//
// The three shared lists `timer`, `tween` and `run` collect what lessons,
// screens and shared modules start, so that one sweep stops a whole scene:
//   global.timer.push_back(motion.after(500, ...));
//   global.sweep();   // cancel all of them, start empty
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/content.hpp"
#include "framework/save_data.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lumeko {

class LessonPage;  // the lesson page that `create` of the page module returns

using TimerList = std::vector<lk::TimerHandle>;
using TweenList = std::vector<lk::TweenHandle>;
using RunList = std::vector<lk::FrameHandle>;

// The app's random generator, seeded once at start-up (from the clock, or from
// a fixed seed in tests and the headless runner).
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // A whole number from lo to hi, both included (lo when hi < lo).
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }
    // A whole number from 1 to n.
    int upTo(int n) { return range(1, n); }
    // A number in [0, 1).
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    std::mt19937& engine() { return engine_; }

  private:
    std::mt19937 engine_;
};

// The shared sound table. Whole-number keys and text keys are kept apart, so
// the count voice 1 is never the number lesson's voice "1".
class SoundTable {
  public:
    lk::SoundPtr get(const std::string& key) const;
    lk::SoundPtr get(int key) const;
    void set(const std::string& key, lk::SoundPtr sound) { byName_[key] = std::move(sound); }
    void set(int key, lk::SoundPtr sound) { byNumber_[key] = std::move(sound); }
    bool has(const std::string& key) const { return byName_.count(key) != 0; }
    bool has(int key) const { return byNumber_.count(key) != 0; }
    // Clears the key; the caller disposes of the sound.
    void erase(const std::string& key) { byName_.erase(key); }
    void erase(int key) { byNumber_.erase(key); }
    // Length in ms of the sound under a key; 0 for a key not set.
    double length(const std::string& key) const;
    double length(int key) const;
    bool empty() const { return byName_.empty() && byNumber_.empty(); }
    std::size_t size() const { return byName_.size() + byNumber_.size(); }
    void clear() {
        byName_.clear();
        byNumber_.clear();
    }
    const std::map<std::string, lk::SoundPtr>& byName() const { return byName_; }
    const std::map<int, lk::SoundPtr>& byNumber() const { return byNumber_; }

  private:
    std::map<std::string, lk::SoundPtr> byName_;
    std::map<int, lk::SoundPtr> byNumber_;
};

// The content tables (`color`, `shape`, `letter`, `number`, `vocabulary`,
// `ask`, the word lists) are the fields of ContentTables, filled at start-up.
struct Global : ContentTables {
    // Settings and rewards.
    bool music = true;
    bool isTouch = false;
    bool _isKidmode = false;
    GiftRecord _appGift;
    int countWin = 0;
    int maxWin = 0;
    int sticker = 0;
    bool auto_ = false;

    // The shared lists of running timers, tweens and per-frame listeners.
    TimerList timer;
    TweenList tween;
    RunList run;

    SoundTable audio;

    std::string pageName = "play";
    std::string imagepath = "image/";
    std::string audiopath = "audio/common/";
    std::string audioFileType = ".mp3";
    double dxScale = 1;
    double dyScale = 1;

    // The pointing-hand hint, built hidden at start-up; nothing shows it.
    lk::DisplayPtr hand;
    // The lesson on screen: its page, its auto-solve.
    std::weak_ptr<LessonPage> page;
    std::function<void()> effwin;
    // "script.<category>.learn" of the chosen category.
    std::string levelpath;
    // The next lesson's scene that the current page preloaded.
    std::string loadSceneName;

    Random random;

    // A sound's path: audiopath + name + audioFileType ("audio/common/menu.mp3").
    std::string soundPath(const std::string& name) const {
        return audiopath + name + audioFileType;
    }
    // A picture's path under imagepath ("image/menu/step.png").
    std::string imagePath(const std::string& name) const { return imagepath + name; }

    // Cancels every timer and tween of the lists and takes every listener of
    // `run` off the per-frame event, then starts the three lists empty. A
    // cancelled handle is inert, so the plain and the renewing sweep are the
    // same operation here. What a cancel sets off (an onCancel) and appends to
    // the lists stays in the new ones.
    void sweep();
};

}  // namespace lumeko
