#pragma once
// Hide-and-seek letters: three consonants wait behind three bushes and come
// out one at a time in front of the front bush; each tapped letter is named
// and floats away, and the next comes out.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

class HidingLetters : public Lesson {
  public:
    HidingLetters(App& app, LessonInfo info);

    struct Hider {
        lk::ImagePtr pic;
        std::string name;
        double dx = 0;    // the x of its own bush
        bool ok = false;  // tapped, or named by the auto-solve
    };
    const std::vector<Hider>& letters() const { return obj_; }
    int count() const { return count_; }
    // The letter that is out, or -1.
    int out() const { return out_; }

    class Scenery : public lk::Group {
      public:
        lk::GroupPtr gobj, gbui, gshow;
        std::vector<lk::ImagePtr> bui;
    };
    std::shared_ptr<Scenery> scenery() const { return scenery_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    double waitingY(std::size_t i) const;
    double outY(std::size_t i) const;
    void comeOut();
    bool onTap(std::size_t i);
    void nameAt(std::size_t i);

    std::shared_ptr<Scenery> scenery_;
    std::vector<Hider> obj_;
    int count_ = 0;
    int out_ = -1;
    lk::TimerHandle thetimer_;  // the pulse of the letter that is out
};

}  // namespace lumeko::lessons::letters
