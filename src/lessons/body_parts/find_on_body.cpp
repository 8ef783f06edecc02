/*
 * Lays five invisible highlights over a body figure, asks for one kind of part, and runs the round
 * until the asked highlights are found or shown. buildContent draws the asked part and marks its
 * highlights; start grows them in and opens input; onTap speaks the touched part and judges it
 * only once the word has ended. A round closes through winning after the child's finds or through
 * autoSolve, and both end in win. Touch handlers and sound callbacks reach a highlight by its
 * index in arr_, whose order must match the places in Layout.
 */
#include "lessons/body_parts/find_on_body.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::body_parts {

namespace {

// The settings that differ between the figures. scale applies to the first three highlights and
// otherScale to the last two; tapSl and tapScale go to the sparkle of a correct tap, solveSl to
// the one autoSolve makes.
struct Layout {
    double scale, otherScale;
    Place places[5];  // head, arm, leg, other leg, other arm
    ShadowPlace shadow;
    double yTablet, yElse;  // factors of the group's height
    int tapSl;
    double tapScale;
    int solveSl;
};

// The highlights are cut from the figure's frame; their factors lay each one
// over its own part of the figure (the other leg below the figure's middle,
// not under its feet).
const Layout& layoutOf(Figure f) {
    using R = Ref;
    static const Layout a = {1.5,
                             1.45,
                             {{R::Centre, 0, R::Top, 0.47},
                              {R::Left, 0.74, R::Centre, -0.01},
                              {R::Centre, -0.37, R::Centre, 0.58},
                              {R::Centre, 0.39, R::Centre, 0.6},
                              {R::Centre, 0.65, R::Centre, -0.01}},
                             {2.5, 0, 0.15, -7, 0},
                             0.75,
                             0.62,
                             8,
                             0.5,
                             8};
    static const Layout b = {1.4,
                             1.45,
                             {{R::Centre, 0, R::Top, 0.5},
                              {R::Right, -0.79, R::Centre, -0.01},
                              {R::Right, -1.27, R::Bottom, -0.5},
                              {R::Centre, -0.39, R::Centre, 0.6},
                              {R::Centre, -0.65, R::Centre, -0.01}},
                             {2, 8, 0, -7, 0},
                             0.8,
                             0.62,
                             6,
                             0.7,
                             6};
    return f == Figure::A ? a : b;
}

}  // namespace

lk::GroupPtr FindOnBody::buildContent() {
    Func& f = app.func();
    const Layout& lay = layoutOf(params().figure);
    fig_ = buildFigure(f, params().figure, lay.shadow);
    arr_.clear();
    // Same order as Layout::places. The leg and the arm come back at 3 and 4, so both halves of a
    // pair carry the same word; leave() relies on the first three being one of each part.
    const std::string parts[5] = {"head", "arm", "leg", "leg", "arm"};
    for (int i = 0; i < 5; ++i) {
        Highlight h;
        h.part = parts[i];
        const std::string file = i < 3 ? partPicture(params().figure, parts[i])
                                       : otherPicture(params().figure, parts[i]);
        h.pic = placeOnFigure(f, fig_, file, i < 3 ? lay.scale : lay.otherScale,
                              lay.places[std::size_t(i)]);
        h.pic->alpha = 0;
        h.sound = loadSound("body/" + parts[i]);
        fig_.view->insert(h.pic);
        // The handler keeps the index, not a reference: arr_ is still growing here, and a
        // push_back may move its elements.
        onTouchBegan(*h.pic, [this, i] { return onTap(std::size_t(i)); });
        arr_.push_back(h);
    }
    const int ind = global().random.range(1, 3);
    name_ = partNames()[std::size_t(ind - 1)];
    // Matching by word marks one highlight for the head and two for a pair: for "arm", indices 1
    // and 4.
    for (auto& h : arr_) h.isOk = h.part == name_;
    soundExt_ = loadSound(ind == 1 ? "body/head" : "body/" + name_ + "s");
    // The question names the part: the head, or the plural of the pair.
    QuestionEdit& edit = editQuestion("learn3");
    if (ind == 1) {
        edit.appendCaption(" head ?");
    } else {
        edit.replaceWord("is", "are", true).appendCaption(" " + name_ + "s ?");
    }
    fig_.view->anchorChildren = true;
    const double h = fig_.view->contentBounds().height();
    fig_.view->x = 400;
    // The height is read after the highlights have joined the view. For figure A, a height of 500
    // gives y = 375 on a tablet and 310 elsewhere.
    fig_.view->y = (onTablet() ? lay.yTablet : lay.yElse) * h;
    std::vector<lk::ImagePtr> pics;
    for (const auto& h : arr_) pics.push_back(h.pic);
    keepFeetOnStage(fig_, pics);
    return fig_.view;
}

