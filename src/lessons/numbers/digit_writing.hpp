#pragma once
// Digit writing demo: a digit from 1 to 9 is written stroke by stroke in one
// of five tints on a board and spoken; it moves to the board's left edge and
// that many pictures of one word come in beside it while they are counted.
// The child only watches: nothing takes a touch.
#include <string>
#include <vector>

#include "framework/trace.hpp"
#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class DigitWriting : public NumberLesson {
  public:
    DigitWriting(App& app, LessonInfo info);
    bool watchOnly() const override { return true; }

    // The five tints of the writing, components 0..1.
    static const std::vector<lk::Color>& traceColors();

    int digit() const { return num_; }
    const std::string& word() const { return word_; }
    const TraceGroupPtr& tracing() const { return trace_; }
    const std::vector<lk::ImagePtr>& pictures() const { return arrobj_; }
    const lk::ImagePtr& board() const { return bang_; }
    // Where the digit's stroke path lies on the stage.
    lk::Bounds strokeBounds() const;
    static constexpr double kTraceScale = 0.75;
    // From the board's left edge to the digit's strokes, after the slide.
    static constexpr double kInset = 50;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override {}
    void cleanUp() override;

  private:
    void written();
    void countAlong();

    int num_ = 1;
    std::string word_;
    lk::ImagePtr bang_;
    TraceGroupPtr trace_;
    lk::GroupPtr gobj_;
    std::vector<lk::ImagePtr> arrobj_;
};

}  // namespace lumeko::lessons::numbers
