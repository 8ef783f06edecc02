#pragma once
// Hide-and-seek behind three bushes:
//   Letters, Numbers  three letters or numbers wait behind the bushes and come
//                     out one at a time in front of the front bush; each
//                     tapped one is named and goes, and the next comes out
//   AskedShape        three shapes peek out; the question names one, which
//                     comes out to the middle and wins; another draws the
//                     mascot's try-again and goes back behind its bush
#include <functional>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::common {

struct HidingParams {
    enum class Kind { Letters, Numbers, AskedShape };
    Kind kind = Kind::Letters;
    // Letters and numbers: the names the three are drawn from (each once).
    std::function<std::vector<std::string>(const Global&)> pool;
};

class Hiding : public LessonOf<HidingParams> {
  public:
    using Kind = HidingParams::Kind;
    using LessonOf::LessonOf;

    struct Hider {
        lk::ImagePtr obj;
        std::string name;  // the letter, the number's text or the shape
        lk::SoundPtr sound;
        Point first;            // where it waits behind its bush
        bool ok = false;        // found, or named by the auto-solve
        bool res = false;       // the asked shape
        lk::TimerHandle timer;  // its pulse (the shapes)
    };
    const std::vector<Hider>& hiders() const { return obj_; }
    // The one that is out (letters), or -1.
    int out() const { return out_; }
    // The one that comes out next: 3, 2, then 1 (index 2, 1, 0).
    std::size_t outIndex() const { return std::size_t(2 - count_); }
    const std::string& target() const { return target_; }

    struct Scenery : lk::Group {
        lk::GroupPtr gobj, gbui, gshow;
        std::vector<lk::ImagePtr> bui;
    };
    std::shared_ptr<Scenery> scenery() const { return scenery_; }
    const std::vector<lk::ImagePtr>& bushes() const { return scenery_->bui; }
    lk::GroupPtr hidingGroup() const { return scenery_ ? scenery_->gobj : nullptr; }
    lk::GroupPtr showGroup() const { return scenery_ ? scenery_->gshow : nullptr; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    Point waitingPlace(std::size_t i) const;
    void comeOut(std::size_t i);
    bool touch(std::size_t i);
    bool tapInTurn(std::size_t i);
    void tapAsked(std::size_t i);
    // Named: the sparkle, the pulse, the click and the name on channel 2.
    void found(std::size_t i);
    void nameAt(std::size_t i);
    // The asked shape comes out to the middle, is named and wins.
    void askedOut(std::size_t t, bool fromTouch);
    void stopPulses();
    bool asked() const { return params().kind == Kind::AskedShape; }

    std::shared_ptr<Scenery> scenery_;
    std::vector<Hider> obj_;
    std::string target_;
    lk::SoundPtr addSound_;
    int out_ = -1;
    lk::TimerHandle pulse_;  // the pulse of the one that is out
};

}  // namespace lumeko::lessons::common
