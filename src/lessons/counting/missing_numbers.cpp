/*
 * Runs a round in which two missing numbers are brought to their frames on a hanging board.
 * Scenery makes the board and its tags; content picks the run, builds frames and tiles and aligns
 * them with the board, so the scenery has to exist first. Frames, tiles, homes and tags are
 * parallel lists of three: tile 0 is the distractor, tiles 1 and 2 answer the frames of the same
 * index. A press goes through onTouch to release and land, and the second right tile decides the
 * round. The child's finish and autoSolve both end in closingCount, which says the run and
 * schedules the win.
 */
#include "lessons/counting/missing_numbers.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/func.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::counting {

lk::GroupPtr MissingNumbers::buildScenery() {
    auto bg = lk::Group::create();
    auto bang = picture("play/bang1.png");
    bang_ = bang;
    gbangtreo_ = lk::Group::create();
    bangtreo_.clear();
    // This row is provisional: its extent places the tag group against the board, and
    // spreadOverFace later moves each tag under its frame. With tags 80 wide the centres are 40,
    // 220 and 400.
    double edge = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = picture("play/bangtreo2.png");
        const double w = b->contentBounds().width();
        b->x = edge + w / 2;
        b->y = 0;
        b->alpha = 0;
        edge += w + 100;
        gbangtreo_->insert(b);
        bangtreo_.push_back(b);
    }
    const lk::Bounds gb = gbangtreo_->contentBounds();
    const lk::Bounds bb = bang->contentBounds();
    gbangtreo_->x = bang->x - 0.48 * gb.width();
    gbangtreo_->y = bb.yMax + 0.05 * gb.height();
    // The tags go in before the board, so the board covers their upper ends. That is why
    // buildContent hangs the tiles below the board's lower edge.
    bg->insert(gbangtreo_);
    bg->insert(bang);
    bg->xScale = bg->yScale = 0.9;
    bg->x = 440;
    bg->y = 0.38 * bg->contentBounds().height();
    group().slots.bgGbangtreo = gbangtreo_;
    return bg;
}

lk::GroupPtr MissingNumbers::buildContent() {
    auto view = lk::Group::create();
    Random& rnd = global().random;
    auto pool = numberNames(global());
    // The index in the pool is the number itself, so s is the middle of the run: 1 gives 0, 1, 2
    // and 19 gives 18, 19, 20. A wider range would index outside the pool. The run is erased
    // before the distractor is picked, so the distractor cannot equal a number of the run.
    const int s = rnd.range(1, 19);
    run_ = {pool[std::size_t(s - 1)], pool[std::size_t(s)], pool[std::size_t(s + 1)]};
    pool.erase(pool.begin() + (s - 1), pool.begin() + (s + 2));
    distractor_ = common::pick(rnd, pool);
    for (const auto& v : run_) numberVoice(v);
    numberVoice(distractor_);
    num_.clear();
    double edge = 0;
    for (int i = 0; i < 3; ++i) {
        Frame f;
        f.value = run_[std::size_t(i)];
        f.obj = lk::Group::create();
        f.bg = picture("play/khung.png");
        f.num = numberPicture(f.value, 0.5);
        f.num->alpha = 0;
        f.obj->insert(f.bg);
        f.obj->insert(f.num);
        const double w = f.bg->contentBounds().width();
        f.obj->x = edge + w / 2;
        edge += w + 100;
        view->insert(f.obj);
        num_.push_back(f);
    }
    obj_.clear();
    homes_.clear();
    // The distractor takes the slot of frame 0, whose number is shown from the start and needs no
    // tile. So the index alone tells right from wrong: isOk is i > 0, here and again on a replay.
    const std::vector<std::string> shown = {distractor_, run_[1], run_[2]};
    for (std::size_t i = 0; i < 3; ++i) {
        Tile t;
        t.value = shown[i];
        t.obj = numberPicture(t.value, 0.4);
        t.obj->alpha = 0;
        t.other = i;
        t.isOk = i > 0;
        view->insert(t.obj);
        const lk::Bounds fb = num_[i].bg->contentBounds();
        homes_.push_back({num_[i].obj->x,
                          fb.yMax + (onTablet() ? 2.15 : 1.9) * t.obj->contentBounds().height()});
        listen(*t.obj, [this, i](const lk::TouchEvent& e) { onTouch(i, e); });
        // Measured where the start puts the tiles, so the frames and the tiles
        // are centred together: the frames alone would reach under the question bar.
        t.obj->x = homes_.back().x;
        t.obj->y = homes_.back().y;
        obj_.push_back(std::move(t));
    }
    const lk::Bounds vb = view->contentBounds();
    view->x = 0;
    view->y = (onTablet() ? 0.4 : 0.5) * vb.height();
    view->xScale = view->yScale = 0.9;
    // Needs the view's position and scale as set just above, because it converts stage positions
    // through them.
    spreadOverFace(*view);
    // Each tile on the part of its tag the child sees, below the board.
    if (bang_)
        for (std::size_t i = 0; i < obj_.size() && i < bangtreo_.size(); ++i) {
            Func::hangOnTag(*obj_[i].obj, *bangtreo_[i], bang_->contentBounds().yMax);
            // The start places the tiles from homes_, so the hung height is copied back; otherwise
            // it would be lost at the first shuffle.
            homes_[i].y = obj_[i].obj->y;
        }
    fadeOutOnLeave({.name = "alpha", .length = 300, .what = {group().bg}});
    return view;
}

