#pragma once
// Hide-and-seek: three shapes peek out from behind three bushes; the question
// names one. The named one comes out to the middle and wins; another draws
// the mascot's try-again and goes back behind its bush.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::shapes_colors {

class HideAndSeek : public Lesson {
  public:
    HideAndSeek(App& app, LessonInfo info);

    struct Hider {
        lk::ImagePtr obj;
        std::string name;
        double dx = 0;
        int bush = 0;  // index of its bush
        bool res = false;
        lk::TimerHandle timer;  // its pulse
    };
    const std::vector<Hider>& hiders() const { return hiders_; }
    const std::string& target() const { return target_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    struct Scenery : lk::Group {
        lk::GroupPtr gobj, gbui, gshow;
        std::vector<lk::ImagePtr> bui;
    };
    void touch(std::size_t i);
    void stopPulses();
    void comeOut(std::size_t target, bool sparkle);

    std::shared_ptr<Scenery> scenery_;
    std::vector<Hider> hiders_;
    std::string target_;
    lk::SoundPtr addSound_;
};

}  // namespace lumeko::lessons::shapes_colors
