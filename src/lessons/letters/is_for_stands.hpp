#pragma once
// "X is for ...": three word pictures on stands; the one that begins with the
// asked letter wins, and then the letter, "is for" and the word are shown and
// said. The words come from the letter's vocabulary, the fruits or the animals.
#include <array>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/letters/kit.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

struct IsForParams {
    enum class Source { Alphabet, Fruit, Animal };
    Source source = Source::Alphabet;
};

class IsForStands : public LessonOf<IsForParams, LetterLesson> {
  public:
    IsForStands(App& app, LessonInfo info, IsForParams params);

    struct Stand {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the stump or the lily pad
        lk::ImagePtr obj;  // the word picture
        std::string name;  // the word
        bool isOk = false;
    };
    const std::vector<Stand>& stands() const { return bb_; }
    const std::string& target() const { return x_; }
    lk::ImagePtr letterPicture() const { return img_; }
    lk::ImagePtr bigWord() const { return item_; }
    const std::vector<Point>& slots() const { return slots_; }

  protected:
    lk::GroupPtr buildContent() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;

  private:
    void drawWords(std::vector<std::string>& words);
    bool onTap(std::size_t i);
    void feedback(const lk::ImagePtr& pic);
    void stars(const Stand& s);
    // The right word leaves its stand and the others fade.
    void takeStandsAway();
    // The letter, "is for" and the big word, each said; then the win.
    void sayLetterIsForWord();

    std::string x_;
    std::vector<Stand> bb_;
    std::vector<Point> slots_;
    lk::ImagePtr img_, item_;
    lk::GroupPtr rs_;    // the letter-and-word pair above the view (fruit, animal)
    lk::GroupPtr gobj_;  // the stands above the view (alphabet)
    lk::SoundPtr soundItem_, soundShape_, isFor_;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::letters