// The frames stand evenly over the board's face, each inside its third, with
// their tags and tiles under them: a row spaced by a fixed gap reached over
// the board's frame at both ends, and stood off the board's middle.
void MissingNumbers::spreadOverFace(const lk::DisplayObject& view) {
    // Works on the stage and converts into each parent's coordinates. A face from 100 to 700 gives
    // cells of 200 and centres 200, 400 and 600; in a view at x 0 with scale 0.9 the first frame
    // then stands at about 222. Tags also subtract the offset of their own group inside the
    // scenery.
    lk::Group* bg = group().bg.get();
    if (!bang_ || !bg || num_.empty()) return;
    const lk::Bounds f = Func::boardFace(*bang_);  // in the scenery's group
    const double left = bg->x + bg->xScale * f.xMin, right = bg->x + bg->xScale * f.xMax;
    const double cell = (right - left) / double(num_.size());
    for (std::size_t i = 0; i < num_.size(); ++i) {
        const double x = left + (double(i) + 0.5) * cell;  // on the stage
        num_[i].obj->x = (x - view.x) / view.xScale;
        if (i < homes_.size()) homes_[i].x = num_[i].obj->x;
        if (i < obj_.size()) obj_[i].obj->x = num_[i].obj->x;
        if (i < bangtreo_.size()) bangtreo_[i]->x = (x - bg->x) / bg->xScale - gbangtreo_->x;
    }
}

