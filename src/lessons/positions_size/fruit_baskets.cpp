/*
 * Runs a round in which the player sends a set of fruits into one asked basket, either from two
 * rows or from a tree. buildScenery() makes the fruits and buildContent() then reads them out of
 * group().bg, so the scenery has to exist first; showQuestion() stacks the layers, and start()
 * resets and reveals everything. A touch marks a fruit as used, then flyToBasket() or
 * dropIntoBasket() moves it, and landed() either opens the next tap or calls endGame(). Both
 * count_ and each fruit's ok flag are set on the press, and autoSolve() reads them to send only
 * the fruits still waiting.
 */
#include "lessons/positions_size/fruit_baskets.hpp"

#include <algorithm>
#include <cmath>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/common/fruit_tree.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::positions_size {

namespace {

// The scenery: the fruits (and the tree they hang on).
class FruitScenery : public lk::Group {
  public:
    // Kept apart from the group's children, because in the tree layout the tree picture is a child
    // too. buildContent() gets at this list by casting group().bg back to this type.
    std::vector<lk::GroupPtr> fruits;
};

}  // namespace

FruitBaskets::FruitBaskets(App& a, LessonInfo info, FruitBasketsParams params)
    : LessonOf(a, std::move(info), params) {
    askWith(params.askKey, params.captionSize);
}

// The aspect correction is applied at one level only: to the whole fruit at scale 1, or to each
// part at another scale. That choice matters later, when the flight overwrites the scale of the
// fruit group. The fruit stays invisible until start() shows it.
lk::GroupPtr FruitBaskets::makeFruit(double partScale) {
    Func& f = app.func();
    Random& rnd = global().random;
    auto pic = f.picture("play/trai" + std::to_string(rnd.range(1, 4)) + ".png");
    const int j = rnd.range(1, 2);
    auto leaf = f.picture("play/la" + std::to_string(j) + ".png");
    for (auto* p : {&pic, &leaf}) {
        (*p)->xScale = (*p)->yScale = partScale;
        if (partScale != 1) f.ScalseObj(**p);
    }
    auto fruit = common::fruitUnderLeaf(pic, leaf, j);
    if (partScale == 1) f.ScalseObj(*fruit);
    fruit->alpha = 0;
    return fruit;
}

lk::GroupPtr FruitBaskets::buildScenery() {
    auto sc = std::make_shared<FruitScenery>();
    if (row()) {
        double x = 0, y = 0, rowBottom = 0;
        for (int i = 0; i < 10; ++i) {
            auto fruit = makeFruit(1);
            const lk::Bounds b = fruit->contentBounds();
            // The sixth fruit opens the second row, 5 below the bottom edge of the fifth one.
            if (i == 5) {
                x = 0;
                y = rowBottom + 5;
            }
            // Subtracting the bounds' minimum puts the fruit's left and top edges exactly on x and
            // y, wherever its origin lies. With x = 130 and xMin = -25 the origin goes to 155 and
            // the left edge to 130.
            fruit->x = x - b.xMin;
            fruit->y = y - b.yMin;
            x += b.width() + 30;
            if (i == 4) rowBottom = fruit->y + b.yMax;
            sc->insert(fruit);
            sc->fruits.push_back(fruit);
        }
        const lk::Bounds block = sc->contentBounds();
        for (auto& fr : sc->fruits) {
            // Centres the block on x = 400 and puts its top at 0.4 of its own height. A block 600
            // wide and 200 high that starts at 0, 0 moves by 100 and 80, so it covers 100 to 700
            // across and 80 to 280 down.
            fr->x += 400 - block.width() / 2 - block.xMin;
            fr->y += 0.4 * block.height() - block.yMin;
        }
    } else {
        Func& f = app.func();
        auto tree = f.picture("play/cay1.png");
        tree->xScale = tree->yScale = 0.9;
        f.ScalseObj(*tree);
        sc->insert(tree);
        // Measured while the scenery group is still at its origin, so the fruits are placed in the
        // group's own coordinates. Moving the group to 496, 288 below then carries tree and fruits
        // together.
        const lk::Bounds tb = tree->contentBounds();
        for (std::size_t k = 0; k < common::kFruitsOnTree; ++k) {
            auto fruit = makeFruit(0.9);
            const Point at = common::placeOnTree(k, fruit->contentBounds(), tb.yMin);
            fruit->x = at.x;
            fruit->y = at.y;
            sc->insert(fruit);
            sc->fruits.push_back(fruit);
        }
        sc->x = 0.62 * 800;
        sc->y = 0.6 * 480;
    }
    return sc;
}

