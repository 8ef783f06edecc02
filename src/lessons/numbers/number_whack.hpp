#pragma once
// Number whack: numbers from 0 to 20 rise out of three holes; the child hits
// them with a hammer and hears each one, and a new number rises in the hole
// of each number hit. No answer is wrong; the game ends after 12 seconds.
#include <string>
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class NumberWhack : public NumberLesson {
  public:
    NumberWhack(App& app, LessonInfo info);

    struct Mole {
        lk::ImagePtr obj;
        int id = 1;     // its hole, 1 to 3
        int name = 0;   // its value
        double dy = 0;  // rest y, the hole's
        lk::FrameHandle rising;
        bool up = false;  // risen and not hit: takes a hit
    };
    // Every number of the current game, in the order they were spawned.
    const std::vector<Mole>& moles() const { return obj_; }
    const HammerPtr& hammer() const { return bua_; }
    static constexpr double kGameMs = 12000;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void spawn(int hole);
    void hit(std::size_t i, const lk::TouchEvent& e);
    void swing(double x, double y);
    bool background(const lk::TouchEvent& e);
    void registerStanding();
    std::vector<std::size_t> newestThree() const;

    std::vector<lk::ImagePtr> ho_;
    lk::GroupPtr gobj_;
    HammerPtr bua_;
    std::vector<Mole> obj_;
};

}  // namespace lumeko::lessons::numbers
