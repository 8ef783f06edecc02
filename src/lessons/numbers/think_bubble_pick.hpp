#pragma once
// Think-bubble number pick: a thought bubble above the mascot shows a number
// and says it; two different numbers peek out from behind two bushes and
// duck back, each at its own pace; the child picks the one the mascot thinks
// of. A wrong pick leaves the game after the try-again.
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class ThinkBubblePick : public NumberLesson {
  public:
    ThinkBubblePick(App& app, LessonInfo info);

    struct Peeker {
        lk::ImagePtr obj;
        int name = 0;
        Point hiding, out;
        bool listening = false;
        bool gone = false;  // left the game after a wrong pick
        lk::TimerHandle toggle;
    };
    const std::vector<Peeker>& numbers() const { return obj_; }
    std::size_t correct() const { return ran_; }  // 0-based
    const lk::ImagePtr& bubble() const { return think_; }
    const lk::ImagePtr& bubbleNumber() const { return thinkNumber_; }
    lk::GroupPtr hidingGroup() const;
    lk::GroupPtr showGroup() const;
    const std::vector<lk::ImagePtr>& bushes() const;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    struct Scenery : lk::Group {
        lk::GroupPtr gobj, gbui, gshow;
        std::vector<lk::ImagePtr> bui;
    };
    void thinkOf();
    void showNumbers();
    void startToggling(std::size_t i);
    void stopToggling();
    void goOut(std::size_t i);
    void pick(std::size_t i);
    void tapBubble();

    std::shared_ptr<Scenery> scenery_;
    std::vector<Peeker> obj_;
    lk::ImagePtr think_, thinkNumber_;
    std::size_t ran_ = 0;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::numbers
