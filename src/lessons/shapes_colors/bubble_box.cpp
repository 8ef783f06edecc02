/*
 * Fills an unseen box with three bubbles, lets the physics world move them and handles the popping
 * in two modes chosen by findAsked. buildContent() starts the world and makes the walls and
 * bubbles; start() fades the bubbles in and gives each a body once its fade ends. Taps and
 * autoSolve() take the bodies away again through removeBody(), which keeps isBody true to the
 * world, and cleanUp() stops the world. Callbacks reach bubbles by their index in bb_, where index
 * 0 is the asked one when findAsked is set.
 */
#include "lessons/shapes_colors/bubble_box.hpp"

#include <cmath>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::lessons::shapes_colors {

BubbleBox::BubbleBox(App& a, LessonInfo info, BubbleBoxParams params)
    : Lesson(a, std::move(info)), p_(params) {}

lk::GroupPtr BubbleBox::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr BubbleBox::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    Random& rnd = g.random;
    lk::Physics& world = app.physics();
    world.start();

    // The box: floor, ceiling, walls and four bouncy bumpers, all unseen.
    struct Wall {
        double x, y, w, h, r, bounce;
    };
    // A row with r above 0 becomes a circle and the others become boxes of w by h. The circles'
    // bounce of 1.3 gives back more speed than it takes, while the 0.5 of the flat sides damps it.
    const Wall walls[] = {{400, 490, 800, 50, 0, 0.5}, {400, 30, 800, 50, 0, 0.5},
                          {10, 240, 50, 480, 0, 0.5},  {790, 240, 50, 480, 0, 0.5},
                          {50, 480, 0, 0, 150, 1.3},   {520, 470, 0, 0, 100, 1.3},
                          {520, 30, 0, 0, 60, 1.3},    {320, 30, 0, 0, 60, 1.3}};
    vat_.clear();
    for (const Wall& w : walls) {
        lk::DisplayPtr o;
        if (w.r > 0) {
            o = lk::Circle::create(w.x, w.y, w.r);
        } else {
            o = lk::Rect::create(w.x, w.y, w.w, w.h);
        }
        o->alpha = 0;
        view->insert(o);
        world.addBody(*o, {.type = lk::BodyType::Static,
                           .shape = w.r > 0 ? lk::BodyShape::Circle : lk::BodyShape::Box,
                           .friction = 0.2,
                           .bounce = w.bounce,
                           .width = w.w,
                           .height = w.h,
                           .radius = w.r});
        vat_.push_back(o);
    }

    std::vector<std::string> shapes = g.shape;
    std::vector<ColorRow> colours = g.color;
    bb_.clear();
    startPos_.clear();
    count_ = 0;
    const double bubbleScale = p_.findAsked ? 0.9 : 0.8;
    for (int i = 1; i <= 3; ++i) {
        Bubble b;
        const int k = rnd.range(0, int(shapes.size()) - 1);
        b.name = shapes[std::size_t(k)];
        // Removed from the local copy, so no later bubble can draw the same entry.
        shapes.erase(shapes.begin() + k);
        Rgb tint;
        if (p_.findAsked) {
            const int c = rnd.range(0, int(colours.size()) - 1);
            // Copied by value, because the erase on the next line would leave a reference pointing
            // at another row.
            const ColorRow row = colours[std::size_t(c)];
            colours.erase(colours.begin() + c);
            b.colour = row.name;
            tint = {row.rgb[0], row.rgb[1], row.rgb[2], 1};
        } else {
            // Red and blue run from 0 to 250 and green from 0 to 200, in steps of 10, so pure
            // white cannot come up. Here two bubbles may share a tint.
            tint =
                rgb255(10.0 * rnd.range(0, 25), 10.0 * rnd.range(0, 20), 10.0 * rnd.range(0, 25));
        }
        // The first one built is the answer; start() shuffles the places, so its index tells
        // nothing about where it stands.
        b.isOk = p_.findAsked && i == 1;
        b.group = lk::Group::create();
        b.obj = f.c_shape(b.name, {.color = tint});
        adoptShared(b.name);
        double s = p_.findAsked ? 0.7 : 0.65;
        if (b.name == "rectangle") s = p_.findAsked ? 0.58 : 0.53;
        b.obj->xScale = b.obj->yScale = s;
        f.ScalseObj(*b.obj);
        if (b.name == "triangle") b.obj->y = -15;
        b.bg = f.picture("balloon/bbn.png");
        b.bg->xScale = b.bg->yScale = bubbleScale;
        f.ScalseObj(*b.bg);
        b.group->insert(b.obj);
        b.group->insert(b.bg);
        // The ranges for x are 280 to 380, 460 to 560 and 640 to 740, so neighbouring centres
        // start at least 80 apart. The heights differ by about a third of a point, from 250.35 to
        // 251.05.
        b.group->x = 10.0 * rnd.range(10, 20) + 180.0 * i;
        b.group->y = 250 + i * M_PI / 9;
        // The world moves the groups, so the starting places are kept for start() to deal out
        // again when one bubble is asked for.
        startPos_.push_back({b.group->x, b.group->y});
        if (p_.findAsked) {
            b.group->alpha = 0;
            b.armed = true;
        }
        view->insert(b.group);
        // The index stays good while bb_ grows; a reference to the bubble might not.
        const std::size_t idx = bb_.size();
        onTouchBegan(*b.group, [this, idx] { return onTap(idx); });
        bb_.push_back(b);
    }
    if (p_.findAsked) {
        soundShape_ = loadSound("shape/" + bb_[0].name);
        soundColor_ = loadSound("color/" + bb_[0].colour);
        // Colour "red" and shape "triangle" add " red triangle ?" to the caption.
        editQuestion("learn4").appendCaption(" " + bb_[0].colour + " " + bb_[0].name + " ?");
    }
    group().slots.bbLastObj = bb_.back().obj;
    return view;
}

