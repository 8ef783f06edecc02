#pragma once
// Balloons carrying fruit pictures rise across the stage; the question names
// a fruit and the child pops the balloons that carry it. After the needed
// count of right pops the fruit stands big in the middle, says its word once
// more, and the lesson is won. A wrong fruit brings the try-again.
#include <optional>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

class RisingBalloons : public Lesson {
  public:
    RisingBalloons(App& app, LessonInfo info);

    struct Balloon {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the balloon picture
        lk::ImagePtr obj;  // the fruit picture
        std::string name;
        bool isOk = false;
        bool listening = false;  // takes taps
        bool saying = false;     // popped, its word still playing
        lk::TweenHandle tween;   // its rise
    };
    // For tests.
    const std::vector<std::shared_ptr<Balloon>>& balloons() const { return bb_; }
    const std::string& target() const { return target_; }
    int needed() const { return needed_; }
    int count() const { return count_; }
    const WordList& pool() const { return pool_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    std::shared_ptr<Balloon> makeBalloon(const std::string& word);
    std::shared_ptr<Balloon> spawn(std::optional<std::string> given = std::nullopt);
    void listen(const std::shared_ptr<Balloon>& b);
    void rise(const std::shared_ptr<Balloon>& b);
    void popAway(Balloon& b);
    void popAllRising(const Balloon* except = nullptr);
    void firstStart();
    void replay();
    void startSpawner(bool freeInputAtFirstTick);
    bool onTouch(const std::shared_ptr<Balloon>& b, const lk::TouchEvent& e);
    void rightPop(const std::shared_ptr<Balloon>& b, const lk::TouchEvent& e);
    void showBig(const std::shared_ptr<Balloon>& b);
    void standBig(Balloon& b);

    int needed_ = 0;
    int count_ = 0;
    bool firstDone_ = false;
    std::string target_;
    WordList pool_;
    // The remote's focus set follows the balloons in the air.
    void registerLive();
    std::vector<std::shared_ptr<Balloon>> bb_;
    std::vector<Point> slots_;
    lk::SoundPtr soundShape_;
    lk::TimerHandle spawner_;
};

}  // namespace lumeko::lessons::verbs_nouns
