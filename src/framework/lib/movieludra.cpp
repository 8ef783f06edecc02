/*
 * Plays a list of pictures by showing one at a time inside a group. The factory binds file names
 * and a picture loader into a clip, which decodes a picture when it is first needed. Playing
 * resets the playlist state and registers a frame listener; each event then runs one step, which
 * may move to the next playlist entry, wrap round or end the run. The current frame, the running
 * position and the playlist position must change together, or the next step hides or compares the
 * wrong frame.
 */
#include "framework/lib/movieludra.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/image.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

MovieClip::MovieClip(lk::Motion& motion, int frameCount, FrameLoader load)
    : motion_(motion), load_(std::move(load)), frames_(std::size_t(std::max(frameCount, 0))) {
    anchorChildren = true;
    for (int i = 1; i <= frameCount; ++i) playlist_.push_back(i);
    if (!frames_.empty()) showFrame(1, true);
}

MovieClip::~MovieClip() {
    listener_.cancel();
}

const std::shared_ptr<lk::Image>& MovieClip::frameImage(int n) {
    auto& f = frames_[std::size_t(n - 1)];
    // The caller must pass n in 1..frameCount(), as the index is not checked here, and the loader
    // must return a picture, as it is used at once.
    if (!f) {
        f = load_(n);
        f->x = 0;
        f->y = 0;
        f->rotation = 0;
        f->xScale = 1;
        f->yScale = 1;
        f->anchorX = 0.5;
        f->anchorY = 0.5;
        // Added hidden, so decoding a frame ahead of time does not draw it over the current one.
        f->isVisible = false;
        insert(f);
    }
    return f;
}

void MovieClip::showFrame(int n, bool shown) {
    // Lets a clip without frames keep current_ at 1 without touching the empty vector.
    if (n < 1 || n > frameCount()) return;
    // A frame never shown need not be decoded to be hidden.
    if (shown)
        frameImage(n)->isVisible = true;
    else if (const auto& f = loadedFrame(n))
        f->isVisible = false;
}

void MovieClip::startEvents() {
    listener_.cancel();
    // A weak reference, so the listener does not keep its own clip alive. It is empty unless a
    // shared_ptr owns the clip, and then no step would run.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    listener_ = motion_.onEnterFrame(
        [self](const lk::FrameEvent&) {
            if (auto p = self.lock()) static_cast<MovieClip&>(*p).repeatFunction();
        },
        self);
}

void MovieClip::play(ClipPlayOptions o) {
    listener_.cancel();
    // Must come before current_ changes, or the old picture would stay visible beside the new one.
    showFrame(current_, false);

    playlist_.clear();
    for (int i = 1; i <= frameCount(); ++i) playlist_.push_back(i);
    listPos_ = 1;
    loopCount_ = 0;
    loopsDone_ = 0;
    removeAtEnd_ = false;
    endAlpha_ = 1;
    onComplete_ = nullptr;

    if (!o.frame.empty()) {
        std::vector<int> list;
        for (int n : o.frame) {
            if (n >= 1 && n <= frameCount()) list.push_back(n);
        }
        if (list.size() != o.frame.size())
            lk::Log::error("movieludra: playlist holds frames the clip does not have");
        // With five frames, {4, 9} plays {4}. If no entry is valid, the full playlist built above
        // stays.
        if (!list.empty()) playlist_ = std::move(list);
    }
    if (o.loop) loopCount_ = *o.loop > 0 ? *o.loop : 0;
    if (o.remove) removeAtEnd_ = *o.remove;
    if (o.alpha) endAlpha_ = *o.alpha;
    onComplete_ = std::move(o.onComplete);

    if (playlist_.empty()) return;  // a clip without frames
    current_ = playlist_.front();
    showFrame(current_, true);
    running_ = current_;
    startEvents();
}

void MovieClip::stop() {
    listener_.cancel();
}

void MovieClip::stopAtFrame(double n) {
    // Tested apart from the range check so that it gets its own message.
    if (std::isnan(n)) {
        lk::Log::debug("At movieludra:stopAtFrame\tError: not numner");
        return;
    }
    if (n < 1 || n > frameCount() || n != std::floor(n)) {
        lk::Log::debug("At movieludra:stopAtFrame\tError: not Frame");
        return;
    }
    listener_.cancel();
    // The playlist and its options stay as they were, and onComplete is not called.
    showFrame(current_, false);
    current_ = int(n);
    showFrame(current_, true);
    running_ = current_;
}

void MovieClip::repeatFunction() {
    if (playlist_.empty()) return;
    showFrame(current_, false);
    // running_ gathers fractions until it reaches the next whole number. At speed 0.25 from frame
    // 4 it goes 4.25, 4.5, 4.75, 5, so the fourth event moves on. It restarts from the new frame
    // number, so playlists may jump or run backwards, and a speed above 1 still moves one entry
    // per event.
    running_ += speed_;
    if (std::floor(running_) > current_) {
        ++listPos_;
        if (listPos_ > playlist_.size()) {
            bool ended = false;
            // A count of 0 never sets ended, so the clip loops until stopped.
            if (loopCount_ > 0) {
                ++loopsDone_;
                ended = loopsDone_ == loopCount_;
            }
            listPos_ = 1;
            if (ended) {
                // A finished clip rests on its first entry: {4, 5} with loop 3 ends on frame 4
                // after showing 5 for the third time.
                current_ = playlist_.front();
                running_ = current_;
                showFrame(current_, true);
                listener_.cancel();
                if (removeAtEnd_) removeSelf();
                alpha = endAlpha_;
                // Moved to a local first, because the callback may call play, which overwrites
                // onComplete_. All other state is settled by now, so a new run started there is
                // not undone.
                auto done = std::move(onComplete_);
                onComplete_ = nullptr;
                if (done) done();
                return;
            }
        }
        current_ = playlist_[listPos_ - 1];
        running_ = current_;
    }
    showFrame(current_, true);
}

MovieLudra::MovieLudra(lk::Motion& motion, ImageLoader loader)
    : motion_(motion), loader_(std::move(loader)) {}

MovieClipPtr MovieLudra::newAnim(const std::vector<std::string>& files,
                                 std::optional<std::pair<double, double>> size) {
    std::vector<std::string> names;
    for (const auto& f : files) {
        // The first empty name ends the list: "a.png", "b.png", "", "c.png" makes two frames.
        if (f.empty()) break;
        names.push_back(f);
    }
    if (names.empty()) lk::Log::error("movieludra.newAnim: no frames");
    const double w = size ? size->first : 0;
    const double h = size ? size->second : 0;
    // Read before the capture below moves names away.
    const int count = int(names.size());
    // The clip gets its own copy of the loader and names, but holds motion_ by reference, so the
    // motion object must outlive it.
    return std::make_shared<MovieClip>(
        motion_, count, [loader = loader_, names = std::move(names), w, h](int n) {
            const std::string& file = names[std::size_t(n - 1)];
            return loader ? loader(file, w, h) : lk::Image::create(file, w, h);
        });
}

}  // namespace lumeko
