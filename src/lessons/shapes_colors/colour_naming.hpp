#pragma once
// Colour naming: tap colour pictures and hear each colour named. One splat
// on a white board ("it is" and its name, one tap wins), two splats that
// swell away, or nine crayons that rise away; the last tap wins.
#include <string>
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

struct ColourNamingParams {
    enum class Kind { OneSplat, TwoSplats, Crayons };
    Kind kind = Kind::OneSplat;
};

class ColourNaming : public LessonOf<ColourNamingParams> {
  public:
    using LessonOf::LessonOf;

    struct Item {
        lk::DisplayPtr obj;
        std::string name;  // the colour
        lk::Color color;
        lk::SoundPtr sound;
        bool marked = false;
    };
    const std::vector<Item>& items() const { return items_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void afterPraise() override;

  private:
    void tap(std::size_t i);
    void sparkle(const lk::DisplayPtr& obj);
    double nameLength(std::size_t i) const;

    std::vector<Item> items_;
    lk::SoundPtr itis_;
};

}  // namespace lumeko::lessons::shapes_colors
