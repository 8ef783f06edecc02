#pragma once
// A picture on a board under four quarters of four colours: each tapped
// quarter says its colour and slides away to its side; with the last one gone
// a chime plays, the picture says its word, and the lesson is won.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

class ColourCover : public Lesson {
  public:
    ColourCover(App& app, LessonInfo info);

    struct Quarter {
        MaskMauPtr piece;
        std::string colour;
        lk::SoundPtr sound;
        std::string eff;     // the side it comes from and leaves to
        bool armed = false;  // takes its one tap
        bool gone = false;   // tapped or solved since the start
    };
    // For tests: the quarters in quarter order, the picture and its word.
    const std::vector<Quarter>& quarters() const { return arr_; }
    lk::DisplayPtr picture() const { return obj_; }
    const std::string& word() const { return word_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t k);
    double uncover(Quarter& q);
    void finale();

    std::vector<Quarter> arr_;
    lk::GroupPtr obj_;  // the picture's group
    lk::ImagePtr pic_;
    std::string word_;
    lk::SoundPtr wordSound_;
};

}  // namespace lumeko::lessons::verbs_nouns
