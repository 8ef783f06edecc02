#pragma once
// Two pieces of the overlay that serve the sticker reward: the reward train,
// which rolls in along its track from the right, carries the reward's
// stickers and rolls out to the left, and the gift panel, a column at the
// right edge that shows each large sticker won during the run. Both wait off
// screen (or invisible) and are moved only by the sticker reward, the back key
// and the operations below. Their timers and tweens go into the shared lists,
// so a sweep stops the train wherever it stands; putBack() puts it at rest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"

namespace lumeko {

class App;

class RewardTrain {
  public:
    explicit RewardTrain(App& app);

    lk::GroupPtr group;  // `train` of the overlay, not scaled
    lk::ImagePtr duong;  // the track
    TrainPtr obj;        // the train
    lk::GroupPtr qua;    // the current reward's stickers and stars

    // Brings the train in; onArrived when it has stopped.
    void runTrain(std::function<void()> onArrived = {});
    // Takes the train and `qua` out to the left and puts train and track
    // back at rest; onGone at the end.
    void stopTrain(std::function<void()> onGone = {});
    // A new load group above the train (the sticker reward's).
    lk::GroupPtr newLoad();

    // Train and track at rest, just beyond the right edge (fixed when built:
    // the turning wheels change the train's box).
    double trainRestX = 0, duongRestX = 0;
    bool atRest() const;
    // Train and track back at rest, the load emptied (the back key).
    void putBack();

  private:
    void later(double ms, std::function<void()> fn);
    void toRest();
    App& app_;
};

class GiftPanel {
  public:
    explicit GiftPanel(App& app);

    lk::GroupPtr group;  // `ggift` of the overlay
    lk::ImagePtr bg;
    lk::GroupPtr table;  // the rows, 120 points each, at most four
    std::vector<std::string> rows;

    // Adds a row for the picture "sticker/<name>.png"; a fifth empties the table first.
    void addSticker(const std::string& name);
    bool atRest() const;
    // At rest: alpha 0 at x 120.
    void putBack();

  private:
    App& app_;
};

}  // namespace lumeko
