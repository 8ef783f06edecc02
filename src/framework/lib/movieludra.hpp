#pragma once
// Frame animations made of one picture per frame (the mascot, the menu's
// butterflies, two-frame boxes and pots). A clip is a group that shows one of
// its frames at a time and steps through its playlist on the per-frame event,
// a fraction of a frame per event, so the same pictures can play slowly or
// quickly. Its frame listener is its own (no sweep stops it) and ends when the
// clip is taken off the display.
//
// A clip decodes frame 1 when it is made (its size) and every other frame the
// first time it shows, so a clip of many frames (the mascot's 45) costs
// little to build and nothing is decoded that never plays.
//
//   auto box = app.movieludra().newAnim(GFunc::createPathImage("image/play/box.png", 2));
//   box->stopAtFrame(2);                                  // the open box
//   clip->setSpeed(0.2);
//   clip->play({.frame = {4, 5}, .loop = 3, .onComplete = [] { ... }});
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lk {
class Image;
}

namespace lumeko {

struct ClipPlayOptions {
    std::vector<int> frame = {};       // the playlist; empty: every frame in order
    std::optional<int> loop = {};      // passes before the clip stops; 0 or less: endless
    std::optional<bool> remove = {};   // leave the parent group when the last pass ends
    std::optional<double> alpha = {};  // the clip's alpha when the last pass ends
    std::function<void()> onComplete = {};
};

class MovieClip : public lk::Group {
  public:
    // Makes frame n (1-based) the first time it is needed.
    using FrameLoader = std::function<std::shared_ptr<lk::Image>(int n)>;
    MovieClip(lk::Motion& motion, int frameCount, FrameLoader load);
    ~MovieClip() override;

    // Starts afresh: the playlist, loop, remove, alpha and onComplete of an
    // earlier play are dropped; the speed stays.
    void play(ClipPlayOptions options = {});
    // The frame events stop; the current frame stays shown.
    void stop();
    // Stops and shows frame n (1-based). Not a number, or not a frame of the
    // clip: a diagnostic line, and nothing changes.
    void stopAtFrame(double n);
    // From the next frame event on.
    void setSpeed(double s) { speed_ = s; }

    // The frame step that the clip's per-frame listener runs.
    void repeatFunction();

    int frameCount() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    double speed() const { return speed_; }
    bool isPlaying() const { return listener_.isActive(); }
    const std::vector<int>& playlist() const { return playlist_; }
    // Frame n's picture, decoded now if it was not yet.
    const std::shared_ptr<lk::Image>& frameImage(int n);
    // Frame n's picture if it has been decoded, else null.
    const std::shared_ptr<lk::Image>& loadedFrame(int n) const {
        return frames_[std::size_t(n - 1)];
    }

  private:
    void showFrame(int n, bool shown);
    void startEvents();

    lk::Motion& motion_;
    FrameLoader load_;
    std::vector<std::shared_ptr<lk::Image>> frames_;  // null until decoded
    std::vector<int> playlist_;
    std::size_t listPos_ = 1;  // 1-based
    int current_ = 1;
    double running_ = 1;
    double speed_ = 1;
    int loopCount_ = 0;
    int loopsDone_ = 0;
    bool removeAtEnd_ = false;
    double endAlpha_ = 1;
    std::function<void()> onComplete_;
    lk::FrameHandle listener_;
};
using MovieClipPtr = std::shared_ptr<MovieClip>;

class MovieLudra {
  public:
    using ImageLoader =
        std::function<std::shared_ptr<lk::Image>(const std::string& file, double w, double h)>;
    MovieLudra(lk::Motion& motion, ImageLoader loader);

    // A clip of the files up to the first empty name (at least one picture),
    // each at the given size {width, height} or at its own. Frame 1 shows;
    // nothing plays until asked.
    MovieClipPtr newAnim(const std::vector<std::string>& files,
                         std::optional<std::pair<double, double>> size = std::nullopt);

  private:
    lk::Motion& motion_;
    ImageLoader loader_;
};

}  // namespace lumeko
