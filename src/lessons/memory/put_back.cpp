/*
 * Shows three pictures at their homes, scatters them, and sends each one home again once the child
 * has picked it up and let go. buildScenery makes either a board with frames and tags or a row of
 * tags with pads, and buildContent reads the homes off that scenery, so the scenery must be built
 * and placed first. start resets the pictures, flies them to drawn spots and then opens input. A
 * touch passes through onPictureTouch, release and land; autoSolve flies the pictures itself and
 * shares only land. held_ and touchId_ name the one picture in hand, and count_ the pictures
 * taken.
 */
#include "lessons/memory/put_back.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/memory/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::memory {

namespace {
const SparkleOptions kTouchSparkle{.img = "star1", .len = 50, .sl = 8, .scale = 0.5};
const SparkleOptions kTrail{.img = "eff2", .yroi = 10, .scale = 0.45};
}  // namespace

PutBack::PutBack(App& a, LessonInfo info, PutBackParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn19", 28);
    // One frame kind for the whole visit: the slide-in and the lesson agree.
    frameKind_ = app.global().random.range(1, 2);
}

// Runs a uniform scale through ScalseObj on a throwaway group and reads the result back per axis.
// Tweens need the corrected end values in advance, so that a picture ends at the scale
// buildContent gave it.
std::pair<double, double> PutBack::scaled(double s) const {
    lk::Group probe;
    probe.xScale = probe.yScale = s;
    app.func().ScalseObj(probe);
    return {probe.xScale, probe.yScale};
}

// Tags, frames and pictures hang in different groups, so their own x and y cannot be compared;
// this brings them to common stage coordinates. Without a global position the object's own x and y
// serve.
Point PutBack::stageCentre(const lk::DisplayObject& o) const {
    auto p = GFunc::getGlobalXY(&o);
    return p ? *p : Point{o.x, o.y};
}

