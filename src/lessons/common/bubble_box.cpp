/*
 * Floats up to three bubbles in an unseen physics box and pops them as they are tapped, either all
 * of them or just the one asked for. Bubbles fade in without a body, and floatAgain() gives them
 * one when the fade ends. Taps then branch by kind, to pop() or to tapAsked(), while autoSolve()
 * plays the remaining bubbles or the asked answer by itself. The isBody flag ties these steps
 * together: a bubble's body is taken away before its closing animation, and cleanUp() removes what
 * is left.
 */
#include "lessons/common/bubble_box.hpp"

#include <cmath>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::lessons::common {

BubbleBox::BubbleBox(App& a, LessonInfo info, BubbleBoxParams params)
    : LessonOf(a, std::move(info), std::move(params)) {
    fadeOutOnLeave();
    if (findAsked()) askWith("learn4");
}

lk::GroupPtr BubbleBox::buildContent() {
    auto view = lk::Group::create();
    // The box: floor, ceiling, two walls (the right one less bouncy) and four
    // bumpers that send a bubble off faster than it came; none of it is seen.
    // The shapes' box is softer all round.
    const double wall = ofShapes() ? 0.5 : 1;
    // The four rows with no width or height are the round bumpers, and their last value, 1.3, is
    // the bounce above 1. The right wall's 0.5 is fixed, so it differs from the other walls only
    // when wall is 1; in the shapes' box all four are equal.
    vat_ = physicsBox(*view, {{400, 490, 800, 50, 0, wall},
                              {400, 30, 800, 50, 0, wall},
                              {10, 240, 50, 480, 0, wall},
                              {790, 240, 50, 480, 0, 0.5},
                              {50, 480, 0, 0, 150, 1.3},
                              {520, 470, 0, 0, 100, 1.3},
                              {520, 30, 0, 0, 60, 1.3},
                              {320, 30, 0, 0, 60, 1.3}});

    Global& g = global();
    // Both lists are local copies because makeBubble() erases what it draws. That keeps a name
    // from being drawn twice in a round and leaves the global lists whole for the next one.
    std::vector<std::string> names =
        ofShapes() ? g.shape : (params().pool ? params().pool(g) : g.letter);
    std::vector<ColorRow> colours = g.color;
    bb_.clear();
    startPos_.clear();
    count_ = 0;
    // Counted from 1 because makeBubble() uses i in its positions and marks the first bubble as
    // the asked one. The loop ends early if the names run out.
    for (int i = 1; i <= 3 && !names.empty(); ++i) {
        Bubble b = makeBubble(i, names, colours);
        // A bubble is round: a tap in a corner of its box is outside it.
        b.group->hitCircleOn(*b.bg);
        view->insert(b.group);
        // Taken before push_back, so it equals the place the bubble is about to get. The handler
        // keeps this index because growing the vector can move its elements.
        const std::size_t idx = bb_.size();
        onTouchBegan(*b.group, [this, idx] { return onTap(idx); });
        bb_.push_back(b);
    }
    // The asked bubble is always bb_[0], so the question is built from its name and colour. For a
    // red circle the caption gains " red circle ?", and the sounds follow in the same order,
    // colour then shape.
    if (findAsked() && !bb_.empty()) {
        soundShape_ = loadSound("shape/" + bb_[0].name);
        soundColor_ = loadSound("color/" + bb_[0].colour);
        editQuestion("learn4").appendCaption(" " + bb_[0].colour + " " + bb_[0].name + " ?");
        followQuestionWith({soundColor_, soundShape_});
    }
    if (!bb_.empty()) group().slots.bbLastObj = bb_.back().obj;
    return view;
}

