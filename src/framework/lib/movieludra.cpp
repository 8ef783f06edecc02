#include "framework/lib/movieludra.hpp"

#include <cmath>

#include "platform/display/image.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

MovieClip::MovieClip(lk::Motion& motion, std::vector<std::shared_ptr<lk::Image>> frames)
    : motion_(motion), frames_(std::move(frames)) {
    anchorChildren = true;
    for (auto& f : frames_) {
        f->x = 0;
        f->y = 0;
        f->rotation = 0;
        f->xScale = 1;
        f->yScale = 1;
        f->anchorX = 0.5;
        f->anchorY = 0.5;
        f->isVisible = false;
        insert(f);
    }
    for (int i = 1; i <= frameCount(); ++i) playlist_.push_back(i);
    if (!frames_.empty()) showFrame(1, true);
}

MovieClip::~MovieClip() {
    listener_.cancel();
}

void MovieClip::showFrame(int n, bool shown) {
    if (n >= 1 && n <= frameCount()) frames_[std::size_t(n - 1)]->isVisible = shown;
}

void MovieClip::startEvents() {
    listener_.cancel();
    std::weak_ptr<DisplayObject> self = weak_from_this();
    listener_ = motion_.onEnterFrame(
        [self](const lk::FrameEvent&) {
            if (auto p = self.lock()) static_cast<MovieClip&>(*p).repeatFunction();
        },
        self);
}

void MovieClip::play(ClipPlayOptions o) {
    listener_.cancel();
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
    if (std::isnan(n)) {
        lk::Log::debug("At movieludra:stopAtFrame\tError: not numner");
        return;
    }
    if (n < 1 || n > frameCount() || n != std::floor(n)) {
        lk::Log::debug("At movieludra:stopAtFrame\tError: not Frame");
        return;
    }
    listener_.cancel();
    showFrame(current_, false);
    current_ = int(n);
    showFrame(current_, true);
    running_ = current_;
}

void MovieClip::repeatFunction() {
    if (playlist_.empty()) return;
    showFrame(current_, false);
    running_ += speed_;
    if (std::floor(running_) > current_) {
        ++listPos_;
        if (listPos_ > playlist_.size()) {
            bool ended = false;
            if (loopCount_ > 0) {
                ++loopsDone_;
                ended = loopsDone_ == loopCount_;
            }
            listPos_ = 1;
            if (ended) {
                current_ = playlist_.front();
                running_ = current_;
                showFrame(current_, true);
                listener_.cancel();
                if (removeAtEnd_) removeSelf();
                alpha = endAlpha_;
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
    std::vector<std::shared_ptr<lk::Image>> frames;
    for (const auto& f : files) {
        if (f.empty()) break;
        const double w = size ? size->first : 0;
        const double h = size ? size->second : 0;
        frames.push_back(loader_ ? loader_(f, w, h) : lk::Image::create(f, w, h));
    }
    if (frames.empty()) lk::Log::error("movieludra.newAnim: no frames");
    return std::make_shared<MovieClip>(motion_, std::move(frames));
}

}  // namespace lumeko
