#pragma once
// Three action-word cards, one at a time on one spot: tap the card that shows,
// hear its verb, and the next slides in; the third tap wins. On a white board
// (learn1) or without one, with larger cards (learn2).
#include <string>
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

struct VerbFlashcardsParams {
    bool board = true;
};

class VerbFlashcards : public LessonOf<VerbFlashcardsParams> {
  public:
    VerbFlashcards(App& app, LessonInfo info, VerbFlashcardsParams params);

    struct Card {
        std::string verb;
        lk::ImagePtr pic;
        lk::SoundPtr sound;
        bool isClick = false;  // heard, by a tap or by the auto-solve
    };
    // For tests: the cards in the order they show, and the taps so far.
    const std::vector<Card>& cards() const { return arr_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void hear(Card& c);

    std::vector<Card> arr_;
};

}  // namespace lumeko::lessons::verbs_nouns