// Takes a random name out of names, which must not be empty, and builds the bubble for the current
// kind. Letters and numbers return early from their own branches; the code after them serves both
// shape kinds.
BubbleBox::Bubble BubbleBox::makeBubble(int i, std::vector<std::string>& names,
                                        std::vector<ColorRow>& colours) {
    Func& f = app.func();
    Random& rnd = global().random;
    Bubble b;
    const int k = rnd.range(0, int(names.size()) - 1);
    b.name = names[std::size_t(k)];
    names.erase(names.begin() + k);
    b.group = lk::Group::create();
    if (params().kind == Kind::Letters) {
        b.group->name = b.name;
        b.obj = scaledPicture("letter/" + b.name + ".png", 0.7);
        b.obj->name = b.name;
        b.bg = scaledPicture("balloon/bbn.png", 0.8);
        b.group->insert(b.obj);
        b.group->insert(b.bg);
        // Fixed places on a falling diagonal: (280, 220), (460, 240) and (640, 260).
        b.group->x = 100 + 180.0 * i;
        b.group->y = 200 + 20.0 * i;
        loadShared(b.name, "letter/" + b.name);
        return b;
    }
    if (params().kind == Kind::Numbers) {
        const bool big = std::atoi(b.name.c_str()) > 10;
        b.group->anchorChildren = true;
        b.obj = scaledPicture("number/" + b.name + ".png", big ? 0.7 : 0.8);
        b.obj->name = b.name;
        b.bg = scaledPicture("balloon/bbn.png");
        b.group->insert(b.obj);
        b.group->insert(b.bg);
        b.group->xScale = b.group->yScale = 0.8;
        // The random part is 100 to 200, so the three ranges are 280 to 380, 460 to 560 and 640 to
        // 740. They never overlap, and neighbours start at least 80 apart.
        b.group->x = 10.0 * rnd.range(10, 20) + 180.0 * i;
        b.group->y = 250;
        loadShared(b.name, "number/" + b.name);
        return b;
    }
    Rgb tint;
    if (findAsked()) {
        // The colour row is erased once drawn, like the name, so the other bubbles take neither
        // the asked row nor the asked name again. This needs one colour row for each bubble.
        const int c = rnd.range(0, int(colours.size()) - 1);
        const ColorRow row = colours[std::size_t(c)];
        colours.erase(colours.begin() + c);
        b.colour = row.name;
        tint = {row.rgb[0], row.rgb[1], row.rgb[2], 1};
    } else {
        // Free shapes get any mix in steps of 10, with red and blue up to 250 and green up to 200.
        // Colours may repeat here since nothing is asked about them.
        tint = rgb255(10.0 * rnd.range(0, 25), 10.0 * rnd.range(0, 20), 10.0 * rnd.range(0, 25));
    }
    b.isOk = findAsked() && i == 1;
    ShapePtr shape = f.c_shape(b.name, {.color = tint});
    adoptShared(b.name);
    double s = findAsked() ? 0.7 : 0.65;
    if (b.name == "rectangle") s = findAsked() ? 0.58 : 0.53;
    shape->xScale = shape->yScale = s;
    f.ScalseObj(*shape);
    if (b.name == "triangle") shape->y = -15;
    b.obj = shape;
    b.bg = scaledPicture("balloon/bbn.png", findAsked() ? 0.9 : 0.8);
    b.group->insert(b.obj);
    b.group->insert(b.bg);
    b.group->x = 10.0 * rnd.range(10, 20) + 180.0 * i;
    // The added term is about 0.35, 0.70 and 1.05 for the three bubbles, so they start practically
    // level.
    b.group->y = 250 + i * M_PI / 9;
    // One entry per shape bubble, in building order. start() relies on that count when it deals
    // the places out again.
    startPos_.push_back({b.group->x, b.group->y});
    if (findAsked()) {
        b.group->alpha = 0;
        // The asked kind is armed once, here: start() does not reset the flag and floatAgain()
        // does not set it.
        b.armed = true;
    }
    return b;
}

// May be called at any time and more than once: the flag makes a second call do nothing. Callers
// use it before they scale, hide or move a bubble by hand, so that the physics no longer drives
// the group.
void BubbleBox::removeBody(std::size_t i) {
    Bubble& b = bb_[i];
    if (b.isBody) app.physics().removeBody(*b.group);
    b.isBody = false;
}

