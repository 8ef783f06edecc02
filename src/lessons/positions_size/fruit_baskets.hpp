#pragma once
// Put ten fruits into the asked basket: a tap sends a fruit on an arc, a drag
// drops it in wherever it is let go. Three baskets under two rows of fruits,
// or a fruit tree between two baskets. Every fruit goes into the asked
// basket; the tenth landing wins.
#include <string>
#include <vector>

#include "lessons/positions_size/kit.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::lessons::positions_size {

struct FruitBasketsParams {
    enum class Layout { Row, Tree };
    Layout layout = Layout::Row;
    int asked = 1;  // the basket, from the left (Row 0..2, Tree 0..1)
    std::string askKey = "learn15";
    double captionSize = 29;
    // The arc of a tapped fruit: its radius as a share of the angle towards
    // the basket, its time (fixed, or 10 ms per degree), its direction (by
    // the fruit's side of the stage when not fixed) and its turn (by side when 0).
    double radiusShare = 1;
    bool timePerDegree = false;
    int turnsRight = -1;  // -1 by side, 0 no, 1 yes
    double turn = 0;
    double arcAcross = 10, arcLift = 40;
    bool aimAtGroup = false;      // the arc aims at the basket with its shadow
    bool rescaleAfterArc = true;  // the aspect correction again after the arc
    double fireworksGap = 300;    // of the auto-solve, after its last fruit
};

class FruitBaskets : public LessonOf<FruitBasketsParams, PositionsLesson> {
  public:
    FruitBaskets(App& app, LessonInfo info, FruitBasketsParams params);

    struct Fruit {
        lk::GroupPtr node;
        double x0 = 0, y0 = 0;
        bool ok = false, held = false, moved = false;
        int touchId = 0;
        Grip grip = {};
        lk::TimerHandle sparkles = {};
        lk::FrameHandle trail = {};
    };
    const std::vector<Fruit>& fruits() const { return fruits_; }
    // The back picture of basket i, from the left (for tests).
    lk::DisplayPtr basketBack(std::size_t i) const { return backs_[i]; }
    std::size_t askedBasket() const { return std::size_t(params().asked); }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool row() const { return params().layout == FruitBasketsParams::Layout::Row; }
    lk::GroupPtr makeFruit(double partScale);
    void buildRowBaskets(lk::Group& view);
    void buildTreeBaskets(lk::Group& view);
    void touch(std::size_t i, const lk::TouchEvent& e);
    void flyToBasket(std::size_t i);
    void dropIntoBasket(std::size_t i);
    void landed(std::size_t i);
    void endGame();
    void stopFruit(Fruit& f);
    Point aimOf(bool arc) const;
    lk::Group& trailGroup() const { return *trail_; }

    std::vector<Fruit> fruits_;
    lk::GroupPtr fruitGroup_;
    std::vector<lk::DisplayPtr> basketGroups_;  // back with shadow, from the left
    std::vector<lk::DisplayPtr> backs_, fronts_, shadows_;
    lk::GroupPtr frontsAbove_, frontsBelow_, trailLayer_;
    lk::GroupPtr trail_;
    std::vector<lk::SoundPtr> numbers_;
};

}  // namespace lumeko::lessons::positions_size
