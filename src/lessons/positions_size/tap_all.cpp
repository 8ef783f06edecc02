/*
 * Runs the lessons in which each item is tapped once to hear its word and no tap is wrong. The
 * kind chosen in the parameters decides the scenery, the items, the way they come in, the mark
 * they get and the exit. start() clears the taken flags and count_, then opens input when the
 * reveal is over; touch() counts a new item, marks it, speaks its word and wins on the last one.
 * autoSolve() plays the same marks and words for the items not yet taken, one after another.
 */
#include "lessons/positions_size/tap_all.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::lessons::positions_size {

using Kind = TapAllParams::Kind;

// These kinds get their items from pair(), and their reveal and exit from revealPair() and
// leavePair().
bool TapAll::isPair() const {
    return params().kind == Kind::TallShort || params().kind == Kind::BigSmall ||
           params().kind == Kind::Bars;
}

namespace {

// Pots and Shelves would also come out as TallShort, so call this only for a kind that isPair()
// accepts; the default branches of start() and leave() see to that.
PairKind pairOf(Kind k) {
    switch (k) {
        case Kind::BigSmall:
            return PairKind::BigSmall;
        case Kind::Bars:
            return PairKind::Bars;
        default:
            return PairKind::TallShort;
    }
}

const char* focusLook(Kind k) {
    switch (k) {
        case Kind::Pots:
            return "zoom2";
        case Kind::Bars:
            return "lineChoice";
        case Kind::Shelves:
            return "fade";
        default:
            return "cursor";
    }
}

}  // namespace

lk::GroupPtr TapAll::buildScenery() {
    if (params().kind == Kind::Bars) return barBoard();
    auto g = lk::Group::create();
    // The stumps are invisible but still needed: buildContent() reads their bounds to place the
    // pots.
    if (params().kind == Kind::Pots) stumps(*g, false);
    return g;
}

lk::GroupPtr TapAll::buildContent() {
    auto view = lk::Group::create();
    items_.clear();
    std::string folder = "compare/";
    if (isPair()) {
        pair_ = pair(pairOf(params().kind), *view);
        // items_ holds copies of the two Items. They point to the same pictures as pair_, but the
        // taken flags are kept in items_ alone.
        items_ = {pair_.first, pair_.second};
    } else if (params().kind == Kind::Pots) {
        folder = "position/";
        stumps_ = stumpsOf(*group().bg);
        // The number is the stump's index from left to right. The list's order is that of the
        // reveal and of the auto-solve: left, right, then middle.
        const std::pair<const char*, std::size_t> pots[] = {
            {"left", 0}, {"right", 2}, {"middle", 1}};
        for (const auto& [name, stump] : pots) {
            Item it;
            it.pic = app.func().picture("play/chau2.png");
            app.func().ScalseObj(*it.pic);
            const lk::Bounds b = stumps_[stump]->contentBounds();
            it.pic->x = b.centerX();
            it.pic->y = b.yMin - 0.4 * it.pic->contentBounds().height();
            it.node = it.pic;
            it.name = name;
            view->insert(it.pic);
            items_.push_back(std::move(it));
        }
    } else {
        folder = "position/";
        for (auto& s : shelves(*view, true))
            items_.push_back({.node = s.group, .pic = s.ball, .name = s.name});
        // The starting height has to be set before keepBelowQuestion() corrects it.
        view->y = onTablet() ? 15 : -15;
        keepBelowQuestion(*view);
        group().slots.gbangtreo = view;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The word is both the file's name and the key under which say() and the auto-solve find
        // the sound, so the pot "left" loads "position/left".
        loadShared(items_[i].name, folder + items_[i].name);
        listenBegan(*items_[i].node, [this, i] { touch(i); });
    }
    return view;
}

void TapAll::start() {
    // A replay comes through here again, so the marks of the last round are taken off before the
    // items are shown.
    count_ = 0;
    for (auto& it : items_) {
        it.taken = false;
        it.pic->tint = kNoTint;
    }
    double open = 0;
    switch (params().kind) {
        case Kind::Pots:
            revealRow(items_);
            open = 1520;
            break;
        case Kind::Shelves:
            revealShelves(items_);
            open = 1410;
            break;
        default:
            open = revealPair(pairOf(params().kind), pair_);
            break;
    }
    after(open, [this] {
        // Done once, after the pictures have landed; a second pass would lower them by another
        // half height. A picture 200 high at scale 0.5 with its centre at y 300 gets y 350, which
        // is where its bottom edge already was, so nothing moves on screen.
        if (params().kind == Kind::TallShort && !pivotsAtFeet_) {
            // From now on a shake turns each picture about its bottom edge.
            pivotsAtFeet_ = true;
            for (auto& it : items_) {
                it.pic->anchorY = 1;
                it.pic->y += it.pic->height() * it.pic->yScale / 2;
                // The y kept for animations still belongs to the centre pivot and has to follow
                // the new one.
                Animation::ani(*it.pic).yAni = it.pic->y;
            }
        }
        ready();
        offerToRemote(items_, &Item::node, {.typeView = focusLook(params().kind)});
    });
}

