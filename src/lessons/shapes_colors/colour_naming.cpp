/*
 * Shows colours as one splat, two splats or a set of crayons and says the name of each one tapped.
 * buildContent() fills items_ for the chosen kind and hangs tap() on each object by its index;
 * start() clears the marks, brings the objects in and opens input. In the one-splat kind the first
 * accepted tap wins, while in the others count_ must reach the size of items_. Pulses and exits
 * are timed with kPulseMs rather than chained, so a pulse that is cut short cannot hold the lesson
 * up.
 */
#include "lessons/shapes_colors/colour_naming.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/shapes_colors/kit.hpp"

namespace lumeko::lessons::shapes_colors {

using Kind = ColourNamingParams::Kind;

namespace {
// A pulse of doScale with its defaults: two steps of 100 ms.
constexpr double kPulseMs = 200;
}  // namespace

lk::GroupPtr ColourNaming::buildScenery() {
    Func& f = app.func();
    auto g = lk::Group::create();
    if (params().kind == Kind::OneSplat) {
        auto board = f.c_bang2({.color = Rgb{0.98, 0.98, 0.98, 1}});
        board->xScale = board->yScale = 0.93;
        f.ScalseObj(*board);
        board->x = 440;
        board->y = 240;
        g->insert(board);
    } else {
        auto board = f.picture("play/bang1.png");
        f.ScalseObj(*board);
        board->x = 400;
        // Half the shown height puts the top edge at the top of the stage: a board 300 high is
        // centred at 150.
        board->y = board->height() * std::abs(board->yScale) / 2;
        g->insert(board);
    }
    return g;
}

lk::GroupPtr ColourNaming::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto view = lk::Group::create();
    items_.clear();
    count_ = 0;
    auto& rnd = g.random;
    std::vector<ColorRow> rows = g.color;
    // Just the copy is shuffled. The one-splat branch below skips row 0 of g.color, and that works
    // only while the shared list keeps its order.
    std::shuffle(rows.begin(), rows.end(), rnd.engine());

    if (params().kind == Kind::OneSplat) {
        // Never white: white on the white board would show nothing.
        const ColorRow& row = g.color[std::size_t(rnd.range(1, int(g.color.size()) - 1))];
        auto splat = f.c_color(tintOf(row));
        f.ScalseObj(*splat);
        splat->x = 440;
        const double h = splat->contentBounds().height();
        // The splat is raised by a tenth of its height, or a twentieth for extInd 3: at a height
        // of 200, y is 220 or 230.
        splat->y = 240 - (splat->extInd == 3 ? 0.05 : 0.1) * h;
        splat->alpha = 0;
        view->insert(splat);
        Item it{splat, row.name, tintOf(row), loadShared(row.name, "color/" + row.name)};
        items_.push_back(it);
        itis_ = loadSound("title/it_is");
    } else if (params().kind == Kind::TwoSplats) {
        auto pair = lk::Group::create();
        for (int k = 0; k < 2; ++k) {
            // Neighbouring rows of the shuffled copy are two different entries, so no row is shown
            // twice.
            const ColorRow& row = rows[std::size_t(k)];
            auto splat = f.c_color(tintOf(row));
            f.ScalseObj(*splat);
            splat->x = 170.0 * k;
            pair->insert(splat);
            items_.push_back(
                {splat, row.name, tintOf(row), loadShared(row.name, "color/" + row.name)});
        }
        view->insert(pair);
        // Measured while the pair still stands at zero, so the bounds tell how far its middle is
        // off; subtracting the centre then puts that middle where it is wanted.
        const lk::Bounds b = pair->contentBounds();
        pair->x = 400 - b.centerX();
        const bool bothThird = std::all_of(pair->children().begin(), pair->children().end(),
                                           [](const lk::DisplayPtr& c) {
                                               auto* cg = dynamic_cast<ColorGroup*>(c.get());
                                               return cg && cg->extInd == 3;
                                           });
        const double lift = onTablet() ? (bothThird ? 0.9 : 0.55) : 0.3;
        // The pair's middle ends up lift times its height above 240: a height of 200 and a lift of
        // 0.3 give 180.
        pair->y = 240 - lift * b.height() - b.centerY();
    } else {
        // Drawn once per build, so all the crayons of a set share one picture.
        const std::string kind = rnd.range(0, 1) ? "makefg" : "pencil";
        auto block = lk::Group::create();
        double x = 0, rowTop = 0, rowHeight = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            auto crayon = lk::Group::create();
            auto pic = f.picture("play/" + kind + ".png");
            pic->tint = tintOf(rows[k]);
            crayon->insert(pic);
            crayon->xScale = crayon->yScale = 0.35;
            f.ScalseObj(*crayon);
            // The picture is unscaled inside its crayon, so the crayon's scale alone turns its
            // size into the shown size.
            const double w = pic->width() * std::abs(crayon->xScale);
            const double h = pic->height() * std::abs(crayon->yScale);
            // Items 0 to 4 make the first row. The drop is the tallest height so far plus 20, so
            // crayons 80 high put the second row's top at 100.
            if (k == 5) {  // the second row, from the left, 20 points below
                x = 0;
                rowTop += rowHeight + 20;
            }
            crayon->x = x + w / 2;
            crayon->y = rowTop + h / 2;
            rowHeight = std::max(rowHeight, h);
            x += w + 10;
            crayon->alpha = 0;
            block->insert(crayon);
            items_.push_back(
                {crayon, rows[k].name, tintOf(rows[k]), loadSound("color/" + rows[k].name)});
        }
        view->insert(block);
        const lk::Bounds b = block->contentBounds();
        block->x = 400 - b.centerX();
        // Taking away yMin, not the centre, places the block's top edge: a height of 200 puts it
        // at 90, or at 30 on a tablet.
        block->y = 240 - (onTablet() ? 1.05 : 0.75) * b.height() - b.yMin;
    }
    // Done once items_ is complete, because tap() and the sounds go by the index in it.
    for (std::size_t i = 0; i < items_.size(); ++i)
        listenBegan(*items_[i].obj, [this, i](const lk::TouchEvent&) { tap(i); });
    group().slots.gcolor = view;
    return view;
}

