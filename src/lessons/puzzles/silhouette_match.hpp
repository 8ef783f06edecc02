#pragma once
// Silhouette matching: word pictures on a board that hangs from the top of the
// stage, dark silhouettes below them. A tapped silhouette flies onto its
// picture and its word is spoken; when every picture is matched, each one in
// turn pulses and says its word, stars burst and the page turns. With an
// extra silhouette that belongs to no picture, tapping it brings the
// try-again reaction (learn8); without one (learn7) no tap is wrong.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::puzzles {

struct SilhouetteMatchParams {
    bool withExtra = false;  // three silhouettes for two pictures
};

class SilhouetteMatch : public LessonOf<SilhouetteMatchParams> {
  public:
    SilhouetteMatch(App& app, LessonInfo info, SilhouetteMatchParams params);

    struct Silhouette {
        lk::ImagePtr pic;
        std::string word;
        lk::SoundPtr sound;
        int ind = 0;
        bool isOk = true;
        bool isClick = false;
        bool tapped = false;  // tapped since the last start: its place is kept
        Point tappedAt;
    };
    // For tests.
    const std::vector<Silhouette>& silhouettes() const { return obj_; }
    const std::vector<lk::ImagePtr>& pictures() const { return arr_; }
    const lk::ImagePtr& board() const { return board_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    int goal() const { return int(arr_.size()); }
    bool onTap(std::size_t i);
    void fly(std::size_t i, std::function<void()> onArrive);
    // The burst of a tapped silhouette and of each picture in the roll call.
    static SparkleOptions stars();
    void shrinkExtra();
    // The pictures in turn say their words; then the fireworks and the praise.
    void rollCall(double firstDelay, double gap);

    std::vector<lk::ImagePtr> arr_;
    std::vector<Silhouette> obj_;
    std::vector<double> spots_;
    lk::ImagePtr board_;
    lk::GroupPtr gobj_;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::puzzles
