#pragma once
// Ten paint splats on a board: tap every splat of the asked colour.
#include <optional>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

class ColourSplats : public Lesson {
  public:
    using Lesson::Lesson;

    struct Splat {
        lk::ImagePtr obj;
        std::string colour;
        bool isOk = false;
        bool clicked = false;
        lk::SoundPtr sound;           // right splats: a handle of its own on the name
        std::optional<Point> orgPos;  // right splats, once tapped
    };
    const std::vector<Splat>& splats() const { return obj_; }
    const BoardPtr& board() const { return bang_; }
    const std::string& colorName() const { return colorName_; }
    int target() const { return k_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }
    Question question() override;
    double showQuestion() override;

  private:
    bool onTap(std::size_t i);
    // Stars, pulse and click of a tap (also the auto-solve's).
    void touchEffect(std::size_t i);
    // Names a right splat and flies it to the small board; `landed` after.
    void nameAndFly(std::size_t i, std::function<void()> landed);
    // All splats shrink; splat i comes back big, is named again and wins.
    void finale(std::size_t i);

    std::vector<Splat> obj_;
    std::vector<Point> objPos_;
    std::string colorName_;
    lk::SoundPtr addSound_;
    lk::ImagePtr smallTbl_;
    BoardPtr bang_;  // the big board the splats stand on
    int k_ = 0;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::shapes_colors
