#pragma once
// Three bubbles with coloured shapes bounce in an invisible box under the
// physics world: pop the asked one, or pop all three.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

struct BubbleBoxParams {
    // True: the question names a colour and a shape, one bubble holds them;
    // false: every bubble is popped.
    bool findAsked = true;
};

class BubbleBox : public Lesson {
  public:
    BubbleBox(App& app, LessonInfo info, BubbleBoxParams params);

    struct Bubble {
        lk::GroupPtr group;
        ShapePtr obj;
        lk::ImagePtr bg;
        std::string name;    // the shape
        std::string colour;  // learn8: the colour row's name
        bool isOk = false;
        bool isBody = false;
        bool armed = false;  // takes taps
    };
    const std::vector<Bubble>& bb() const { return bb_; }
    int count() const { return count_; }
    const std::vector<lk::DisplayPtr>& box() const { return vat_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    Question question() override;
    double showQuestion() override;
    void cleanUp() override;

  private:
    bool onTap(std::size_t i);
    void removeBody(std::size_t i);
    void vanish(std::size_t i);
    void stars(std::size_t i);
    // Colour, then shape, on channel 3; `then` after the shape.
    void sayBoth(std::function<void()> then);
    // The asked shape fades, comes back big in the middle, is named again, wins.
    void showBig(std::size_t i);

    BubbleBoxParams p_;
    std::vector<Bubble> bb_;
    std::vector<lk::DisplayPtr> vat_;
    std::vector<Point> startPos_;
    std::vector<double> bounces_;
    lk::SoundPtr soundShape_, soundColor_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::shapes_colors
