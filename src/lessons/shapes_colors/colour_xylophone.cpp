/*
 * Builds five bars in different random colours on a xylophone frame, then shows them untinted and
 * tints them one after another as each note sounds. A tap names the bar's colour and plays a note;
 * the fifth distinct bar leads to the tune and the win. The flag chua is true while a bar still
 * waits for its tap, and both onTap() and autoSolve() clear it, so neither handles a bar twice.
 * Sounds are fetched by the colour name under which buildContent() loaded them.
 */
#include "lessons/shapes_colors/colour_xylophone.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::shapes_colors {

lk::GroupPtr ColourXylophone::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().whiteBoard(430, 430, true));
    return g;
}

lk::GroupPtr ColourXylophone::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    frame_ = f.picture("play/xylophone.png");
    frame_->xScale = frame_->yScale = 0.9;
    f.ScalseObj(*frame_);
    view->insert(frame_);
    // Five different colours, white and black left out.
    std::vector<ColorRow> pool;
    for (const auto& row : g.color)
        if (row.name != "white" && row.name != "black") pool.push_back(row);
    arr_.clear();
    const lk::Bounds fb = frame_->contentBounds();
    double left = fb.xMin;
    for (int i = 1; i <= 5; ++i) {
        // A drawn colour leaves the pool, so two bars cannot share one. The pool needs at least
        // five rows, since the draw has no guard for an empty pool.
        const int k = g.random.range(0, int(pool.size()) - 1);
        const ColorRow row = pool[std::size_t(k)];
        pool.erase(pool.begin() + k);
        loadShared(row.name, "color/" + row.name);
        Bar bar;
        bar.name = row.name;
        bar.color = {row.rgb[0], row.rgb[1], row.rgb[2], 1};
        bar.obj = f.picture("play/xylophone" + std::to_string(i) + ".png");
        bar.obj->tint = bar.color;
        bar.obj->xScale = bar.obj->yScale = 0.9;
        f.ScalseObj(*bar.obj);
        const double w = bar.obj->contentBounds().width();
        // left is the free edge and moves on by the bar's width plus a gap of 20. With w = 50 and
        // left = 0 the bar goes to x = 30 and the next one starts from 70.
        bar.obj->x = left + 0.6 * w;
        bar.obj->y = fb.centerY() - 5;
        left += w + 20;
        // The pegs move closer to the bar's middle from left to right: 96 above and below it for
        // the first bar, 52 for the fifth.
        const double peg = 107 - 11.0 * i;
        bar.obj1 = f.picture("play/xylophone0.png");
        bar.obj2 = f.picture("play/xylophone0.png");
        for (auto& p : {bar.obj1, bar.obj2}) {
            p->xScale = p->yScale = 0.9;
            f.ScalseObj(*p);
            p->x = bar.obj->x;
        }
        bar.obj1->y = bar.obj->y - peg;
        bar.obj2->y = bar.obj->y + peg;
        view->insert(bar.obj);
        view->insert(bar.obj1);
        view->insert(bar.obj2);
        // The index is taken before the push, so it is the bar's own. The callback keeps the index
        // because a reference would dangle when arr_ grows.
        const std::size_t idx = arr_.size();
        onTouchBegan(*bar.obj, [this, idx] { return onTap(idx); });
        arr_.push_back(bar);
    }
    // The frame's centre at 54% of the stage's width, a little above the middle
    // (at 57% of the height on the tablet, whose screen is taller).
    view->x = 0.54 * 800 - fb.centerX();
    view->y = (onTablet() ? 0.57 * 480 : 0.5 * 480 - 10) - fb.centerY();
    FadeOut fade{.name = "leftAlpha", .length = 300, .len = 100};
    for (auto& b : arr_) fade.what.insert(fade.what.end(), {b.obj, b.obj1, b.obj2});
    fadeOutOnLeave(fade);
    return view;
}

void ColourXylophone::start() {
    count_ = 0;
    Animation& ani = app.animation();
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Bar& b = arr_[i];
        b.chua = true;
        b.obj->alpha = b.obj1->alpha = b.obj2->alpha = 0;
        // White tint shows the picture as it is; the bar's colour arrives with its note.
        b.obj->tint = {1, 1, 1, 1};
        const int n = int(i) + 1;
        ani.show(b.obj, {.name = "topAlpha",
                         .time = 300.0 * n,
                         .len = 100,
                         .onComplete = bind([this, i, n] {
                             Bar& bb = arr_[i];
                             bb.obj1->alpha = bb.obj2->alpha = 1;
                             after(500, [this, i, n] {
                                 playSound(global().audio.get("tip" + std::to_string(n)));
                                 arr_[i].obj->tint = arr_[i].color;
                             });
                         })});
    }
    // The fifth bar has the longest show, 300 * 5 = 1500, and 500 more before its tint, which adds
    // up to this 2000.
    after(2000, [this] {
        ready();
        std::vector<lk::DisplayRef> items;
        for (auto& b : arr_) items.push_back(b.obj->ref());
        offerToRemote(items);
    });
}

bool ColourXylophone::onTap(std::size_t i) {
    Bar& b = arr_[i];
    // A bar already tapped is turned away before acceptTouch() is asked.
    if (!b.chua || !acceptTouch()) return false;
    b.chua = false;
    app.audio().stop(2);
    const bool last = countTap(5);
    const double len = global().audio.length(b.name);
    // The next tap is let in only when the name has ended, except after the last bar, where
    // isTouch is left as it is until the win.
    playSound(global().audio.get(b.name), 2, [this, last, len] {
        if (!last) {
            global().isTouch = false;
            return;
        }
        // A pause as long as the name, the tune twice, then the win.
        after(len, [this] {
            auto tune = global().audio.get("xylophonetoe");
            app.audio().play(tune, {.loops = 1});
            win(2 * lk::Audio::getDuration(tune) + 300);
        });
    });
    // count_ picks the note, not the bar's place, so the notes keep their order whichever bar is
    // tapped. Channel 3 lets it sound together with the name.
    playSound(global().audio.get("tip" + std::to_string(count_)), 3);
    app.animation().doTouchSquash(b.obj);
    return true;
}

void ColourXylophone::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (!arr_[i].chua) continue;
        // Cleared at once, not when the bar's turn comes, so a tap meanwhile cannot count it too.
        arr_[i].chua = false;
        after(t, [this, i] {
            Bar& b = arr_[i];
            app.audio().stop(2);
            playSound(global().audio.get(b.name), 2);
            app.animation().doTouchSquash(b.obj);
            // The solve may come before start() has tinted this bar.
            b.obj->tint = b.color;
        });
        t += global().audio.length(arr_[i].name);
    }
    after(t, [this] { win(300); });
}

}  // namespace lumeko::lessons::shapes_colors
