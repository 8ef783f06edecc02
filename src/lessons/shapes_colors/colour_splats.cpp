#include "lessons/shapes_colors/colour_splats.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::shapes_colors {

lk::GroupPtr ColourSplats::buildScenery() {
    auto g = lk::Group::create();
    Func& f = app.func();
    auto small = f.picture("play/bangtreo2.png");
    f.ScalseObj(*small);
    auto board = f.whiteBoard(0, 0);
    const lk::Bounds bb = board->contentBounds();
    board->x = small->x + 0.62 * bb.width();
    board->y = small->y + 0.4 * bb.height();
    g->insert(small);
    g->insert(board);
    const double w = g->contentBounds().width();
    g->x = 400 - w / 2 + 40 - small->x;
    g->y = 100 - small->y;
    // The two boards side by side are wider than the stage: the small board,
    // where the splats land, would hang half past the left edge. It hangs
    // just inside it, its right side behind the big board's frame.
    const double past = 4 - small->drawnBounds().xMin;
    if (past > 0) small->x += past / std::abs(g->xScale);
    g->alpha = 0;
    smallTbl_ = small;
    bang_ = board;
    return g;
}

lk::GroupPtr ColourSplats::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    Random& rnd = g.random;
    std::vector<ColorRow> asked, others;
    for (const auto& row : g.color)
        if (row.name != "white" && row.name != "black") asked.push_back(row);
    const ColorRow want = common::pick(rnd, asked);
    colorName_ = want.name;
    for (const auto& row : g.color)
        if (row.name != "white" && row.name != want.name) others.push_back(row);
    k_ = rnd.range(3, 7);
    const int form = rnd.range(0, 2);
    const std::string formName = form == 0 ? "color1" : form == 1 ? "color3" : "color5";
    const double scale = form == 1 ? 0.75 : 0.6;
    addSound_ = loadSound("color/" + colorName_);
    editQuestion().appendCaption(" " + capitalizeFirst(colorName_));

    obj_.clear();
    objPos_.clear();
    for (int i = 0; i < 10; ++i) {
        const bool ok = i < k_;
        const ColorRow row = ok ? want : common::pick(rnd, others);
        Splat s;
        s.colour = row.name;
        s.isOk = ok;
        s.obj = f.picture("color/" + formName + ".png");
        s.obj->tint = {row.rgb[0], row.rgb[1], row.rgb[2], 1};
        s.obj->xScale = s.obj->yScale = scale;
        f.ScalseObj(*s.obj);
        s.obj->alpha = 0;
        if (ok) s.sound = loadSound("color/" + colorName_);
        view->insert(s.obj);
        const std::size_t idx = obj_.size();
        onTouchBegan(*s.obj, [this, idx] { return onTap(idx); });
        obj_.push_back(s);
    }
    // Two rows of five.
    const auto layOut = [this] {
        objPos_.clear();
        double x = 0, y = 0;
        bool prevOk = false;
        for (std::size_t i = 0; i < obj_.size(); ++i) {
            Splat& s = obj_[i];
            const lk::Bounds b = s.obj->contentBounds();
            if (i == 5) {
                x = 0;
                y += b.height() + 20;
            } else if (i > 0) {
                x += b.width() + (prevOk ? 10 : 15);
            }
            prevOk = s.isOk;
            s.obj->x = x;
            s.obj->y = y;
            objPos_.push_back({x, y});
        }
    };
    layOut();
    // Where the pictures are narrowed for a wide screen, the gaps between
    // them are not, and the rows grew wider than the board's face: the
    // splats are then made smaller until the rows fit on it.
    if (bang_ && bang_->obj2) {
        const double room = bang_->obj2->drawnBounds().width() - 24;
        // (The gaps keep their width: a few steps come close enough.)
        for (int step = 0; step < 4 && room > 0; ++step) {
            const double wide = view->contentBounds().width();
            if (wide <= room) break;
            for (auto& sp : obj_) {
                sp.obj->xScale *= room / wide;
                sp.obj->yScale *= room / wide;
            }
            layOut();
        }
    }
    const lk::Bounds all = view->contentBounds();
    // The splats stand on the big board's face, which the small board beside
    // it moves off 55% of the stage's width: the rows keep to its middle.
    double middle = 0.55 * 800;
    if (bang_ && bang_->obj2) {
        // In the lesson group's space: the page may still be sliding in.
        const lk::Bounds face = bang_->obj2->drawnBounds();
        double ly = 0;
        group().stageToLocal(face.centerX(), face.centerY(), middle, ly);
    }
    view->x = middle - all.centerX();
    // Raised by a tenth of its height on the tablet.
    view->y = 240 - all.centerY() - (onTablet() ? 0.1 * all.height() : 0.0);
    firstStart_ = true;
    return view;
}

Question ColourSplats::question() {
    Question q = Lesson::question();
    q.extraSounds = {addSound_};
    return q;
}

double ColourSplats::showQuestion() {
    const double len = Lesson::showQuestion();
    // The scene's timer, not the play's (the start begins a new play at once).
    sayAfterQuestion(len, {addSound_});
    return len;
}