// Each back and shadow form one group inside the view, while the fronts go into a separate group
// that is not inserted here. showQuestion() adds that group later, above the fruits.
void FruitBaskets::buildRowBaskets(lk::Group& view) {
    Func& f = app.func();
    double x = 0;
    std::vector<lk::GroupPtr> groups;
    // 100 points between the baskets, less when the row would not fit on
    // the stage around its place at 60% of the width.
    double gap = 100;
    for (int i = 0; i < 3; ++i) {
        auto g = lk::Group::create();
        auto back = f.picture("play/gio1.png");
        back->xScale = back->yScale = 0.8;
        auto shadow = f.picture("play/bongchau.png");
        const lk::Bounds bb = back->contentBounds();
        shadow->y = bb.yMax - shadow->height() / 2;
        shadow->xScale = shadow->yScale = 1.6;
        g->insert(shadow);
        g->insert(back);
        f.ScalseObj(*g);
        const lk::Bounds gb = g->contentBounds();
        g->x = x - gb.xMin;
        // The row is centred on 480, so 320 is free on its right; twice that, less 20 for margins,
        // leaves 620 for three baskets and two gaps. Baskets 150 wide give (620 - 450) / 2 = 85;
        // at 100 wide the result of 160 is cut to 100, and from 200 wide on it stays at 10.
        if (i == 0) gap = std::clamp((2 * (800 - 480) - 20 - 3 * gb.width()) / 2, 10.0, 100.0);
        x += gb.width() + gap;
        g->y = 470 - gb.yMax;
        view.insert(g);
        groups.push_back(g);
        basketGroups_.push_back(g);
        backs_.push_back(back);
        shadows_.push_back(shadow);
    }
    // x has also counted a gap after the last basket, which must come off before centring. With
    // width 150 and gap 85 the row is 620 wide and runs from 170 to 790.
    const double width = x - gap;
    for (auto& g : groups) g->x += 480 - width / 2;
    frontsAbove_ = lk::Group::create();
    // The fronts copy the position of their groups, so this loop has to follow the centring shift.
    // They sit outside those groups and therefore need the aspect correction themselves.
    for (auto& g : groups) {
        auto front = f.picture("play/gio2.png");
        front->xScale = front->yScale = 0.8;
        f.ScalseObj(*front);
        front->x = g->x;
        front->y = g->y;
        frontsAbove_->insert(front);
        fronts_.push_back(front);
    }
}

// Stacks, from the bottom up, both backs with their shadows, the spark layer and the front of the
// basket that is not asked. The asked front is only remembered in frontsAbove_, so that
// showQuestion() can lay it over the fruits.
void FruitBaskets::buildTreeBaskets(lk::Group& view) {
    Func& f = app.func();
    auto g1 = lk::Group::create(), g4 = lk::Group::create();
    trailLayer_ = lk::Group::create();
    auto g3 = lk::Group::create(), g5 = lk::Group::create();
    const double xs[2] = {300, 700};
    lk::Group* backLayers[2] = {g1.get(), g4.get()};
    lk::Group* frontLayers[2] = {g3.get(), g5.get()};
    for (int i = 0; i < 2; ++i) {
        auto back = f.picture("play/gio1.png");
        auto front = f.picture("play/gio2.png");
        // Back and front are both placed by the height of the back, which is scaled first, so the
        // two halves line up even if their pictures differ in height.
        for (auto* p : {&back, &front}) {
            (*p)->xScale = (*p)->yScale = 0.8;
            f.ScalseObj(**p);
            (*p)->x = xs[i];
            (*p)->y = 480 - 1.1 * back->contentBounds().height();
        }
        auto shadow = f.picture("play/bongchau.png");
        shadow->x = xs[i];
        shadow->y = back->contentBounds().yMax - 0.4 * shadow->height();
        shadow->xScale = shadow->yScale = 1.6;
        f.ScalseObj(*shadow);
        backLayers[i]->insert(shadow);
        backLayers[i]->insert(back);
        frontLayers[i]->insert(front);
        backs_.push_back(back);
        fronts_.push_back(front);
        shadows_.push_back(shadow);
        // There is no group around back and shadow here, so the back itself stands in and aimOf()
        // finds the same target in either list.
        basketGroups_.push_back(back);
    }
    view.insert(g1);
    view.insert(g4);
    view.insert(trailLayer_);
    frontsAbove_ = params().asked == 0 ? g3 : g5;
    frontsBelow_ = params().asked == 0 ? g5 : g3;
    view.insert(frontsBelow_);
    group().slots.g3 = g3;
    group().slots.g5 = g5;
}

