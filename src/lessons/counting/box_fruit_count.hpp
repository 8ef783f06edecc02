#pragma once
// A magic box drops in, opens and spills N fruits of one kind (5 to 10),
// which spin into one or two rows and settle darkened; each tap lights a
// fruit and the numeral above the box counts on.
#include <vector>

#include "lessons/common/light_box.hpp"
#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class BoxFruitCount : public common::LightBoxLesson<CountingLesson> {
  public:
    using LightBoxLesson::LightBoxLesson;

    struct Fruit {
        lk::ImagePtr obj;
        Point place;
        bool isClick = false;
    };
    int asked() const { return n_; }
    const std::vector<Fruit>& fruits() const { return fruits_; }
    const std::vector<lk::ImagePtr>& numerals() const { return num_; }
    const std::string& picturePath() const { return path_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void onTap(std::size_t i);
    void spill();
    void lightUp(std::size_t i, int channel);
    // The fruits go to the remote when the box has closed; a fruit still on
    // its arc then takes its place in the walk from where it flies, so those
    // not yet counted go again once the last has come to rest.
    void offerOnceSettled();

    int n_ = 5;
    std::string path_;
    std::vector<lk::ImagePtr> num_;
    std::vector<Fruit> fruits_;
    std::size_t landed_ = 0;
    bool closed_ = false;
};

}  // namespace lumeko::lessons::counting
