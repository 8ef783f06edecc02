/*
 * Lets the child water six pots one at a time, with one shared count that numbers each watering
 * and decides the end. A touch taken by a pot runs through a tilt of the can, a pour and a step
 * that counts, shows a numeral and sends the plant to the top row. A touch that falls through to
 * the page background does the same with handles that a later touch can cancel. Both paths mark a
 * pot as chosen so that it counts once, and both move the same can. Starting puts pots, plants,
 * numerals and count back, so it needs the content built before it.
 */
#include "lessons/counting/watering_pots.hpp"

#include "framework/control.hpp"
#include "framework/page.hpp"

namespace lumeko::lessons::counting {

namespace {
// The bottom value is where the pot's lower edge stands, so the picture's height does not shift
// the row. The flag picks the group the pot goes into, which settles what it is drawn behind.
struct Slot {
    double x, bottom;
    bool back;
};
// The front row stands 60 points to the right of the back row and 105 lower, so its pots show in
// the gaps. Within a row the pots are 190 apart.
constexpr Slot kSlots[6] = {{200, 330, true},  {390, 330, true},  {580, 330, true},
                            {260, 435, false}, {450, 435, false}, {640, 435, false}};
}  // namespace

WateringPots::WateringPots(App& a, LessonInfo info) : CountingLesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr WateringPots::buildScenery() {
    auto bg = lk::Group::create();
    auto bed = app.func().picture("play/luong.png");
    bed->xScale = 0.9;
    bed->yScale = 0.8;
    corrected(*bed);
    bed->x = 400;
    bed->y = 240;
    bg->insert(bed);
    return bg;
}

lk::GroupPtr WateringPots::buildContent() {
    auto view = lk::Group::create();
    view->y = -30;
    g1_ = lk::Group::create();
    g2_ = lk::Group::create();
    g3_ = lk::Group::create();
    // The insertion order is the drawing order: back row, front row, then the numerals over both.
    view->insert(g1_);
    view->insert(g2_);
    view->insert(g3_);
    obj_.clear();
    num_.clear();
    for (int i = 1; i <= 6; ++i) {
        const Slot& s = kSlots[i - 1];
        Pot p;
        p.ind = i;
        p.row = s.back ? g1_ : g2_;
        p.obj = picture("play/chau1.png");
        p.obj->x = s.x;
        // The picture is placed by its centre, so half its height is taken off. A pot 100 high
        // with its bottom at 330 gets y 280.
        p.obj->y = s.bottom - p.obj->contentBounds().height() / 2;
        p.row->insert(p.obj);
        p.other = picture("play/chau2.png");
        p.other->alpha = 0;
        p.row->insert(p.other);
        // Taken before the push, this is the index the pot is about to get. The listener keeps the
        // index and not a reference, because the vector may move its pots as it grows.
        const std::size_t k = obj_.size();
        // A touch the pot does not take (a watered pot, input held) goes on
        // to the background, which may water the pot under it.
        onTouch(*p.obj, [this, k](const lk::TouchEvent& e) { return onTap(k, e); });
        obj_.push_back(p);
        auto n = numberPicture(std::to_string(i), 0.4);
        n->alpha = 0;
        g3_->insert(n);
        num_.push_back(n);
        numberVoice(i);
    }
    if (group().page)
        group().page->addEventbg([this](const lk::TouchEvent& e) { return onBackground(e); });
    return view;
}

void WateringPots::start() {
    // The can is made on the first start only; a replay finds it and just hides it again.
    if (!thung_) {
        thung_ = app.movieludra().newAnim(
            GFunc::createPathImage(global().imagePath("play/thung.png"), 2));
        thung_->alpha = 0;
        group().insert(thung_);
    }
    count_ = 0;
    thung_->alpha = 0;
    // A background watering still under way must be dropped before the reset, or its pending step
    // would count a pot in the new round.
    bgTilt_.cancel();
    bgStep_.cancel();
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        Pot& p = obj_[i];
        // A numeral still rising when the round was restarted would otherwise stay on the stage.
        if (p.img) {
            p.img->removeSelf();
            p.img = nullptr;
        }
        num_[i]->alpha = 0;
        p.obj->alpha = 0;
        // The plant back on its pot, in the pot's row.
        p.row->insert(p.other, p.row->indexOf(*p.obj) + 1);
        p.other->alpha = 0;
        // The plant may have been left at half size in the top row by the round before.
        setScale(*p.other, 1);
        p.other->x = p.obj->x;
        p.other->y = p.obj->y;
        p.isChoice = false;
        // The pot takes no tap until its entrance has ended; onTap reads this flag.
        p.listening = false;
        showPreset(p.obj, {.name = "topAlpha", .time = 300, .len = 10, .onComplete = [this, i] {
                               obj_[i].listening = true;
                           }});
    }
    // Input opens after the pots' 300 ms entrance. The row length of 3 given to the remote matches
    // the layout of the slots.
    after(660, [this] {
        ready();
        offerToRemote(obj_, &Pot::obj, {.row = 3});
    });
}

