/*
 * Builds the reward train and the gift panel in their hidden positions, and plays the train's way
 * in and out. A trip combines a tween of the track with the train's own run, and the tween and
 * timer handles go into the global lists. A reward's load is made with newLoad and leaves with
 * stopTrain, whose last callback resets everything; putBack does that reset from any point of a
 * trip. The callbacks capture this, so the object must outlive them.
 */
#include "framework/reward_train.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/global.hpp"
#include "platform/engine.hpp"

namespace lumeko {

namespace {
constexpr double kRowHeight = 120;
constexpr double kTableLeft = 643;
constexpr std::size_t kMaxRows = 4;
}  // namespace

RewardTrain::RewardTrain(App& app) : app_(app) {
    Global& g = app_.global();
    group = lk::Group::create();
    group->name = "train";
    duong = app_.newImage(group.get(), g.imagePath("play/duong.png"));
    duong->y = 450 - duong->height() / 2 + 8;
    obj = app_.func().c_train();
    group->insert(obj);
    obj->y = 450 - obj->contentBounds().height() / 2;
    // Positions count from the centre, so 800 + width / 2 puts the left edge on 800. A track 800
    // wide rests at 1200, and sliding it to 400 makes it span 0 to 800.
    duongRestX = 800 + duong->width() / 2;
    trainRestX = 800 + obj->contentBounds().width() / 2;
    toRest();
}

void RewardTrain::toRest() {
    obj->x = trainRestX;
    duong->x = duongRestX;
}

// Exact comparison of doubles works here because toRest assigns these very values.
bool RewardTrain::atRest() const {
    return obj->x == trainRestX && duong->x == duongRestX;
}

void RewardTrain::later(double ms, std::function<void()> fn) {
    app_.global().timer.push_back(app_.engine().motion().after(ms, std::move(fn)));
}

void RewardTrain::runTrain(std::function<void()> onArrived) {
    Global& g = app_.global();
    g.tween.push_back(app_.engine().motion().to(*duong, {{lk::Prop::X, 400}}, {.time = 1500}));
    // The train sets off 300 ms after the track, and onArrived depends on the train's run, not on
    // the track's tween.
    later(300, [this, onArrived] {
        obj->run(-160, {.speed = 4, .onComplete = [onArrived] {
                            if (onArrived) onArrived();
                        }});
    });
}

void RewardTrain::stopTrain(std::function<void()> onGone) {
    const double width = obj->contentBounds().width();
    // The load is handed to the run as its group; without a load an empty reference goes in.
    obj->run(-width, {.speed = 4, .group = qua ? lk::DisplayRef(qua) : lk::DisplayRef()});
    // The track leaves 800 ms after the train and takes 1500 ms, so the reset below comes about
    // 2300 ms after the call.
    later(800, [this, onGone] {
        app_.global().tween.push_back(app_.engine().motion().to(
            *duong, {{lk::Prop::X, -400}}, {.time = 1500, .onComplete = [this, onGone] {
                                                // The train may still be rolling when the track is
                                                // gone; stopped first, it cannot move off the rest
                                                // position set next.
                                                if (obj->isRunning()) obj->stop();
                                                toRest();
                                                // The finished load has left the stage; nothing
                                                // shows it again.
                                                if (qua) {
                                                    qua->removeSelf();
                                                    qua.reset();
                                                }
                                                // Called last, so that a callback which makes a new
                                                // load does not have it removed by the cleanup
                                                // above.
                                                if (onGone) onGone();
                                            }}));
    });
}

lk::GroupPtr RewardTrain::newLoad() {
    if (qua) qua->removeSelf();
    qua = lk::Group::create();
    qua->name = "qua";
    group->insert(qua);
    return qua;
}

void RewardTrain::putBack() {
    if (obj->isRunning()) obj->stop();
    // Without this, a tween still under way would pull the track off its rest position again.
    app_.engine().motion().cancelTweensOf(*duong);
    if (!atRest()) toRest();
    if (qua) {
        qua->removeSelf();
        qua.reset();
    }
}

GiftPanel::GiftPanel(App& app) : app_(app) {
    Global& g = app_.global();
    group = lk::Group::create();
    group->name = "ggift";
    bg = app_.newImage(group.get(), g.imagePath("sticker/bg.png"));
    bg->alpha = 0.8;
    bg->x = 800 - bg->width() / 2;
    bg->y = 240;
    table = lk::Group::create();
    table->name = "table";
    group->insert(table);
    group->alpha = 0;
    group->x = 120;
}

void GiftPanel::addSticker(const std::string& name) {
    if (rows.size() >= kMaxRows) {
        while (table->numChildren() > 0) table->child(0)->removeSelf();
        rows.clear();
    }
    // Taken before the push, so the third sticker gets 120 * 2 = 240. A fifth finds four rows,
    // clears them and starts again at 0.
    const double top = kRowHeight * double(rows.size());
    rows.push_back(name);
    auto row = lk::Group::create();
    row->name = "row";
    row->x = kTableLeft + 8;  // drawn rows shift 8 points right
    row->y = top;
    auto pic = app_.newImage(row.get(), app_.global().imagePath("sticker/" + name + ".png"));
    // A picture 100 wide gets x 70. For y, heights up to 75 use the first term below (60 high
    // gives 60 - 18 = 42), taller ones half their height (100 high gives 50).
    pic->x = 0.8 * pic->width() - 10;
    // Stood 0.3 of its height above the row's middle, a tall sticker of the
    // first row would reach past the top edge: it stays inside its row.
    pic->y = std::max(kRowHeight / 2 - 0.3 * pic->height(), pic->height() / 2);
    table->insert(row);
}

bool GiftPanel::atRest() const {
    return group->x == 120 && group->alpha <= 0;
}

void GiftPanel::putBack() {
    // Cancelled first, or a running tween would overwrite the two values set here. The rows stay
    // in the table.
    app_.engine().motion().cancelTweensOf(*group);
    group->alpha = 0;
    group->x = 120;
}

}  // namespace lumeko
