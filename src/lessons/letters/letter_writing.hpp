#pragma once
// A letter written by itself on a board, stroke by stroke; then it says its
// sound, steps aside, and the first word of the letter comes in with a clip.
#include <string>

#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "framework/trace.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

class LetterWriting : public Lesson {
  public:
    LetterWriting(App& app, LessonInfo info);
    bool watchOnly() const override { return true; }

    // The five ink colours of the writing.
    static const std::vector<Rgb>& traceColors();

    const TraceGroupPtr& tracing() const { return trace_; }
    lk::ImagePtr board() const { return board_; }
    lk::ImagePtr wordPicture() const { return word_; }
    const std::string& letterName() const { return l_; }
    const std::string& word() const { return w_; }
    const std::string& variant() const { return variant_; }
    const Rgb& ink() const { return ink_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override {}  // the writing goes on to its end
    void cleanUp() override;

  private:
    void written();

    TraceGroupPtr trace_;
    lk::ImagePtr board_, word_;
    std::string l_, w_, variant_;
    Rgb ink_;
    lk::SoundPtr clip_;
};

}  // namespace lumeko::lessons::letters
