#pragma once
// Two baskets of apples with two different counts (2 to 8); the caption asks
// for one count. Each touch names a basket's count; the asked one moves to
// the middle and throws its apples out one by one, counted aloud.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class WhichBasket : public CountingLesson {
  public:
    using CountingLesson::CountingLesson;

    struct Apple {
        lk::ImagePtr obj;
        lk::TimerHandle trail;
    };
    struct Basket {
        lk::GroupPtr obj, item;
        lk::ImagePtr top, front;
        int count = 0;
        bool isOk = false;
        Point home, origin;
        Grip grip;
        std::vector<Apple> apples;
    };
    const std::vector<Basket>& baskets() const { return num_; }
    int asked() const { return rs4_; }  // 1 left, 2 right
    const std::vector<lk::ImagePtr>& numerals() const { return numerals_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }
    Question question() override;
    double showQuestion() override;
    void afterPraise() override;

  private:
    void onTouch(std::size_t i, const lk::TouchEvent& e);
    void exitAndCount(std::size_t i);

    std::vector<lk::ImagePtr> numerals_;
    std::vector<Basket> num_;
    int rs4_ = 1;
    int shownNumeral_ = 0;
    bool first_ = true;
};

}  // namespace lumeko::lessons::counting
