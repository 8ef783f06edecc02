#pragma once
// Consonants rise out of three holes; hit one with the hammer to hear it and
// see a word that begins with it, then the hole gets a new letter. The game
// runs for a fixed time; nothing is wrong.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "platform/input/events.hpp"

namespace lumeko::lessons::letters {

class WhackALetter : public Lesson {
  public:
    WhackALetter(App& app, LessonInfo info);

    static constexpr double kPlayMs = 16000;

    struct Mole {
        lk::ImagePtr pic;
        int id = 1;  // its hole, 1..3
        std::string name;
        double dy = 0;  // the hole's y
        lk::FrameHandle rise;
        lk::ImagePtr img;  // the word picture; its name is the word
        // Each letter holds its own two sounds, so a consonant standing at two
        // holes at once never loses a sound when the other one leaves.
        lk::SoundPtr letterSound, wordSound;
        bool armed = false;  // risen, not hit yet
    };
    const std::vector<Mole>& moles() const { return obj_; }
    const HammerPtr& hammer() const { return bua_; }
    const std::vector<lk::ImagePtr>& holes() const { return ho_; }
    // The word of a letter and its picture's variant ("", "1" or "2").
    static std::pair<std::string, std::string> drawWord(Random& rnd, const WordList& words);

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override {}  // the end timer still ends the game
    double leave() override;
    void cleanUp() override;

  private:
    void makeLetter(int hole);
    bool onHit(std::size_t i, const lk::TouchEvent& e);
    bool onBackground(const lk::TouchEvent& e);
    void swingAt(double stageX, double stageY);
    void leaveHole(std::size_t i);
    void offerStanding();

    std::vector<lk::ImagePtr> ho_;
    lk::GroupPtr gobj_;
    HammerPtr bua_;
    std::vector<Mole> obj_;
    lk::TimerHandle loop2_;
};

}  // namespace lumeko::lessons::letters
