#pragma once
// Six flower pots in two rows: a watering can pours over the tapped pot, it
// grows into a plant, the running count rises over it and is said, and the
// plant moves at half size into a row along the top. A touch that reaches
// the background also waters the pot under it.
#include <vector>

#include "framework/lib/movieludra.hpp"
#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class WateringPots : public CountingLesson {
  public:
    WateringPots(App& app, LessonInfo info);

    struct Pot {
        lk::ImagePtr obj, other, img;
        lk::GroupPtr row;
        int ind = 0;
        bool isChoice = false;
        bool listening = false;
    };
    const std::vector<Pot>& pots() const { return obj_; }
    const MovieClipPtr& can() const { return thung_; }
    // Where the plant of the pot watered with count c comes to rest (view coordinates).
    static Point topRowPlace(int c) { return {50.0 + 100 * c, 200}; }
    // The lesson's listener on the page's background (also for tests).
    bool onBackground(const lk::TouchEvent& e);

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i, const lk::TouchEvent& e);
    lk::TweenHandle canOver(std::size_t i, double tilt, std::function<void()> tipped);
    // The pot turns into its watered picture over `fade` ms; the count, one
    // more, is answered and then said on channel 2.
    int watered(Pot& p, double fade);
    void sayCount(int c);
    // The watered pot of count c goes to its place in the top row.
    void toTopRow(std::size_t i, int c, std::function<void()> arrived = {});
    void step(std::size_t i, double fade, bool toFront);
    void finish(double delay);

    lk::GroupPtr g1_, g2_, g3_;
    std::vector<lk::ImagePtr> num_;
    std::vector<Pot> obj_;
    MovieClipPtr thung_;
    lk::TweenHandle bgTilt_;
    lk::TimerHandle bgStep_;
};

}  // namespace lumeko::lessons::counting
