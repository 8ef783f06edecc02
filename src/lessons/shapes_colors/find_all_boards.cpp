/*
 * Deals nine boards with tinted shapes, k_ of them showing the asked one, and runs the tapping
 * until those are found. buildContent makes the boards and the grid of homes_; start shuffles them
 * over that grid on the first run and lays them out again on later ones. A right tap empties its
 * board, and the last one leads through showBig to win, an ending that autoSolve reaches on
 * timers. The first start also re-sorts boards_, so an index into it does not identify a board for
 * good.
 */
#include "lessons/shapes_colors/find_all_boards.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/shapes_colors/kit.hpp"

namespace lumeko::lessons::shapes_colors {

lk::GroupPtr FindAllBoards::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto& rnd = g.random;
    auto view = lk::Group::create();
    boards_.clear();
    homes_.clear();
    count_ = 0;
    dealt_ = false;
    k_ = rnd.range(3, 6);
    shape_ = common::pick(rnd, g.shape);
    auto pickColor = [&] { return tintOf(common::pick(rnd, g.color)); };
    const lk::Color first = pickColor();
    sound_ = loadSound("shape/" + shape_);
    img_ = f.picture(shapeFill(shape_));
    f.ScalseObj(*img_);
    img_->tint = first;
    img_->alpha = 0;
    // Wrong boards draw from this list, so the asked shape cannot turn up on one of them. The
    // draws may repeat, but at least one other name has to exist.
    std::vector<std::string> others;
    for (const auto& s : g.shape)
        if (s != shape_) others.push_back(s);
    for (int i = 0; i < 9; ++i) {
        auto b = std::make_shared<Board>();
        // The first k_ boards are the right ones: with k_ = 4, boards 0 to 3. The shuffle in start
        // is what scatters them over the grid.
        b->isOk = i < k_;
        b->shape = b->isOk ? shape_ : common::pick(rnd, others);
        b->group = lk::Group::create();
        b->bg = f.picture("play/bangtreo2.png");
        f.ScalseObj(*b->bg);
        b->obj = f.picture(shapeFill(b->shape));
        b->obj->xScale = b->obj->yScale = 0.4;
        f.ScalseObj(*b->obj);
        // Board 0 is a right one, as k_ is at least 3, and it shares its tint with the large
        // picture of the ending.
        b->obj->tint = i == 0 ? first : pickColor();
        const double bh = b->bg->height() * std::abs(b->bg->yScale);
        const double sh = b->obj->height() * std::abs(b->obj->yScale);
        // Puts the shape's lower edge 4 units above the board's, counting from their centres. With
        // bh = 200 and sh = 80, y is 100 - 4 - 40 = 56.
        b->obj->y = bh / 2 - 4 - sh / 2;
        b->group->insert(b->bg);
        b->group->insert(b->obj);
        boards_.push_back(b);
    }
    const double w = boards_[0]->bg->width() * std::abs(boards_[0]->bg->xScale);
    const double h = boards_[0]->bg->height() * std::abs(boards_[0]->bg->yScale);
    const double rows[3] = {0.45, 1.1, 1.75};
    for (int i = 0; i < 9; ++i) {
        auto& b = boards_[std::size_t(i)];
        // Column i % 3, row i / 3. With w = 150 the columns stand at 75, 325 and 575. The rows are
        // only 0.65 h apart, so neighbouring rows overlap.
        b->group->x = w / 2 + (i % 3) * (w + 100);
        b->group->y = rows[i / 3] * h;
        b->group->alpha = 0;
        homes_.push_back({b->group->x, b->group->y});
        view->insert(b->group);
        // The board owns the group and the group holds this listener, so a strong pointer here
        // would keep the board alive in a cycle.
        std::weak_ptr<Board> wb = b;
        listenBegan(*b->group, [this, wb](const lk::TouchEvent&) {
            if (auto bb = wb.lock()) tap(bb);
        });
    }
    const lk::Bounds vb = view->contentBounds();
    view->x = 400 - 0.45 * vb.width();
    view->y = 0;
    FadeOut fade{.length = 800};
    for (auto& b : boards_) fade.what.push_back(b->group);
    fadeOutOnLeave(fade);
    return view;
}

Question FindAllBoards::question() {
    editQuestion().appendCaption(" " + shape_ + "s");
    Question q = Lesson::question();
    q.extraSounds = {sound_};
    return q;
}

double FindAllBoards::showQuestion() {
    const double t = Lesson::showQuestion();
    sayAfterQuestion(t, {sound_});
    return t;
}

void FindAllBoards::register_(double ms) {
    after(ms, [this] {
        ready();
        std::vector<lk::GroupPtr> objs;
        for (auto& b : boards_) objs.push_back(b->group);
        RemoteOffer o;
        o.row = 3;
        offerToRemote(objs, o);
    });
}

