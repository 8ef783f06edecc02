#pragma once
// Items cross the stage in bubbles or balloons that rise from below, or in
// water drops that fall from above, and new ones keep coming; the child pops
// those that carry what the question names. After the lesson's needed count
// of right pops (5 to 10, drawn once a visit) the last one stands big in the
// middle, is named once more and the lesson is won; a wrong one brings the
// try-again and drifts on. One game for letters, numbers, shapes and fruit:
// what an item carries comes from the lesson's row.
//   Letter         an asked consonant among other consonants, later any letter
//   Number         an asked number of 0 to 20 (learn2's question); a Replay
//                  counts the pops afresh
//   Shape, Colour, ShapeInColour
//                  coloured shapes; the question names a shape, a colour or both
//   Fruit          fruit pictures hanging under coloured balloons
#include <memory>
#include <string>
#include <vector>

#include "framework/content.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::common {

struct RisingItemsParams {
    enum class Carries { Letter, Number, Shape, Colour, ShapeInColour, Fruit };
    Carries carries = Carries::Letter;
    bool drops = false;  // water drops falling from above instead of rising bubbles
};

class RisingItems : public LessonOf<RisingItemsParams> {
  public:
    using Carries = RisingItemsParams::Carries;
    using LessonOf::LessonOf;

    struct Item {
        lk::GroupPtr group;
        lk::DisplayPtr obj;  // what it carries
        lk::ImagePtr bg;     // the bubble, balloon or drop
        std::string name;    // the letter, the number's text, the shape or the fruit
        ColorRow colour;     // a shape's colour
        bool isOk = false;
        bool listening = false;  // takes taps
        bool saying = false;     // popped, its name still playing
        lk::TweenHandle tween;   // its move across the stage
        bool live() const { return group && !group->isRemoved(); }
    };
    const std::vector<std::shared_ptr<Item>>& items() const { return bb_; }
    // The asked letter, number (as its text), shape or fruit.
    const std::string& target() const { return target_; }
    const ColorRow& targetColour() const { return colour_; }
    int need() const { return need_; }
    // What new items draw their names from (the shapes for shapes).
    const std::vector<std::string>& pool() const { return pool_; }
    bool spawning() const { return spawner_.isActive(); }

    void create(const lk::SceneEvent& e) override;

  protected:
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    enum class Look { Letters, Numbers, Shapes, Fruit };
    Look look() const;
    // What the question asks for: the end of its caption and the sounds
    // said after its voice (the asked item's name, or the colour's).
    struct Asked {
        std::string caption;
        std::vector<std::string> sounds;
    };
    Asked asked() const;
    bool ofShapes() const { return look() == Look::Shapes; }
    bool matches(const std::string& name, const ColorRow& colour) const;
    std::shared_ptr<Item> makeItem(const std::string& name, const ColorRow& colour, double bgAlpha,
                                   bool spawned);
    double entryY(const lk::Bounds& box) const;
    void placeAsSpawned(Item& b);
    void firstStart();
    void replay();
    void startSpawner(bool unlockFirst);
    void spawn();
    void listen(const std::shared_ptr<Item>& b);
    void move(const std::shared_ptr<Item>& b);
    void leaveStage(const std::shared_ptr<Item>& b);
    void removeItem(Item& b);
    void stopHearing(Item& b);
    void burst(const std::shared_ptr<Item>& b);
    void burstAllBut(const std::shared_ptr<Item>& keep);
    bool onItemTouch(const std::shared_ptr<Item>& b, const lk::TouchEvent& e);
    void tap(const std::shared_ptr<Item>& b, const lk::TouchEvent& e);
    void nameEnded(const std::shared_ptr<Item>& b, bool last);
    void lastPop(const std::shared_ptr<Item>& b);
    // Full size in the middle of the stage (after a pop, or made for the auto-solve).
    void standBig(Item& b, bool afterPop);
    void showBig(const std::shared_ptr<Item>& b);
    void say(std::vector<lk::SoundPtr> sounds, std::function<void()> then);
    std::vector<lk::SoundPtr> winWords() const;
    void releaseUnused(const std::string& shape);
    void registerLive();

    int need_ = 0;
    bool firstStarted_ = false;
    std::string target_;
    ColorRow colour_;
    std::vector<std::string> pool_;
    std::vector<ColorRow> colourPool_;
    std::vector<std::shared_ptr<Item>> bb_;
    std::vector<Point> slots_;
    // What the question says after its voice; the first is said at each pop.
    std::vector<lk::SoundPtr> words_;
    lk::TimerHandle spawner_;
};

}  // namespace lumeko::lessons::common