// Puts the can up and to the left of the pot and tips it from -25 to 10 degrees in the given time.
// The picture changes to its second frame at the end of the tilt, and then the callback runs, if
// there is one. There is a single can, so a new call takes it away from the pot before. The
// returned handle lets onBackground drop the tilt.
lk::TweenHandle WateringPots::canOver(std::size_t i, double tilt, std::function<void()> tipped) {
    const Pot& p = obj_[i];
    tween(*thung_, {{lk::Prop::Alpha, 1}}, {.time = 300});
    thung_->stopAtFrame(1);
    thung_->rotation = -25;
    thung_->x = p.obj->x - 45;
    thung_->y = p.obj->y - 100;
    group().toFront(*thung_);
    return tween(*thung_, {{lk::Prop::Rotation, 10}}, {.time = tilt, .onComplete = [this, tipped] {
                                                           thung_->stopAtFrame(2);
                                                           if (tipped) tipped();
                                                       }});
}

// Does not look at isChoice itself: the caller must check and set it first, or a pot would be
// counted twice.
int WateringPots::watered(Pot& p, double fade) {
    tween(*p.obj, {{lk::Prop::Alpha, 0}}, {.time = fade});
    tween(*p.other, {{lk::Prop::Alpha, 1}}, {.time = fade});
    return ++count_;
}

void WateringPots::sayCount(int c) {
    // When pots are watered quickly, the new number cuts off the one before instead of sounding
    // over it.
    stopChannel(2);
    playSound(numberVoice(c), 2);
}

void WateringPots::toTopRow(std::size_t i, int c, std::function<void()> arrived) {
    // The place follows the order of watering, not the pot's own number: the first plant goes to x
    // 150, the sixth to x 650.
    const Point to = topRowPlace(c);
    tween(*obj_[i].other,
          {{lk::Prop::X, to.x},
           {lk::Prop::Y, to.y},
           {lk::Prop::XScale, 0.5},
           {lk::Prop::YScale, 0.5}},
          {.time = 500, .onComplete = std::move(arrived)});
}

// Counts the pot and plays its whole sequence: the numeral rises, rests 500 ms and leaves, and
// only then does the plant travel. The count is raised at once, so callers can read it right after
// this returns.
void WateringPots::step(std::size_t i, double fade, bool toFront) {
    Pot& p = obj_[i];
    if (toFront) p.row->toFront(*p.obj);
    tween(*thung_, {{lk::Prop::Alpha, 0}}, {.time = 300});
    const int c = watered(p, fade);
    auto numeral = numberPicture(std::to_string(c), 0.4);
    numeral->alpha = 0;
    // The numeral goes into the lesson's group while the pot sits in a view that is shifted up, so
    // the pot's global position is used. Its local one serves only when no global one is found.
    const Point at = GFunc::getGlobalXY(p.obj).value_or(Point{p.obj->x, p.obj->y});
    numeral->x = at.x;
    numeral->y = at.y - 0.4 * numeral->contentBounds().height();
    group().insert(numeral);
    if (p.img) p.img->removeSelf();
    p.img = numeral;
    sayCount(c);
    showPreset(numeral,
               {.name = "topAlpha", .time = 300, .len = 100, .onComplete = [this, i, numeral, c] {
                    after(500, [this, i, numeral, c] {
                        hidePreset(numeral, {.name = "topAlpha",
                                             .time = 300,
                                             .len = 100,
                                             .onComplete = [this, i, numeral, c] {
                                                 Pot& q = obj_[i];
                                                 toTopRow(i, c, [this, i] {
                                                     corrected(*obj_[i].other);
                                                     pulse(obj_[i].other);
                                                 });
                                                 numeral->removeSelf();
                                                 // Cleared only if it is still this numeral, so that
                                                 // a newer one stored meanwhile is not forgotten.
                                                 if (q.img == numeral) q.img = nullptr;
                                             }});
                    });
                }});
}

