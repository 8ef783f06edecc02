#pragma once
// Magic box count-out: a number from 1 to 10 drops in; one tap says it, a
// magic box beside it opens and sends out that many pictures of one fruit,
// which fly along arcs into rows of five and are counted aloud one by one.
#include <vector>

#include "lessons/common/light_box.hpp"
#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class MagicBoxCount : public common::LightBoxLesson<NumberLesson> {
  public:
    using LightBoxLesson::LightBoxLesson;

    struct Fruit {
        lk::ImagePtr obj;
        double dx = 0, dy = 0;  // its place in the rows
    };
    int target() const { return num_; }
    const std::string& word() const { return word_; }
    const lk::ImagePtr& number() const { return number_; }
    const std::vector<Fruit>& fruits() const { return obj_; }
    const MovieClipPtr& box() const { return box_.clip; }
    // Place of fruit i (1-based) among n: rows of five, centred on x 400.
    static Point place(int i, int n);

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void tap();
    // The number says itself and steps aside; the box comes and opens.
    void countOut(double wait);
    void open();
    void step(int i);

    int num_ = 1;
    std::string word_;
    lk::ImagePtr number_;
    lk::GroupPtr gobj_;
    std::vector<Fruit> obj_;
};

}  // namespace lumeko::lessons::numbers
