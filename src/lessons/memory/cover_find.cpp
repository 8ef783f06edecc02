/*
 * Runs a covering game, from the pictures first shown to the covers tapped and the named picture
 * enlarged. buildContent makes the items and notes their places; start deals the items over these
 * places, shows them and covers them before input opens. A touch goes through onCoverTouch to
 * openCover, whose callbacks decide what follows: a wrong item is covered again by closeCover, the
 * named one goes on to reveal and the win. autoSolve joins the same path at openCover. ran_,
 * counted from 1, marks the named item in items_, and the words play on channel 2.
 */
#include "lessons/memory/cover_find.hpp"

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/memory/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::memory {

namespace {
const SparkleOptions kNamedSparkle{.img = "star1", .len = 50, .sl = 8, .scale = 0.7};
}

CoverFind::CoverFind(App& a, LessonInfo info, CoverFindParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn17");
    fadeOutOnLeave();
}

lk::GroupPtr CoverFind::buildContent() {
    Global& g = global();
    Func& f = app.func();
    const bool egg = params().kind == CoverFindParams::Kind::Egg;
    auto view = lk::Group::create();
    items_.clear();
    places_.clear();
    ran_ = g.random.range(1, 3);
    // A copy, because drawn words are erased from it below. Cups take the animal words as well
    // when ghephinh is empty.
    std::vector<std::string> words =
        egg ? g.animal : (g.ghephinh.empty() ? g.animal : g.ghephinh[0]);
    double runX = 0, rowH = 0;
    // A drawn word leaves the list, so one entry cannot fill two items; a list shorter than three
    // ends the loop early.
    for (int i = 0; i < 3 && !words.empty(); ++i) {
        const std::size_t k = std::size_t(g.random.range(0, int(words.size()) - 1));
        auto it = std::make_shared<Item>();
        it->word = words[k];
        words.erase(words.begin() + long(k));
        it->root = f.picture(egg ? "play/lasen1.png" : "play/goccay.png");
        f.ScalseObj(*it->root);
        it->insert(it->root);
        const double padTop = it->root->contentBounds().yMin;
        it->obj = f.picture("vocabulary/" + it->word + ".png");
        it->obj->xScale = it->obj->yScale = egg ? 0.8 : 0.7;
        f.ScalseObj(*it->obj);
        it->obj->y = padTop - it->obj->contentBounds().height() / 4;
        it->obj->alpha = 0;
        it->insert(it->obj);
        it->mask1 = f.picture(egg ? "play/egg.png" : "vocabulary/jelly.png");
        f.ScalseObj(*it->mask1);
        it->mask1->y = -it->mask1->contentBounds().height() * (egg ? 0.75 : 0.5);
        it->mask1->alpha = 0;
        it->insert(it->mask1);
        if (egg) {
            it->mask2 = f.picture("play/egg_1.png");
            f.ScalseObj(*it->mask2);
            it->mask2->y = it->mask1->y;
            it->mask2->alpha = 0;
            it->insert(it->mask2);
        }
        // The heights as built: openCover and reveal move the pictures, and start puts them back
        // from here.
        it->objY = it->obj->y;
        it->maskY = it->mask1->y;
        it->sound = loadSound("vocabulary/" + it->word);
        it->ind = i + 1;
        it->isOk = it->ind == ran_;
        if (it->isOk) name_ = it->word;
        it->alpha = 0;
        const lk::Bounds b = it->contentBounds();
        // Puts the item's left edge at runX wherever its own bounds begin: with xMin -80 and runX
        // 250 the item gets x 330.
        it->x = runX - b.xMin;
        runX += b.width() + 50;
        rowH = std::max(rowH, b.height());
        view->insert(it);
        items_.push_back(it);
        listenBegan(*it, [this, wi = weakOf(it.get())] {
            if (const auto item = wi.lock()) onCoverTouch(*item);
        });
    }
    // runX ends one gap too far, so the row is runX - 50 wide and its middle is moved to 440:
    // three items 200 wide give runX 750, a row of 700 and a shift of 90.
    const double shift = 440 - (runX - 50) / 2;
    for (auto& it : items_) {
        it->x += shift;
        it->y = 240 + rowH / 2;
        places_.push_back(it->x);
    }
    // An animal word keeps its case while a cup word gets a capital: "cat" gives " cat ?" or " Cat
    // ?".
    editQuestion("learn17").appendCaption(" " + (egg ? name_ : capitalizeFirst(name_)) + " ?");
    // The named word once after the question voice.
    if (ran_ >= 1 && std::size_t(ran_) <= items_.size())
        followQuestionWith({items_[std::size_t(ran_ - 1)]->sound}, true);
    return view;
}

void CoverFind::start() {
    Animation& anim = app.animation();
    Global& g = global();
    // A rise left over from the last run would go on moving a picture whose height is reset below.
    rise_.cancel();
    // The first run keeps the pictures in view longer by timeAction: with 500 there, the covers
    // come after 3000 instead of 2500.
    const double delay = firstRun_ ? group().timeAction : 0;
    if (!firstRun_) {
        for (auto& it : items_) {
            it->obj->alpha = 0;
            it->mask1->alpha = 0;
            if (it->mask2) it->mask2->alpha = 0;
        }
    }
    firstRun_ = false;
    // Each place taken is erased from this copy, so no two items share one, and places_ stays
    // whole for the next run.
    std::vector<double> free = places_;
    for (auto& it : items_) {
        const std::size_t k = std::size_t(g.random.range(0, int(free.size()) - 1));
        it->x = free[k];
        free.erase(free.begin() + long(k));
        it->obj->y = it->objY;
        it->mask1->y = it->maskY;
        // reveal switches the pad and the cracked egg of the named item off.
        it->root->isVisible = true;
        if (it->mask2) it->mask2->isVisible = true;
        it->obj->alpha = 1;
        anim.show(it, {.name = "_topAlpha", .time = 300, .len = 100});
    }
    ownTimer(delay + 2500, [this] {
        for (auto& it : items_) {
            app.animation().hide(it->obj, {.name = "toSmall", .time = 300});
            app.animation().show(it->mask1, {.name = "toBig", .time = 300});
        }
        // This wait outlasts the 300 of both animations, so input opens on covers at full size.
        ownTimer(500, [this] {
            ready();
            offerToRemote(items_);
        });
    });
}

// With an egg the cracked shell comes first, then `opened` runs, the picture rises and the word
// starts. With a cup the word starts at once and `opened` waits until the cup is up. autoSolve
// passes an empty `opened`.
void CoverFind::openCover(Item& it, std::function<void()> opened, std::function<void()> said) {
    Animation& anim = app.animation();
    const auto wp = weakOf(&it);
    auto speak = [this, wp, said] {
        const auto p = wp.lock();
        if (!p) return;
        app.audio().stop(2);
        playSound(p->sound, 2, [this, said] {
            // A word shorter than the 300 ms rise would otherwise leave that tween working against
            // the one closeCover starts on the same picture.
            rise_.cancel();
            if (said) said();
        });
    };
    if (params().kind == CoverFindParams::Kind::Egg) {
        anim.hide(it.mask1, {.name = "toSmall", .time = 300});
        anim.show(it.mask2,
                  {.name = "toBig", .time = 300, .onComplete = bind([this, wp, opened, speak] {
                                                     const auto p = wp.lock();
                                                     if (!p) return;
                                                     if (opened) opened();
                                                     p->obj->alpha = 0;
                                                     // closeCover lowers the picture by a fixed 70 from
                                                     // where it stands, so a rise cut short leaves it off
                                                     // its rest height: with objY -60 and a rise stopped
                                                     // at -100 it ends at -30. Each opening therefore
                                                     // starts from objY again.
                                                     p->obj->y = p->objY;
                                                     rise_ = tween(*p->obj,
                                                                   {{lk::Prop::Y, p->objY - 70},
                                                                    {lk::Prop::Alpha, 1}},
                                                                   {.time = 300});
                                                     speak();
                                                 })});
        return;
    }
    // The cup lifts while the picture shows and says its word.
    it.obj->alpha = 1;
    speak();
    tween(*it.mask1, {{lk::Prop::Y, it.maskY - 120}}, {.time = 300, .onComplete = opened});
}

void CoverFind::closeCover(Item& it) {
    Animation& anim = app.animation();
    if (params().kind == CoverFindParams::Kind::Egg) {
        anim.hide(it.mask2, {.name = "toSmall", .time = 300});
        anim.show(it.mask1, {.name = "toBig", .time = 300});
        tween(*it.obj, {{lk::Prop::Y, it.obj->y + 70}, {lk::Prop::Alpha, 0}}, {.time = 300});
        return;
    }
    anim.hide(it.obj, {.time = 300});
    tween(*it.mask1, {{lk::Prop::Y, it.maskY}}, {.time = 300});
}

void CoverFind::onCoverTouch(Item& it) {
    if (!acceptTouch()) return;
    const auto wp = weakOf(&it);
    control().hideMenu(true);
    click();
    app.animation().doScale(it.obj);
    if (it.isOk)
        if (auto at = GFunc::getGlobalXY(it.obj))
            group().insert(app.func().doTouch(*at, kNamedSparkle));
    openCover(
        it,
        [this, wp] {
            const auto p = wp.lock();
            // Only a wrong pick reopens input, and it does so once the picture shows, without
            // waiting for the word. The named one must not, as its path leads to the win.
            if (!p || p->isOk) return;
            reopenForNextTap();
        },
        [this, wp] {
            const auto p = wp.lock();
            if (!p) return;
            if (!p->isOk) {
                wrongAnswer();
                closeCover(*p);
                return;
            }
            finalAnswer();
            chime([this] { reveal(); });
        });
}

void CoverFind::reveal() {
    Animation& anim = app.animation();
    const bool egg = params().kind == CoverFindParams::Kind::Egg;
    Item* named = items_.empty() ? nullptr : items_[std::size_t(ran_ - 1)].get();
    if (!named) return;
    for (auto& it : items_) {
        // Only the named one takes the middle, uncovered.
        const bool big = it.get() == named;
        anim.hide(it, {.name = "toSmall",
                       .time = 300,
                       .onComplete = bind([this, wp = weakOf(it.get()), big, egg] {
                           const auto p = wp.lock();
                           if (!p || !big) return;
                           // The hide has just ended, so the changes from here on are not seen.
                           // After a full rise the picture stood 70 above its rest height; it now
                           // sits 30 below it.
                           if (egg) p->obj->y += 100;
                           p->root->isVisible = false;
                           if (p->mask2) p->mask2->isVisible = false;
                           if (!egg) p->mask1->isVisible = false;
                           // Takes out the view's own offset, so that the item lands at 400: with
                           // the view at 40 it gets x 360.
                           p->x = 400 - group().view->x;
                           p->obj->xScale = p->obj->yScale = egg ? 1.2 : 1;
                           app.func().ScalseObj(*p->obj);
                       })});
    }
    // Longer than the 300 ms hide, whose onComplete must have rearranged the named item before it
    // is shown again.
    ownTimer(500, [this, wn = weakOf(named)] {
        const auto named = wn.lock();
        if (!named) return;
        app.animation().show(named,
                             {.name = "toBig", .time = 300, .onComplete = bind([this, wn] {
                                                                if (const auto n = wn.lock())
                                                                    app.animation().doScale(n->obj);
                                                            })});
        app.audio().stop(2);
        playSound(named->sound, 2, [this] { win(0, 500); });
    });
}

// Only the picture is left to fade, since reveal has already put away the other items and this
// one's pad.
void CoverFind::afterPraise() {
    if (ran_ >= 1 && std::size_t(ran_) <= items_.size())
        app.animation().hide(items_[std::size_t(ran_ - 1)]->obj, {.time = 300});
}

void CoverFind::autoSolve() {
    control().newPlay();  // a pick still under way gives way
    Item* named = items_.empty() ? nullptr : items_[std::size_t(ran_ - 1)].get();
    if (!named) return;
    click();
    app.animation().doScale(named->obj);
    if (auto at = GFunc::getGlobalXY(named->obj))
        group().insert(app.func().doTouch(*at, kNamedSparkle));
    // From here on the solution runs like a correct touch, but without finalAnswer.
    openCover(*named, {}, [this] { chime([this] { reveal(); }); });
}

}  // namespace lumeko::lessons::memory
