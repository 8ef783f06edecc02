#pragma once
// Letters drift across the stage in bubbles (rising) or water drops
// (falling); the child pops those that carry the asked consonant. After the
// lesson's needed count of right pops the letter comes up big.
#include <memory>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/letters/kit.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

struct RisingLettersParams {
    enum class Kind { Bubbles, Drops };
    Kind kind = Kind::Bubbles;
};

class RisingLetters : public LetterLesson {
  public:
    RisingLetters(App& app, LessonInfo info, RisingLettersParams params);

    struct Bubble {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the bubble or the drop
        lk::ImagePtr obj;  // the letter, beneath it
        std::string name;
        bool isOk = false;
        bool listening = false;
        lk::TweenHandle tween;  // its move across the stage
        bool live() const { return group && !group->isRemoved(); }
        bool moving() const { return live() && tween.isActive(); }
    };
    const std::vector<std::shared_ptr<Bubble>>& bb() const { return bb_; }
    const std::string& target() const { return x_; }
    int need() const { return need_; }
    int count() const { return count_; }
    const std::vector<std::string>& pool() const { return pool_; }

    void create(const lk::SceneEvent& e) override;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    std::shared_ptr<Bubble> makeBubble(const std::string& letter, double bubbleAlpha);
    bool drops() const { return p_.kind == RisingLettersParams::Kind::Drops; }
    // The centre's y where a bubble waits off the stage, and where its move ends.
    double entryY(const Bubble& b) const;
    double exitY(const Bubble& b) const;
    void move(const std::shared_ptr<Bubble>& b);
    void listen(const std::shared_ptr<Bubble>& b);
    void burst(const std::shared_ptr<Bubble>& b);
    void burstMoving(const std::shared_ptr<Bubble>& keep);
    void spawn();
    bool touch(const std::shared_ptr<Bubble>& b);
    void lastPop(const std::shared_ptr<Bubble>& b);
    void showBig(const lk::ImagePtr& letter);
    void registerLive();

    RisingLettersParams p_;
    int need_ = 5;
    int count_ = 0;
    bool firstStarted_ = false;
    std::string x_;
    std::vector<std::string> pool_;
    std::vector<std::shared_ptr<Bubble>> bb_;
    std::vector<Point> slots_;
    lk::SoundPtr soundShape_;
};

}  // namespace lumeko::lessons::letters
