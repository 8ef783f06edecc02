#pragma once
// A xylophone of five coloured bars: tap each to hear its colour and a note.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

class ColourXylophone : public Lesson {
  public:
    using Lesson::Lesson;

    struct Bar {
        lk::ImagePtr obj, obj1, obj2;  // the bar and its two pegs
        std::string name;
        Rgb color;
        bool chua = true;
    };
    const std::vector<Bar>& bars() const { return arr_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);

    std::vector<Bar> arr_;
    lk::ImagePtr frame_;
};

}  // namespace lumeko::lessons::shapes_colors