void MissingNumbers::start() {
    if (first_) group().insert(group().geff);  // the effects over the content here
    count_ = 0;
    // Deals the homes out at random without repeats: each one drawn leaves the list. A tile's
    // place under the board therefore says nothing about its frame; that link is t.other.
    std::vector<std::size_t> free = {0, 1, 2};
    Random& rnd = global().random;
    for (auto& t : obj_) {
        const int k = rnd.range(0, int(free.size()) - 1);
        const Point h = homes_[free[std::size_t(k)]];
        free.erase(free.begin() + k);
        Animation::placeHome(*t.obj, h.x, h.y);
        t.trail.cancel();
    }
    if (!first_) {
        for (std::size_t i = 0; i < obj_.size(); ++i) {
            Tile& t = obj_[i];
            t.obj->alpha = 0;
            if (i > 0 && t.isClicked) setScale(*t.obj, 0.375);
            num_[i].num->alpha = 0;
            // Release and autoSolve clear isOk on the right tiles, so a replay restores it from
            // the index.
            t.isOk = i > 0;
            t.isClicked = false;
        }
    }
    first_ = false;
    // The frames get the times 220, 380 and 540, one after another, and the first numeral follows
    // its own frame. The tags share one time, so it does not matter that tile i may hang on
    // another tag than the one that brings it in.
    for (std::size_t i = 0; i < 3; ++i) {
        showPreset(num_[i].bg, {.name = "topAlpha",
                                .time = 60 + 160.0 * double(i + 1),
                                .len = 150,
                                .onComplete = [this, i] {
                                    if (i == 0)
                                        showPreset(num_[0].num, {.name = "fromBig", .time = 300});
                                }});
        showPreset(bangtreo_[i],
                   {.name = "topAlpha", .time = 600, .len = 100, .onComplete = [this, i] {
                        tween(*obj_[i].obj, {{lk::Prop::Alpha, 1}}, {.time = 300});
                    }});
    }
    after(660, [this] {
        ready();
        offerToRemote(obj_, &Tile::obj);
    });
}

// Position in the view's coordinates. The tiles are children of the same view, so it serves
// directly as the target of their tweens.
Point MissingNumbers::frameCentre(std::size_t f) const {
    return {num_[f].obj->x, num_[f].obj->y};
}

void MissingNumbers::onTouch(std::size_t i, const lk::TouchEvent& e) {
    Tile& t = obj_[i];
    if (e.phase == lk::TouchPhase::Began) {
        if (t.isClicked || !acceptTouch()) return;
        group().view->toFront(*t.obj);
        control().hideMenu(true);
        stopChannel(3);
        click();
        // Captured now because release clears isOk, possibly before the voice ends. After a wrong
        // tile the end of the voice reopens input; for a right tile that is left to release.
        const bool wrong = !t.isOk;
        playSound(numberVoice(t.value), 3, [this, wrong] {
            if (wrong) takeNextTap();
        });
        t.origin = {t.obj->x, t.obj->y};
        t.grip.taken = false;
        pulse(t.obj);
        sparkleAt(t.obj, {.img = "star3", .len = 50, .sl = 3});
        holdTouch(t.obj.get(), e.id);
        // A right tile counts from the press, not from the drop, and isClicked bars a second
        // press. By the time release runs, count_ already includes the tile in hand.
        if (t.isOk) {
            t.isClicked = true;
            ++count_;
        }
        return;
    }
    if (!e.focused) return;
    if (e.phase == lk::TouchPhase::Moved) {
        dragWithFinger(*t.obj, e, t.grip, group().view.get());
        sparkleAt(t.obj, {.img = "star1", .yroi = 10, .scale = 0.45});
        return;
    }
    holdTouch(nullptr, e.id);
    // The round may have been decided while the finger was down; the tile is then left to whatever
    // decided it.
    if (decided()) return;
    release(i);
}

void MissingNumbers::release(std::size_t i) {
    Tile& t = obj_[i];
    if (t.isOk) {
        if (count_ >= 2) {
            finalAnswer();
        } else {
            reopenForNextTap();
        }
        t.isOk = false;
        // A right tile flies to its frame wherever it is let go, so a tap is enough. If its centre
        // is already inside the frame, the sparkle and chime come at once, and `over` tells land
        // not to repeat them.
        const auto at = GFunc::getGlobalXY(t.obj);
        const lk::Bounds fb = num_[t.other].obj->contentBounds();
        const bool over =
            at && at->x >= fb.xMin && at->x <= fb.xMax && at->y >= fb.yMin && at->y <= fb.yMax;
        if (over) {
            sparkleAt(t.obj, {.img = "eff1", .len = 50, .sl = 3});
            chime("ting", 12);
        }
        const Point c = frameCentre(t.other);
        tween(*t.obj,
              {{lk::Prop::X, c.x},
               {lk::Prop::Y, c.y},
               {lk::Prop::XScale, 0.5},
               {lk::Prop::YScale, 0.5}},
              {.time = 400, .onComplete = [this, i, over] {
                   land(i, over);
                   if (count_ >= 2) {
                       endOfGame();
                   } else {
                       global().isTouch = false;
                   }
               }});
        return;
    }
    // Reached by a tile that is not right. A mere tap leaves it exactly at its origin and is no
    // wrong answer; only a drag is, and then the tile slides back with a trail that stops on
    // arrival.
    if (t.obj->x != t.origin.x || t.obj->y != t.origin.y) {
        wrongAnswer();
        t.trail = sparkleTrail(t.obj, {.img = "star1", .yroi = 10, .scale = 0.45},
                               group().geff.get(), 20);
        tween(*t.obj, {{lk::Prop::X, t.origin.x}, {lk::Prop::Y, t.origin.y}},
              {.time = 300, .onComplete = [this, i] { obj_[i].trail.cancel(); }});
    }
}