void TapAll::openBoxStars(const lk::DisplayPtr& obj) {
    lk::Group* parent = obj->parent();
    for (int i = 0; i < 10; ++i) {
        auto star = app.func().eff_openBox(obj, {.len = 20});
        // The star starts at the item's place in its parent's coordinates.
        if (parent) {
            // The stars go into the lesson's group, not the item's: with a parent at y -15, a star
            // at 200 is put at 185.
            star->x += parent->x;
            star->y += parent->y;
        }
        group().insert(star);
    }
}

void TapAll::mark(std::size_t i, bool byChild) {
    Item& it = items_[i];
    Animation& ani = app.animation();
    switch (params().kind) {
        case Kind::TallShort:
            ani.doShake(it.pic);
            it.pic->tint = kHeard;
            if (byChild) openBoxStars(it.node);
            break;
        case Kind::BigSmall:
            it.pic->tint = kHeard;
            sparkleAt(it.pic, {.img = "star1", .len = 70, .sl = byChild ? 6 : 8});
            ani.doShake(it.pic);
            break;
        case Kind::Pots:
            ani.doScale(it.pic);
            openBoxStars(it.node);
            break;
        case Kind::Bars:
            it.pic->tint = kHeard;
            ani.doScale(it.pic, {.xScale = 0.2, .yScale = 0, .time = 300});
            break;
        case Kind::Shelves: {
            if (byChild) sparkleAt(it.pic, {.img = "star1", .len = 70, .sl = 8});
            auto ball = it.pic;
            const char* away = it.name == "top"      ? "topAlpha"
                               : it.name == "middle" ? "toBig"
                                                     : "bottomAlpha";
            // The ball leaves only when its pulse has ended, in a way chosen by its shelf's word.
            ani.doScale(ball, {.onComplete = bind([this, ball, away] {
                                   app.animation().hide(ball, {.name = away, .time = 300});
                               })});
            break;
        }
    }
}

void TapAll::touch(std::size_t i) {
    // An item already heard is turned away first, so it is never counted twice and does not reach
    // acceptTouch().
    if (items_[i].taken || !acceptTouch()) return;
    pressed();
    Item& it = items_[i];
    it.taken = true;
    ++count_;
    app.audio().stop(2);
    mark(i, true);
    click();
    const int total = int(items_.size());
    const double len = say(it.name, 2, [this, i, total] {
        if (params().kind == Kind::Pots) items_[i].pic->tint = kDim;
        // Read when the word ends, not when it starts: later taps may have completed the set by
        // then, and input must stay closed.
        if (count_ < total && !decided()) global().isTouch = false;
    });
    if (count_ < total) {
        reopenForNextTap();
        return;
    }
    finalAnswer();
    // `len` is the word's length, so the cheer does not cover it. With a word of 800 ms the two
    // times are 0 and 1120 for the pictures, 800 and 500 for the pots, 800 and 300 for the bars, 0
    // and 800 for the shelves.
    switch (params().kind) {
        case Kind::TallShort:
        case Kind::BigSmall:
            win(0, len + 320);
            break;
        case Kind::Pots:
            win(len, 500);
            break;
        case Kind::Bars:
            win(len, 300);
            break;
        case Kind::Shelves:
            win(0, len);
            break;
    }
}

// Each step starts when the word before it ends, with 300 ms more for the pots. Two words of 600
// and 700 ms start at 10 and 610, and the win comes at 1310. If everything was heard already, it
// comes at 10.
void TapAll::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].taken) continue;
        after(t, [this, i] {
            app.audio().stop(2);
            click();
            say(items_[i].name, 2, [this, i] {
                if (params().kind == Kind::Pots) items_[i].pic->tint = kDim;
            });
            mark(i, false);
        });
        t += lk::Audio::getDuration(global().audio.get(items_[i].name)) +
             (params().kind == Kind::Pots ? 300 : 0);
    }
    after(t, [this] { win(0, 300); });
}

void TapAll::afterPraise() {
    // Only the bars go away here; the other kinds stay until leave().
    if (params().kind != Kind::Bars) return;
    for (auto& it : items_)
        app.animation().hide(it.pic, {.name = "leftAlpha", .time = 300, .len = 100});
}

// Returns how long the exit takes; the pots' 400 ms leave 100 after their fade.
double TapAll::leave() {
    switch (params().kind) {
        case Kind::Pots:
            app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
            return 400;
        case Kind::Shelves:
            return leaveShelves(items_, {"bottom", "middle", "top"});
        default:
            return leavePair(pairOf(params().kind), pair_);
    }
}

}  // namespace lumeko::lessons::positions_size