void ColourNaming::start() {
    Animation& anim = app.animation();
    count_ = 0;
    for (auto& it : items_) {
        it.marked = false;
        auto& st = Animation::ani(*it.obj);
        // A pulse cut short by a sweep leaves its scale; put the rest scale back.
        if (st.xScaleAni) it.obj->xScale = *st.xScaleAni;
        if (st.yScaleAni) it.obj->yScale = *st.yScaleAni;
    }
    std::vector<lk::DisplayPtr> objs;
    for (auto& it : items_) objs.push_back(it.obj);
    switch (params().kind) {
        case Kind::OneSplat: {
            auto obj = items_[0].obj;
            anim.show(
                obj, {.name = "topAlpha", .time = 300, .len = 100, .onComplete = bind([this, obj] {
                                                                       app.animation().doScale(obj);
                                                                   })});
            // Timed, not chained to the pulse's end: a pulse that a sweep cut
            // short never completes, and the lesson must not wait on it.
            after(300 + kPulseMs, [this, objs] {
                ready();
                offerToRemote(objs);
            });
            break;
        }
        case Kind::TwoSplats:
            for (auto& it : items_) anim.show(it.obj, {.name = "fromBig", .time = 100});
            // Taps count at once, while the splats are still growing in; the remote gets them
            // after 500.
            ready();
            after(500, [this, objs] { offerToRemote(objs); });
            break;
        case Kind::Crayons:
            for (auto& it : items_) {
                auto obj = it.obj;
                anim.show(obj, {.name = "topAlpha",
                                .time = 300,
                                .len = 200,
                                .onComplete = bind([this, obj] { app.animation().doScale(obj); })});
            }
            // The entrance ends at 300 and its pulse would end at 500, so a crayon can be tapped
            // in mid-pulse.
            after(400, [this, objs] {
                offerToRemote(objs);
                ready();
            });
            break;
    }
}

double ColourNaming::nameLength(std::size_t i) const {
    return lk::Audio::getDuration(items_[i].sound);
}

void ColourNaming::sparkle(const lk::DisplayPtr& obj) {
    SparkleOptions o;
    switch (params().kind) {
        case Kind::OneSplat:
            o = {.img = "star1", .len = 100, .sl = 8};
            break;
        case Kind::TwoSplats:
            o = {.img = "star1", .len = 70, .sl = 8};
            break;
        case Kind::Crayons:
            o = {.img = "star1", .len = 50, .sl = 4, .scale = 0.45};
            break;
    }
    if (params().kind == Kind::Crayons) {
        // The item is found by its pointer, to give the burst the crayon's own colour; splats keep
        // the default.
        for (auto& it : items_)
            if (it.obj == obj) o.color = it.color;
    }
    sparkleAt(obj, o);
}