lk::GroupPtr PutBack::buildScenery() {
    Func& f = app.func();
    auto s = std::make_shared<Scenery>();
    // Lays three copies side by side from x 0, with x as the running left edge. Copies 100 wide
    // with a gap of 70 get centres 50, 220 and 390, and the row's width is 440. Any correction
    // comes before the measuring, so the spacing fits the final size.
    auto row = [&](const std::string& file, double scale, double gap, bool correct,
                   std::vector<lk::ImagePtr>& out, const lk::GroupPtr& into) {
        double x = 0;
        for (int k = 0; k < 3; ++k) {
            auto p = f.picture(file);
            p->xScale = p->yScale = scale;
            if (correct) f.ScalseObj(*p);
            const double w = p->contentBounds().width();
            p->x = x + w / 2;
            x += w + gap;
            into->insert(p);
            out.push_back(p);
        }
        return x - gap;  // the row's width
    };
    if (params().kind == PutBackParams::Kind::Frames) {
        s->gbangtreo = lk::Group::create();
        s->gCard = lk::Group::create();
        s->bang = f.picture("play/bang1.png");
        s->insert(s->gbangtreo);
        s->insert(s->bang);
        s->insert(s->gCard);
        const double boardH = s->bang->contentBounds().height();
        const double tagsW = row("play/bangtreo2.png", 1, 70, false, s->bangtreo, s->gbangtreo);
        // The row was spaced at scale 1, so the tags grow about their centres into the gaps and
        // the row's middle stays put; half of tagsW still centres it.
        for (auto& t : s->bangtreo) t->xScale = t->yScale = 1.2;
        s->gbangtreo->x = -tagsW / 2;
        s->gbangtreo->y = boardH / 2 + 20;
        const bool plate = frameKind_ == 1;
        double framesW = row(plate ? "memory/the1.png" : "play/khung.png", plate ? 0.75 : 1.3,
                             70, false, s->card, s->gCard);
        const double framesH = s->card[0]->contentBounds().height();
        // The row stands on the board, centred like the tags below it: from
        // 0.6 of its width left of the board's centre, the first frame hung
        // past the board's left edge, and the large frames 70 apart are wider
        // than the board. Those come closer, and smaller if they must.
        const double boardW = s->bang->contentBounds().width() - 20;
        if (framesW > boardW) {
            const double w = s->card[0]->contentBounds().width();
            // With a board width of 600, frames 180 wide get a gap of 30 and fill it exactly.
            // Frames 200 wide would get 0, so the floor of 20 applies and the row becomes 640
            // wide.
            const double gap = std::max(20.0, (boardW - 3 * w) / 2);
            for (std::size_t k = 0; k < s->card.size(); ++k)
                s->card[k]->x = double(k) * (w + gap) + w / 2;
            framesW = 3 * w + 2 * gap;
            if (framesW > boardW) {
                // Reached when the floor of 20 made the row too wide: 640 on 600 gives a scale of
                // 0.9375. framesW must follow, because the centring below uses the width as shown.
                s->gCard->xScale = s->gCard->yScale = boardW / framesW;
                framesW = boardW;
            }
        }
        s->gCard->x = -framesW / 2;
        s->gCard->y = framesH * 0.1;
        // The scenery starts invisible; start fades the board in first and then brings up tags,
        // frames and pictures.
        s->bang->alpha = 0;
        for (auto& t : s->bangtreo) t->alpha = 0;
        for (auto& c : s->card) c->alpha = 0;
        s->xScale = s->yScale = 0.9;
        f.ScalseObj(*s);
        s->x = 440;
        s->y = s->contentBounds().height() * 0.36;
        // The group's height includes the tags, so its origin need not be the board's middle. The
        // shift puts the board's centre on the y just set: with y 180 and a centre measured at
        // 190, y becomes 170 and the centre 180.
        s->y += s->y - (s->bang->contentBounds().yMin + s->bang->contentBounds().yMax) / 2;
    } else {
        s->gbangtreo = lk::Group::create();
        s->insert(s->gbangtreo);
        row("play/bangtreo2.png", 1.2, 100, true, s->bangtreo, s->gbangtreo);
        for (auto& t : s->bangtreo) {
            auto pad = f.picture("play/lasen1.png");
            f.ScalseObj(*pad);
            // Stage bounds can serve as positions inside the group only while the groups are still
            // unmoved and unscaled, so the pads are placed before the scaling below.
            const lk::Bounds tb = t->contentBounds();
            pad->x = t->x;
            pad->y = tb.yMax + 2.3 * pad->contentBounds().height();
            pad->alpha = 0;
            s->gbangtreo->insert(pad);
            s->bott.push_back(pad);
        }
        // At full size the row of tags and pads is wider than the stage and
        // its tags hang under the question bar: a little smaller and lower,
        // clear of the mascot.
        s->xScale = s->yScale = 0.85;
        // Measured after the scaling and before the move, so the bounds give the offset directly:
        // a row from 0 to 600 gets x 140, which puts its middle at 440.
        const lk::Bounds b = s->contentBounds();
        s->x = 440 - (b.xMin + b.xMax) / 2;
        s->y = 480 * 0.15 + 14;
        clearOfMascot(control(), *s);
    }
    return s;
}

