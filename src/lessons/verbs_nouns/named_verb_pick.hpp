#pragma once
// Two action-word cards side by side; the question names one ("Who can Run ?")
// and the child picks it. A wrong pick brings the try-again; the right one is
// said, moves to the middle, is said again, and the lesson is won.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::verbs_nouns {

class NamedVerbPick : public Lesson {
  public:
    using Lesson::Lesson;

    struct Card {
        std::string verb;
        lk::ImagePtr pic;
        lk::SoundPtr sound;
        bool isOk = false;
    };
    // For tests: the two cards, left to right, and the asked one's index.
    const std::vector<Card>& cards() const { return arr_; }
    std::size_t asked() const { return asked_; }

  protected:
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    bool onTap(std::size_t i);
    void rightPick(const Point& centre);

    std::vector<Card> arr_;
    std::size_t asked_ = 0;
};

}  // namespace lumeko::lessons::verbs_nouns
