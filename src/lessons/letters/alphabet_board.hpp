#pragma once
// Collect the alphabet: drops carrying letters fall across the stage; each
// tapped drop says its letter and flies onto the letter's silhouette on a
// hanging board. With all 26 placed, the board comes to the middle and
// calls the alphabet from a to z.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/letters/kit.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

class AlphabetBoard : public LetterLesson {
  public:
    AlphabetBoard(App& app, LessonInfo info);

    struct Slot {
        lk::GroupPtr group;  // alpha above 0 while the letter is missing
        lk::ImagePtr khung;  // hidden; gives the slot its size
        lk::ImagePtr let;    // the dark silhouette
        lk::SoundPtr sound;
    };
    struct Drop {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the drop
        lk::ImagePtr obj;  // the letter, beneath it
        std::string name;
        lk::SoundPtr sound;  // its own, released when it lands or goes
        lk::TweenHandle tween;
        bool listening = false;
        bool falling = false;
        bool live() const { return group && !group->isRemoved(); }
    };
    const std::vector<std::shared_ptr<Drop>>& drops() const { return bb_; }
    const std::map<std::string, Slot>& slots() const { return slots_; }
    lk::GroupPtr board() const { return board_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    lk::GroupPtr makeBoard(std::map<std::string, Slot>* slots);
    std::shared_ptr<Drop> makeDrop(const std::string& letter);
    void fall(const std::shared_ptr<Drop>& d);
    void listen(const std::shared_ptr<Drop>& d);
    void release(Drop& d);
    void spawn();
    bool touch(const std::shared_ptr<Drop>& d);
    void land(const std::shared_ptr<Drop>& d, bool finishes);
    // Stops what falls and shrinks every drop away.
    void clearDrops();
    void toTheMiddle();
    void rollCall(std::size_t i);
    void registerLive();

    std::map<std::string, Slot> slots_;
    std::set<std::string> placed_;  // letters counted since the last start
    lk::GroupPtr board_;
    std::vector<std::shared_ptr<Drop>> bb_;
    std::vector<Point> startSlots_;
    std::vector<std::string> pool_;
    bool firstStarted_ = false;
    bool ending_ = false;
};

}  // namespace lumeko::lessons::letters