lk::GroupPtr PutBack::buildContent() {
    Global& g = global();
    Func& f = app.func();
    // Null when the background is not a Scenery; the uses below check for that.
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    pictures_.clear();
    // Three words of three different letters; the last letter never.
    std::vector<std::string> letters = g.letter;
    const bool frames = params().kind == PutBackParams::Kind::Frames;
    for (int i = 0; i < 3 && letters.size() > 1; ++i) {
        // With 26 letters the index runs from 0 to 24. The erased letter is never the last one, so
        // the same entry stays last, and excluded, in the later draws.
        const std::size_t k = std::size_t(g.random.range(1, int(letters.size()) - 1) - 1);
        const auto& words = g.wordsOf(letters[k]);
        letters.erase(letters.begin() + long(k));
        if (words.empty()) continue;
        Picture p;
        p.word = common::pick(g.random, words);
        p.obj = f.picture("vocabulary/" + p.word + ".png");
        p.obj->xScale = p.obj->yScale = frames ? 0.9 : 0.8;
        f.ScalseObj(*p.obj);
        p.sound = loadSound("vocabulary/" + p.word);
        p.ind = i + 1;
        view->insert(p.obj);
        pictures_.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        Picture& p = pictures_[i];
        // Its own place: on its frame, or hanging under its tag.
        if (frames && scenery_ && i < scenery_->card.size()) {
            // Homes are stage points but are assigned to pictures inside the view, so they fit
            // only while the view stays unmoved and unscaled.
            p.home = stageCentre(*scenery_->card[i]);
        } else if (scenery_ && i < scenery_->bangtreo.size()) {
            // Only the tag's x counts; the height comes from a fixed line. A picture 100 high has
            // its centre at 140, or at 90 on a tablet, unless that would bring its top closer than
            // 4 points to the question bar.
            const Point tag = stageCentre(*scenery_->bangtreo[i]);
            const double h = p.obj->contentBounds().height();
            // Below the question bar (and the overlay's button beside it):
            // the pictures are taller than their tags, which hang close under it.
            p.home = {tag.x, std::max(240 - h * (onTablet() ? 1.5 : 1),
                                      kQuestionBarBottom + 4 + h / 2)};
        }
        p.obj->x = p.home.x;
        p.obj->y = p.home.y;
        p.obj->alpha = frames ? 0 : 1;
        auto ref = p.obj.get();
        // The remote and the pointer share one handler. It captures the index rather than a
        // reference, since the list is still being worked on as a vector, and onPictureTouch
        // checks the index against the list's size.
        p.obj->setField("touch", FocusTouch([this, i](const lk::TouchEvent& e) {
                            return onPictureTouch(i, e);
                        }));
        onTouch(*ref, [this, i](const lk::TouchEvent& e) { return onPictureTouch(i, e); });
    }
    group().slots.gbangtreo = scenery_ ? scenery_->gbangtreo : nullptr;
    if (scenery_) group().slots.bgGbangtreo = scenery_->gbangtreo;
    // The tags belong to the scenery and not to the view, so the frames kind has to name them
    // separately to have them fade along.
    FadeOut fade{.length = 300, .what = {view}};
    if (params().kind == PutBackParams::Kind::Frames && scenery_)
        fade.what.push_back(scenery_->gbangtreo);
    fadeOutOnLeave(fade);
    return view;
}

// Ends whatever still moves a picture and lets go of the held touch. start relies on it: a flight
// left from the game before would pull a picture away from the home it has just been given.
void PutBack::stopFlights() {
    for (auto& p : pictures_) {
        p.trail.cancel();
        p.flight.cancel();
    }
    if (held_ >= 0) holdTouch(nullptr, touchId_);
    held_ = -1;
}