lk::GroupPtr FruitBaskets::buildContent() {
    auto view = lk::Group::create();
    basketGroups_.clear();
    backs_.clear();
    fronts_.clear();
    shadows_.clear();
    count_ = 0;
    if (row()) {
        buildRowBaskets(*view);
    } else {
        buildTreeBaskets(*view);
    }
    fruits_.clear();
    fruitGroup_ = group().bg;
    // With any other kind of background the cast gives null and the fruit list stays empty. The
    // positions stored here are the ones start() puts the fruits back to.
    if (auto sc = std::dynamic_pointer_cast<FruitScenery>(group().bg)) {
        for (auto& node : sc->fruits)
            fruits_.push_back({.node = node, .x0 = node->x, .y0 = node->y});
    }
    // The listeners hold an index into fruits_, not a pointer, so the order of the list must not
    // change while they are active.
    for (std::size_t i = 0; i < fruits_.size(); ++i)
        listen(*fruits_[i].node, [this, i](const lk::TouchEvent& e) { touch(i, e); });
    // Only the lengths of these sounds are used here: autoSolve() takes its pace from them.
    numbers_.clear();
    for (int n = 1; n <= 10; ++n) numbers_.push_back(loadSound("number/" + std::to_string(n)));
    return view;
}

double FruitBaskets::showQuestion() {
    // The fruits lie above the baskets' backs and below the asked basket's
    // front, so a landed fruit shows inside its basket.
    LessonGroup& lg = group();
    lg.insert(lg.bg);
    lg.insert(frontsAbove_);
    if (row()) lg.slots.basket = frontsAbove_;
    return PositionsLesson::showQuestion();
}

// Stops whatever could still move the fruit or draw sparks behind it, and gives up a finger it
// holds. start() calls this before it writes the home position, which a running tween would
// otherwise overwrite.
void FruitBaskets::stopFruit(Fruit& f) {
    f.sparkles.cancel();
    f.trail.cancel();
    Animation::ani(*f.node).arc.cancel();
    cancelTweensOf(*f.node);
    if (f.held) holdTouch(nullptr, f.touchId);
    f.held = false;
}

void FruitBaskets::start() {
    Animation& ani = app.animation();
    Random& rnd = global().random;
    count_ = 0;
    // Dropping the whole group clears the sparks left from an earlier run in one go.
    if (trail_) trail_->removeSelf();
    trail_ = lk::Group::create();
    if (row()) {
        group().insert(trail_);
    } else {
        trailLayer_->insert(trail_);
    }
    std::vector<lk::DisplayPtr> baskets;
    if (row()) {
        baskets = {group().view, frontsAbove_};
    } else {
        for (auto* list : {&backs_, &fronts_, &shadows_})
            for (auto& p : *list) baskets.push_back(p);
    }
    for (auto& b : baskets) b->alpha = 0;
    for (auto& f : fruits_) {
        stopFruit(f);
        f.ok = false;
        f.node->alpha = 0;
        f.node->x = f.x0;
        f.node->y = f.y0;
        f.node->rotation = 0;
        auto node = f.node;
        // The time is drawn between 200 and 300 ms, so the fruits do not pop up in step.
        ani.show(node, {.name = "toBig",
                        .time = 10.0 * rnd.range(20, 30),
                        .onComplete = bind([this, node] { app.animation().doShake(node); })});
    }
    // By now even the slowest fruit has finished its 300 ms entrance.
    after(300, [this] {
        Animation& an = app.animation();
        if (row()) {
            static const char* presets[] = {"topAlpha", "bottomAlpha", "rightAlpha", "toBig"};
            // Backs and fronts are separate layers in the row layout, so both must get the same
            // preset and time or the baskets would come apart on the way in.
            const char* preset = presets[global().random.range(0, 3)];
            an.show(group().view, {.name = preset, .time = 300});
            an.show(frontsAbove_, {.name = preset, .time = 300});
        } else {
            for (auto* list : {&backs_, &fronts_})
                for (auto& p : *list) an.show(p, {.name = "topAlpha", .time = 300});
            for (auto& p : shadows_) an.show(p, {.name = "toBig", .time = 300});
        }
    });
    // The baskets start at 300 and take 300 ms, so play opens 60 ms after they are in place.
    after(660, [this] {
        ready();
        offerToRemote(fruits_, &Fruit::node, {.row = 3});
    });
}

