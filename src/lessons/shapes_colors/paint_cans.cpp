/*
 * Runs a lesson in which three cans of different colours are tapped one by one; each flies over a
 * bucket, speaks its colour's name and tips, while a blob of that colour grows on the bucket.
 * buildContent makes the cans and blobs and records each can's resting state, and start puts them
 * back to that state before dropping the cans in. Can i and blob i belong together, so cans_ and
 * son_ must keep the same order. Child taps and autoSolve both go through pour, but they reach win
 * by different ways.
 */
#include "lessons/shapes_colors/paint_cans.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::shapes_colors {

// Each name also builds the picture path play/thung<name>.png and the sound path color/<name>, so
// an entry here needs both files under the same spelling.
const std::vector<std::pair<std::string, Rgb>>& PaintCans::colours() {
    static const std::vector<std::pair<std::string, Rgb>> table = {
        {"yellow", rgb255(255, 255, 0)}, {"red", rgb255(255, 0, 0)},
        {"orange", rgb255(255, 165, 0)}, {"green", rgb255(34, 139, 34)},
        {"pink", rgb255(255, 0, 255)},   {"purple", rgb255(160, 32, 240)}};
    return table;
}

lk::GroupPtr PaintCans::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().topBoard());
    return g;
}

lk::GroupPtr PaintCans::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Random& rnd = global().random;
    bucket_ = f.picture("play/son.png");
    f.ScalseObj(*bucket_);
    view->insert(bucket_);

    // A copy, because auto drops the reference; drawing from it leaves the static table whole for
    // the next build.
    auto pool = colours();
    std::vector<Rgb> tints;
    cans_.clear();
    gcolor_ = lk::Group::create();
    double left = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        auto [name, tint] = common::takeOne(rnd, pool);
        tints.push_back(tint);
        loadShared(name, "color/" + name);
        Can can;
        can.name = name;
        can.group = lk::Group::create();
        can.thung = f.picture("play/thung" + name + ".png");
        f.ScalseObj(*can.thung);
        const lk::Bounds cb = can.thung->contentBounds();
        can.bong = f.picture("play/bongchau.png");
        can.bong->tint = {1, 1, 1, 1};
        can.bong->alpha = 160.0 / 255;
        can.bong->xScale = 1.24;
        can.bong->yScale = 0.8;
        f.ScalseObj(*can.bong);
        // Kept after ScalseObj has had its say, because pour shrinks the shadow to 0.001 and start
        // needs the fitted scale to bring it back.
        can.bongScale = {can.bong->xScale, can.bong->yScale};
        can.bong->y = cb.height() / 2 - 0.2 * can.bong->contentBounds().height();
        can.group->insert(can.bong);
        can.group->insert(can.thung);
        const double w = can.group->contentBounds().width();
        // left is the row's running left edge and x the middle of the can. With cans 120 wide the
        // centres fall at 60, 280 and 500.
        can.group->x = left + w / 2;
        can.group->y = 0;
        left += w + 100;
        can.rest = {can.group->x, can.group->y};
        gcolor_->insert(can.group);
        // Captures the index, not the can: push_back may move the cans in memory while the row is
        // still being built.
        onTouchBegan(*can.group, [this, i] { return onTap(i); });
        cans_.push_back(can);
    }
    son_.clear();
    for (std::size_t i = 0; i < 3; ++i) {
        auto blob = f.picture("play/son1.png");
        blob->tint = tints[i];
        blob->xScale = blob->yScale = 0.001;
        blob->alpha = 0;
        blob->x = bucket_->x;
        blob->y = bucket_->y;
        view->insert(blob);
        son_.push_back(blob);
    }
    // The bucket above the middle, the row of cans below it.
    view->x = 400;
    view->y = 240 - (onTablet() ? 0.7 : 0.35) * view->contentBounds().height();
    const lk::Bounds row = gcolor_->contentBounds();
    gcolor_->x = 400 - 0.45 * row.width();
    gcolor_->y = 240 + 1.1 * row.height();
    // Their handles clear of the board's lower edge.
    app.func().keepBelowTopBoard(*gcolor_);
    clearOfMascot(control(), *gcolor_);
    group().slots.gcolor = gcolor_;
    FadeOut fade{.name = "toBig"};
    for (auto& c : cans_) fade.what.push_back(c.group);
    fadeOutOnLeave(fade);
    return view;
}

