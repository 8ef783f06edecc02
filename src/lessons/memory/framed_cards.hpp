#pragma once
// Framed pictures: word pictures behind shutters, shown for a moment and
// then covered; the child opens them two at a time.
//   One pair: two alike and one of the next letter's words; the pair wins.
//   Two pairs: a 2 x 2 grid of two pairs; a found pair fades away.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::memory {

struct FramedCardsParams {
    bool twoPairs = false;
};

class FramedCards : public LessonOf<FramedCardsParams> {
  public:
    FramedCards(App& app, LessonInfo info, FramedCardsParams params);

    struct Framed {
        FramedPicturePtr card;
        std::string name;
        bool open = false;
        bool un = false;  // the odd card
        int id = 0;       // 1.. in build order
        bool listening = false;
        bool found = false;
    };
    const std::vector<Framed>& cards() const { return obj_; }
    int dung() const { return dung_; }
    int tam() const { return tam_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    void pick(std::size_t i);
    void pickOnePair(std::size_t i);
    void pickTwoPairs(std::size_t i);
    void opened(std::size_t i);
    void sayOpened(std::size_t i, std::function<void()> then = {});
    void lineUpPair();
    // The pick completes a pair: the second card of the word of `tam`.
    bool completesPair(std::size_t i) const;
    void pairFound(std::size_t i, std::size_t first);
    double wordLength(std::size_t i) const;
    void playWord(std::size_t i, std::function<void()> then = {});
    void burst(std::size_t i);
    std::size_t partnerOf(std::size_t i) const;

    std::vector<Framed> obj_;
    std::vector<lk::DisplayPtr> remote_;
    int tam_ = -1;  // index of the first pick's card, -1 for none
    int dung_ = 0;
};

}  // namespace lumeko::lessons::memory
