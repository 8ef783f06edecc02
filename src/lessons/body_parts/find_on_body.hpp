#pragma once
// Find the part on the body: five highlights lie on the figure (the head, an
// arm, a leg, the other leg, the other arm). The question names one part; the
// child taps its highlights: the head once, an arm or a leg both of the pair.
// A wrong tap says the tapped part's word and brings the try-again reaction.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "lessons/body_parts/body_figure.hpp"

namespace lumeko::lessons::body_parts {

struct FindOnBodyParams {
    Figure figure = Figure::A;
};

class FindOnBody : public LessonOf<FindOnBodyParams> {
  public:
    using LessonOf::LessonOf;

    struct Highlight {
        lk::ImagePtr pic;
        std::string part;  // what it speaks
        lk::SoundPtr sound;
        bool isOk = false;
        bool isClick = false;
        bool listening = false;
    };
    // For tests.
    const std::string& askedPart() const { return name_; }
    const std::vector<Highlight>& highlights() const { return arr_; }
    const lk::ImagePtr& figure() const { return fig_.body; }

  protected:
    lk::GroupPtr buildContent() override;
    Question question() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap(std::size_t i);
    void winning(bool head);

    BodyFigure fig_;
    std::vector<Highlight> arr_;
    std::string name_;
    lk::SoundPtr soundExt_;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::body_parts
