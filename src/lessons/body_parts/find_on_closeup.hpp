#pragma once
// Find on the close-up: a close-up picture hangs on its board with a blinking
// point on each of its parts, and the question asks for one part. Every
// touched point says its part's word; a wrong one brings the mascot's
// try-again, the asked one shows its part's picture and wins.
//
// Three ways of asking:
//   Pairs   the head, with a second point for the eye and for the ear: asked
//           for the eyes (or the ears), both points must be found
//   Plural  always asked in the plural; the plural picture joins the part's
//   Single  the corner layout; the part's picture goes again before the win
#include <vector>

#include "lessons/body_parts/closeup_lesson.hpp"

namespace lumeko::lessons::body_parts {

enum class Asking { Pairs, Plural, Single };

struct FindOnCloseUpParams {
    int closeUp = 1;  // position in the close-up list (1 the head)
    CloseUpHang hang = CloseUpHang::Shifted;
    Asking asking = Asking::Pairs;
};

class FindOnCloseUp : public LessonOf<FindOnCloseUpParams, CloseUpLesson> {
  public:
    FindOnCloseUp(App& app, LessonInfo info, FindOnCloseUpParams params);

    // For tests.
    int ind() const { return ind_; }
    bool asked(std::size_t k) const { return isOk_[k]; }

  protected:
    lk::GroupPtr buildContent() override;
    Question question() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t k) override;
    void named(std::size_t k);
    void singleFound(std::size_t k);
    void pairFound(std::size_t k);
    // Asked in the plural or in the corner layout: the part shows, and after
    // a chime its word is said.
    void partFound(std::size_t k);
    // 200 ms on, the part's word: in the plural with a second chime and the
    // plural picture; otherwise the part's picture goes as the word ends.
    // Then the win.
    void sayPartAndWin(std::size_t k);
    void stopOthers(std::size_t keep);
    bool pair() const;
    lk::SoundPtr word(std::size_t k) const;
    const lk::SoundPtr& askedSound() const;

    int ind_ = 1;                // the asked part's position in the close-up's list
    std::vector<bool> isOk_;     // asked and not found yet
    std::vector<bool> isClick_;  // touched while asked (a pair's half found)
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::body_parts
