#pragma once
// `func`: the effects and builders that every lesson and the overlay share.
//
// Effects (sparkle bursts, explosions, fireworks, the box star) build a new
// group, start their tweens or timers and return the group at once; the
// caller inserts it into one of its own groups. Their pictures remove
// themselves when their last tween ends; a timer of an effect is tied to its
// group, so removing the group (or any ancestor) first is always safe.
//
// Builders return a new group whose children are centred on the group's
// position: the children are shifted once, when the group is built, so that
// the centre of their box is the group's origin. (The box is fixed at build
// time so that a turning wheel or a growing burst picture never moves the rest
// of the group.) Two exceptions: the drawing shape, whose children stand at
// the group's own coordinates, and the puzzle quarter, whose picture stays on
// the group's origin (its hit square lies off in its quarter). The caller
// inserts the group and places it.
//
// The group's parts are typed members (`train`, `banh`, `obj`, `no1` ...),
// and its methods are member functions. Timers and tweens that a method
// starts go into the shared lists of `global` (`timer`, `tween`), unless
// noted; every one of them is also tied to the object it moves, so it ends
// with that object.
//
//   auto fx = func.eff_mulExplosion();          // fireworks of a won lesson
//   geff->insert(fx);
//   auto train = func.c_train2();
//   view->insert(train);
//   train->x = 1200; train->y = 340;
//   train->stop();
//   train->run(-800, {.onComplete = [] { ... }, .obj = {item1, item2, item3}});
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/global.hpp"
#include "framework/lib/mathlib.hpp"
#include "framework/lib/movieludra.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/motion/motion.hpp"

namespace lk {
class Audio;
}

