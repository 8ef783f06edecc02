#pragma once
// The mascot thinks of a consonant; two letters peek out from behind two
// bushes, each on its own beat. Tap the one in the thought bubble.
#include <string>
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::letters {

class ThinkBubblePick : public Lesson {
  public:
    ThinkBubblePick(App& app, LessonInfo info);

    struct Peeker {
        lk::ImagePtr pic;
        std::string name;
        double dx = 0, dy = 0;  // its place behind its bush
        bool hide = true;       // behind the bush
        bool correct = false;
        bool armed = false;  // takes one tap
        lk::TimerHandle peek;
        double period = 0;  // of the current peek cycle
    };
    const std::vector<Peeker>& letters() const { return obj_; }
    int ran() const { return ran_; }  // 0-based index of the right letter
    const lk::ImagePtr& think() const { return think_; }
    const lk::ImagePtr& mau() const { return mau_; }
    const lk::ImagePtr& vocabulary() const { return vocabulary_; }
    const std::string& word() const { return word_; }
    const lk::GroupPtr& front() const { return gshow_; }
    const lk::GroupPtr& behind() const { return gobj_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onLetter(std::size_t i);
    bool onMau();
    void rightPick(std::size_t i);
    void toFront(std::size_t i);
    void toBack(std::size_t i);
    void startPeek(std::size_t i);
    void stopPeek(std::size_t i);
    void stopPeeks();
    // Both letters are in: they take taps, and the remote gets them.
    void armAll();

    std::vector<Peeker> obj_;
    lk::GroupPtr gobj_, gshow_;
    lk::ImagePtr think_, mau_, vocabulary_;
    lk::SoundPtr clip_;
    std::string word_;
    int ran_ = 0;
};

}  // namespace lumeko::lessons::letters