void PutBack::start() {
    Animation& anim = app.animation();
    const bool frames = params().kind == PutBackParams::Kind::Frames;
    // Read before it is cleared, because the waiting time further down depends on it.
    const bool first = firstRun_;
    firstRun_ = false;
    count_ = 0;
    stopFlights();
    // A game can end with the pictures at another scale than they were built with, so the building
    // scale is set again.
    const auto [s9x, s9y] = scaled(frames ? 0.9 : 0.8);
    for (auto& p : pictures_) {
        p.isClick = p.landed = false;
        p.obj->x = p.home.x;
        p.obj->y = p.home.y;
        p.obj->xScale = s9x;
        p.obj->yScale = s9y;
        p.obj->alpha = frames ? 0 : 1;
    }
    if (scenery_) {
        if (frames) {
            for (auto& t : scenery_->bangtreo) t->alpha = 0;
            for (auto& c : scenery_->card) c->alpha = 0;
            anim.show(scenery_->bang, {.name = "_topAlpha",
                                       .time = 300,
                                       .len = 0,
                                       .onComplete = bind([this] {
                                           Animation& a = app.animation();
                                           for (std::size_t k = 0; k < 3; ++k) {
                                               if (k < scenery_->bangtreo.size())
                                                   a.show(scenery_->bangtreo[k],
                                                          {.name = "_topAlpha"});
                                               if (k < scenery_->card.size())
                                                   a.show(scenery_->card[k], {.name = "toBig"});
                                               if (k < pictures_.size())
                                                   a.show(pictures_[k].obj, {.name = "toBig"});
                                           }
                                       })});
        } else {
            for (auto& pad : scenery_->bott) pad->alpha = 0;
        }
    }
    // The 2000 is added in both cases. A replay of the tag kind waits 500 + 2000 = 2500 ms; the
    // frames kind and a first run wait for timeAction instead of the 500.
    const double leaveAt = (frames || first ? group().timeAction : 500) + 2000;
    ownTimer(leaveAt, [this, frames] {
        Global& gl = global();
        std::vector<std::size_t> spots = {0, 1, 2};
        if (!frames && scenery_)
            for (auto& pad : scenery_->bott)
                app.animation().show(pad, {.name = "bottomAlpha", .time = 300, .len = 0});
        const auto [s7x, s7y] = scaled(0.7);
        for (auto& p : pictures_) {
            // Drawing without replacement gives the pictures different spots: if 1 is taken from
            // {0, 1, 2}, {0, 2} remains. A picture may well draw its own column.
            const std::size_t k = std::size_t(gl.random.range(0, int(spots.size()) - 1));
            const std::size_t spot = spots[k];
            spots.erase(spots.begin() + long(k));
            // Measured before the flight shrinks the picture, so the offsets below refer to the
            // larger size.
            const double h = p.obj->contentBounds().height();
            double x = 0, y = 0;
            if (frames && scenery_ && spot < scenery_->bangtreo.size()) {
                const Point tag = stageCentre(*scenery_->bangtreo[spot]);
                x = tag.x;
                y = tag.y + 0.35 * h;
            } else {
                // The column comes from the drawn spot, the height from the picture itself: with
                // its home at y 140 and a height of 100 it goes to 300.
                x = pictures_[spot].home.x;
                y = p.home.y + 1.6 * h;
            }
            const lk::DisplayRef o = p.obj;
            p.flight =
                tween(*p.obj,
                      {{lk::Prop::X, x},
                       {lk::Prop::Y, y},
                       {lk::Prop::XScale, s7x},
                       {lk::Prop::YScale, s7y}},
                      {.time = 1500, .easing = lk::Ease::OutQuad, .onComplete = [this, o, frames] {
                           if (auto obj = o.lock(); obj && !frames) app.animation().doScale(obj);
                       }});
        }
        // Waits out the 1500 ms flight, so that no picture can be taken on its way and the remote
        // gets the final places.
        ownTimer(1500, [this] {
            ready();
            offerToRemote(pictures_, &Picture::obj);
        });
    });
}

// Takes a picture on Began, drags it on Moved and lets it go on any other phase, a cancelled touch
// included. Where it is dropped does not matter: even a plain tap sends it home.
bool PutBack::onPictureTouch(std::size_t i, const lk::TouchEvent& e) {
    if (i >= pictures_.size()) return true;
    Picture& p = pictures_[i];
    if (e.phase == lk::TouchPhase::Began) {
        // A picture can be taken once per game, and never while another is in hand. That keeps
        // count_ equal to the number of different pictures taken.
        if (p.isClick || held_ >= 0) return true;
        if (!acceptTouch()) return true;
        control().hideMenu(true);
        app.audio().stop(3);
        app.animation().doScale(p.obj);
        lk::SoundPtr word = p.sound;
        click([this, word] { playSound(word); });
        group().insert(app.func().doTouch(stageCentre(*p.obj), kTouchSparkle));
        // A tween still running would fight the finger over the picture's position.
        p.flight.cancel();
        held_ = int(i);
        touchId_ = e.id;
        moved_ = false;
        holdTouch(p.obj.get(), e.id);
        p.isClick = true;
        ++count_;
        return true;
    }
    if (held_ != int(i)) return true;
    if (e.phase == lk::TouchPhase::Moved) {
        // The grip is fixed at the first move, so the picture does not jump to the finger: with
        // the picture at 300 and the finger at 310 the offset is 10, and a finger at 350 puts it
        // at 340.
        if (!moved_) {
            moved_ = true;
            offX_ = e.x - p.obj->x;
            offY_ = e.y - p.obj->y;
        }
        p.obj->x = e.x - offX_;
        p.obj->y = e.y - offY_;
        group().insert(app.func().doTouch(stageCentre(*p.obj), kTrail));
        return true;
    }
    release(i);
    return true;
}