void FindAllBoards::start() {
    Animation& anim = app.animation();
    count_ = 0;
    // The large picture goes into the lesson's group, not the view with the boards. The test keeps
    // a replay from inserting it a second time.
    if (img_->parent() != &group()) group().insert(img_);
    img_->alpha = 0;
    img_->x = 440;
    img_->y = 240;
    if (!dealt_) {
        // The first start (also when a Replay came before it): deal the boards
        // to the home places at random, then bring them in from the lowest row
        // up, so the boards above hang over those below.
        dealt_ = true;
        std::vector<Point> places = homes_;
        std::shuffle(places.begin(), places.end(), global().random.engine());
        for (std::size_t i = 0; i < boards_.size(); ++i) {
            auto& b = boards_[i];
            b->group->x = places[i].x;
            b->group->y = places[i].y;
            // The animation state keeps its own resting place, so it has to be moved along with x
            // and y.
            Animation::ani(*b->group).xAni = places[i].x;
            Animation::ani(*b->group).yAni = places[i].y;
        }
        std::stable_sort(boards_.begin(), boards_.end(),
                         [](const auto& a, const auto& b) { return a->group->y > b->group->y; });
        for (auto& b : boards_) {
            b->click = false;
            b->obj->alpha = 1;
            if (auto* p = b->group->parent()) p->toFront(*b->group);
            b->group->alpha = 0;
            anim.show(b->group, {.name = "topAlpha"});
        }
        register_(660);
        return;
    }
    // A replay does not shuffle. boards_ is now sorted with the lowest row first while homes_
    // starts at the top, so boards_[0] moves from the bottom row to the top left, and further
    // replays repeat that layout.
    for (std::size_t i = 0; i < boards_.size(); ++i) {
        auto& b = boards_[i];
        b->group->alpha = 0;
        b->click = false;
        b->obj->alpha = 0;
        // The ending shrinks the groups away with toSmall, so the full scale is put back before
        // they are shown.
        b->group->xScale = b->group->yScale = 1;
        auto& st = Animation::ani(*b->group);
        st.xAni = homes_[i].x;
        st.yAni = homes_[i].y;
        st.xScaleAni = st.yScaleAni = 1;
        b->group->x = homes_[i].x;
        b->group->y = homes_[i].y;
        anim.show(b->group, {.name = "topAlpha"});
        anim.show(b->obj, {.name = "toBig", .time = 300});
    }
    register_(300);
}

void FindAllBoards::sparkle(const Board& b) {
    auto at = GFunc::getGlobalXY(b.group);
    if (!at) return;
    Point p = *at;
    p.y += b.obj->contentBounds().height() / 2;
    group().insert(app.func().doTouch(p, {.img = "eff1", .len = 50, .sl = 5}));
}

void FindAllBoards::showBig(std::function<void()> then) {
    app.animation().show(img_,
                         {.name = "fromBig", .time = 300, .onComplete = bind(std::move(then))});
}

void FindAllBoards::tap(const std::shared_ptr<Board>& b) {
    // The click flag makes a found board deaf for the rest of the round. A wrong board does not
    // get the flag and can be tapped again.
    if (b->click || !acceptTouch()) return;
    Animation& anim = app.animation();
    anim.doScale(b->group);
    app.audio().stop(3);
    click();
    if (!b->isOk) {
        control().hideMenu();
        wrongAnswer();
        return;
    }
    sparkle(*b);
    b->click = true;
    anim.hide(b->obj, {.name = "toBig", .time = 300});
    const bool last = countTap(k_);
    if (last) {
        after(600, [this] {
            for (auto& bb : boards_)
                app.animation().hide(bb->group, {.name = "toSmall", .time = 300});
        });
    }
    playSound(sound_, 3, [this, last] {
        if (!last) {
            // Touches open again only once the name has been spoken; after the last board they are
            // left as they are and the ending takes over.
            global().isTouch = false;
            return;
        }
        after(500, [this] { showBig([this] { win(playSound(sound_, 3)); }); });
    });
}

void FindAllBoards::autoSolve() {
    // Boards are opened one name plus 300 ms apart. With a 900 ms sound and three boards left they
    // go at 10, 1210 and 2410, and the ending begins at 3610.
    const double step = lk::Audio::getDuration(sound_) + 300;
    double t = 10;
    for (auto& b : boards_) {
        if (!b->isOk || b->click) continue;
        std::weak_ptr<Board> wb = b;
        after(t, [this, wb] {
            auto bb = wb.lock();
            if (!bb) return;
            app.audio().stop(3);
            click();
            playSound(sound_, 3);
            sparkle(*bb);
            app.animation().hide(bb->obj, {.name = "toBig", .time = 300});
        });
        t += step;
    }
    after(t, [this] {
        for (auto& bb : boards_) app.animation().hide(bb->group, {.name = "toSmall", .time = 300});
        after(300, [this] { showBig([this] { win(playSound(sound_, 3)); }); });
    });
}

}  // namespace lumeko::lessons::shapes_colors
