#pragma once
// A fruit tree beside a basket, and the mascot thinking of the count: the
// child puts fruits into the basket and each one in is counted aloud and
// shown in the thought bubble. Either N (6 to 10) asked of ten fruits, by
// tap (an arc) or by drag (straight in), or every one of N fruits on the
// tree, by tap.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

struct TreeBasketParams {
    // true: N fruits grow on the tree and the child taps every one;
    // false: ten grow, the caption asks for N, taps and drags.
    bool everyFruit = false;
};

class TreeBasket : public LessonOf<TreeBasketParams, CountingLesson> {
  public:
    using LessonOf::LessonOf;
    void create(const lk::SceneEvent& e) override;

    struct Fruit {
        lk::GroupPtr obj;
        lk::ImagePtr pic, leaf;
        Point home;
        bool taken = false;  // taken since the start (or hidden for good)
        bool shown = true;   // grows in this lesson
        bool listening = false;
        bool dragged = false;
        Grip grip;
        int takeCount = 0;  // the count its take reached
        lk::TimerHandle hold, oneSecond;
        lk::TweenHandle flyIn;
    };
    int asked() const { return n_; }
    const std::vector<Fruit>& fruits() const { return fruits_; }
    const lk::ImagePtr& basketBack() const { return box1_; }
    const Bubble& bubble() const { return bubble_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    Question question() override;
    double showQuestion() override;
    void afterPraise() override;

  private:
    void onTouch(std::size_t i, const lk::TouchEvent& e);
    void release(std::size_t i, const lk::TouchEvent& e);
    Point target(double sideways, double up);
    void fly(std::size_t i, std::function<void()> then);
    void endByTouch();

    int n_ = 6;
    bool first_ = true;
    bool readyOnce_ = false;
    lk::GroupPtr tree_, g1_, g2_, g3_, trail_;
    lk::ImagePtr cay_, box1_, box2_, bong_;
    lk::SoundPtr titleSound_;
    Bubble bubble_;
    std::vector<Fruit> fruits_;
};

}  // namespace lumeko::lessons::counting
