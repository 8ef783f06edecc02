/*
 * Lets the child bring fruits from a tree into a basket while a thought bubble shows the count.
 * With everyFruit a press alone takes a fruit, and all n_ fruits shown must be taken; otherwise
 * ten are shown, n_ are asked for, and each is tapped or dragged. The scenery creates the fruits,
 * so it comes before the content that listens to them. A press raises count_ in onTouch; reaching
 * n_ leads to endByTouch, by way of release in the asked mode. autoSolve carries on from count_,
 * and start resets everything for a replay with the same n_.
 */
#include "lessons/counting/tree_basket.hpp"

#include <algorithm>
#include <cmath>

#include "framework/control.hpp"
#include "framework/lib/mathlib.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/fruit_tree.hpp"

namespace lumeko::lessons::counting {

void TreeBasket::create(const lk::SceneEvent& e) {
    // Drawn before the base create, since the numerals, the voices and the question are all made
    // from n_. Start does not draw it again, so a replay asks for the same count.
    n_ = global().random.range(6, 10);
    CountingLesson::create(e);
}

lk::GroupPtr TreeBasket::buildScenery() {
    Random& rnd = global().random;
    auto bg = lk::Group::create();
    tree_ = bg;
    cay_ = picture("play/cay1.png", 0.9);
    bg->insert(cay_);
    const double top = -cay_->contentBounds().height() / 2;
    fruits_.clear();
    for (int i = 0; i < 10; ++i) {
        Fruit f;
        f.pic = picture("play/trai" + std::to_string(rnd.range(1, 4)) + ".png", 0.9);
        const int j = rnd.range(1, 2);
        f.leaf = picture("play/la" + std::to_string(j) + ".png", 0.9);
        f.obj = common::fruitUnderLeaf(f.pic, f.leaf, j, common::LeafReach::Tilted);
        f.home = common::placeOnTree(std::size_t(i), f.obj->contentBounds(), top);
        f.obj->x = f.home.x;
        f.obj->y = f.home.y;
        f.obj->alpha = 0;
        bg->insert(f.obj);
        fruits_.push_back(std::move(f));
    }
    if (params().everyFruit) {
        // Measured with all ten fruits in place, before some are hidden, so the tree's position
        // does not depend on n_. Bounds of 300 by 400 put it at 580, 240.
        const lk::Bounds b = bg->contentBounds();
        bg->x = 400 + 0.6 * b.width();
        bg->y = 0.6 * b.height();
    } else {
        bg->x = 576;
        bg->y = 288;
    }
    return bg;
}

lk::GroupPtr TreeBasket::buildContent() {
    auto view = lk::Group::create();
    // Counting every fruit needs numerals and voices up to n_ only. The index n_ - 1 used at the
    // end must exist in both modes.
    const int numerals = params().everyFruit ? n_ : 10;
    bubble_ = thoughtBubble(*view, numerals, 0.4);
    g1_ = lk::Group::create();
    g2_ = lk::Group::create();
    g3_ = lk::Group::create();
    // Only the shadow with the basket's back and the trail go into the view. The front, g3_, stays
    // out until start puts it above the tree.
    view->insert(g1_);
    view->insert(g2_);
    box1_ = picture("play/gio1.png", 0.8);
    box2_ = picture("play/gio2.png", 0.8);
    const lk::Bounds bb = box1_->contentBounds();
    if (params().everyFruit) {
        box1_->x = 400 - bb.width();
        // The formula's basket reaches past the bottom edge: its foot stays on the stage.
        box1_->y = std::min(240 + 1.5 * bb.height(), 476 - bb.height() / 2);
        clearOfMascot(control(), *box1_);
    } else {
        box1_->x = 300;
        box1_->y = 480 - 1.1 * bb.height();
    }
    // Copied after the last move of box1_, so that back and front coincide. Anything that shifts
    // the basket has to come before this.
    box2_->x = box1_->x;
    box2_->y = box1_->y;
    bong_ = app.func().picture("play/bongchau.png");
    bong_->xScale = bong_->yScale = 1.6;
    corrected(*bong_);
    // The shadow is set from the basket's foot. At 0.5 of its height its lower edge meets the
    // foot; at 0.2 it reaches 0.3 of its height below.
    const double bottom = box1_->y + box1_->contentBounds().height() / 2;
    const double sh = bong_->contentBounds().height();
    bong_->x = box1_->x;
    bong_->y = bottom - (params().everyFruit ? 0.2 : 0.5) * sh;
    g1_->insert(bong_);
    g1_->insert(box1_);
    g3_->insert(box2_);
    for (auto* o : {box1_.get(), box2_.get(), bong_.get()}) o->alpha = 0;
    for (std::size_t k = 0; k < bubble_.num.size(); ++k)
        numeralTouch(bubble_.num[k], int(k) + 1, 3, false);
    if (!params().everyFruit) titleSound_ = loadSound("title/fruits_into_basket");
    // The listeners keep an index into fruits_, so the list must not be reordered or shortened
    // after this.
    for (std::size_t i = 0; i < fruits_.size(); ++i)
        listen(*fruits_[i].obj, [this, i](const lk::TouchEvent& e) { onTouch(i, e); });
    for (int k = 1; k <= numerals; ++k) numberVoice(k);
    count_ = 0;
    group().slots.g3 = g3_;
    if (params().everyFruit) {
        group().slots.rs = g3_;
    } else {
        group().slots.gbox = g3_;
    }
    return view;
}

Question TreeBasket::question() {
    Question q = Lesson::question();
    if (params().everyFruit) return q;
    editQuestion().replaceCount(std::to_string(n_));
    q.entry = global().question("counting", "learn6");
    q.extraSounds = {numberVoice(n_), titleSound_};
    return q;
}

double TreeBasket::showQuestion() {
    // The length returned is that of the base question alone; the number and the rest of the
    // sentence play beyond it. If they end before start has first called ready, readyOnce_ is
    // still false and the opening of input is left to start.
    const double len = Lesson::showQuestion();
    if (!params().everyFruit) {
        // The question, then the asked number, then the rest of the sentence.
        sayAfterQuestion(len, {numberVoice(n_), titleSound_}, false, [this] {
            // Input opens here unless the child is already counting:
            // each fruit taken opens it again once its number is said.
            if (readyOnce_ && count_ == 0) ready();
        });
    }
    return len;
}

void TreeBasket::start() {
    if (first_) {
        // The tree stands over the view, the basket's front over the tree, so a
        // flying fruit passes between the basket's back and front.
        group().insert(group().bg);
        group().insert(g3_);
    }
    global().run = GFunc::removeArrayRuntime(global().run);
    if (trail_) trail_->removeSelf();
    trail_ = lk::Group::create();
    g2_->insert(trail_);
    // Timers and flights of the previous play would otherwise go on acting on fruits that are
    // being reset, for example ending the new round through a late finish.
    for (auto& f : fruits_) {
        f.hold.cancel();
        f.oneSecond.cancel();
        f.flyIn.cancel();
    }
    for (auto* o : {box1_.get(), box2_.get(), bong_.get(), bubble_.think.get()}) o->alpha = 0;
    for (auto& n : bubble_.num) n->alpha = 0;
    count_ = 0;
    Random& rnd = global().random;
    if (first_ && params().everyFruit) {
        // N of the ten grow in this lesson; the others stay hidden for good.
        std::vector<std::size_t> idx;
        for (std::size_t i = 0; i < fruits_.size(); ++i) idx.push_back(i);
        // With n_ = 7 three different fruits are hidden, since each index drawn leaves the list.
        // This happens on the first start only, so a replay shows the same fruits.
        for (int k = 0; k < 10 - n_; ++k) {
            const int at = rnd.range(0, int(idx.size()) - 1);
            Fruit& f = fruits_[idx[std::size_t(at)]];
            idx.erase(idx.begin() + at);
            f.shown = false;
            f.obj->isVisible = false;
        }
    }
    std::vector<lk::GroupPtr> focus;
    for (auto& f : fruits_) {
        f.listening = first_ ? false : f.listening;
        if (!first_ || params().everyFruit) {
            f.obj->alpha = 0;
            f.obj->x = f.home.x;
            f.obj->y = f.home.y;
        }
        f.obj->xScale = f.obj->yScale = 1;
        f.obj->rotation = 0;
        Animation::stop(*f.obj);
        // A hidden fruit counts as taken, which keeps it out of onTouch and of autoSolve.
        f.taken = !f.shown;
        f.dragged = false;
        if (!f.shown) continue;
        if (params().everyFruit) f.listening = false;
        // In a first play, or when every fruit counts, a fruit accepts presses only once it has
        // grown in and finished its shake. The times vary from 200 to 300, so the fruits do not
        // all appear together.
        showPreset(
            f.obj,
            {.name = "toBig", .time = 10.0 * rnd.range(20, 30), .onComplete = [this, o = f.obj] {
                 app.animation().doShake(o, {.onComplete = bind([this, o] {
                                                 for (auto& g : fruits_)
                                                     if (g.obj == o) g.listening = true;
                                             })});
             }});
        focus.push_back(f.obj);
    }
    first_ = false;
    after(300, [this] {
        showPreset(box1_, {.name = "topAlpha", .time = 300});
        showPreset(box2_, {.name = "topAlpha", .time = 300});
        showPreset(bong_, {.name = "toBig", .time = 300});
        showPreset(bubble_.think, {.name = "topAlpha", .time = 300});
    });
    after(660, [this, focus] {
        readyOnce_ = true;
        ready();
        offerToRemote(focus, {.row = 3});
    });
}

Point TreeBasket::target(double sideways, double up) {
    const auto c = GFunc::getGlobalXY(box1_).value_or(Point{box1_->x, box1_->y});
    // The random factor is -1, 0 or 1, so there are three landing spots: a sideways of 20 gives
    // -20, 0 or 20 from the basket's centre.
    const double dx = sideways * global().random.range(-1, 1);
    // The tree group is the fruits' parent: the target in its coordinates.
    double lx = 0, ly = 0;
    tree_->stageToLocal(c.x + dx, c.y - up, lx, ly);
    return {lx, ly};
}

void TreeBasket::fly(std::size_t i, std::function<void()> then) {
    Fruit& f = fruits_[i];
    const auto from = GFunc::getGlobalXY(f.obj).value_or(Point{});
    const auto to = GFunc::getGlobalXY(box1_).value_or(Point{});
    // The angle from fruit to basket sets both the radius and the time of the arc: 60 gives a
    // radius of 60 and 600 ms. At zero or below, arcFlight sets the fruit down at once.
    const double a = MathLib::angleOf(from, to);
    const Point t = params().everyFruit ? target(10, 40) : target(20, 30);
    arcFlight(f.obj, t, a, 10 * a, false, trail_, 0.5, [this, then] {
        if (!params().everyFruit) chime("ting", 12);
        if (then) then();
    });
}

void TreeBasket::onTouch(std::size_t i, const lk::TouchEvent& e) {
    Fruit& f = fruits_[i];
    if (e.phase == lk::TouchPhase::Began) {
        if (f.taken || !f.listening || !acceptTouch()) return;
        control().hideMenu(true);
        tree_->toFront(*f.obj);
        // Marked and numbered at the press, so a fruit cannot count twice and keeps its own number
        // in takeCount even if count_ changes before the release.
        f.taken = true;
        ++count_;
        f.takeCount = count_;
        // Here the press is the whole answer: the number is said, the numeral steps and the last
        // fruit ends the round at once, while its pulse and flight still run.
        if (params().everyFruit) {
            sparkleAt(f.obj, {.img = "star1", .len = 40, .sl = 8, .scale = 0.4});
            pulse(f.obj, [this, i] { fly(i, {}); });
            stopChannel(3);
            click();
            const int c = count_;
            sayCount(c, n_);
            stepNumeral(bubble_, c);
            if (c >= n_) endByTouch();
            return;
        }
        pulse(f.obj);
        stopChannel(3);
        stopChannel(12);
        click();
        holdTouch(f.obj.get(), e.id);
        // Sparkles while the fruit is held and on its way, until finish or the next start cancels
        // it. The fruit is locked on each run, so nothing happens once it is gone.
        f.hold = ownTimer(
            10,
            [this, ref = f.obj->ref()] {
                if (auto o = ref.lock()) sparkleAt(o, {.img = "eff2", .yroi = 10, .scale = 0.45});
            },
            0);
        f.dragged = false;
        f.grip.taken = false;
        return;
    }
    if (params().everyFruit || !e.focused) return;
    if (e.phase == lk::TouchPhase::Moved) {
        // The finger in the tree group's coordinates, which hold the fruit.
        dragWithFinger(*f.obj, e, f.grip, tree_.get());
        f.dragged = true;
        return;
    }
    release(i, e);
}

void TreeBasket::release(std::size_t i, const lk::TouchEvent& e) {
    Fruit& f = fruits_[i];
    holdTouch(nullptr, e.id);
    const auto from = GFunc::getGlobalXY(f.obj).value_or(Point{});
    const auto to = GFunc::getGlobalXY(box1_).value_or(Point{});
    const double a = MathLib::angleOf(from, to);
    const int c = f.takeCount;
    // Taken before finalAnswer, which decides the round. The test below needs it: the last fruit
    // must still say its number, while one released after the round was decided otherwise stays
    // silent.
    const bool last = c >= n_ && !decided();
    if (c < n_) reopenForNextTap();
    if (last) finalAnswer();
    if (!decided() || last) {
        playSound(numberVoice(c), 3, [this, c] {
            if (c < n_ && !decided()) global().isTouch = false;
        });
        stepNumeral(bubble_, c);
    }
    auto finish = [this, i, last] {
        fruits_[i].hold.cancel();
        if (last) endByTouch();
    };
    // A tapped fruit flies on the arc, and finish runs from a timer of 1000 ms, not from the
    // flight's end. A dragged one goes straight in, at an angle of 60 in 300 ms, and finishes on
    // arrival.
    if (!f.dragged) {
        fly(i, {});
        f.oneSecond = ownTimer(1000, finish);
        return;
    }
    const Point t = target(20, 30);
    f.flyIn = tween(
        *f.obj,
        {{lk::Prop::X, t.x}, {lk::Prop::Y, t.y}, {lk::Prop::XScale, 0.5}, {lk::Prop::YScale, 0.5}},
        {.time = std::max(0.0, 5 * a), .onComplete = [this, finish] {
             chime("ting", 12);
             finish();
         }});
}

void TreeBasket::endByTouch() {
    // When every fruit counts this is where the round is decided; in the asked mode release has
    // already done so.
    finalAnswer();
    const double lenN = voiceLength(n_);
    if (params().everyFruit) {
        after(2 * lenN, [this] {
            hidePreset(bubble_.think, {.name = "topAlpha", .time = 300});
            hidePreset(bubble_.num[std::size_t(n_ - 1)], {.name = "topAlpha", .time = 300});
        });
        win(lenN, lenN);
    } else {
        win(0, lenN);
    }
}

void TreeBasket::autoSolve() {
    double t = 10;
    int running = count_;
    for (std::size_t i = 0; i < fruits_.size() && running < n_; ++i) {
        if (fruits_[i].taken) continue;
        // Marked now rather than in the timer, so a fruit waiting its turn can no longer be
        // pressed. With 6 of 8 taken and voices of 500 ms, the last two start at 10 and 1510; t
        // ends at 3010, the win gets 3510 and the bubble leaves at 3810.
        fruits_[i].taken = true;
        const int c = ++running;
        after(t, [this, i, c] {
            Fruit& f = fruits_[i];
            tree_->toFront(*f.obj);
            pulse(f.obj, [this, i] { fly(i, {}); });
            stopChannel(3);
            playSound(numberVoice(c), 3);
            stepNumeral(bubble_, c);
        });
        t += voiceLength(c) + 1000;
    }
    // Set at once, before the fruits have flown, which also keeps the end of the spoken question
    // from opening input, as that requires a count of 0.
    count_ = n_;
    after(t + 500 + 300, [this] {
        hidePreset(bubble_.think, {.name = "topAlpha", .time = 300});
        hidePreset(bubble_.num[std::size_t(n_ - 1)], {.name = "topAlpha", .time = 300});
    });
    win(t + 500, 300);
}

void TreeBasket::afterPraise() {
    // The fruits are children of the tree and fade with it. The basket is not, so it stays until
    // leave hides it.
    if (params().everyFruit) tween(*tree_, {{lk::Prop::Alpha, 0}}, {.time = 300});
}

double TreeBasket::leave() {
    hidePreset(box1_, {.name = "topAlpha", .time = 300});
    hidePreset(box2_, {.name = "topAlpha", .time = 300});
    hidePreset(bong_, {.name = "toSmall", .time = 300});
    return 400;
}

}  // namespace lumeko::lessons::counting
