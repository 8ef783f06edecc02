/*
 * Declares the bubble game's settings, its bubble record and the lesson that runs it. The lesson
 * overrides the framework's build, question, start, solve and leave steps, and its private helpers
 * carry one bubble from creation through rise and touch to its removal. The public getters give
 * read access to the state of play.
 */
#pragma once
// Rising bubbles: bubbles, each carrying a coloured shape, rise from the
// bottom edge to the top; the child pops those that carry the asked shape,
// colour, or shape in a colour. After N pops the last shape comes up big.
#include <memory>
#include <string>
#include <vector>

#include "framework/content.hpp"
#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::shapes_colors {

struct RisingBubblesParams {
    // Selects what must match; it also decides the caption, the words spoken and how the draw
    // pools are weighted.
    enum class Kind { Shape, Colour, ShapeInColour };
    Kind kind = Kind::Shape;
};

class RisingBubbles : public Lesson {
  public:
    RisingBubbles(App& app, LessonInfo info, RisingBubblesParams params);

    // Held by shared_ptr in bb_; callbacks keep weak pointers and lock them, since the content may
    // be rebuilt before they run.
    struct Bubble {
        lk::GroupPtr group;
        ShapePtr obj;
        lk::ImagePtr bg;
        std::string name;
        // Set from the target when the bubble is made, so it is valid just for the target of that
        // build.
        bool isOk = false;
        lk::TweenHandle tween;  // its rise; the lesson keeps it
        // True while a tap counts; cleared on a pop, a burst or the end of the rise, before or
        // together with the removal of the group.
        bool listening = false;
        bool live() const { return group && !group->isRemoved(); }
    };
    const std::vector<std::shared_ptr<Bubble>>& bb() const { return bb_; }
    int need() const { return need_; }
    int count() const { return count_; }
    const std::string& targetShape() const { return shape_; }
    const ColorRow& targetColour() const { return color_; }
    bool spawning() const { return spawner_.isActive(); }

    void create(const lk::SceneEvent& e) override;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    std::shared_ptr<Bubble> makeBubble(const std::string& shape, const ColorRow& color,
                                       double bubbleScale);
    bool carriesTarget(const std::string& shape, const ColorRow& color) const;
    void listen(const std::shared_ptr<Bubble>& b);
    void rise(const std::shared_ptr<Bubble>& b);
    void endRise(const std::shared_ptr<Bubble>& b);
    void burst(const std::shared_ptr<Bubble>& b);
    void burstAllBut(const std::shared_ptr<Bubble>& keep);
    void touch(const std::shared_ptr<Bubble>& b);
    void lastPop(const std::shared_ptr<Bubble>& b);
    void startSpawner(bool unlockFirst);
    void spawn();
    void releaseUnused(const std::string& shape);
    void registerLive();
    void say(std::vector<lk::SoundPtr> sounds, int channel, std::function<void()> then,
             bool bound = true);
    std::vector<lk::SoundPtr> popWords() const;
    std::vector<lk::SoundPtr> winWords() const;
    void bigShape(const std::shared_ptr<Bubble>& b, bool toGroup);

    RisingBubblesParams p_;
    // Replaced by a number from 5 to 10 in create.
    int need_ = 5;
    int count_ = 0;
    // Tells the opening start from a Replay, which keeps the count and the target.
    bool firstStarted_ = false;
    std::string shape_;
    ColorRow color_;
    // Used for draws without repeats in buildContent, then refilled by start with extra copies of
    // the target for the spawner.
    std::vector<std::string> shapePool_;
    std::vector<ColorRow> colorPool_;
    std::vector<std::shared_ptr<Bubble>> bb_;
    // The centres of the first four places, shuffled among the bubbles by start.
    std::vector<Point> slots_;
    lk::SoundPtr soundShape_, soundColor_, addSound_;
    lk::TimerHandle spawner_;  // theTimer
    // Dies with the lesson, so a callback holding a weak_ptr to it can tell whether this is still
    // valid. Handing out a lasting strong copy would defeat that.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumeko::lessons::shapes_colors