void PaintCans::start() {
    count_ = 0;
    // The cans' layer lies over the content, in the lesson group.
    if (gcolor_ && !gcolor_->parent()) group().insert(gcolor_);
    // Undoes what a pour leaves behind (place, tilt, alpha, shadow, active) and lifts each can 50
    // points for the drop.
    for (auto& c : cans_) {
        c.group->alpha = 0;
        c.group->x = c.rest.x;
        c.group->y = c.rest.y - 50;
        c.group->rotation = 0;
        c.bong->alpha = 160.0 / 255;
        c.bong->xScale = c.bongScale.x;
        c.bong->yScale = c.bongScale.y;
        c.active = false;
    }
    for (auto& b : son_) {
        b->alpha = 0;
        b->xScale = b->yScale = 0.001;
    }
    // Input stays held through the drop, so no pour begins before the cans stand.
    ownTimer(100, [this] {
        for (auto& c : cans_) {
            c.group->alpha = 1;
            tween(*c.group, {{lk::Prop::Y, c.rest.y}}, {.time = 300});
        }
    });
    // 100 ms of waiting plus the 300 ms drop, so a change to either time must be carried over
    // here.
    ownTimer(400, [this] {
        ready();
        std::vector<lk::DisplayRef> items;
        for (auto& c : cans_) items.push_back(c.group->ref());
        offerToRemote(items);
    });
}

// Takes 900 ms: 300 to fly, 300 to tip, 300 to right itself and fade. The callbacks look the can
// up again by index.
void PaintCans::pour(std::size_t i, lk::Ease blobEase, std::function<void()> poured) {
    Can& c = cans_[i];
    c.active = true;
    tween(*c.bong, {{lk::Prop::XScale, 0.001}, {lk::Prop::YScale, 0.001}},
          {.time = 300, .onComplete = [this, i] { cans_[i].bong->alpha = 0; }});
    click();
    // Over the bucket: 50 points left of and below its centre, on the stage.
    double sx = 0, sy = 0, lx = 0, ly = 0;
    // Bucket and cans have different parents, so the target goes through stage coordinates into
    // the cans' own layer.
    bucket_->localToStage(0, 0, sx, sy);
    gcolor_->stageToLocal(sx - 50, sy + 50, lx, ly);
    tween(*c.group, {{lk::Prop::X, lx}, {lk::Prop::Y, ly}},
          {.time = 300, .onComplete = [this, i, blobEase, poured] {
               Can& cc = cans_[i];
               playSound(global().audio.get(cc.name), 0, poured);
               auto& blob = son_[i];
               blob->alpha = 1;
               // Brings the newest colour above the blobs poured before it.
               if (auto* p = blob->parent()) p->toFront(*blob);
               tween(*blob, {{lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}},
                     {.time = 300, .easing = blobEase});
               tween(*cc.group, {{lk::Prop::Rotation, 60}},
                     {.time = 300, .onComplete = [this, i] {
                          tween(*cans_[i].group, {{lk::Prop::Rotation, 0}, {lk::Prop::Alpha, 0}},
                                {.time = 300});
                      }});
           }});
}

bool PaintCans::onTap(std::size_t i) {
    // active refuses a second pour of the same can, and the alpha test refuses cans not yet shown
    // or already faded. acceptTouch comes last, so such taps never reach it.
    if (cans_[i].active || cans_[i].group->alpha < 0.5 || !acceptTouch()) return false;
    const bool last = countTap(3);
    // Only the third pour wins, and not before its name has been spoken.
    pour(i, lk::Ease::Linear, [this, last] {
        if (last) win(300);
    });
    // Free again when the can has tipped and faded (900 ms after the tap).
    if (!last)
        after(900, [this] {
            if (!decided()) global().isTouch = false;
        });
    return true;
}

void PaintCans::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < cans_.size(); ++i) {
        if (cans_[i].active) continue;
        // Marked now rather than when its timer fires, so a tap cannot pour a can that is already
        // waiting its turn.
        cans_[i].active = true;
        after(t, [this, i] { pour(i, lk::Ease::InOutQuad, {}); });
        // Each can gets its name's length plus a second. Three names of 800 ms pour at 10, 1810
        // and 3610, and win follows at 5410; no poured callback is needed.
        t += global().audio.length(cans_[i].name) + 1000;
    }
    after(t, [this] { win(); });
}

}  // namespace lumeko::lessons::shapes_colors
