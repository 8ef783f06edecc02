#pragma once
// The caption names a number; balloons (or falling water drops) carrying
// numbers keep crossing the screen, and the child pops the ones with the
// named number until the pop goal is reached. The last one becomes a big
// number in the middle and is said once more.
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::numbers {

struct RisingNumbersParams {
    // False: balloons rise from below the stage; true: drops fall from above.
    bool drops = false;
};

class RisingNumbers : public Lesson {
  public:
    RisingNumbers(App& app, LessonInfo info, RisingNumbersParams params);

    struct Balloon {
        lk::GroupPtr group;
        lk::ImagePtr obj;  // the number picture, under bg
        lk::ImagePtr bg;   // the balloon or drop picture
        int name = 0;
        bool isOk = false;
        bool armed = false;
        bool gone = false;  // removed from the stage
        lk::TweenHandle rise;
    };
    int asked() const { return shape_; }
    int popGoal() const { return goal_; }
    int count() const { return count_; }
    const std::vector<Balloon>& balloons() const { return bb_; }
    const std::vector<int>& spawnPool() const { return spawnPool_; }
    // One tick of the spawner, for tests that need a balloon now.
    void spawnNow() { spawn(false); }

    void create(const lk::SceneEvent& e) override;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void cleanUp() override;

  private:
    lk::ImagePtr balloonPicture();
    Balloon make(int value);
    void fly(std::size_t i);
    void firstStart();
    void replay();
    void spawn(bool forAutoSolve);
    void startSpawner(bool unlockAtFirstTick);
    // On the TV platform: the balloons in the air become the focus set once
    // the highlighted one is no longer there to press.
    void refocus();
    bool onTap(std::size_t i);
    void popped(std::size_t i);
    void remove(std::size_t i);
    // Every balloon still on the stage bursts and goes (all but `keep`).
    void clearSky(std::size_t keep = SIZE_MAX);
    // The big number fades in, squashes, is said, and the lesson is won.
    void sayBig(std::size_t i);

    RisingNumbersParams p_;
    int goal_ = 5;
    int shape_ = 0;
    int count_ = 0;
    bool firstDone_ = false;
    std::vector<int> spawnPool_;
    std::vector<Point> slots_;
    std::vector<Balloon> bb_;
    lk::SoundPtr soundShape_;
};

}  // namespace lumeko::lessons::numbers
