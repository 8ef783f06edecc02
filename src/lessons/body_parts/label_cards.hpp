#pragma once
// Body label cards: a dark figure beside a panel of three cards (the head, an
// arm, a leg, in a new order each time). The child brings every card onto the
// figure, by tapping or by dragging it; a card always goes to its own part,
// which then shows lit, so there is no wrong answer. After the third card the
// figure lights up and the cards come back one by one, blinking and saying
// their words.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/body_parts/body_figure.hpp"

namespace lumeko::lessons::body_parts {

struct LabelCardsParams {
    Figure figure = Figure::A;
    bool drag = false;
};

class LabelCards : public LessonOf<LabelCardsParams> {
  public:
    LabelCards(App& app, LessonInfo info, LabelCardsParams params);

    struct Card {
        lk::ImagePtr pic;
        int ind = 0;  // 1 head, 2 arm, 3 leg
        lk::SoundPtr sound;
        bool placed = false;
        Point home;
        Grip grip;  // the finger's offset is taken once
        lk::TimerHandle trail;
    };
    // For tests.
    const std::vector<Card>& cards() const { return arr_; }
    const std::vector<lk::ImagePtr>& overlays() const { return obj_; }
    const lk::ImagePtr& figure() const { return fig_.body; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onCard(std::size_t i, const lk::TouchEvent& e);
    Point landing(const Card& c, bool dragged) const;
    void fly(std::size_t i, bool dragged, std::function<void()> onArrive);
    void arrive(std::size_t i);
    void rollCall();

    BodyFigure fig_;
    lk::ImagePtr table_;
    std::vector<Card> arr_;
    std::vector<lk::ImagePtr> obj_;  // overlays, head, arm, leg
    bool firstStart_ = true;
    int holding_ = -1;
    lk::TimerHandle blink_;
};

}  // namespace lumeko::lessons::body_parts
