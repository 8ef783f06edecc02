#pragma once
// What the positions-and-size lessons share: a lesson base with the small
// steps every family takes (the press of an item, the click, a sparkle on top
// of the lesson, a tint, focus registration), and the builders of the
// scenes that several families show (stumps, hanging shelves, the compared
// pairs, the corner box).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/input/events.hpp"

namespace lumeko::lessons::positions_size {

// The tints that mark an item: the grey of a wrong copy, the dark of a
// compared picture that was not asked, the grey of an item already heard.
inline constexpr lk::Color kGrey{0.5, 0.5, 0.5, 0.8};
inline constexpr lk::Color kDarkened{0.1, 0.1, 0.1, 0.8};
inline constexpr lk::Color kDim{0.2, 0.2, 0.2, 0.7};
inline constexpr lk::Color kHeard{100.0 / 255, 100.0 / 255, 100.0 / 255, 1};
inline constexpr lk::Color kNoTint{1, 1, 1, 1};

// One choosable thing of a lesson: the object that takes the touch (a group
// or the picture itself), its picture, its shadow when it has one, and its word.
struct Item {
    lk::DisplayPtr node = {};
    lk::ImagePtr pic = {};
    lk::ImagePtr shadow = {};
    std::string name = {};
    bool isOk = false;
    bool taken = false;
};

// The pairs the comparing lessons show. `first` carries the first word of
// the pair (taller, shorter, bigger), `second` the other.
enum class PairKind { TallShort, Bars, BigSmall, Animals };

struct Pair {
    Item first, second;
    int ran = 1;  // BigSmall: 1 one stone at two scales, 2 the picture pair
    int id = 2;   // BigSmall: the stone's number
    // The pictures drop in from above instead of shrinking into place.
    bool dropsIn() const { return ran == 1 && id == 4; }
};

// Shelf of the hanging shelves: the board and the ball on it.
struct Shelf {
    lk::GroupPtr group;
    lk::ImagePtr board, ball;
    std::string name;  // "top", "middle", "bottom"
    bool isOk = false;
};

// The box in the bottom right corner: a back below the items and a front above.
struct Box {
    lk::ImagePtr back, front;
};

class PositionsLesson : public Lesson {
  public:
    using Lesson::Lesson;

  protected:
    // The press of an item was taken: the question voice stops, the overlay
    // locks, the column closes.
    void pressed();
    double say(const std::string& key, int channel, std::function<void()> then = {});
    // A sparkle burst on top of the lesson at the centre of the object.
    void sparkleAt(const lk::DisplayPtr& obj, SparkleOptions options);
    // The stage centre of an object's bounds.
    static Point centreOf(const lk::DisplayObject& obj);
    // Every phase of every touch on the object is taken by `fn`.
    void listen(lk::DisplayObject& obj, std::function<void(const lk::TouchEvent&)> fn);
    // A blink that the lesson stops itself.
    void blink(const lk::DisplayPtr& obj);
    static void stopBlink(lk::DisplayObject& obj);

    // ---- builders -----------------------------------------------------------------
    // Three stumps over which copies stand (left, middle, right), in `into`.
    std::vector<lk::ImagePtr> stumps(lk::Group& into, bool visible);
    // The stumps a scenery of stumps holds, left to right.
    static std::vector<lk::ImagePtr> stumpsOf(const lk::Group& scenery);
    // Three hanging shelves top, middle, bottom, inserted bottom first so
    // that the top shelf is in front.
    std::vector<Shelf> shelves(lk::Group& into, bool tabletBall);
    // The compared pair, placed in `into` (the pictures' and the view's layout).
    Pair pair(PairKind kind, lk::Group& into);
    // Brings the pair in as its kind does (`arrived` for each item when it
    // has landed); returns the time input opens, in ms after the start.
    double revealPair(PairKind kind, Pair& p, std::function<void(Item&)> arrived = {});
    // Sends the pair away; returns the exit's length.
    double leavePair(PairKind kind, Pair& p);
    // Items standing in a row come in one by one, 500 ms apart, each from the
    // side its word names (a middle one fades in where it stands).
    void revealRow(const std::vector<Item>& items);
    // Shelves come down one by one, 300 ms apart, each then its ball.
    void revealShelves(const std::vector<Item>& items);
    // Shelves rise away one by one in the order of their words; the exit's length.
    double leaveShelves(const std::vector<Item>& items, const std::vector<std::string>& order);
    // Moves a group down just enough that nothing of it hides under the
    // question bar (tall pictures, the top shelf), as far as the stage allows.
    static void keepBelowQuestion(lk::Group& g);
    // The white board of the bar lessons, centred on (440, 240).
    lk::GroupPtr barBoard();
    // The box; `scale` before the aspect correction.
    Box box(double scale);
    // The box around the view: its back just below the view, its front above,
    // centred `fromRight` of its width from the right edge and half its
    // height from the bottom, turned anticlockwise.
    void layBox(const Box& b, double fromRight);
};

}  // namespace lumeko::lessons::positions_size