Question BubbleBox::question() {
    Question q;
    q.entry = global().question("shapes_colors", p_.findAsked ? "learn4" : "learn51");
    // These sounds are loaded in buildContent(), so the content has to be built before the
    // question is put together.
    if (p_.findAsked) q.extraSounds = {soundColor_, soundShape_};
    return q;
}

double BubbleBox::showQuestion() {
    const double len = Lesson::showQuestion();
    if (p_.findAsked) {
        sayAfterQuestion(len, {soundColor_, soundShape_});
    }
    // The length returned is that of the base question; the two added words are not counted in it.
    return len;
}

void BubbleBox::removeBody(std::size_t i) {
    Bubble& b = bb_[i];
    // The isBody check makes a second call harmless to the world, which matters because start(),
    // vanish(), onTap() and autoSolve() may each call this for a bubble that has already lost its
    // body.
    if (b.isBody) app.physics().removeBody(*b.group);
    b.isBody = false;
}

void BubbleBox::start() {
    count_ = 0;
    // Each fade-in below takes one value out, so the list must be full again at each start.
    bounces_ = {0.8, 0.7, 0.6};
    std::vector<Point> places = startPos_;
    Random& rnd = global().random;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Bubble& b = bb_[i];
        if (p_.findAsked) {
            const int k = rnd.range(0, int(places.size()) - 1);
            b.group->x = places[std::size_t(k)].x;
            b.group->y = places[std::size_t(k)].y;
            b.group->rotation = 0;
            // Taking the used place out keeps two bubbles from being dealt the same spot.
            places.erase(places.begin() + k);
        } else {
            b.armed = false;
        }
        b.bg->alpha = 1;
        b.obj->alpha = 1;
        // A body left from the last round must go before the fade, so that the bubble stands still
        // until it gets a new one.
        removeBody(i);
        app.animation().show(
            b.group, {.name = "alpha",
                      .time = 800,
                      .onComplete = bind([this, i] {
                          Bubble& bb = bb_[i];
                          double bounce = 0.3;
                          if (!p_.findAsked) {
                              // When all are to be popped, each bubble draws a different bounce
                              // from 0.8, 0.7 and 0.6; in the other mode all share 0.3.
                              const int k = global().random.range(0, int(bounces_.size()) - 1);
                              bounce = bounces_[std::size_t(k)];
                              bounces_.erase(bounces_.begin() + k);
                              bb.armed = true;
                          }
                          bb.isBody = app.physics().addBody(
                              *bb.group,
                              {.shape = lk::BodyShape::Circle, .bounce = bounce, .radius = 80});
                      })});
    }
    // The fades take 800, so input opens 200 after the bubbles should have their bodies.
    after(1000, [this] {
        ready();
        // The asked bubble is built first; the focus starts on the next one.
        std::vector<lk::DisplayRef> items;
        // With three bubbles the order is 1, 2, 0 when one is asked for and 0, 1, 2 otherwise; the
        // modulo wraps the index round.
        const std::size_t first = p_.findAsked ? 1 : 0;
        for (std::size_t k = 0; k < bb_.size(); ++k)
            items.push_back(bb_[(first + k) % bb_.size()].group->ref());
        offerToRemote(items);
    });
}

void BubbleBox::stars(std::size_t i) {
    // The burst goes into the lesson's group at stage coordinates, so it stays put while the
    // bubble moves on. With no stage position there is no burst.
    if (auto at = GFunc::getGlobalXY(bb_[i].group))
        group().insert(
            app.func().doTouch({at->x + 10, at->y}, {.img = "star1", .len = 70, .sl = 8}));
}

void BubbleBox::vanish(std::size_t i) {
    removeBody(i);
    app.animation().hide(bb_[i].bg, {.name = "toBig", .time = 100});
    app.animation().hide(bb_[i].obj, {.name = "alpha", .time = 100});
}

void BubbleBox::sayBoth(std::function<void()> then) {
    playSound(soundColor_, 3, [this, then] { playSound(soundShape_, 3, then); });
}

