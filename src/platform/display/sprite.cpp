/*
 * Cuts a sheet into frames and plays them by time. A sprite keeps a 1-based position within its
 * current sequence, which sheetFrame() turns into a sheet frame and ImageSheet::frameRect into a
 * pixel rectangle. play() enters the sprite in a shared list of weak references; advanceAll()
 * steps the sprites in it and then drops those that have stopped, been removed or died.
 */
#include "platform/display/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "platform/system/log.hpp"

namespace lk {

namespace {
// Weak references, so that playing does not keep a sprite alive.
std::vector<std::weak_ptr<DisplayObject>>& playing() {
    static std::vector<std::weak_ptr<DisplayObject>> p;
    return p;
}
}  // namespace

// --- ImageSheet -------------------------------------------------------------------

std::shared_ptr<ImageSheet> ImageSheet::create(const std::string& path, SheetOptions options) {
    return std::make_shared<ImageSheet>(TextureCache::load(path), options);
}

ImageSheet::ImageSheet(TexturePtr texture, SheetOptions options)
    : texture_(std::move(texture)), options_(options) {
    const int tw = texture_ ? texture_->width() : 0, th = texture_ ? texture_->height() : 0;
    if (texture_ && texture_->isPlaceholder()) {
        // The whole placeholder is one frame, so something visible is drawn.
        options_.frameWidth = tw;
        options_.frameHeight = th;
        options_.frameCount = 1;
        return;
    }
    if (options_.frameWidth <= 0 || options_.frameWidth > tw) options_.frameWidth = tw;
    if (options_.frameHeight <= 0 || options_.frameHeight > th) options_.frameHeight = th;
    // Only whole frames count: a 200 x 100 sheet of 64 x 64 frames has 3 columns and 1 row, and
    // the rest is left over.
    const int cols = options_.frameWidth > 0 ? tw / options_.frameWidth : 0;
    const int rows = options_.frameHeight > 0 ? th / options_.frameHeight : 0;
    const int most = cols * rows;
    if (options_.frameCount <= 0 || options_.frameCount > most) {
        if (options_.frameCount > most) {
            Log::error("sprite: sheet " + texture_->path() + " holds " + std::to_string(most) +
                       " frames, not " + std::to_string(options_.frameCount));
        }
        // Too large a count is logged and cut; zero or less takes what fits without a log. The
        // count is never below 1.
        options_.frameCount = std::max(most, 1);
    }
}

void ImageSheet::frameRect(int frame, int& sx, int& sy, int& sw, int& sh) const {
    sw = options_.frameWidth;
    sh = options_.frameHeight;
    const int cols = sw > 0 && texture_ ? std::max(texture_->width() / sw, 1) : 1;
    // Out-of-range frames show the first or last one. With 4 columns of 64 x 64, frame 6 has index
    // 5: column 1, row 1, so its corner is (64, 64).
    const int i = std::clamp(frame, 1, std::max(options_.frameCount, 1)) - 1;
    sx = (i % cols) * sw;
    sy = (i / cols) * sh;
}

// --- Sprite -----------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::create(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
    return std::make_shared<Sprite>(std::move(sheet), std::move(sequences));
}

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    if (sheet_) {
        width_ = sheet_->frameWidth();
        height_ = sheet_->frameHeight();
        if (sheet_->texture()) fileImage = sheet_->texture()->path();
    }
    if (!sequences_.empty()) sequence_ = sequences_.front().name;
}

Sprite::~Sprite() = default;

// Null when no sequence has the current name, as for a sprite made without any; callers then count
// in sheet frames. Of two with the same name, the first is used.
const SpriteSequence* Sprite::current() const {
    for (const auto& s : sequences_) {
        if (s.name == sequence_) return &s;
    }
    return nullptr;
}

void Sprite::setSequence(const std::string& name) {
    for (const auto& s : sequences_) {
        if (s.name == name) {
            sequence_ = name;
            frame_ = 1;
            elapsed_ = 0;
            loops_ = 0;
            playing_ = false;
            return;
        }
    }
    Log::error("sprite: no sequence named " + name);
}

namespace {
// Frames in one pass. An explicit list wins over count, and the result is at least 1, so advance()
// can divide by it.
int framesIn(const SpriteSequence* s, const ImageSheetPtr& sheet) {
    if (!s) return sheet ? std::max(sheet->frameCount(), 1) : 1;
    if (!s->frames.empty()) return int(s->frames.size());
    return std::max(s->count, 1);
}
}  // namespace

void Sprite::setFrame(int frame) {
    frame_ = std::clamp(frame, 1, framesIn(current(), sheet_));
    // The new frame starts with its full time ahead of it.
    elapsed_ = 0;
}

int Sprite::sheetFrame() const {
    const SpriteSequence* s = current();
    if (!s) return frame_;
    if (!s->frames.empty()) return s->frames[std::clamp(frame_, 1, int(s->frames.size())) - 1];
    // Both numbers are 1-based, hence the - 1: start 9 and frame 3 show sheet frame 11.
    return s->start + frame_ - 1;
}

void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    // A sprite that no shared_ptr owns cannot be listed; it moves only by direct calls to
    // advance().
    if (auto self = weak_from_this(); !self.expired()) playing().push_back(self);
}

void Sprite::pause() {
    playing_ = false;
}

void Sprite::advance(double dtMs) {
    if (!playing_ || isRemoved()) return;
    const SpriteSequence* s = current();
    const int n = framesIn(s, sheet_);
    const double total = s ? s->time : 1000.0;
    // A time of 800 ms over 8 frames gives 100 ms each. A time of zero or less falls back to a
    // thirtieth of a second, which also keeps the loop below finite.
    const double perFrame = total > 0 ? total / n : 1000.0 / 30;
    elapsed_ += dtMs;
    // A long step may pass several frames, and the remainder is kept: 250 ms at 100 ms a frame
    // moves two and leaves 50.
    while (elapsed_ >= perFrame && playing_) {
        elapsed_ -= perFrame;
        // A pass is counted only when its last frame has run out: with loopCount 2, the first end
        // goes back to frame 1 and the second stops.
        if (frame_ < n) {
            ++frame_;
        } else if (s && s->loopCount > 0 && ++loops_ >= s->loopCount) {
            playing_ = false;  // ends on its last frame
        } else {
            frame_ = 1;
        }
    }
}

void Sprite::advanceAll(double dtMs) {
    auto& list = playing();
    // Copy: advancing never adds, but a removal hook might.
    const auto copy = list;
    for (const auto& w : copy) {
        // The lock keeps the sprite alive through its step. The cast holds because only
        // Sprite::play() adds to the list.
        if (auto obj = w.lock()) static_cast<Sprite&>(*obj).advance(dtMs);
    }
    // Pruned after the loop, so a sprite that reached its end in this step goes now.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::weak_ptr<DisplayObject>& w) {
                                  auto o = w.lock();
                                  return !o || !static_cast<Sprite&>(*o).isPlaying() ||
                                         o->isRemoved();
                              }),
               list.end());
}

void Sprite::clearAll() {
    // Only the list is emptied; each sprite's own playing flag stays as it was.
    playing().clear();
}

}  // namespace lk