// Swaps the flown tile for the frame's own numeral. That numeral was built at scale 0.5, the scale
// the flight ends with, so the change is hardly seen.
void MissingNumbers::land(std::size_t i, bool sparkled) {
    Tile& t = obj_[i];
    if (!sparkled) {
        sparkleAt(t.obj, {.img = "eff1", .len = 50, .sl = 3});
        chime("ting", 12);
    }
    showPreset(num_[t.other].num, {.name = "alpha"});
    hidePreset(t.obj, {.name = "alpha"});
}

void MissingNumbers::endOfGame() {
    for (std::size_t i = 0; i < 3; ++i) {
        hidePreset(obj_[i].obj, {.name = "alpha", .time = 300});
        hidePreset(bangtreo_[i], {.name = "alpha", .time = 300});
    }
    after(500, [this] { closingCount(); });
}

// Each number starts 100 ms after the previous voice has ended. With voices of 600 ms they start
// at 100, 800 and 1500, and the win gets 2200 + 300 = 2500.
void MissingNumbers::closingCount() {
    double t = 100;
    for (std::size_t i = 0; i < 3; ++i) {
        after(t, [this, i] {
            pulse(num_[i].num);
            sparkleAt(num_[i].obj, {.img = "eff1", .len = 50, .sl = 3});
            playSound(numberVoice(num_[i].value), 3);
        });
        t += lk::Audio::getDuration(numberVoice(num_[i].value)) + 100;
    }
    win(t + 300);
}

void MissingNumbers::afterPraise() {
    tween(*group().view, {{lk::Prop::Alpha, 0}}, {.time = 300});
}

// Tiles without isOk are hidden at once: the distractor, and a right tile the child has already
// let go. The others fly one after another; with two voices of 700 ms they start at 10 and 1010,
// and the closing count at 2310.
void MissingNumbers::autoSolve() {
    double d = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        Tile& t = obj_[i];
        if (!t.isOk) {
            hidePreset(t.obj, {.name = "alpha"});
            hidePreset(bangtreo_[i], {.name = "alpha"});
            continue;
        }
        t.isOk = false;
        const double len = lk::Audio::getDuration(numberVoice(t.value));
        after(d, [this, i] {
            Tile& u = obj_[i];
            pulse(u.obj);
            sparkleAt(u.obj, {.img = "star3", .len = 50, .sl = 3});
            playSound(numberVoice(u.value), 3,
                      [this, i] { hidePreset(bangtreo_[i], {.name = "alpha"}); });
            const Point c = frameCentre(u.other);
            tween(*u.obj,
                  {{lk::Prop::X, c.x},
                   {lk::Prop::Y, c.y},
                   {lk::Prop::XScale, 0.5},
                   {lk::Prop::YScale, 0.5}},
                  {.time = 300, .onComplete = [this, i] {
                       stopChannel(12);
                       land(i, false);
                   }});
        });
        d += len + 300;
    }
    after(d + 300, [this] { closingCount(); });
}

}  // namespace lumeko::lessons::counting