void WateringPots::finish(double delay) {
    finalAnswer();
    win(delay, 300);
}

bool WateringPots::onTap(std::size_t i, const lk::TouchEvent& e) {
    Pot& p = obj_[i];
    // Later phases of a touch are claimed only if the pot holds it.
    if (e.phase != lk::TouchPhase::Began) return e.focused;
    // The acceptTouch call stands last, so it is made only for a pot that could be watered.
    if (p.isChoice || !p.listening || !acceptTouch()) return false;
    control().hideMenu(true);
    click();
    p.row->toFront(*p.obj);
    holdTouch(p.obj.get(), e.id);
    // Marked at once, before the 200 ms tilt and the 300 ms pour, so a second touch in that time
    // cannot take the pot again.
    p.isChoice = true;
    canOver(i, 200, [this, i] {
        after(300, [this, i] {
            step(i, 500, true);
            if (count_ >= 6) {
                finish(voiceLength(6));
            } else {
                takeNextTap();
            }
        });
    });
    return true;
}

bool WateringPots::onBackground(const lk::TouchEvent& e) {
    if (e.phase != lk::TouchPhase::Began || global().isTouch || decided() || !onScreen())
        return true;
    // A later touch drops an earlier watering where it stands.
    bgTilt_.cancel();
    // The pot of a dropped watering stays free, because this path marks it only when the pour
    // ends. It can be watered later.
    bgStep_.cancel();
    std::vector<lk::ImagePtr> pots;
    for (auto& p : obj_) pots.push_back(p.obj);
    const auto hit = GFunc::posisionInArrayObject(Point{e.x, e.y}, pots);
    // A miss, a watered pot or a full count just puts the can away.
    if (!hit || obj_[*hit].isChoice || count_ >= 6) {
        thung_->alpha = 0;
        return true;
    }
    const std::size_t i = *hit;
    bgTilt_ = canOver(i, 200, [this, i] {
        bgStep_ = after(300, [this, i] {
            tween(*thung_, {{lk::Prop::Alpha, 0}}, {.time = 300});
            Pot& p = obj_[i];
            // Asked again here because half a second has passed since the touch, and the pot may
            // have been tapped or the round decided.
            if (p.isChoice || decided()) return;
            p.isChoice = true;
            const int c = watered(p, 500);
            sayCount(c);
            // This path uses the numerals made in buildContent, stored from zero: count 3 takes
            // element 2.
            const auto& n = num_[std::size_t(c - 1)];
            n->x = p.other->x;
            n->y = p.other->y - n->contentBounds().width() / 2;
            AniState& st = Animation::ani(*n);
            // The numeral has just been moved to this plant, so the position kept for its
            // animation is set to match.
            st.xAni = n->x;
            st.yAni = n->y;
            showPreset(
                n, {.name = "topAlpha", .time = 300, .onComplete = [this, i, n, c] {
                        after(500, [this, i, n, c] {
                            hidePreset(
                                n, {.name = "topAlpha", .time = 300, .onComplete = [this, i, c] {
                                        // At index 0 of the rearmost group the plant travels
                                        // behind the pots; start() returns it to its own row.
                                        g1_->insert(obj_[i].other, 0);
                                        toTopRow(i, c);
                                    }});
                        });
                    }});
            if (c >= 6) finish(voiceLength(6));
        });
    });
    return true;
}

void WateringPots::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].isChoice) continue;
        // Foretells the count this pot will reach, so that the wait after it fits that number's
        // voice. With the first two pots watered, the fourth has one unwatered pot before it and
        // gets 2 + 1 + 1 = 4.
        const int c = count_ + 1 +
                      int(std::count_if(obj_.begin(), obj_.begin() + long(i),
                                        [](const Pot& p) { return !p.isChoice; }));
        after(t, [this, i] {
            Pot& p = obj_[i];
            // The pot may have been watered between the planning and its turn.
            if (p.isChoice) return;
            p.isChoice = true;
            canOver(i, 300, [this, i] { after(300, [this, i] { step(i, 300, false); }); });
        });
        // The 900 ms equal the tilt, the pour and the fade of one pot, 300 each, and the voice is
        // added on top.
        t += voiceLength(c) + 900;
    }
    win(t, 300);
}

}  // namespace lumeko::lessons::counting