namespace lumeko {

class Animation;
class App;
class Func;
class MovieLudra;
struct ContentTables;

// A colour {r, g, b}, components 0..1 (a component above 1 counts as 1).
using Rgb = lk::Color;
// 0..255 components, as the tables of colours are written.
inline Rgb rgb255(double r, double g, double b) {
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

// ---------------------------------------------------------------------------
// Effects

struct SparkleOptions {
    std::string img = "star1";      // "effect/<img>.png": "star1", "star3", "eff1", "eff2"
    int len = 20;                   // spread in points, and turn (10 x -len..len degrees)
    int sl = 2;                     // pictures per quadrant (4 x sl in all)
    std::optional<Rgb> color = {};  // default: one pastel drawn per burst
    double yroi = 0;                // downward drift while fading
    double scale = 1;               // scale every picture grows to
};

// A sparkle burst. The group stays at the origin of its parent: the point is
// read in the parent's coordinates.
class SparkleGroup : public lk::Group {
  public:
    // The burst's pictures, in the order they were made (they remove
    // themselves, so an entry may have expired).
    std::vector<lk::DisplayRef> arr;
    Rgb color;  // the tint every picture took
};

// One explosion: its group is placed at the point and scaled by the aspect
// factors; the picture sits at the group's origin.
class ExplosionGroup : public lk::Group {
  public:
    lk::DisplayRef picture;
};

// Fireworks: three endless timers keep adding explosions until the shared
// timer list is swept or the group is removed.
class FireworksGroup : public lk::Group {
  public:
    std::vector<lk::TimerHandle> timers;  // period, period + 200, period + 100
};

struct OpenBoxOptions {
    double len = 40;  // added to the rise
};

// A box star: starts at (obj.x +- 20, obj.y + 5) in the coordinates of the
// object's parent (insert it into that parent).
class BoxStarGroup : public lk::Group {
  public:
    lk::DisplayRef star;
};

// ---------------------------------------------------------------------------
// Trains

struct TrainRunOptions {
    std::optional<double> speed = {};       // default 5 (reward train), 2 (carrier)
    std::function<void()> onComplete = {};  // once, when the run ends
    std::vector<lk::DisplayRef> obj = {};   // carried along by the same distance
    lk::DisplayRef group = {};              // tweened to x = -(distance of the run)
};

class TrainGroup : public lk::Group {
  public:
    enum class Kind { Reward, Carrier };
    Kind kindOfTrain() const { return kind_; }

    lk::ImagePtr train;                 // the body
    std::vector<lk::ImagePtr> banh;     // the wheels, in the order of the wheel table
    std::vector<lk::ImagePtr> ghe;      // carrier train: three seats, behind the body, alpha 0
    lk::TimerHandle timer;              // wheel timer of the current run
    lk::TweenHandle tween;              // the train's own tween of the current run
    std::optional<TweenList> arrtween;  // tweens of the carried objects (none before a run)

    // Runs the train so that its left edge heads for x (stage points) and
    // returns the run's duration T = 10 x |x - left edge| / speed ms; nothing
    // (and no move) when x is missing or not a number.
    // Reward train: the run ends when its left edge has reached x.
    // Carrier train: the run ends when its left edge is at -50 or further left,
    // or when its tween has reached x.
    std::optional<double> run(std::optional<double> x, TrainRunOptions options = {});
    // Ends the current run without onComplete; the train and the carried
    // objects stay where they are. Before any run it prints the sweep's
    // diagnostic and changes nothing else.
    void stop();
    // True between run and the run's end (or stop).
    bool isRunning() const { return running_; }

    // The train's left edge on the stage now: the left side of the box its
    // pictures had when it was built (a turning wheel does not move it).
    double leftEdge() const;
    // The train's width on the stage, as built (the same whatever the wheels' turn).
    double trainWidth() const;

  private:
    friend class Func;
    Func* func_ = nullptr;
    Kind kind_ = Kind::Reward;
    lk::Bounds box_;  // the pictures' box when built, in the group's coordinates
    bool running_ = false;
    unsigned runId_ = 0;
};
using TrainPtr = std::shared_ptr<TrainGroup>;

// ---------------------------------------------------------------------------
// Things that pop

class BubbleGroup : public lk::Group {
  public:
    lk::ImagePtr obj;  // the number picture, under bg
    lk::ImagePtr bg;   // the bubble picture
    int name = 0;      // the number
    // Set by a lesson that gives the bubble a physics body, with the function
    // that takes the body away again; the pop calls it and clears both.
    bool isBody = false;
    std::function<void()> removeBody;

    // Pops the bubble: 10 ms later the body goes (when there is one), the
    // bubble pulses, the bubble picture vanishes with "toBig" in 100 ms,
    // leaving the number, and then the callback runs.
    void no(std::function<void()> callback = {});

  private:
    friend class Func;
    Func* func_ = nullptr;
};
using BubblePtr = std::shared_ptr<BubbleGroup>;

class BalloonGroup : public lk::Group {
  public:
    lk::ImagePtr obj;    // the balloon "balloon/bb<k>.png"
    int colorIndex = 1;  // k, 1..5
    lk::ImagePtr no2;    // burst pictures, alpha 0, 35 points above the centre
    lk::ImagePtr no1;

    // Pops the balloon: burst pictures, a sparkle, the pop sound `aballoon`.
    // Giving obj alpha 1 again shows the balloon whole once more.
    void no();

  private:
    friend class Func;
    Func* func_ = nullptr;
};
using BalloonPtr = std::shared_ptr<BalloonGroup>;

// ---------------------------------------------------------------------------
// Shapes and colours

struct ShapeOptions {
    std::optional<Rgb> color = {};  // default (156, 2, 64) / 255
    double xScale = 1;
    double yScale = 1;
};

class ShapeGroup : public lk::Group {
  public:
    std::string name;
    lk::ImagePtr obj1;  // "shape/<name>1.png", untinted
    lk::ImagePtr obj2;  // "shape/<name>2.png", tinted with color
    Rgb color;
    double xs = 1, ys = 1;
};
using ShapePtr = std::shared_ptr<ShapeGroup>;

struct DrawShapeOptions {
    double x = 0;
    double y = 0;
};

// The pencil of a drawing shape: "play/cove.png" and its tip `c`.
class PencilGroup : public lk::Group {
  public:
    lk::ImagePtr pic;
    std::shared_ptr<lk::Circle> c;  // the tip, alpha 0.01
};

class DrawShapeGroup : public lk::Group {
  public:
    ShapePtr obj;
    // The points to draw through, "play/point1.png"; each also carries the
    // field "id" (int): its number, 1 for the first.
    std::vector<lk::ImagePtr> arr;
    int len = 0;  // 4, 3 or 6
    std::shared_ptr<PencilGroup> cove;
    double xlen = 0, ylen = 0;  // from a point to the pencil's position
    int type = 1;               // 2: the circle's turning arm; 1: straight sides
    // Circle only: the radius arm, its inner dot and its free end.
    lk::GroupPtr gl;
    std::shared_ptr<lk::Circle> c1, c2;

    void showpoint();  // every point to alpha 1
    void hidepoint();  // every point to alpha 0
    // The position that rests the pencil's tip on point i (0-based).
    Point pencilPlace(std::size_t i) const;
};
using DrawShapePtr = std::shared_ptr<DrawShapeGroup>;

class ColorGroup : public lk::Group {
  public:
    lk::ImagePtr obj1;  // "color/color<k>.png", tinted
    lk::ImagePtr obj2;  // "color/color<k+1>.png"
    int extInd = 1;     // k: 1, 3 or 5 (also the field "extInd" of obj1)
    void setColor(std::optional<Rgb> color);
};
using ColorPtr = std::shared_ptr<ColorGroup>;

class MaskMauGroup : public lk::Group {
  public:
    int k = 1;
    lk::ImagePtr obj1;               // "play/ghep<k>.png"
    std::shared_ptr<lk::Rect> obj2;  // 113 x 113 hit square, alpha 0.01
    void setColor(std::optional<Rgb> color);
};
using MaskMauPtr = std::shared_ptr<MaskMauGroup>;

// ---------------------------------------------------------------------------
// Boards, pictures and props

struct BoardOptions {
    std::optional<Rgb> color = {};  // default white
};

class BoardGroup : public lk::Group {
  public:
    lk::ImagePtr obj2;  // the face "play/bang22.png", tinted, (+5, -13) from the frame
    lk::ImagePtr obj1;  // the frame "play/bang21.png"
    // Tints the face anew; nothing without a colour.
    void setColor(std::optional<Rgb> color);
    // The part of the face that the frame's opening shows, on the stage: the
    // face picture reaches under the wood, so what lies within its box can
    // still lie on the frame.
    lk::Bounds face() const;
};
using BoardPtr = std::shared_ptr<BoardGroup>;

class FramedPictureGroup : public lk::Group {
  public:
    std::string word;
    lk::ImagePtr khung1;  // the back "play/khungpic2.png"
    lk::ImagePtr obj;     // "vocabulary/<word>.png" at 0.8
    lk::ImagePtr khung2;  // the shutter "play/khungpic1.png", closed when built
    // Opens the shutter (y scale to 0.001 in `time` ms, then alpha 0).
    void show(double time, std::function<void()> callback = {});
    // Closes it (alpha 1 at once, y scale to 1 in `time` ms).
    void hide(double time, std::function<void()> callback = {});

  private:
    friend class Func;
    Func* func_ = nullptr;
};
using FramedPicturePtr = std::shared_ptr<FramedPictureGroup>;

// One named part of a body close-up.
struct BodyPart {
    std::string name;
    // "play/point.png" on the part's place; its `name` is the part and its
    // field "obj" (lk::DisplayRef) the part's picture.
    lk::ImagePtr point;
    lk::ImagePtr obj;  // "play/<part>.png", alpha 0, over the close-up picture
};

class BodyGroup : public lk::Group {
  public:
    std::string name;
    lk::ImagePtr obj;  // "play/<name>.png"
    // One entry per part of the close-up's list, in its order. A display
    // object of a point or a part picture carries its part in `name`.
    std::vector<BodyPart> arr;
};
using BodyPtr = std::shared_ptr<BodyGroup>;

class HammerGroup : public lk::Group {
  public:
    lk::ImagePtr obj;  // "play/bua.png", alpha 0, turning about its right edge's middle
    lk::ImagePtr eff;  // "play/buano.png", alpha 0, the impact marker
    // One strike; its sparkle goes into the hammer's parent.
    void dap();

  private:
    friend class Func;
    Func* func_ = nullptr;
};
using HammerPtr = std::shared_ptr<HammerGroup>;

class StickerBirdGroup : public lk::Group {
  public:
    MovieClipPtr chim;  // the bird's movie clip, playing at speed 0.4
    int ran = 1;        // the sticker carried, 1..10
    lk::ImagePtr obj;   // "play/sticker<ran>.png", alpha 0, under the bird
    lk::ImagePtr chan;  // "play/chim4.png", the feet over the sticker
};
using StickerBirdPtr = std::shared_ptr<StickerBirdGroup>;

class HandGroup : public lk::Group {
  public:
    lk::ImagePtr hand;   // "play/handtouch.png"
    lk::ImagePtr touch;  // "play/touch.png", (-8, -40) from the hand, beneath it
};
using HandPtr = std::shared_ptr<HandGroup>;

// ---------------------------------------------------------------------------
// Pure rules, exposed for tests and tools.
namespace funcrules {

// The six pastel tints of the sparkle burst and the box star.
const std::vector<Rgb>& pastels();

// Drawing-shape points from the shape's box, in drawing order.
std::vector<Point> trianglePoints(const lk::Bounds& box);
std::vector<Point> fourCornerPoints(const lk::Bounds& box);
// The circle's six points: the free end of the arm (pivot at the box centre,
// length half the box width + 20) turned by 0, 60, ..., 300 degrees.
std::vector<Point> circlePoints(const lk::Bounds& box);

// Places of a body close-up's parts, on the stage as if the close-up's
// top-left corner stood at (230, 75): "head" 5, "arm" 3, any other 3.
const std::vector<Point>& bodyPlaces(std::string_view name);

// The puzzle quarter for k (missing: 1; above 4: 4; below 1: 1) and the
// centre of its hit square from the picture's centre.
int maskmauQuarter(std::optional<int> k);
Point maskmauHitOffset(int quarter);

// Aspect factors for content scales (sx, sy): each divided by the larger.
std::pair<double, double> aspectFactors(double sx, double sy);

bool isVowel(std::string_view letter);

// How a child reads things laid out on the stage: line by line from the top,
// each line from left to right. The indices of `boxes`, one list per line.
// A thing is on a line when its middle lies above the lowest bottom of the
// things on it so far, or the middle of the line's first (highest) thing
// within its own height: the next line begins below all of the one before.
std::vector<std::vector<std::size_t>> readingLines(const std::vector<lk::Bounds>& boxes);
// The same for things laid out in a grid of `row` to a row (row 1: no grid):
// the indices in reading order and the row length that down and up move by.
// Lines of one height each, all as long as the first but the last, are the
// grid's rows whatever `row` says; things that lie looser (fruits on a tree)
// are read `row` at a time from the top, each `row` from left to right, as
// long as down then goes down and right never back on a row; else the lines
// alone, with row 0 (down and up stay put).
struct ReadingGrid {
    std::vector<std::size_t> order;
    int row = 1;
};
ReadingGrid readingGrid(const std::vector<lk::Bounds>& boxes, int row);

}  // namespace funcrules

// ---------------------------------------------------------------------------

class Func {
  public:
    // contentScale gives the stage's content scale per axis (points per
    // device pixel); without one the aspect factors of `global` stand for it.
    Func(lk::Motion& motion, Global& global, Animation& animation, lk::Audio* audio = nullptr,
         const ContentTables* content = nullptr);
    Func(const Func&) = delete;
    Func& operator=(const Func&) = delete;

    void setContentScaleSource(std::function<std::pair<double, double>()> source) {
        contentScale_ = std::move(source);
    }
    void setContent(const ContentTables* content) { content_ = content; }
    void setAudio(lk::Audio* audio) { audio_ = audio; }
    // The movie clip module that makes the sticker bird's clip (without one
    // the clip is made here from the same pictures).
    void setMovieLudra(MovieLudra* movieludra) { movieludra_ = movieludra; }

    // Effects.
    std::shared_ptr<SparkleGroup> doTouch(Point point, SparkleOptions options = {});
    std::shared_ptr<ExplosionGroup> eff_explosion(Point point);
    std::shared_ptr<FireworksGroup> eff_mulExplosion(double period = 300);
    std::shared_ptr<BoxStarGroup> eff_openBox(const lk::DisplayObject& obj,
                                              OpenBoxOptions options = {});
    std::shared_ptr<BoxStarGroup> eff_openBox(const lk::DisplayPtr& obj,
                                              OpenBoxOptions options = {});

    // Aspect correction in place: multiplies the stretched axis's scale.
    void ScalseObj(lk::DisplayObject& obj) const;
    void ScalseObj(const lk::DisplayPtr& obj) const {
        if (obj) ScalseObj(*obj);
    }
    // In-place sorts by ascending x or y (ties in no fixed order).
    template <class Ptr>
    static void sortWithX(std::vector<Ptr>& list) {
        sortBy(list, [](const lk::DisplayObject& o) { return o.x; });
    }
    template <class Ptr>
    static void sortWithY(std::vector<Ptr>& list) {
        sortBy(list, [](const lk::DisplayObject& o) { return o.y; });
    }

    // Builders.
    TrainPtr c_train();
    TrainPtr c_train2();
    BubblePtr c_bubble(int n);
    BalloonPtr c_balloon();
    ShapePtr c_shape(const std::string& name, ShapeOptions options = {});
    DrawShapePtr c_drawShape(const std::string& name, DrawShapeOptions options = {});
    ColorPtr c_color(std::optional<Rgb> color = std::nullopt);
    MaskMauPtr c_maskmau(std::optional<int> k = std::nullopt);
    BoardPtr c_bang2(BoardOptions options = {});
    // Keeps a thing that waits below the top board clear of its frame: its
    // top a few points below the board's foot, made smaller (about its
    // centre) where the room down to the stage's lower edge is short of its
    // height. Its bounds are read as placed, in its root's space.
    void keepBelowTopBoard(lk::DisplayObject& obj);
    // The lessons' white board: c_bang2 in (250, 250, 250) at `scale`, aspect-corrected,
    // its centre at the stage point (x, y) (or, with bottom set, its bottom edge at y).
    BoardPtr whiteBoard(double x, double y, bool bottom = false, double scale = 0.93);
    // The picture board "play/bang1.png", aspect-corrected, centred across the
    // stage with its top edge on the stage's top.
    lk::ImagePtr topBoard();
    // The light face inside the wooden frame of a board drawn whole
    // ("play/bang1.png"), in its parent's coordinates, as the board lies now.
    static lk::Bounds boardFace(const lk::DisplayObject& board);
    // Moves a thing hung on a small hanging tag ("play/bangtreo2.png", the
    // wooden part below its strings) up or down to lie on the part of the tag
    // the child sees: below hiddenAbove (the lower edge of a board the tag
    // hangs from behind), with a small margin; centred there when it is
    // taller. Both are read as they lie now, in the same root's space.
    static void hangOnTag(lk::DisplayObject& thing, const lk::DisplayObject& tag,
                          double hiddenAbove = -1e9);
    // Lays a picture on the face of one of the pack's frames or cards (inside
    // its rim, 8% of its size each side): smaller only where it would run
    // over the rim, its drawn part centred. Both are read as they lie now, in
    // the same space, the picture's parent unscaled.
    static void lieOnFace(lk::Image& pic, const lk::DisplayObject& frame);
    FramedPicturePtr c_khungpic(const std::string& word);
    BodyPtr c_body(const std::string& name);
    HammerPtr c_bua();
    StickerBirdPtr c_sticker();
    HandPtr c_hand();
    static bool isVowel(std::string_view letter) { return funcrules::isVowel(letter); }

    // What the builders' methods use.
    lk::Motion& motion() const { return motion_; }
    Global& global() const { return global_; }
    Animation& animation() const { return animation_; }
    lk::Audio* audio() const { return audio_; }
    // A picture under `imagepath` ("play/bua.png" -> "image/play/bua.png").
    lk::ImagePtr picture(const std::string& name) const;
    // Loads a sound "<audiopath><name><audioFileType>" into the shared table
    // under a key (reusing a sound of the same file already there).
    void loadSoundInto(int key, const std::string& name);
    void loadSoundInto(const std::string& key, const std::string& name);

  private:
    template <class Ptr, class F>
    static void sortBy(std::vector<Ptr>& list, F value) {
        std::sort(list.begin(), list.end(), [&](const Ptr& a, const Ptr& b) {
            const lk::DisplayObject* pa = rawOf(a);
            const lk::DisplayObject* pb = rawOf(b);
            if (!pa || !pb) return pa != nullptr && pb == nullptr;
            return value(*pa) < value(*pb);
        });
    }
    static const lk::DisplayObject* rawOf(const lk::DisplayObject* p) { return p; }
    template <class T>
    static const lk::DisplayObject* rawOf(const std::shared_ptr<T>& p) {
        return p.get();
    }
    static const lk::DisplayObject* rawOf(const lk::DisplayRef& p) { return p.lock().get(); }

    TrainPtr makeTrain(TrainGroup::Kind kind);

    lk::Motion& motion_;
    Global& global_;
    Animation& animation_;
    lk::Audio* audio_ = nullptr;
    const ContentTables* content_ = nullptr;
    std::function<std::pair<double, double>()> contentScale_;
    MovieLudra* movieludra_ = nullptr;
};

}  // namespace lumeko
