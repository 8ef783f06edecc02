/*
 * Plays a tapping round on a drawn child: three highlight pictures lie hidden over the figure, and
 * one at a time blinks and accepts a touch. buildContent() makes the figure and its highlights,
 * and start() puts them back to the first turn. From there onTap() moves count_ on and, through
 * listenTo(), hands the blink to the next part, until the third tap leads to win(). count_ holds
 * whose turn it is, while listening_ says whether that part takes touches yet.
 */
#include "lessons/body_parts/blinking_parts.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::body_parts {

namespace {

struct Layout {
    Place places[3];
    ShadowPlace shadow;
    bool centredOnFigure;
    double yTablet, yElse;  // learn28: of the stage's height; learn9: of the group's
};

// The highlights are cut from the figure's frame; their factors lay each one
// over its own part of the figure (the leg beside the other, not below the
// figure's feet).
const Layout& layoutOf(Figure f) {
    using R = Ref;
    // Offsets are factors of each highlight's own shown size. An arm highlight shown 100 wide gets
    // x -68, left of the figure's centre; the head's factor 0.5 from the top puts its upper edge
    // level with the figure's.
    static const Layout a = {{{R::Centre, 0, R::Top, 0.5},
                              {R::Centre, -0.68, R::Centre, -0.01},
                              {R::Centre, -0.4, R::Centre, 0.62}},
                             {2.5, 0, 0.15, 0, -0.2},
                             true,
                             0.55,
                             0.55};
    static const Layout b = {{{R::Centre, 0, R::Top, 0.5},
                              {R::Centre, 0.68, R::Centre, -0.01},
                              {R::Centre, 0.4, R::Centre, 0.62}},
                             {2, 0, 0.1, -7, 0},
                             true,
                             0.9,
                             0.7};
    return f == Figure::A ? a : b;
}

}  // namespace

BlinkingParts::BlinkingParts(App& a, LessonInfo info, BlinkingPartsParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn28");
}

lk::GroupPtr BlinkingParts::buildContent() {
    Func& f = app.func();
    const Layout& lay = layoutOf(params().figure);
    fig_ = buildFigure(f, params().figure, lay.shadow);
    for (int k = 1; k <= 3; ++k) {
        const std::string& part = partNames()[std::size_t(k - 1)];
        auto pic = placeOnFigure(f, fig_, partPicture(params().figure, part), 1.4,
                                 lay.places[std::size_t(k - 1)]);
        pic->alpha = 0;
        fig_.view->insert(pic);
        onTouchBegan(*pic, [this, k] { return onTap(k); });
        arr_[std::size_t(k - 1)] = pic;
        // word() later asks global().audio for this same part name, so the two must stay equal.
        loadShared(part, "body/" + part);
    }
    // The group stands by the figure's centre (its origin).
    const double h = fig_.view->contentBounds().height();
    fig_.view->x = 400;
    if (params().figure == Figure::A) {
        fig_.view->y = 0.55 * 480;
    } else {
        fig_.view->y = (onTablet() ? lay.yTablet : lay.yElse) * h;
    }
    // This has to follow the placing above, because it measures where the feet and highlights end
    // up on the stage.
    keepFeetOnStage(fig_, {arr_.begin(), arr_.end()});
    return fig_.view;
}

// Both figures ask the one question of the blinking parts.
lk::SoundPtr BlinkingParts::word(int k) const {
    return global().audio.get(partNames()[std::size_t(k - 1)]);
}

void BlinkingParts::stopBlinks() {
    for (auto& t : timers_) t.cancel();
}

void BlinkingParts::blink(int k) {
    auto& t = timers_[std::size_t(k - 1)];
    // Without the cancel, two timers could flip the same picture. The highlight starts at alpha 0,
    // so the first step, 500 ms on, lights it to 1 and the next dims it to 0.1.
    t.cancel();
    t = after(kBlinkMs, blinkStep(arr_[std::size_t(k - 1)]), 0);
}

void BlinkingParts::listenTo(int k) {
    listening_ = k;
    offerToRemote(std::vector{arr_[std::size_t(k - 1)]}, {.typeView = "none"});
    blink(k);
}

void BlinkingParts::start() {
    lockInput();
    count_ = 1;
    listening_ = 0;
    stopBlinks();
    fig_.body->alpha = fig_.bong->alpha = 0;
    for (auto& pic : arr_) pic->alpha = 0;
    Animation& anim = app.animation();
    anim.show(fig_.bong, {.name = "toBig", .time = 500});
    // The head begins to blink once the body has come in, after about 500 ms; ready() follows at
    // 1000 ms.
    anim.show(fig_.body, {.name = "topAlpha", .time = 500, .len = 100, .onComplete = bind([this] {
                                                                           listening_ = count_;
                                                                           blink(count_);
                                                                       })});
    after(1000, [this] {
        ready();
        offerToRemote(std::vector{arr_[0]}, {.typeView = "none"});
    });
}

bool BlinkingParts::onTap(int k) {
    // A part whose turn it is not lets the touch through: the one found just
    // before grows away over the others.
    if (listening_ != k) return false;
    // The blinking part swallows a touch that comes while input is held or the round is decided,
    // so it does not reach what lies beneath.
    if (global().isTouch || decided()) return true;
    control().hideMenu(true);
    app.audio().stop(kWordChannel);
    click();
    const double len = playSound(word(k), kWordChannel);
    timers_[std::size_t(k - 1)].cancel();
    auto& pic = arr_[std::size_t(k - 1)];
    pic->alpha = 1;
    // No part listens until listenTo() runs 300 ms later, so a second tap on the vanishing
    // highlight does not count. After the head, count_ goes from 1 to 2 and the arm is next; after
    // the leg it is 4, which ends the round.
    listening_ = 0;
    app.animation().hide(pic, {.name = "toBig", .time = 500, .scale = 4});
    ++count_;
    if (count_ < 4) {
        reopenForNextTap();
        after(300, [this] { listenTo(count_); });
        return true;
    }
    if (finalAnswer()) after(len, [this] { win(0, 300); });
    return true;
}

// Starts at count_, so parts already found are not shown again. Each step waits for the word
// before it plus 400 ms: with three words of 600 ms the parts come at 10, 1010 and 2010, and the
// win at 3010.
void BlinkingParts::autoSolve() {
    double d = 10;
    for (int k = count_; k <= 3; ++k) {
        timers_[std::size_t(k - 1)].cancel();
        after(d, [this, k] {
            arr_[std::size_t(k - 1)]->alpha = 1;
            app.audio().stop(kWordChannel);
            playSound(word(k), kWordChannel);
            after(500, [this, k] {
                app.animation().hide(arr_[std::size_t(k - 1)],
                                     {.name = "toBig", .time = 400, .scale = 4});
            });
        });
        d += lk::Audio::getDuration(word(k)) + 400;
    }
    listening_ = 0;
    after(d, [this] { win(0, 300); });
}

void BlinkingParts::afterPraise() {
    // Figure A goes here and figure B in leave(), so the exit runs once for either figure.
    if (params().figure == Figure::A)
        leaveFigure(app.animation(), fig_, {arr_.begin(), arr_.end()});
}

double BlinkingParts::leave() {
    stopBlinks();
    if (params().figure == Figure::B)
        leaveFigure(app.animation(), fig_, {arr_.begin(), arr_.end()}, 0);
    return 300;
}

}  // namespace lumeko::lessons::body_parts
