#pragma once
// Three animated animals walk in from the left to their places in a row. Each
// tapped one walks on the spot while its name and cry are heard, then floats
// away; when all three have been tapped the lesson is won.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/sprite.hpp"

namespace lumeko::lessons::verbs_nouns {

class AnimalParade : public Lesson {
  public:
    AnimalParade(App& app, LessonInfo info);

    struct Animal {
        std::string name;
        lk::SpritePtr sprite;
        lk::SoundPtr sound;  // the name
        lk::SoundPtr cry;
        double dx = 0;
        bool chua = true;    // not tapped yet
        bool armed = false;  // takes its one tap
    };
    // For tests.
    const std::vector<Animal>& animals() const { return arr_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void standStill(Animal& a);

    std::vector<Animal> arr_;
};

}  // namespace lumeko::lessons::verbs_nouns