void BubbleBox::start() {
    count_ = 0;
    // Refilled on every start because floatAgain() erases a value for each shape bubble. Without
    // this a replay would find the list empty.
    bounces_ = {0.8, 0.7, 0.6};
    std::vector<Point> places = startPos_;
    Random& rnd = global().random;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Bubble& b = bb_[i];
        b.popped = false;
        if (findAsked()) {
            // Deals the recorded places out at random. Otherwise the asked bubble, built first,
            // would always stand furthest left.
            const int k = rnd.range(0, int(places.size()) - 1);
            b.group->x = places[std::size_t(k)].x;
            b.group->y = places[std::size_t(k)].y;
            b.group->rotation = 0;
            places.erase(places.begin() + k);
        } else {
            // Disarmed until floatAgain(), so a number or shape cannot be tapped while it fades
            // in. Letters are checked by popped instead.
            b.armed = false;
        }
        if (params().kind == Kind::Numbers) b.group->alpha = 0;
        b.bg->alpha = 1;
        b.obj->alpha = 1;
        // It hangs still while it fades in (from wherever it stands), and
        // floats once it has a body.
        removeBody(i);
        app.animation().show(
            b.group,
            {.name = "alpha", .time = 800, .onComplete = bind([this, i] { floatAgain(i); })});
    }
    // The fades last 800 ms, so the bubbles have been given their bodies by the time input opens.
    after(1000, [this] {
        ready();
        // The asked bubble is built first; the focus starts on the next one.
        std::vector<lk::DisplayRef> items;
        const std::size_t first = findAsked() ? 1 : 0;
        // For three asked bubbles the order is 1, 2, 0, otherwise 0, 1, 2. With no bubbles the
        // loop body never runs, so the modulo never divides by zero.
        for (std::size_t k = 0; k < bb_.size(); ++k)
            items.push_back(bb_[(first + k) % bb_.size()].group->ref());
        offerToRemote(items);
    });
}

void BubbleBox::floatAgain(std::size_t i) {
    Bubble& b = bb_[i];
    lk::BodyOptions body{.shape = lk::BodyShape::Circle, .radius = 80};
    switch (params().kind) {
        case Kind::Letters:
            body.friction = 0.3;
            body.bounce = 1;
            break;
        case Kind::Numbers:
            body.friction = 0.2;
            body.bounce = 0.7;
            b.armed = true;
            break;
        case Kind::Shapes: {
            // Each bubble of the three bounces its own way.
            const int k = global().random.range(0, int(bounces_.size()) - 1);
            // Drawn without putting back, so 0.8, 0.7 and 0.6 each go to one bubble, in random
            // order.
            body.bounce = bounces_[std::size_t(k)];
            bounces_.erase(bounces_.begin() + k);
            b.armed = true;
            break;
        }
        case Kind::AskedShape:
            body.bounce = 0.3;
            break;
    }
    // Keeps the result of addBody(), which removeBody() later checks before taking anything away.
    b.isBody = app.physics().addBody(*b.group, body);
}

// Marks the bubble as done, bursts it and says its name on channel 3. The return value is the
// name's length if it starts at once, or 0 if it has to wait; named receives the real length when
// the name begins. A 700 ms name that waits therefore returns 0 here and passes 700 to named
// later.
double BubbleBox::pop(std::size_t i, std::function<void()> said,
                      std::function<void(double)> named) {
    Bubble& b = bb_[i];
    b.armed = false;
    b.popped = true;
    // Two bubbles popped in one frame: the second name waits for the first.
    if (!wordJustBegan(3)) app.audio().stop(3);
    const bool letters = params().kind == Kind::Letters;
    sparkleAt(b.group, {.img = "star1", .len = 70, .sl = 8}, nullptr, 10);
    playSound(global().audio.get("bbn"), letters ? 0 : 14);
    if (!letters) app.animation().hide(b.bg, {.name = "toBig", .time = 100});
    // Shared because the callback may run after this method has returned, when a plain local would
    // be gone.
    auto len = std::make_shared<double>(0);  // 0 while the name waits
    sayOnChannel(
        global().audio.get(b.name), 3,
        [len, named = std::move(named)](double ms) {
            *len = ms;
            if (named) named(ms);
        },
        std::move(said));
    // The body goes first, then the group scales, and the picture fades when that ends. A letter
    // keeps its bubble until then, while the other kinds have already burst it above.
    after(10, [this, i, letters] {
        removeBody(i);
        app.animation().doScale(
            bb_[i].group, {.onComplete = bind([this, i, letters] {
                               Bubble& bb = bb_[i];
                               if (letters)
                                   app.animation().hide(bb.bg, {.name = "toBig", .time = 100});
                               app.animation().hide(bb.obj, {.name = "alpha", .time = 100});
                           })});
    });
    return *len;
}

