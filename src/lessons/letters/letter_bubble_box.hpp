#pragma once
// Three bubbles with consonants drift and bounce in an unseen box under the
// physics world; pop all three to hear their letters.
#include <string>
#include <vector>

#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

class LetterBubbleBox : public EachOnceLesson {
  public:
    LetterBubbleBox(App& app, LessonInfo info);

    struct Bubble {
        lk::GroupPtr group;
        lk::ImagePtr obj;  // the letter
        lk::ImagePtr bg;   // the bubble, over the letter
        std::string name;
        bool isBody = false;
        bool popped = false;  // since the start last ran
    };
    const std::vector<Bubble>& bb() const { return bb_; }
    const std::vector<lk::DisplayPtr>& box() const { return vat_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    bool onTap(std::size_t i);
    void removeBody(std::size_t i);
    // The body goes, the bubble pulses, then it bursts and its letter fades.
    void burst(std::size_t i);

    std::vector<Bubble> bb_;
    std::vector<lk::DisplayPtr> vat_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::letters
