#pragma once
// Three word pictures; a tapped one says its word, shows its letters one by
// one with their sounds, then the whole word again; the third word wins.
// Nouns of one category brought by the train (learn8), or verb cards coming
// one at a time on one spot (learn9).
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

struct SpellingParams {
    bool verbs = false;
};

class Spelling : public LessonOf<SpellingParams> {
  public:
    Spelling(App& app, LessonInfo info, SpellingParams params);

    struct Letter {
        lk::ImagePtr pic;
        lk::SoundPtr sound;
        lk::TimerHandle timer;  // its pending appearance
    };
    struct Card {
        std::string word;
        lk::GroupPtr group;
        lk::ImagePtr num;
        lk::SoundPtr sound;
        bool isOk = false;
        lk::GroupPtr row;  // the word's letters, edge to edge
        std::vector<Letter> letters;
    };
    // For tests: the cards in card order and the words tapped since the start.
    const std::vector<Card>& cards() const { return arr_; }
    const TrainPtr& train() const { return train_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    void buildRows();
    void resetLetters(Card& c);
    bool onTap(std::size_t i);
    void spell(std::size_t i, double firstDelay, double againDelay, std::function<void()> then);
    void cardDone(std::size_t i, std::function<void()> then);
    void tintOthers(std::size_t i, double level);

    std::vector<Card> arr_;
    lk::GroupPtr spell_;
    TrainPtr train_;
    lk::TimerHandle again_;
};

}  // namespace lumeko::lessons::verbs_nouns