Question FindOnBody::question() {
    return {.entry = global().question(info().category, "learn3"),
            .size = 32,
            .extraSounds = {soundExt_}};
}

// A replay keeps the part drawn by buildContent and its isOk marks; only the count and the
// per-round flags start over.
void FindOnBody::start() {
    if (firstStart_) {
        // The question is heard as its voice followed by the part's word.
        sayAfterQuestion(group().timeAction, {soundExt_});
        firstStart_ = false;
    }
    lockInput();
    count_ = 0;
    Animation& anim = app.animation();
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        arr_[i].isClick = false;
        arr_[i].listening = false;
        anim.show(arr_[i].pic, {.name = "toBig", .time = 500, .onComplete = bind([this, i] {
                                                                  // Set as the highlight's own growth completes, so a
                                                                  // touch on a half-grown picture is not judged.
                                                                  arr_[i].listening = true;
                                                              })});
    }
    after(group().timeAction + 500, [this] {
        ready();
        std::vector<lk::ImagePtr> byY;
        for (auto& h : arr_) byY.push_back(h.pic);
        // Sorts a separate list, because reordering arr_ would break the indices the touch
        // handlers hold.
        Func::sortWithY(byY);
        offerToRemote(byY, {.typeView = "none"});
    });
}

bool FindOnBody::onTap(std::size_t i) {
    Highlight& h = arr_[i];
    // A found highlight grows away over the others: it lets the touch through.
    if (h.isClick) return false;
    // Still returns true, so a touch that comes too early or is refused does not pass to whatever
    // lies beneath.
    if (!h.listening || !acceptTouch()) return true;
    const Layout& lay = layoutOf(params().figure);
    control().hideMenu(true);
    app.audio().stop(kWordChannel);
    click();
    app.animation().doScale(h.pic);
    if (h.isOk)
        sparkleAt(h.pic, {.img = "star1", .len = 50, .sl = lay.tapSl, .scale = lay.tapScale});
    playSound(h.sound, kWordChannel, [this, i] {
        Highlight& t = arr_[i];
        // A wrong highlight keeps isClick false and stays in place, so it can be tapped again
        // later in the round.
        if (!t.isOk) {
            control().unLock();
            wrongAnswer();
            return;
        }
        t.isClick = true;
        app.animation().hide(t.pic, {.name = "toBig", .time = 500});
        chime();
        if (const auto c = GFunc::getGlobalXY(t.pic)) group().insert(app.func().eff_explosion(*c));
        if (name_ == "head") {
            winning(true);
            return;
        }
        // Two finds complete an arm or leg question; the head has already returned above, as it
        // has only one highlight.
        if (++count_ == 2) {
            winning(false);
            return;
        }
        takeNextTap();
    });
    return true;
}

// Clears away the highlights that were not asked for, then waits for the length of the "ting"
// sound before the win.
void FindOnBody::winning(bool head) {
    if (!finalAnswer()) return;
    for (auto& h : arr_) {
        if (!h.isOk) app.animation().hide(h.pic, {.name = "toSmall"});
    }
    const double ting = lk::Audio::getDuration(global().audio.get("ting"));
    after(ting, [this, head] {
        if (!head) {
            win(0, 300);
            return;
        }
        // The head is named once more before the stars.
        playSound(arr_[0].sound, 0, [this] { win(0, 300); });
    });
}

void FindOnBody::autoSolve() {
    const Layout& lay = layoutOf(params().figure);
    const double ting = lk::Audio::getDuration(global().audio.get("ting"));
    double d = 100;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Highlight& h = arr_[i];
        // Besides the wrong parts, this skips a half the child has already found, so only what is
        // still missing is demonstrated.
        if (!h.isOk || h.isClick) {
            app.animation().hide(h.pic, {.name = "toSmall"});
            continue;
        }
        after(d, [this, i, ting, sl = lay.solveSl] {
            Highlight& t = arr_[i];
            app.animation().doScale(t.pic);
            chime();
            sparkleAt(t.pic, {.img = "eff1", .len = 50, .sl = sl, .scale = 0.7});
            playSound(t.sound, kWordChannel);
            app.animation().hide(t.pic, {.name = "toBig", .time = ting});
        });
        // Spaces the demonstrations by word length. With an 800 ms word and two highlights left,
        // they start at 100 and 1400 ms and the win follows at 2700 ms.
        d += lk::Audio::getDuration(h.sound) + 500;
    }
    after(d, [this] { win(0, 300); });
}

double FindOnBody::leave() {
    std::vector<lk::ImagePtr> parts;
    for (std::size_t i = 0; i < 3 && i < arr_.size(); ++i) parts.push_back(arr_[i].pic);
    return leaveFigure(app.animation(), fig_, parts);
}

}  // namespace lumeko::lessons::body_parts