void ColourSplats::start() {
    count_ = 0;
    std::vector<Point> free = objPos_;
    if (!firstStart_) {
        group().bg->alpha = 0;
        for (auto& s : obj_) {
            s.obj->alpha = 0;
            s.clicked = false;
            if (s.orgPos) {
                s.obj->x = s.orgPos->x;
                s.obj->y = s.orgPos->y;
                s.orgPos.reset();
            }
        }
    }
    firstStart_ = false;
    ownTimer(200, [this, free]() mutable {
        app.animation().show(
            group().bg,
            {.name = "alpha",
             .time = 300,
             .onComplete = bind([this, free]() mutable {
                 Random& rnd = global().random;
                 for (auto& s : obj_) {
                     const int k = rnd.range(0, int(free.size()) - 1);
                     s.obj->x = free[std::size_t(k)].x;
                     s.obj->y = free[std::size_t(k)].y;
                     AniState& st = Animation::ani(*s.obj);
                     st.xAni = s.obj->x;
                     st.yAni = s.obj->y;
                     free.erase(free.begin() + k);
                 }
                 ownTimer(100, [this] {
                     for (auto& s : obj_)
                         app.animation().show(s.obj, {.name = "toBig", .time = 200});
                 });
                 ownTimer(500, [this] {
                     ready();
                     // In the board's reading order, starting on a splat
                     // of another colour; left and right wrap.
                     std::vector<std::size_t> order(obj_.size());
                     for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                     std::sort(order.begin(), order.end(), [this](auto a, auto b) {
                         const auto &pa = *obj_[a].obj, &pb = *obj_[b].obj;
                         return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
                     });
                     std::size_t first = 0;
                     while (first < order.size() && obj_[order[first]].isOk) ++first;
                     if (first == order.size()) first = 0;
                     std::vector<lk::DisplayRef> items;
                     for (std::size_t k = 0; k < order.size(); ++k)
                         items.push_back(obj_[order[(first + k) % order.size()]].obj->ref());
                     offerToRemote(items);
                 });
             })});
    });
}

void ColourSplats::touchEffect(std::size_t i) {
    auto& o = obj_[i].obj;
    app.animation().doScale(o);
    sparkleAt(o, {.img = "eff1", .len = 30, .sl = 8});
    if (auto* p = o->parent()) p->toFront(*o);
    click();
}

void ColourSplats::nameAndFly(std::size_t i, std::function<void()> landed) {
    playSound(obj_[i].sound, 2, [this, i, landed] {
        // Centred across the small board, its top edge on the board's centre line.
        double sx = 0, sy = 0, lx = 0, ly = 0;
        smallTbl_->localToStage(0, 0, sx, sy);
        group().view->stageToLocal(sx, sy, lx, ly);
        const double h = obj_[i].obj->contentBounds().height();
        tween(*obj_[i].obj, {{lk::Prop::X, lx}, {lk::Prop::Y, ly + h / 2}}, {.time = 300});
        if (landed) landed();
    });
}

bool ColourSplats::onTap(std::size_t i) {
    Splat& s = obj_[i];
    if (s.clicked || !acceptTouch()) return false;
    touchEffect(i);
    if (!s.isOk) {
        rightAnswer();  // the column closes and the idle timers restart
        wrongAnswer();
        return true;
    }
    s.orgPos = Point{s.obj->x, s.obj->y};
    app.audio().stop(2);
    s.clicked = true;
    const bool last = countTap(k_);
    nameAndFly(i, [this, i, last] {
        if (last) {
            after(500, [this, i] { finale(i); });
        } else {
            global().isTouch = false;
        }
    });
    return true;
}

void ColourSplats::finale(std::size_t i) {
    for (auto& s : obj_) app.animation().hide(s.obj, {.name = "toSmall", .time = 300});
    after(300, [this, i] {
        auto& o = obj_[i].obj;
        Animation::stop(*o);
        o->x = 250;
        o->y = onTablet() ? 100 : 140;
        o->xScale = o->yScale = 1.2;
        app.func().ScalseObj(*o);
        AniState& st = Animation::ani(*o);
        st.xAni = o->x;
        st.yAni = o->y;
        st.xScaleAni = o->xScale;
        st.yScaleAni = o->yScale;
        app.animation().show(
            o, {.name = "toBig", .time = 300, .onComplete = bind([this, i] {
                                                  app.animation().doScale(obj_[i].obj);
                                                  playSound(obj_[i].sound, 2, [this] { win(); });
                                              })});
    });
}

void ColourSplats::autoSolve() {
    double t = 10;
    std::optional<std::size_t> lastOne;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (!obj_[i].isOk || obj_[i].clicked) continue;
        obj_[i].clicked = true;
        lastOne = i;
        after(t, [this, i] {
            touchEffect(i);
            nameAndFly(i, {});
        });
        t += lk::Audio::getDuration(obj_[i].sound) + 500;
    }
    if (!lastOne) {
        after(t, [this] { win(); });
        return;
    }
    after(t + 100, [this, i = *lastOne] { finale(i); });
}

}  // namespace lumeko::lessons::shapes_colors