// Decides by kind whether the tap counts, and returns false if it does not. Letters look at
// popped, the others at armed. In the letter and number branch acceptTouch() comes last, so a
// bubble already refused never reaches it.
bool BubbleBox::onTap(std::size_t i) {
    Bubble& b = bb_[i];
    switch (params().kind) {
        case Kind::Letters:
        case Kind::Numbers: {
            if ((params().kind == Kind::Letters ? b.popped : !b.armed) || !acceptTouch())
                return false;
            // The next bubble is taken only once this one has been named.
            const bool letters = params().kind == Kind::Letters;
            takeTap(
                letters ? Pace::NameFirst : Pace::FireworksFirst,
                [this, i](std::function<void()> then) { return pop(i, std::move(then)); },
                letters ? 300 : 100);
            return true;
        }
        case Kind::Shapes: {
            // Input stays free: each name cuts the one before.
            if (!b.armed || decided() || global().isTouch) return false;
            // True on the third tap that counts. pop() clears armed, so one bubble cannot be
            // counted twice.
            const bool last = ++count_ == 3;
            // The fireworks after the name (which may wait for the one before).
            pop(i, {}, [this, last](double len) {
                if (last) win(len);
            });
            if (last) {
                finalAnswer();
            } else {
                rightAnswer();
            }
            return true;
        }
        case Kind::AskedShape:
            return tapAsked(i);
    }
    return false;
}

// A wrong bubble wobbles but keeps its body and stays armed, so it can be tapped again. The right
// one loses its body, the others vanish, and once colour and shape have been said showBig() takes
// over.
bool BubbleBox::tapAsked(std::size_t i) {
    Bubble& b = bb_[i];
    if (!b.armed || decided() || global().isTouch) return false;
    acceptTouch();
    app.audio().stop(3);
    if (!b.isOk) {
        rightAnswer();  // the column closes and the idle timers restart
        click();
        app.animation().doScale(b.obj);
        wrongAnswer();
        return true;
    }
    finalAnswer();
    playSound(global().audio.get("bbn"), 14);
    sparkleAt(b.group, {.img = "star1", .len = 70, .sl = 8}, nullptr, 10);
    removeBody(i);
    app.animation().doScale(b.group);
    for (std::size_t k = 0; k < bb_.size(); ++k)
        if (k != i) vanish(k);
    app.animation().hide(b.bg, {.name = "toBig", .time = 100});
    sayBoth([this, i] { showBig(i); });
    return true;
}

// Takes a bubble away quietly, with no sparkle or sound; used for the ones that were not asked
// for.
void BubbleBox::vanish(std::size_t i) {
    removeBody(i);
    app.animation().hide(bb_[i].bg, {.name = "toBig", .time = 100});
    app.animation().hide(bb_[i].obj, {.name = "alpha", .time = 100});
}

// Chains the two words on channel 3: the shape starts when the colour ends, and then runs after
// the shape. The callback is captured by value because it outlives this call.
void BubbleBox::sayBoth(std::function<void()> then) {
    playSound(soundColor_, 3, [this, then] { playSound(soundShape_, 3, then); });
}

