#pragma once
// The mascot thinks of something: it shows in a thought bubble over the
// mascot's head and is said. Two of a kind peek out from behind two bushes and
// duck back, each on its own beat; the child taps the one in the bubble, and a
// tap on the bubble says it again.
//   Letters  two consonants; a wrong pick takes no input lock (the other
//            letter and the bubble stay open during the try-again) and fades;
//            the right one steps beside the picture of the letter's first
//            word, which comes in with the letter-and-word clip
//   Numbers  two numbers 0 to 20; a wrong pick leaves the game after the
//            try-again
//   Animals  two animals, named, with the cry of the one thought of where it
//            has one; a wrong pick fades after the try-again (and is picked
//            again if tapped while it fades); the right one wins after the cry
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::common {

struct ThinkBubbleParams {
    enum class Kind { Letters, Numbers, Animals };
    Kind kind = Kind::Letters;
    // The names the two are drawn from (each once).
    std::function<std::vector<std::string>(const Global&)> pool = {};
    // The look of a drawn name's picture (0 plain, 1 or 2), drawn as it is
    // taken; none: always the plain picture.
    std::function<int(Global&, const std::string&)> look = {};
};

class ThinkBubble : public LessonOf<ThinkBubbleParams> {
  public:
    using Kind = ThinkBubbleParams::Kind;
    using LessonOf::LessonOf;

    struct Peeker {
        lk::ImagePtr pic;
        std::string name;  // the letter, the number's text or the animal
        lk::SoundPtr sound;
        int look = 0;  // the picture: 0 plain, else its variant 1 or 2
        Point hiding;  // behind its bush; out in front it stands 20 left and 60 lower
        bool hide = true;
        bool correct = false;
        bool armed = false;  // takes a pick
        bool gone = false;   // faded away after a wrong pick
        lk::TimerHandle peek;
        double period = 0;  // of the current peek cycle
    };
    const std::vector<Peeker>& peekers() const { return obj_; }
    std::size_t ran() const { return ran_; }  // the one thought of
    const lk::ImagePtr& bubble() const { return think_; }
    const lk::ImagePtr& thought() const { return mau_; }  // the picture in the bubble
    // Letters: the picture of the letter's first word, and the word.
    const lk::ImagePtr& vocabulary() const { return vocabulary_; }
    const std::string& word() const { return word_; }
    bool targetCries() const { return cry_ != nullptr; }

    struct Scenery : lk::Group {
        lk::GroupPtr gobj, gbui, gshow;  // behind the bushes, the bushes, in front
        std::vector<lk::ImagePtr> bui;
    };
    lk::GroupPtr hidingGroup() const { return scenery_ ? scenery_->gobj : nullptr; }
    lk::GroupPtr showGroup() const { return scenery_ ? scenery_->gshow : nullptr; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void makePeekers(lk::Group& bushes);
    void makeWord();
    void toFront(std::size_t i);
    void toBack(std::size_t i);
    void startPeek(std::size_t i);
    void stopPeeks();
    void thinkOf();
    void comeOut();
    void armAll();
    bool onPeeker(std::size_t i);
    bool onThought();
    // The name on channel 4 after the click.
    double sayName(std::size_t i, bool withClick = true);
    void rightPick(std::size_t i);
    void wrongPick(std::size_t i);
    void showWord(std::size_t i);
    void hideOther();

    std::shared_ptr<Scenery> scenery_;
    std::vector<Peeker> obj_;
    std::size_t ran_ = 0;
    lk::ImagePtr think_, mau_, vocabulary_;
    lk::SoundPtr clip_, cry_;
    std::string word_;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::common
