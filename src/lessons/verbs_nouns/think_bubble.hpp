#pragma once
// The mascot thinks of an animal, shown in a thought bubble and named (with
// its cry). Two animals peek out from behind two bushes, each on its own
// beat; the child taps the one the mascot thinks of. A wrong pick is named,
// brings the try-again and fades away.
#include <string>
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

class ThinkBubble : public Lesson {
  public:
    ThinkBubble(App& app, LessonInfo info);

    struct Animal {
        std::string name;
        lk::ImagePtr pic;
        lk::SoundPtr sound;
        int sub = 0;  // picture variant: 0 plain, 1 or 2
        double dx = 0, dy = 0;
        bool hide = true;  // behind its bush
        bool correct = false;
        lk::TimerHandle peek;
    };
    // For tests.
    const std::vector<Animal>& animals() const { return obj_; }
    std::size_t ran() const { return ran_; }
    lk::DisplayPtr bubblePicture() const { return mau_; }
    lk::DisplayPtr bubble() const { return think_; }
    bool targetCries() const { return cry_ != nullptr; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void inFront(Animal& a);
    void behind(Animal& a);
    void peekCycle(std::size_t i);
    void stopPeeks();
    void thinkAloud();
    void comeOut();
    bool onAnimal(std::size_t i);
    bool onBubblePicture();
    void sayName(std::size_t i);

    lk::GroupPtr gobj_, gbui_, gshow_;
    std::vector<Animal> obj_;
    std::size_t ran_ = 0;
    lk::ImagePtr think_;
    lk::ImagePtr mau_;
    lk::SoundPtr cry_;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::verbs_nouns
