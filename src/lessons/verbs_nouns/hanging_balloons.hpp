#pragma once
// Three pictures hang in a row, each in front of a balloon; they drop in and
// wiggle now and then. A tapped picture pops its balloon, vanishes and says
// its word; the third wins. Items (learn15), fruits (learn16), animals (learn17).
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

struct HangingBalloonsParams {
    enum class List { Item, Fruit, Animal };
    List list = List::Item;
};

class HangingBalloons : public LessonOf<HangingBalloonsParams> {
  public:
    HangingBalloons(App& app, LessonInfo info, HangingBalloonsParams params);

    struct Hanger {
        std::string name;
        std::string file;  // the picture shown
        lk::GroupPtr group;
        BalloonPtr bb;
        lk::ImagePtr obj;
        lk::SoundPtr sound;
        double time = 0;  // wiggle period, ms
        lk::TimerHandle loopTimer;
    };
    // For tests: the hangers in row order and the pictures tapped so far.
    const std::vector<Hanger>& hangers() const { return arr_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    double pop(Hanger& h);

    std::vector<Hanger> arr_;
};

}  // namespace lumeko::lessons::verbs_nouns
