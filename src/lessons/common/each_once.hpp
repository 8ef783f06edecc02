#pragma once
// The pacing of the games whose items are each tapped once and named in turn,
// in the two ways the categories play them:
//   NameFirst       a tap closes the overlay's column and re-arms the idle
//                   timers; the next tap waits for the name; the last name
//                   brings the fireworks, and the praise `praiseMs` later.
//   FireworksFirst  a tap closes all of the column; the next tap waits for
//                   the name and the mascot's call; the last tap's fireworks
//                   start at once, the praise `praiseMs` after its name.
#include <functional>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::common {

enum class Pace { NameFirst, FireworksFirst };

class EachOnceLesson : public Lesson {
  protected:
    using Lesson::Lesson;
    // What runs when a tapped item's name has ended: after the last the
    // fireworks, and the praise praiseAfterMs later; else the input is free
    // for the next item.
    std::function<void()> nextOrWin(bool last, double praiseAfterMs) {
        return [this, last, praiseAfterMs] {
            if (last) {
                win(0, praiseAfterMs);
            } else if (!decided()) {
                global().isTouch = false;
            }
        };
    }
    // A tap taken (input already locked): `name(then)` names the item, runs
    // `then` when its name ends and answers the name's length.
    void takeTap(Pace pace, const std::function<double(std::function<void()>)>& name,
                 double praiseMs, int of = 3) {
        if (pace == Pace::NameFirst) {
            const bool last = countTap(of);
            name(nextOrWin(last, praiseMs));
            return;
        }
        ++count_;
        control().hideMenu(true);
        if (count_ < of) {
            name([this] { takeNextTap(); });
            return;
        }
        finalAnswer();
        win(0, name({}) + praiseMs);
    }
};

}  // namespace lumeko::lessons::common
