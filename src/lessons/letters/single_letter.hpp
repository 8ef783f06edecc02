#pragma once
// One letter drops into the middle: a tap says it, then the first word of
// the letter comes in beside it with a clip that says both.
#include <string>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

class SingleLetter : public Lesson {
  public:
    using Lesson::Lesson;

    lk::ImagePtr letter() const { return letter_; }
    lk::ImagePtr wordPicture() const { return word_; }
    const std::string& letterName() const { return l_; }
    const std::string& word() const { return w_; }
    const std::string& variant() const { return variant_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap();
    // Says the letter, then brings the word in: the letter steps `step`
    // points left and the word's centre stands `gap` right of its right edge.
    void nameAndShowWord(double step, bool byTouch);

    lk::ImagePtr letter_, word_;
    std::string l_, w_, variant_;
    lk::SoundPtr letterSound_, clip_;
};

}  // namespace lumeko::lessons::letters
