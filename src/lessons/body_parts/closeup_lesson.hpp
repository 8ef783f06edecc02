#pragma once
// What the close-up lessons share: a close-up picture of a part of the body
// hung on a board, with a point on each of its parts. A point says its part's
// word when touched, and the part's picture laid over the close-up shows it.
//
// Two layouts. Fixed-place: the close-up group of `c_body` (picture, parts'
// pictures and points at the places it keeps for that picture), dropped with
// its board from above; its points blink except on the TV, where the remote's
// highlight shows the choice. Corner: the bare picture, with its points placed
// by the picture's centre and corner, faded in with the board; its points
// blink everywhere.
//
// A family derives from CloseUpLesson, calls buildCloseUp() from its content
// builder and enter() from its start, and keeps its own rules of play.
#include <functional>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::body_parts {

// How the close-up hangs on the stage.
enum class CloseUpHang {
    Shifted,  // fixed-place; the board right of the middle, the whole view at 0.9
    Centred,  // fixed-place; the close-up centred on its board (the head)
    Lowered,  // fixed-place; the view a little above the middle (the arm)
    Corner,   // corner layout
};

struct CloseUpSetup {
    int closeUp = 1;  // position in the close-up list (1 the head)
    CloseUpHang hang = CloseUpHang::Centred;
};

struct CloseUpPoint {
    std::string name = {};     // the part
    lk::ImagePtr point = {};   // "play/point.png"
    lk::ImagePtr obj = {};     // the part's picture over the close-up, alpha 0 until named
    lk::ImagePtr obj2 = {};    // the plural part's picture, where a lesson adds one
    lk::SoundPtr sound = {};   // the point's own voice, where a lesson loads one
};

class CloseUpLesson : public Lesson {
  public:
    CloseUpLesson(App& app, LessonInfo info, CloseUpSetup setup);

    // For tests.
    const std::vector<CloseUpPoint>& points() const { return points_; }
    const lk::ImagePtr& board() const { return board_; }
    const lk::ImagePtr& picture() const { return picture_; }

  protected:
    double leave() override;

    bool corner() const { return setup_.hang == CloseUpHang::Corner; }
    // The close-up's name, by its position in the close-up list.
    std::string closeUpName() const;
    // Builds the view: board, close-up and points, placed by the lesson's
    // layout (the fixed place or the corner).
    // `extraPoints` runs once the close-up is built and before the view is
    // placed (the head's second eye and ear join the close-up group there).
    // Every point gets `onTap(k)` as its touch handler.
    lk::GroupPtr buildCloseUp(const std::function<void()>& extraPoints = {});
    // Adds a point to the fixed-place close-up group, with its part's picture
    // below it; at (dx, dy) point sizes from the picture's centre.
    void addPoint(const std::string& name, const std::string& picture, double dx, double dy);
    // A plural part's picture over the close-up, above all the points.
    lk::ImagePtr addOverPicture(const std::string& picture);

    // The entrance: board drop (fixed-place) or fade-in (corner). `armPoint(k)`
    // runs for each point once the close-up is in (fixed-place: after its
    // part's picture was hidden and its blink started). Input is released
    // 1500 ms after the start (fixed-place) or 1000 ms after the points begin
    // to show (corner); on the TV the remote then gets the points in order.
    void enter(std::function<void(std::size_t)> armPoint);
    // Cancels the point's blink and hides it; a hidden point takes no touches.
    void stopPoint(std::size_t k);
    void blink(std::size_t k);
    // The part's picture in ("fromBig", 400 ms) or away ("toBig").
    void showPart(const lk::ImagePtr& pic, std::function<void()> then = {});
    void hidePart(const lk::ImagePtr& pic, double time, std::function<void()> then = {});
    // The pulse, and the sparkle burst at the point, into the lesson group.
    void pulse(std::size_t k);
    void sparkle(std::size_t k);
    // A touch that begins on point k.
    virtual bool onTap(std::size_t k) = 0;

    std::vector<CloseUpPoint> points_;

  private:
    void dropBoard(std::function<void()> landed);
    void fadeInBoard(std::function<void()> pointsShowing);
    void release();

    CloseUpSetup setup_;
    lk::GroupPtr view_;
    lk::ImagePtr board_;
    BodyPtr group_;          // fixed-place: the close-up group
    lk::ImagePtr picture_;   // the close-up picture (in group_, or bare in the corner layout)
    double boardRestY_ = 0;
};

}  // namespace lumeko::lessons::body_parts