void FruitBaskets::touch(std::size_t i, const lk::TouchEvent& e) {
    Fruit& f = fruits_[i];
    switch (e.phase) {
        case lk::TouchPhase::Began: {
            // The ok test comes first, so a press on a used fruit never reaches acceptTouch().
            if (f.ok || !acceptTouch()) return;
            pressed();
            app.animation().doScale(f.node);
            app.audio().stop(3);
            click();
            f.held = true;
            f.touchId = e.id;
            f.moved = false;
            f.grip.taken = false;
            holdTouch(f.node.get(), e.id);
            fruitGroup_->toFront(*f.node);
            f.sparkles = sparkleTrail(f.node, trailSparkle());
            // Set on the press rather than on landing, so the fruit cannot be picked again and
            // autoSolve() passes over it.
            f.ok = true;
            ++count_;
            return;
        }
        case lk::TouchPhase::Moved: {
            // Events from a finger other than the one that picked the fruit up are ignored, here
            // and on release.
            if (!f.held || e.id != f.touchId) return;
            // moved is set only once dragWithFinger() reports a real drag. Until then the release
            // counts as a tap and the fruit flies by itself.
            if (!dragWithFinger(*f.node, e, f.grip)) return;
            f.moved = true;
            return;
        }
        case lk::TouchPhase::Ended:
        case lk::TouchPhase::Cancelled: {
            if (!f.held || e.id != f.touchId) return;
            f.held = false;
            holdTouch(nullptr, e.id);
            app.audio().stop(12);
            if (!f.moved) {
                flyToBasket(i);
                // The landing hangs on this timer and not on the end of the flight. flyToBasket()
                // never calls landed(), which lets autoSolve() use it and close the round on its
                // own schedule.
                after(1000, [this, i] {
                    playSound(global().audio.get("ting"), 12);
                    fruits_[i].sparkles.cancel();
                    landed(i);
                });
            } else {
                dropIntoBasket(i);
            }
            return;
        }
    }
}

// A tapped fruit aims at the basket with its shadow only if aimAtGroup is set, while a dragged one
// does so whenever the layout is the row. The shadow changes the bounds and so shifts the centre
// that is aimed at.
Point FruitBaskets::aimOf(bool arc) const {
    const auto& obj = (arc ? params().aimAtGroup : row())
                          ? basketGroups_[std::size_t(params().asked)]
                          : backs_[std::size_t(params().asked)];
    return centreOf(*obj);
}

void FruitBaskets::flyToBasket(std::size_t i) {
    Fruit& f = fruits_[i];
    auto node = f.node;
    Random& rnd = global().random;
    auto paint = bind([this, node] {
        auto spark = app.func().doTouch(centreOf(*node),
                                        {.img = "eff2", .sl = 1, .yroi = 10, .scale = 0.45});
        trailGroup().insert(spark);
    });
    f.trail = everyFrame(paint, node->ref());
    global().run.push_back(f.trail);

    const Point from = centreOf(*node);
    const Point aim = aimOf(true);
    const double a = MathLib::angleOf(from, aim);
    const bool leftSide = from.x < 400;
    // An angle of -60 gives 600 ms, and one of 5 is raised from 50 to the minimum of 100. The sign
    // is dropped for the time only; the radius below keeps it.
    const double time = params().timePerDegree ? std::max(100.0, 10 * std::abs(a)) : 1000;
    const bool right = params().turnsRight < 0 ? leftSide : params().turnsRight == 1;
    const double turn = params().turn != 0 ? params().turn : (leftSide ? 360 : -360);
    const double j = rnd.range(-1, 1);
    // The difference between the two centres is added to the node's own position, because the
    // fruit's parent group may be offset from the stage. The random j spreads the fruits by up to
    // arcAcross to either side so they do not pile up on one point.
    app.animation().transCircleTo(node, {.x = node->x + aim.x - from.x + j * params().arcAcross,
                                         .y = node->y + aim.y - from.y - params().arcLift,
                                         .r = a * params().radiusShare,
                                         .time = time,
                                         .isRotationRight = right});
    // Shrinks and turns the fruit over the same time as the arc, so its end also marks the moment
    // to stop the sparks.
    tween(*node, {{lk::Prop::XScale, 0.5}, {lk::Prop::YScale, 0.5}, {lk::Prop::Rotation, turn}},
          {.time = time, .onComplete = [this, i] {
               Fruit& fr = fruits_[i];
               // The tween has set both scales to 0.5 and so wiped out the correction that a row
               // fruit carries on its group. Tree fruits carry it in their parts and keep it.
               if (params().rescaleAfterArc && row()) app.func().ScalseObj(*fr.node);
               fr.trail.cancel();
           }});
}

