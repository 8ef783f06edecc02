#pragma once
// A word's picture stands as a dark silhouette; four coloured pieces of it
// lie scattered on the left. Each tapped piece flies onto its own part of the
// silhouette; with the fourth in place the picture shows in its colours,
// moves to the middle and says its word, and the lesson is won.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/shapes.hpp"

namespace lumeko::lessons::verbs_nouns {

class SilhouettePuzzle : public Lesson {
  public:
    SilhouettePuzzle(App& app, LessonInfo info);

    struct Piece {
        lk::GroupPtr group;
        lk::ImagePtr pic;               // masked to its part of the picture
        std::shared_ptr<lk::Rect> hit;  // over that part: takes the tap
        bool active = false;            // tapped (or flown by the auto-solve)
        bool armed = false;             // takes its one tap
        Point start;                    // where its group lies loose
    };
    // For tests.
    const std::vector<Piece>& pieces() const { return arr_; }
    lk::DisplayPtr silhouette() const { return obj_; }
    lk::DisplayPtr board() const { return board_; }
    const std::string& word() const { return word_; }
    int list() const { return k_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void fly(std::size_t i);
    void finale();
    void layStarts(double lift);

    std::vector<Piece> arr_;
    lk::GroupPtr garr_;
    lk::ImagePtr obj_;
    lk::ImagePtr board_;
    double looseScale_ = 1;
    std::string word_;
    lk::SoundPtr sound_;
    int k_ = 1;
};

}  // namespace lumeko::lessons::verbs_nouns