// Fades the shape out, moves it to the middle while it is unseen, and shows it again at full size.
// Both callers have removed the body first, so nothing pulls the group away from its new place.
// The words are then said a second time, and win() follows them.
void BubbleBox::showBig(std::size_t i) {
    app.animation().hide(
        bb_[i].obj,
        {.name = "alpha", .time = 100, .onComplete = bind([this, i] {
                                           Bubble& bb = bb_[i];
                                           bb.group->rotation = 0;
                                           // The scale is restored before the height is read,
                                           // since the position depends on it: a shape 200 high
                                           // puts the group at y = 340.
                                           bb.obj->xScale = bb.obj->yScale = 1;
                                           app.func().ScalseObj(*bb.obj);
                                           bb.group->x = 400;
                                           bb.group->y = 240 + bb.obj->contentBounds().height() / 2;
                                       })});
    after(500, [this, i] {
        app.animation().show(
            bb_[i].obj, {.name = "alpha", .time = 300, .onComplete = bind([this, i] {
                                                           app.animation().doScale(bb_[i].group);
                                                           sayBoth([this] { win(); });
                                                       })});
    });
}

// For the asked kind it plays the right answer on bb_[0], keeping the bubble until both words are
// said, where a tap bursts it at once. For the other kinds it goes through the bubbles that are
// left, in building order.
void BubbleBox::autoSolve() {
    if (findAsked()) {
        app.audio().stop(3);
        for (std::size_t k = 1; k < bb_.size(); ++k) vanish(k);
        removeBody(0);
        app.animation().doScale(bb_[0].group);
        click();
        sparkleAt(bb_[0].group, {.img = "star1", .len = 70, .sl = 8}, nullptr, 10);
        sayBoth([this] {
            app.animation().hide(bb_[0].bg, {.name = "toBig", .time = 100});
            showBig(0);
        });
        return;
    }
    if (params().kind == Kind::Shapes) app.audio().stop(3);
    // One bubble after another, each once the name before has been said.
    double t = 10;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Bubble& b = bb_[i];
        // A shape counts as done once its picture has faded to half or less; letters and numbers
        // go by popped.
        if (params().kind == Kind::Shapes ? b.obj->alpha <= 0.5 : b.popped) continue;
        // Both flags are set now, not when the timer fires, so a bubble waiting its turn no longer
        // takes taps.
        b.armed = false;
        b.popped = true;
        after(t, [this, i] {
            Bubble& bb = bb_[i];
            switch (params().kind) {
                case Kind::Numbers:
                    // pop() does the whole sequence for numbers, so this returns before the shared
                    // removal and scaling below.
                    pop(i);
                    return;
                case Kind::Letters:
                    app.audio().stop(3);
                    playSound(global().audio.get(bb.name), 3);
                    break;
                default:
                    app.audio().stop(3);
                    playSound(global().audio.get("bbn"), 14);
                    app.animation().hide(bb.bg, {.name = "toBig", .time = 100});
                    playSound(global().audio.get(bb.name), 3);
                    break;
            }
            removeBody(i);
            const bool letters = params().kind == Kind::Letters;
            app.animation().doScale(
                bb.group, {.onComplete = bind([this, i, letters] {
                               if (letters)
                                   app.animation().hide(bb_[i].bg, {.name = "toBig", .time = 100});
                               app.animation().hide(bb_[i].obj, {.name = "alpha", .time = 100});
                           })});
        });
        // With names of 500, 600 and 700 ms the turns start at 10, 510 and 1110, and the win comes
        // at 1810. Skipped bubbles add nothing.
        t += global().audio.length(b.name);
    }
    if (params().kind == Kind::Shapes) {
        after(t, [this] { win(500); });
    } else {
        after(t, [this] { win(0, 500); });
    }
}

void BubbleBox::cleanUp() {
    // Nothing of the world outlives the lesson: its bodies go, and it stands still.
    for (std::size_t i = 0; i < bb_.size(); ++i) removeBody(i);
    // The box's parts carry no flag like isBody, so they are removed without a check, before the
    // world is stopped.
    for (auto& o : vat_) app.physics().removeBody(*o);
    app.physics().stop();
}

}  // namespace lumeko::lessons::common
