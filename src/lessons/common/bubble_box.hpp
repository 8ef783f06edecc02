#pragma once
// Three bubbles drift and bounce in an unseen box under the physics world;
// the child pops them. One game for letters, numbers and shapes: what a
// bubble holds and how the pops are paced come from the lesson's row.
//   Letters     each pop names its letter; the next bubble waits for the name
//   Numbers     each pop names its number; the fireworks of the last start at once
//   Shapes      pop all three as fast as you like, each name cuts the one before
//               (one begun in the same frame waits for it)
//   AskedShape  the question names a colour and a shape: pop that bubble
#include <functional>
#include <string>
#include <vector>

#include "lessons/common/each_once.hpp"

namespace lumeko::lessons::common {

struct BubbleBoxParams {
    enum class Kind { Letters, Numbers, Shapes, AskedShape };
    Kind kind = Kind::Letters;
    // Letters and numbers: the names the three are drawn from (each once).
    std::function<std::vector<std::string>(const Global&)> pool;
};

class BubbleBox : public LessonOf<BubbleBoxParams, EachOnceLesson> {
  public:
    using Kind = BubbleBoxParams::Kind;
    BubbleBox(App& app, LessonInfo info, BubbleBoxParams params);

    struct Bubble {
        lk::GroupPtr group;
        lk::DisplayPtr obj;  // what it holds, under bg
        lk::ImagePtr bg;     // the bubble
        std::string name;    // the letter, the number's text or the shape
        std::string colour;  // the asked shape's colour row
        bool isOk = false;   // the asked bubble
        bool isBody = false;
        bool armed = false;   // takes taps
        bool popped = false;  // since the start last ran
    };
    const std::vector<Bubble>& bb() const { return bb_; }
    const std::vector<lk::DisplayPtr>& box() const { return vat_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    Bubble makeBubble(int i, std::vector<std::string>& names, std::vector<ColorRow>& colours);
    bool onTap(std::size_t i);
    bool tapAsked(std::size_t i);
    void removeBody(std::size_t i);
    void floatAgain(std::size_t i);
    // The pop: a sparkle, the pop sound, the name on channel 3 (`named` as it
    // begins, `said` as it ends) and, 10 ms later, the bubble hangs still,
    // pulses and its content fades. Answers the name's length (0 while it
    // waits for a name begun in the same frame).
    double pop(std::size_t i, std::function<void()> said = {},
               std::function<void(double)> named = {});
    // The bubble and its content go at once (the ones not asked).
    void vanish(std::size_t i);
    // Colour, then shape, on channel 3; `then` after the shape.
    void sayBoth(std::function<void()> then);
    // The asked shape fades, comes back big in the middle, is named again, wins.
    void showBig(std::size_t i);
    bool findAsked() const { return params().kind == Kind::AskedShape; }
    bool ofShapes() const { return params().kind == Kind::Shapes || findAsked(); }

    std::vector<Bubble> bb_;
    std::vector<lk::DisplayPtr> vat_;
    std::vector<Point> startPos_;
    std::vector<double> bounces_;
    lk::SoundPtr soundShape_, soundColor_;
};

}  // namespace lumeko::lessons::common