// Where the fruit was let go does not matter: it always slides to the asked basket. Here the end
// of the tween itself triggers landed().
void FruitBaskets::dropIntoBasket(std::size_t i) {
    Fruit& f = fruits_[i];
    const Point from = centreOf(*f.node);
    const Point aim = aimOf(false);
    const double j = global().random.range(-1, 1);
    const double across = row() ? 15 : 20, lift = row() ? 35 : 30;
    tween(*f.node,
          {{lk::Prop::XScale, 0.5},
           {lk::Prop::YScale, 0.5},
           {lk::Prop::X, f.node->x + aim.x - from.x + j * across},
           {lk::Prop::Y, f.node->y + aim.y - from.y - lift}},
          {.time = 300, .onComplete = [this, i] {
               Fruit& fr = fruits_[i];
               playSound(global().audio.get("ting"), 12);
               fr.sparkles.cancel();
               if (row()) app.func().ScalseObj(*fr.node);
               landed(i);
           }});
}

void FruitBaskets::landed(std::size_t) {
    // A fruit the child sent before the auto-solve took over lands quietly.
    if (decided()) return;
    if (count_ >= int(fruits_.size())) {
        endGame();
    } else {
        takeNextTap();
    }
}

void FruitBaskets::endGame() {
    finalAnswer();
    // The fireworks first; the fruits go and the mascot cheers a little later.
    const double praiseAfter = row() ? 500 : 300;
    after(praiseAfter, [this] {
        Animation& ani = app.animation();
        // In the row layout the background holds nothing but fruits and can fade as a whole. In
        // the tree layout it also holds the tree, so the fruits are hidden one by one.
        if (row()) {
            ani.hide(fruitGroup_, {.name = "alpha", .time = 300});
            return;
        }
        for (auto& f : fruits_) ani.hide(f.node, {.name = "toSmall", .time = 300});
    });
    win(0, praiseAfter);
}

// Schedules all remaining fruits up front, each waiting for the number sound of the one before it
// plus 100 ms. If count_ is 3, the next fruit is the fourth and uses numbers_[3]; if that lasts
// 700 ms, the fruits start at 10 and 810.
void FruitBaskets::autoSolve() {
    double t = 10;
    int n = count_;
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        if (fruits_[i].ok) continue;
        ++n;
        after(t, [this, i] {
            auto node = fruits_[i].node;
            app.audio().stop(3);
            fruitGroup_->toFront(*node);
            click();
            app.animation().doScale(node, {.onComplete = bind([this, i] { flyToBasket(i); })});
        });
        // The cap keeps the index inside the list if there are more fruits than number sounds.
        const std::size_t k = std::size_t(std::min(n, int(numbers_.size())) - 1);
        t += lk::Audio::getDuration(numbers_[k]) + 100;
    }
    // With no fruit left to send, t is still 10 and the round ends after that plus fireworksGap.
    after(t + params().fireworksGap, [this] { endGame(); });
}

// The tree layout hides its baskets part by part, as start() showed them. The 400 returned
// outlasts those 300 ms animations by 100.
double FruitBaskets::leave() {
    if (row()) return 400;
    Animation& ani = app.animation();
    for (auto* list : {&backs_, &fronts_})
        for (auto& p : *list) ani.hide(p, {.name = "topAlpha", .time = 300});
    for (auto& p : shadows_) ani.hide(p, {.name = "toSmall", .time = 300});
    ani.hide(trailLayer_, {.name = "toSmall", .time = 300});
    return 400;
}

}  // namespace lumeko::lessons::positions_size
