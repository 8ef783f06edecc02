#pragma once
// Put back: three pictures stand in their own places and, after the
// question, leave for places drawn at random; the child drags a picture (or
// just touches it) and wherever it is let go it flies back home and lands
// with a burst. No answer is wrong; the third landing wins.
//   Frames: pictures on three frames of a board leave to hang under tags.
//   Pads:   pictures hanging under tags drop onto lily pads.
#include <vector>

#include "framework/lesson.hpp"
#include "lessons/memory/memory_card.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::memory {

struct PutBackParams {
    enum class Kind { Frames, Pads };
    Kind kind = Kind::Frames;
};

class PutBack : public LessonOf<PutBackParams> {
  public:
    PutBack(App& app, LessonInfo info, PutBackParams params);

    struct Picture {
        lk::ImagePtr obj;
        std::string word;
        lk::SoundPtr sound;
        int ind = 0;
        bool isClick = false;
        bool landed = false;
        Point home;  // its own place (view coordinates)
        lk::TimerHandle trail;
        lk::TweenHandle flight;
    };
    const std::vector<Picture>& pictures() const { return pictures_; }
    int frameKind() const { return frameKind_; }
    bool held() const { return held_ >= 0; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    struct Scenery : lk::Group {
        lk::ImagePtr bang;
        lk::GroupPtr gbangtreo, gCard;
        std::vector<lk::ImagePtr> bangtreo, card, bott;
    };
    bool onPictureTouch(std::size_t i, const lk::TouchEvent& e);
    void release(std::size_t i);
    void land(std::size_t i, bool byAuto);
    void stopFlights();
    // A scale with the stage's aspect correction.
    std::pair<double, double> scaled(double s) const;
    Point stageCentre(const lk::DisplayObject& o) const;

    int frameKind_ = 1;
    bool firstRun_ = true;
    std::shared_ptr<Scenery> scenery_;
    std::vector<Picture> pictures_;
    int held_ = -1;
    int touchId_ = 0;
    bool moved_ = false;
    double offX_ = 0, offY_ = 0;
};

}  // namespace lumeko::lessons::memory
