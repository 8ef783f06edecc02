#pragma once
// A scroll view: a window of width x height points onto a larger content,
// dragged by touch along the axes that are switched on. What lies outside
// the window is clipped (drawing and touches). The content never scrolls past
// its edges: its position runs from (0, 0) to (width - content width,
// height - content height), and a content smaller than the window stays put.
//
// A touch that begins on empty space in the view scrolls it. A child with a
// touch listener of its own gets its touches first: when its listener lets
// the "moved" phases pass (returns false), a clear drag becomes the view's
// (and the child gets no "ended"); a child that keeps its moves can hand a
// drag over with takeFocus(event).
//
// The view's origin is its top left corner.
#include <memory>
#include <optional>

#include "platform/display/display_object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/input.hpp"

namespace lk {

struct ScrollViewOptions {
    double left = 0, top = 0, width = 0, height = 0;
    // Size of the content; 0 takes the content's own extent from its origin.
    double scrollWidth = 0, scrollHeight = 0;
    bool horizontalScroll = true;
    bool verticalScroll = true;
    std::optional<Color> background = std::nullopt;  // none: see-through
};

class ScrollView : public Group {
  public:
    static std::shared_ptr<ScrollView> create(Input& input, ScrollViewOptions options);
    ScrollView(Input& input, ScrollViewOptions options);
    const char* kind() const override { return "scrollView"; }

    Group& content() const { return *content_; }
    void add(DisplayPtr obj, int index = -1) { content_->insert(std::move(obj), index); }

    double viewWidth() const { return options_.width; }
    double viewHeight() const { return options_.height; }
    void setScrollSize(double w, double h);
    double scrollWidth() const;
    double scrollHeight() const;

    // Where the content's origin stands in the view (0, 0 at rest; negative
    // once scrolled), held within the limits.
    void scrollTo(double x, double y);
    Point contentPosition() const { return {content_->x, content_->y}; }

    // Takes over a touch that began elsewhere (a child's), so that it scrolls the view.
    void takeFocus(const TouchEvent& ev);
    bool isDragging() const { return dragging_; }

  protected:
    void attach();
    // Called after every change of the content position.
    virtual void onScrolled() {}
    bool onTouch(const TouchEvent& ev);

    Input& input_;
    ScrollViewOptions options_;
    std::shared_ptr<Rect> backdrop_;
    GroupPtr content_;

  private:
    // Follows touch ev from here, as a drag already (taken over) or not yet.
    void track(const TouchEvent& ev, bool dragging);

    int touchId_ = -1;
    bool tracking_ = false, dragging_ = false;
    double startX_ = 0, startY_ = 0, fromX_ = 0, fromY_ = 0;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace lk
