/*
 * Moves a content group inside a fixed window by finger. track notes where the finger and the
 * content stood, and later moves set the content to that position plus the finger's whole way, so
 * rounding does not build up from move to move. scrollTo clamps the result and then calls
 * onScrolled, the hook for subclasses. A touch comes in by its own began phase, by takeFocus, or
 * by a move that a child let pass.
 */
#include "platform/widget/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/mask.hpp"

namespace lk {
namespace {
// How far a finger moves before a touch counts as a drag.
constexpr double kDragSlop = 6;
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Input& input, ScrollViewOptions options) {
    auto v = std::make_shared<ScrollView>(input, std::move(options));
    v->attach();
    return v;
}

ScrollView::ScrollView(Input& input, ScrollViewOptions options)
    : input_(input), options_(std::move(options)) {
    name = "scrollView";
    x = options_.left;
    y = options_.top;
    // A negative size counts as 0 here, for the backdrop and the mask.
    const double w = std::max(0.0, options_.width), h = std::max(0.0, options_.height);
    backdrop_ = Rect::create(w / 2, h / 2, w, h);
    if (options_.background) {
        backdrop_->setFillColor(*options_.background);
    } else {
        backdrop_->alpha = 0;
        backdrop_->isHitTestable = true;  // drags on empty space still scroll
    }
    insert(backdrop_);
    content_ = Group::create();
    content_->name = "content";
    insert(content_);
    // The window clips its content (drawing and touches).
    const int mw = std::max(1, int(std::ceil(w))), mh = std::max(1, int(std::ceil(h)));
    // The mask is opaque all over and at least one pixel each way. Sizes round up: a window 157.5
    // wide gets 158 pixels with its centre at 79, so the left edge stays at 0.
    setMask(Mask::fromPixels(PixelBuffer(mw, mh, Rgba{255, 255, 255, 255})));
    maskX = mw / 2.0;
    maskY = mh / 2.0;
}

void ScrollView::attach() {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    input_.addTouchListener(*this, [weak](const TouchEvent& ev) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        return self && self->onTouch(ev);
    });
}

// Scrolling to the present position clamps it against the new size, so a content that shrank is
// pulled back into range.
void ScrollView::setScrollSize(double w, double h) {
    options_.scrollWidth = w;
    options_.scrollHeight = h;
    scrollTo(content_->x, content_->y);
}

double ScrollView::scrollWidth() const {
    if (options_.scrollWidth > 0) return options_.scrollWidth;
    return std::max(0.0, content_->boundsUnder(Affine{}).xMax);
}

double ScrollView::scrollHeight() const {
    if (options_.scrollHeight > 0) return options_.scrollHeight;
    return std::max(0.0, content_->boundsUnder(Affine{}).yMax);
}

void ScrollView::scrollTo(double px, double py) {
    // With a window 480 high, a content of 720 may stand from -240 to 0. One of 300 would give
    // 180, which min turns into 0, so it cannot move and clamp never gets a lower limit above its
    // upper one.
    const double minX = std::min(0.0, options_.width - scrollWidth());
    const double minY = std::min(0.0, options_.height - scrollHeight());
    // A position that is not finite leaves its axis where it is.
    if (std::isfinite(px)) content_->x = std::clamp(px, minX, 0.0);
    if (std::isfinite(py)) content_->y = std::clamp(py, minY, 0.0);
    onScrolled();
}

// The drag starts at once, without the slop: the next move already scrolls.
void ScrollView::takeFocus(const TouchEvent& ev) { track(ev, true); }

void ScrollView::track(const TouchEvent& ev, bool dragging) {
    tracking_ = true;
    dragging_ = dragging;
    touchId_ = ev.id;
    startX_ = ev.x;
    startY_ = ev.y;
    fromX_ = content_->x;
    fromY_ = content_->y;
    input_.setFocus(this, ev.id);
}

bool ScrollView::onTouch(const TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began:
            track(ev, false);
            return true;
        case TouchPhase::Moved: {
            if (!tracking_) {
                // A touch that began on a child which lets its moves pass: once it
                // has moved clearly, it is a drag of the view (and no longer the
                // child's tap). A jittery tap stays the child's.
                const double mx = options_.horizontalScroll ? ev.x - ev.xStart : 0;
                // An axis that is switched off adds nothing, so a sideways swipe on a vertical
                // view stays the child's.
                const double my = options_.verticalScroll ? ev.y - ev.yStart : 0;
                if (std::hypot(mx, my) <= kDragSlop) return false;
                tracking_ = true;
                dragging_ = true;
                touchId_ = ev.id;
                // The start is where the finger first came down, so the way already gone is caught
                // up at once: 10 points down at takeover scrolls by 10.
                startX_ = ev.xStart;
                startY_ = ev.yStart;
                fromX_ = content_->x;
                fromY_ = content_->y;
                input_.setFocus(this, ev.id);
            }
            if (ev.id != touchId_) return false;
            const double dx = options_.horizontalScroll ? ev.x - startX_ : 0;
            const double dy = options_.verticalScroll ? ev.y - startY_ : 0;
            // Moves of 4 and 4 make about 5.7, still a tap; 5 and 5 make about 7.1, a drag. Once
            // set, it holds until the touch ends, even if the finger comes back.
            if (!dragging_ && std::hypot(dx, dy) > kDragSlop) dragging_ = true;
            if (dragging_) scrollTo(fromX_ + dx, fromY_ + dy);
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!tracking_ || ev.id != touchId_) return false;
            tracking_ = false;
            dragging_ = false;
            touchId_ = -1;
            input_.setFocus(nullptr, ev.id);
            return true;
    }
    return false;
}

}  // namespace lk
