#pragma once
// N fruits of one kind (6 to 10) in two rows: the child taps every one, it
// flies on an arc into the box at the bottom right, and the count is said
// and shown in the mascot's thought bubble.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class FruitsIntoBox : public CountingLesson {
  public:
    FruitsIntoBox(App& app, LessonInfo info);
    void create(const lk::SceneEvent& e) override;

    struct Fruit {
        lk::ImagePtr obj;
        Point home;
        bool ok = false;
    };
    int asked() const { return n_; }
    const std::string& picturePath() const { return path_; }
    double pictureScale() const { return scale_; }
    const std::vector<Fruit>& fruits() const { return fruits_; }
    const Bubble& bubble() const { return bubble_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    void onTap(std::size_t i);
    void fly(std::size_t i);
    void shrinkAll();
    void hideBubble();

    int n_ = 6;
    bool first_ = true;
    std::string path_;
    double scale_ = 0.6;
    lk::GroupPtr rows_, box_, gbox_;
    lk::ImagePtr back_, front_;
    Bubble bubble_;
    std::vector<Fruit> fruits_;
};

}  // namespace lumeko::lessons::counting
