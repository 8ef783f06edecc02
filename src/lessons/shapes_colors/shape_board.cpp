/*
 * Shows two different shapes side by side; tapping one says its name and lifts it away, and the
 * second tap wins. buildContent makes them unseen, start brings them in one after the other and
 * then opens input, and onTap passes each to nameAndLeave. shapes_ and tapped_ share one index,
 * and autoSolve uses the same marks to finish what is left.
 */
#include "lessons/shapes_colors/shape_board.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"

namespace lumeko::lessons::shapes_colors {

ShapeBoard::ShapeBoard(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr ShapeBoard::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().topBoard());
    return g;
}

lk::GroupPtr ShapeBoard::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    std::vector<std::string> pool = g.shape;
    shapes_.clear();
    tapped_.assign(2, false);
    for (std::size_t i = 0; i < 2; ++i) {
        const int k = rnd.range(0, int(pool.size()) - 1);
        const std::string name = pool[std::size_t(k)];
        // Erasing the drawn name keeps the two shapes different; the global list needs at least
        // two entries.
        pool.erase(pool.begin() + k);
        // Red runs from 0 to 150, green from 50 to 250 and blue from 0 to 100, in steps of 10, so
        // no shape comes out white or fully black.
        const Rgb tint =
            rgb255(10.0 * rnd.range(0, 15), 10.0 * rnd.range(5, 25), 10.0 * rnd.range(0, 10));
        auto s = app.func().c_shape(name, {.color = tint, .xScale = 0.7, .yScale = 0.7});
        adoptShared(name);
        s->alpha = 0;
        view->insert(s);
        // The handler keeps the index, so shapes must be pushed in the order they are made.
        onTouchBegan(*s, [this, i] { return onTap(i); });
        shapes_.push_back(s);
    }
    // One row, 170 points between the shapes, centred across the stage.
    const lk::Bounds a = shapes_[0]->contentBounds(), b = shapes_[1]->contentBounds();
    const double rowWidth = a.width() + 170 + b.width();
    const double rowHeight = std::max(a.height(), b.height());
    // With widths 120 and 100 the row is 390 wide and starts at 205; the centres land at 265 and
    // 545, with 170 points free between the shapes.
    const double left = 400 - rowWidth / 2;
    shapes_[0]->x = left + a.width() / 2;
    shapes_[1]->x = left + a.width() + 170 + b.width() / 2;
    shapes_[0]->y = shapes_[1]->y = 1.35 * rowHeight;
    return view;
}

void ShapeBoard::start() {
    count_ = 0;
    tapped_.assign(2, false);
    Animation& ani = app.animation();
    for (auto& s : shapes_) s->alpha = 0;
    // Runs when the second shape has arrived. Input opens at once, while the remote gets its
    // targets 400 ms later, so a shape tapped in between is left out of the list.
    auto landed = bind([this] {
        for (auto& s : shapes_) app.animation().doScale(s);
        after(400, [this] {
            std::vector<lk::DisplayRef> items;
            for (std::size_t i = 0; i < shapes_.size(); ++i)
                if (!tapped_[i]) items.push_back(shapes_[i]->ref());
            offerToRemote(items);
        });
        ready();
    });
    ani.show(shapes_[0],
             {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this, landed] {
                                                               app.animation().show(
                                                                   shapes_[1],
                                                                   {.name = "topAlpha",
                                                                    .time = 300,
                                                                    .len = 200,
                                                                    .onComplete = landed});
                                                           })});
}

void ShapeBoard::nameAndLeave(std::size_t i) {
    auto& s = shapes_[i];
    app.audio().stop(2);
    click();
    playSound(global().audio.get(s->name), 2);
    // Takes the index by value, since it runs after this method has returned.
    auto rise = [this, i] {
        app.animation().hide(shapes_[i], {.name = "topAlpha", .time = 500, .len = 200});
    };
    // A pulse asked for while the landing's pulse still runs is skipped, and
    // its end never comes: the shape then rises when a pulse would have ended.
    if (Animation::ani(*s).isAni) {
        app.animation().doScale(s);
        after(300, rise);
    } else {
        app.animation().doScale(s, {.onComplete = bind(rise)});
    }
}

bool ShapeBoard::onTap(std::size_t i) {
    // tapped_ is tested first, so a repeated tap on a leaving shape does not claim the input lock.
    if (tapped_[i] || !acceptTouch()) return false;
    tapped_[i] = true;
    const bool last = countTap(2);
    sparkleAt(shapes_[i], {.img = "star1", .len = 70, .sl = 8});
    nameAndLeave(i);
    if (last) {
        // The fireworks at once, the praise when the name has had its length.
        win(0, global().audio.length(shapes_[i]->name));
    } else {
        // Frees input for the other shape while this one is still being named. After the last tap
        // it stays locked.
        global().isTouch = false;
    }
    return true;
}

void ShapeBoard::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        if (shapes_[i]->alpha <= 0.5 || tapped_[i]) continue;
        // Marked now and not when its turn comes, so a tap during the wait cannot name the shape
        // twice.
        tapped_[i] = true;
        after(t, [this, i] { nameAndLeave(i); });
        // Each shape waits for the name before it. With names of 900 and 700 ms they start at 10
        // and 910, and win follows at 1610; with nothing left to name it comes after 10 ms.
        t += global().audio.length(shapes_[i]->name);
    }
    after(t, [this] { win(0, 600); });
}

}  // namespace lumeko::lessons::shapes_colors