void ColourNaming::tap(std::size_t i) {
    Global& g = global();
    if (decided() || !onScreen() || g.isTouch) return;
    Item& it = items_[i];
    Animation& anim = app.animation();
    auto click = g.audio.get("aclick1");
    if (params().kind == Kind::OneSplat) {
        // acceptTouch() is asked first, and finalAnswer() must then agree, before anything is
        // played, so a refused tap has no effect you can see or hear.
        if (!acceptTouch() || !finalAnswer()) return;
        sparkle(it.obj);
        playSound(click, 32);
        const double itis = playSound(itis_, 6, [this] { playSound(items_[0].sound, 6); });
        anim.doScale(it.obj);
        // The two sounds play one after the other, so their lengths are added: 600 and 500 with
        // the extra 300 make the win wait 1400.
        win(itis + nameLength(0) + 300);
        return;
    }
    if (it.marked) return;
    // The object stays in sight for its pulse and exit, so the mark, not its look, keeps a second
    // tap from being counted.
    it.marked = true;
    ++count_;
    sparkle(it.obj);
    if (params().kind == Kind::Crayons) {
        // Stopping the channel lets a quick tap cut off the name before it. The click has channel
        // 32 to itself here and is not cut.
        app.audio().stop(2);
        playSound(click, 32);
        playSound(it.sound, 2);
    } else {
        playSound(click, 32);
        app.audio().stop(6);
        playSound(it.sound, 6);
    }
    // The timer below holds its own pointer to the object, not a reference into items_.
    auto obj = it.obj;
    const bool crayon = params().kind == Kind::Crayons;
    anim.doScale(obj);
    // The exit follows the pulse by its length, whatever became of the pulse.
    after(kPulseMs, [this, obj, crayon] {
        if (crayon) {
            app.animation().hide(obj, {.name = "topAlpha", .time = 500, .len = 200});
        } else {
            app.animation().hide(obj, {.name = "toBig", .time = 200});
        }
    });
    if (count_ < int(items_.size())) {
        rightAnswer();
        return;
    }
    // The last name gets its full length before the win.
    win(nameLength(i));
}

void ColourNaming::autoSolve() {
    Animation& anim = app.animation();
    auto click = global().audio.get("aclick1");
    if (params().kind == Kind::OneSplat) {
        anim.doScale(items_[0].obj);
        playSound(click, 32);
        // Solved this way, the name is said alone, without the "it is" that a tap puts before it.
        win(playSound(items_[0].sound, 5));
        return;
    }
    double t = 10;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        // A crayon is judged by its mark, since a tapped one can still be fading; a splat is
        // judged by whether it can still be seen.
        const bool open = params().kind == Kind::Crayons ? !it.marked : it.obj->alpha > 0.5;
        if (!open) continue;
        auto obj = it.obj;
        if (params().kind == Kind::Crayons) {
            after(t, [this, i, obj, click] {
                app.audio().stop(2);
                playSound(click, 32);
                playSound(items_[i].sound, 2);
                app.animation().doScale(obj);
                after(kPulseMs, [this, obj] {
                    app.animation().hide(obj, {.name = "topAlpha", .time = 500, .len = 200});
                });
            });
        } else {
            after(t, [this, i, obj, click] {
                app.animation().doScale(obj);
                // Splats are named after their pulse, while crayons above are named as the pulse
                // begins.
                after(kPulseMs, [this, i, obj, click] {
                    app.audio().stop(6);
                    playSound(click, 32);
                    playSound(items_[i].sound, 6);
                    app.animation().hide(obj, {.name = "toBig", .time = 200});
                });
            });
        }
        // The next item starts one name length later, so names of 500 and 700 put the turns at 10,
        // 510 and 1210.
        t += nameLength(i);
    }
    // A crayon's exit takes 200 of pulse and 500 of fade from its turn. With 600 added, a last
    // name of 100 or more covers it.
    win(params().kind == Kind::Crayons ? t + 600 : t);
}

double ColourNaming::leave() {
    Animation& anim = app.animation();
    switch (params().kind) {
        case Kind::Crayons:
            anim.hide(group().view, {.name = "topAlpha", .time = 300});
            break;
        case Kind::TwoSplats:
            for (auto& it : items_) {
                // Touches stop before the exit starts, so a splat on its way out cannot be tapped.
                stopTouches(*it.obj);
                anim.hide(it.obj, {.name = "toBig", .time = 300});
            }
            break;
        // The single splat stays for now; its exit is in afterPraise().
        case Kind::OneSplat:
            break;
    }
    return 400;
}

void ColourNaming::afterPraise() {
    // The empty check guards items_[0], which exists only once the content has been built.
    if (params().kind == Kind::OneSplat && !items_.empty())
        app.animation().hide(items_[0].obj, {.name = "topAlpha", .time = 300, .len = 100});
}

}  // namespace lumeko::lessons::shapes_colors
