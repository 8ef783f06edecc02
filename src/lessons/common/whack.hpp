#pragma once
// Whack: items rise out of three holes; the child hits them with the hammer
// and hears each one, and the hole gets a new item. Nothing is wrong; the
// game runs for a fixed time. A tap on the background swings the hammer too.
// One game for letters and numbers:
//   Letters  consonants for 16 s; a hit letter is said, then a word that
//            begins with it shows above its hole and is said, and the hole
//            is refilled once the word has been heard
//   Numbers  0 to 20 for 12 s; a hit number is said, pulses and goes, and a
//            new one rises at once; a drag on the background leaves sparkles
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "platform/input/events.hpp"

namespace lumeko::lessons::common {

struct WhackParams {
    enum class Kind { Letters, Numbers };
    Kind kind = Kind::Letters;
};

class Whack : public LessonOf<WhackParams> {
  public:
    using Kind = WhackParams::Kind;
    using LessonOf::LessonOf;

    static constexpr double kLettersMs = 16000;
    static constexpr double kNumbersMs = 12000;

    struct Mole {
        lk::ImagePtr pic;
        int id = 1;        // its hole, 1 to 3
        std::string name;  // the letter, or the number's text
        double dy = 0;     // the hole's y
        lk::FrameHandle rise;
        bool armed = false;  // risen, not hit yet
        lk::SoundPtr sound;  // its name
        // Letters: the word picture (its name is the word) and the word. Each
        // letter holds its own two sounds, so a consonant standing at two
        // holes at once never loses a sound when the other one leaves.
        lk::ImagePtr img;
        lk::SoundPtr wordSound;
    };
    // Every item of the current game, in the order they came.
    const std::vector<Mole>& moles() const { return obj_; }
    const HammerPtr& hammer() const { return bua_; }
    // The word of a letter and its picture's variant ("", "1" or "2").
    static std::pair<std::string, std::string> drawWord(Random& rnd, const WordList& words);

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    bool letters() const { return params().kind == Kind::Letters; }
    lk::SoundPtr soundOf(const std::string& name);
    void spawn(int hole);
    bool onPicTouch(std::size_t i, const lk::TouchEvent& e);
    void hit(std::size_t i, const lk::TouchEvent& e);
    void showWord(std::size_t i);
    void sayWord(std::size_t i);
    void leaveHole(std::size_t i);
    bool onBackground(const lk::TouchEvent& e);
    void swingAt(double stageX, double stageY);
    void offerStanding();
    std::vector<std::size_t> newestThree() const;

    std::vector<lk::ImagePtr> ho_;
    lk::GroupPtr gobj_;
    HammerPtr bua_;
    std::vector<Mole> obj_;
    std::map<std::string, lk::SoundPtr> voices_;  // numbers: each value's voice, loaded once
    lk::TimerHandle end_;
};

}  // namespace lumeko::lessons::common
