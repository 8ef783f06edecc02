#pragma once
// Two items drop in, one after the other; the child taps each, in any
// order: it sparkles, pulses, is said and rises away, and the second tap
// wins. Nothing is wrong. One game for two neighbouring consonants, two
// numbers and two shapes on a board; the row draws and places the items
// and says how the game is paced.
#include <functional>
#include <string>
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::common {

// An item as the row builds it: its picture where it stands, the key of its
// voice in the shared sound table, and the file that voice is loaded from
// (empty: the builder loaded it there itself).
struct TapPairItem {
    lk::DisplayPtr pic;
    std::string name;
    std::string voice;
};

struct TapPairParams {
    // Draws the two items and builds them where they stand, left one first.
    std::function<std::vector<TapPairItem>(App&, Global&)> build = {};
    // The top board behind the items; otherwise the page's background alone.
    bool board = false;
    // The items are offered to the remote already as they are built, not
    // only once they have landed.
    bool offerWhenBuilt = false;
    // The landing: both wobble, or (false) both pulse.
    bool wobbleOnLanding = true;
    // The items take taps only from the remote's offer on, 400 ms after
    // they landed; otherwise as soon as they have landed.
    bool tapsFromOffer = false;
    // The sparkle of a tap, this far right of the item's centre.
    double sparkleDx = 10;
    // A tapped item rises away when its pulse ends; with `riseAfterPulseTime`
    // a pulse's length after the tap instead (while the landing's wobble
    // still runs the pulse is skipped, and the rise keeps its time).
    bool riseAfterPulseTime = false;
    // How long the rise takes.
    double riseMs = 300;
    // When the other item takes taps after the first is tapped.
    enum class Next {
        AtOnce,    // at once; the overlay stays open
        WhenSaid,  // when the first has been said; the overlay stays open
        // When the first has been said; the overlay is locked and the
        // mascot's idle calls wait until then.
        WhenSaidLocked,
    };
    Next next = Next::WhenSaid;
    // The second tap: the fireworks at once and the praise when it has been
    // said; with `fireworksWhenSaid` the fireworks when it has been said and
    // the praise 300 ms later.
    bool fireworksWhenSaid = false;
    // The auto-solve says each item still shown, at fixed times: each after
    // the one before has had its length and `gapMs`, with a sparkle at its
    // centre and the click where asked; each pulses and rises as a tapped one
    // (`asTapped`) or rises quickly. The fireworks follow the last, and the
    // praise 600 ms after them.
    struct Solve {
        bool sparkle = false;
        bool click = false;
        bool asTapped = false;
        double gapMs = 0;
    };
    Solve solve = {};
};

class TapPair : public LessonOf<TapPairParams> {
  public:
    TapPair(App& app, LessonInfo info, TapPairParams params);

    struct Item {
        lk::DisplayPtr pic;
        std::string name;    // the key of its voice in the shared sound table
        bool armed = false;  // takes taps
        bool tapped = false;
    };
    // Left one first.
    const std::vector<Item>& items() const { return items_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    void landed();
    void offerUntapped();
    bool onTap(std::size_t i);
    void pulseAndRise(std::size_t i);
    void solveOne(std::size_t i);

    std::vector<Item> items_;
};

}  // namespace lumeko::lessons::common