// The caller must have removed the body first, or the world would go on moving the group after it
// is placed here; onTap() and autoSolve() both do so.
void BubbleBox::showBig(std::size_t i) {
    Bubble& b = bb_[i];
    app.animation().hide(
        b.obj, {.name = "alpha", .time = 100, .onComplete = bind([this, i] {
                                                  Bubble& bb = bb_[i];
                                                  bb.group->rotation = 0;
                                                  // The small size used inside the bubble is dropped
                                                  // before the height is read below, so the placing
                                                  // counts the big shape: a height of 200 gives y =
                                                  // 340.
                                                  bb.obj->xScale = bb.obj->yScale = 1;
                                                  app.func().ScalseObj(*bb.obj);
                                                  bb.group->x = 400;
                                                  bb.group->y =
                                                      240 + bb.obj->contentBounds().height() / 2;
                                              })});
    // The fade-out takes 100, so the shape is already moved and enlarged when it shows again at
    // 500.
    after(500, [this, i] {
        app.animation().show(
            bb_[i].obj, {.name = "alpha", .time = 300, .onComplete = bind([this, i] {
                                                           app.animation().doScale(bb_[i].group);
                                                           sayBoth([this] { win(); });
                                                       })});
    });
}

bool BubbleBox::onTap(std::size_t i) {
    Bubble& b = bb_[i];
    // An unarmed bubble is one still fading in or already popped when all are to be popped. In the
    // other mode bubbles stay armed, and decided() is what closes them.
    if (!b.armed || decided() || global().isTouch) return false;
    if (p_.findAsked) {
        acceptTouch();
        app.audio().stop(3);
        // A wrong bubble keeps its body and stays armed, so it floats on and can be tapped again.
        if (!b.isOk) {
            rightAnswer();  // the column closes and the idle timers restart
            click();
            app.animation().doScale(b.obj);
            wrongAnswer();
            return true;
        }
        finalAnswer();
        playSound(global().audio.get("bbn"), 14);
        stars(i);
        // The body goes before the pulse, so the world no longer moves the group while it is
        // scaled and later placed by showBig().
        removeBody(i);
        app.animation().doScale(b.group);
        for (std::size_t k = 0; k < bb_.size(); ++k)
            if (k != i) vanish(k);
        app.animation().hide(b.bg, {.name = "toBig", .time = 100});
        sayBoth([this, i] { showBig(i); });
        return true;
    }
    // Popping all three: input stays free, each name cuts the one before.
    app.audio().stop(3);
    ++count_;
    // Disarmed at once, so a second tap cannot count the same bubble twice and count_ reaches 3
    // only after three different ones.
    b.armed = false;
    stars(i);
    playSound(global().audio.get("bbn"), 14);
    app.animation().hide(b.bg, {.name = "toBig", .time = 100});
    const double len = playSound(global().audio.get(b.name), 3);
    after(10, [this, i] {
        removeBody(i);
        app.animation().doScale(bb_[i].group, {.onComplete = bind([this, i] {
                                                   app.animation().hide(
                                                       bb_[i].obj, {.name = "alpha", .time = 100});
                                               })});
    });
    if (count_ == 3) {
        finalAnswer();
        // The win is held back by the length of the last name, so the word can be heard out.
        win(len);
    } else {
        rightAnswer();
    }
    return true;
}

void BubbleBox::autoSolve() {
    app.audio().stop(3);
    if (p_.findAsked) {
        // Starts at 1 because bubble 0 is the asked one.
        for (std::size_t k = 1; k < bb_.size(); ++k) vanish(k);
        removeBody(0);
        app.animation().doScale(bb_[0].group);
        click();
        stars(0);
        sayBoth([this] {
            app.animation().hide(bb_[0].bg, {.name = "toBig", .time = 100});
            showBig(0);
        });
        return;
    }
    double t = 10;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        // Popped bubbles are told by their faded shape and get no turn and no time.
        if (bb_[i].obj->alpha <= 0.5) continue;
        bb_[i].armed = false;
        after(t, [this, i] {
            app.audio().stop(3);
            playSound(global().audio.get("bbn"), 14);
            app.animation().hide(bb_[i].bg, {.name = "toBig", .time = 100});
            playSound(global().audio.get(bb_[i].name), 3);
            removeBody(i);
            app.animation().doScale(
                bb_[i].group, {.onComplete = bind([this, i] {
                                   app.animation().hide(bb_[i].obj, {.name = "alpha", .time = 100});
                               })});
        });
        // Each pop waits for the name before it: names of 800 and 900 put the pops at 10, 810 and
        // 1710.
        t += global().audio.length(bb_[i].name);
    }
    after(t, [this] { win(500); });
}

double BubbleBox::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    // Outlasts the 300 of the fade by 100.
    return 400;
}

void BubbleBox::cleanUp() {
    // Nothing of the world outlives the lesson: its bodies go, and it stands still.
    app.physics().stop();
    // The flags are cleared without removeBody(), so no later call asks the stopped world to
    // remove a body.
    for (auto& b : bb_) b.isBody = false;
}

}  // namespace lumeko::lessons::shapes_colors