void PutBack::release(std::size_t i) {
    Picture& p = pictures_[i];
    holdTouch(nullptr, touchId_);
    held_ = -1;
    if (decided()) return;  // the auto-solve has taken over
    // The next picture may be taken while this one is still flying home; after the third there is
    // nothing left to take.
    if (count_ < 3) {
        reopenForNextTap();
    }
    const auto [sx, sy] = scaled(params().kind == PutBackParams::Kind::Frames ? 0.9 : 0.8);
    p.flight = tween(*p.obj,
                     {{lk::Prop::X, p.home.x},
                      {lk::Prop::Y, p.home.y},
                      {lk::Prop::XScale, sx},
                      {lk::Prop::YScale, sy}},
                     {.time = 300, .onComplete = [this, i] { land(i, false); }});
}

// Marks the picture as home and celebrates it. For a picture the child moved it also decides
// whether the game is won.
void PutBack::land(std::size_t i, bool byAuto) {
    Picture& p = pictures_[i];
    p.landed = true;
    p.trail.cancel();
    const double ting = chime();
    group().insert(app.func().eff_explosion(stageCentre(*p.obj)));
    app.animation().doScale(p.obj);
    // autoSolve times its own win, so a landing it caused must not trigger another.
    if (byAuto) return;
    // The count alone is not enough: it reaches 3 as soon as the third picture is taken, when that
    // one is still in hand and the second may just be landing.
    if (count_ >= 3 && std::all_of(pictures_.begin(), pictures_.end(),
                                   [](const Picture& q) { return q.landed; })) {
        win(0, ting);
    } else {
        global().isTouch = false;
    }
}

void PutBack::autoSolve() {
    control().newPlay();  // a held or flying picture gives way
    const bool frames = params().kind == PutBackParams::Kind::Frames;
    if (held_ >= 0) holdTouch(nullptr, touchId_);
    held_ = -1;
    const double ting = global().audio.length("ting");
    // Start time of the next picture's turn. Pictures already home take no turn, so the solution
    // is shorter the more the child has done.
    double t = 10;
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        Picture& p = pictures_[i];
        if (p.landed) continue;
        // A picture taken but not yet home is finished by the auto-solve too.
        p.flight.cancel();
        // Keeps the child from taking a picture that is waiting for its turn.
        p.isClick = true;
        after(t, [this, i, frames] {
            Picture& q = pictures_[i];
            group().insert(app.func().doTouch(stageCentre(*q.obj), kTouchSparkle));
            app.animation().doScale(q.obj);
            lk::SoundPtr word = q.sound;
            click([this, i, word, frames] {
                // The flight starts from the end of the word, so the picture is named before it
                // moves.
                playSound(word, 0, [this, i, frames] {
                    Picture& r = pictures_[i];
                    r.trail = sparkleTrail(r.obj, kTrail);
                    const auto [sx, sy] = scaled(frames ? 0.9 : 0.7);
                    r.flight = tween(*r.obj,
                                     {{lk::Prop::X, r.home.x},
                                      {lk::Prop::Y, r.home.y},
                                      {lk::Prop::XScale, sx},
                                      {lk::Prop::YScale, sy}},
                                     {.time = 500, .onComplete = [this, i] {
                                          stopTouches(*pictures_[i].obj);
                                          land(i, true);
                                      }});
                });
            });
        });
        // A turn lasts for the word, a pause and the chime. In the frames kind, words of 900 ms
        // and a chime of 500 make 2000 per turn: starts at 10, 2010 and 4010, and the win at 6010.
        t += lk::Audio::getDuration(p.sound) + (frames ? 600 : 300) + ting;
    }
    after(t, [this, frames] {
        win(0, 300);
        after(300, [this, frames] {
            if (frames && scenery_)
                app.animation().hide(scenery_->gbangtreo, {.name = "topAlpha", .time = 300});
        });
    });
}

void PutBack::cleanUp() {
    // The flights' callbacks hold a bare `this` and an index, so they must not outlast the
    // pictures.
    stopFlights();
}

}  // namespace lumeko::lessons::memory
