// Widget builders of `func`: the two trains, the number bubble and the
// balloon.
#include <cmath>

#include "framework/func_internal.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/audio/audio.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

using funcdetail::centreChildren;

namespace {

// One wheel: its x in the layout where makeTrain puts the body at (400, 240), and its picture.
// centreChildren shifts everything later, so this is not the final coordinate.
struct Wheel {
    double x;
    const char* file;
};

// Wheel tables, in the order the wheels are made.
const std::vector<Wheel>& rewardWheels() {
    static const std::vector<Wheel> w = {
        {223, "play/train1-2.png"}, {309, "play/train1-2.png"}, {405, "play/train1-2.png"},
        {489, "play/train1-2.png"}, {575, "play/train1-2.png"}, {659, "play/train1-2.png"},
        {744, "play/train1-2.png"}, {828, "play/train1-2.png"}, {111, "play/train1-2.png"},
        {55, "play/train1-2.png"},  {7, "play/train1-1.png"}};
    return w;
}

// Order counts: makeTrain hides the first entry, the wheel at x 225, and sets it 50 lower. A wheel
// put before it would be hidden instead.
const std::vector<Wheel>& carrierWheels() {
    static const std::vector<Wheel> w = {{225, "play/train2-2.png"}, {307, "play/train2-2.png"},
                                         {393, "play/train2-2.png"}, {489, "play/train2-2.png"},
                                         {574, "play/train2-2.png"}, {658, "play/train2-2.png"},
                                         {743, "play/train2-2.png"}, {194, "play/train2-2.png"},
                                         {140, "play/train2-2.png"}, {92, "play/train2-1.png"}};
    return w;
}

// A distance along the stage's x axis expressed in the coordinates of an
// object's parent (the parents of lessons' items may be scaled).
double stageDxToParent(const lk::DisplayObject& o, double dx) {
    const lk::Group* p = o.parent();
    if (!p) return dx;
    double ax, ay, bx, by;
    // Both ends go through the parent's transform and are subtracted, so its position drops out
    // and its scale stays: under a parent scaled by 2, dx 100 gives 50.
    p->stageToLocal(0, 0, ax, ay);
    p->stageToLocal(dx, 0, bx, by);
    return bx - ax;
}

}  // namespace

// --- trains -----------------------------------------------------------------------

TrainPtr Func::makeTrain(TrainGroup::Kind kind) {
    const bool reward = kind == TrainGroup::Kind::Reward;
    auto g = std::make_shared<TrainGroup>();
    g->func_ = this;
    g->kind_ = kind;
    g->train = picture(reward ? "play/train1.png" : "play/train2.png");
    g->train->x = 400;
    g->train->y = 240;
    const double bottom = 240 + g->train->height() / 2;

    if (!reward) {
        // Three seats behind the body, invisible until a lesson shows them.
        const double seatX[3] = {400 - 175, 400, 400 + 175};
        for (double sx : seatX) {
            auto seat = picture("play/ghe" + std::to_string(global_.random.range(1, 3)) + ".png");
            seat->x = sx;
            seat->y = 240 - g->train->height() / 4;
            seat->alpha = 0;
            g->ghe.push_back(seat);
            g->insert(seat);
        }
    }
    g->insert(g->train);

    const auto& table = reward ? rewardWheels() : carrierWheels();
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto w = picture(table[i].file);
        w->x = table[i].x;
        w->y = bottom - w->height() / 2;
        if (!reward && i == 0) {
            w->alpha = 0;
            w->y += 50;
        }
        g->banh.push_back(w);
        g->insert(w);
    }
    centreChildren(*g);
    // Read after centring but before the carrier's scale of 1.1, so the box is in the group's own
    // coordinates. leftEdge() and trainWidth() map it to the stage, where the scale then counts
    // once.
    g->box_ = g->contentBounds();
    if (!reward) g->xScale = g->yScale = 1.1;
    return g;
}

TrainPtr Func::c_train() {
    return makeTrain(TrainGroup::Kind::Reward);
}
TrainPtr Func::c_train2() {
    return makeTrain(TrainGroup::Kind::Carrier);
}

// Stage x of the box's left side at mid-height. It is worked out from the current transform, so
// the wheel timer in run() can follow the moving train.
double TrainGroup::leftEdge() const {
    double sx, sy;
    localToStage(box_.xMin, box_.centerY(), sx, sy);
    return sx;
}

// Sends the train's left edge towards stage x and returns the planned time in ms, or nothing if x
// is missing or not finite or the train has no Func. A tween moves the train, while a timer turns
// the wheels and watches for the end.
std::optional<double> TrainGroup::run(std::optional<double> x, TrainRunOptions options) {
    if (!x || !std::isfinite(*x) || !func_) return std::nullopt;
    const bool reward = kind_ == Kind::Reward;
    const double defaultSpeed = reward ? 5 : 2;
    double speed = options.speed.value_or(defaultSpeed);
    // A pace of 0 (or less) would never arrive; it takes the default instead.
    if (!(speed > 0) || !std::isfinite(speed)) speed = defaultSpeed;

    Global& global = func_->global();
    lk::Motion& motion = func_->motion();
    const double target = *x;
    const double left = leftEdge();
    const double delta = target - left;
    const double dist = std::abs(delta);
    // Speed is in stage points per 10 ms: 600 points take 1200 ms at the reward default of 5 and
    // 3000 ms at the carrier default of 2.
    const double T = 10.0 * dist / speed;

    arrtween = TweenList{};
    for (const auto& ref : options.obj) {
        auto o = ref.lock();
        if (!o || o->isRemoved()) continue;
        // The same stage distance in the same time, converted for each object's own parent, keeps
        // these objects level with the train. The handle is kept twice: in arrtween for stop(), in
        // the shared list for sweep().
        auto h = motion.to(*o, {{lk::Prop::X, o->x + stageDxToParent(*o, delta)}}, {.time = T});
        arrtween->push_back(h);
        global.tween.push_back(h);
    }

    running_ = true;
    const unsigned id = ++runId_;
    std::weak_ptr<TrainGroup> weak = std::static_pointer_cast<TrainGroup>(shared_from_this());
    auto onComplete = std::make_shared<std::function<void()>>(std::move(options.onComplete));
    // Ends the run once: stop, then the completion.
    auto finish = [weak, id, onComplete] {
        auto t = weak.lock();
        if (!t || t->isRemoved() || !t->running_ || t->runId_ != id) return;
        // Stopping clears running_ before the completion is called, so a second finish returns
        // early and the completion may itself start a new run.
        t->stop();
        if (*onComplete) (*onComplete)();
    };

    // Degrees per tick: 25 every 10 ms for a reward train at speed 5, 10 every 20 ms for a carrier
    // at speed 2.
    const double turn = 5.0 * speed;
    timer = motion.after(
        reward ? 10 : 20,
        [weak, id, reward, target, turn, finish](const lk::TimerEvent& ev) {
            auto t = weak.lock();
            if (!t || t->isRemoved() || !t->running_ || t->runId_ != id) {
                // A later run has taken over: this wheel timer is done.
                lk::TimerHandle(ev.source).cancel();
                return;
            }
            for (auto& w : t->banh) w->rotation -= turn;
            // The kinds end differently. A reward run ends once the left edge is at the target or
            // left of it, so a target to the right ends it on the first tick. A carrier run ends
            // at -50 or less, even when aimed at -400.
            const double l = t->leftEdge();
            // A small tolerance: the tween lands on the target up to rounding.
            const bool ended = reward ? target >= l - 1e-6 : l <= -50;
            if (ended) finish();
        },
        lk::TimerOptions{.iterations = 0, .owner = weak});

    const double endX = this->x + stageDxToParent(*this, delta);
    // A reward run is left to the timer, whose next tick finds the edge on the target.
    tween = motion.to(*this, {{lk::Prop::X, endX}}, {.time = T, .onComplete = [finish, reward] {
                                                         // A carrier run that never passes -50 ends
                                                         // where it was aimed instead of turning
                                                         // its wheels on.
                                                         if (!reward) finish();
                                                     }});

    // The end value is a place, not a step: a group standing at x 0 moves left by the train's
    // distance, whichever way the train goes.
    if (auto grp = options.group.lock(); grp && !grp->isRemoved()) {
        // Only in the shared list: stop() leaves it to run out.
        global.tween.push_back(motion.to(*grp, {{lk::Prop::X, -dist}}, {.time = T}));
    }
    global.tween.push_back(tween);
    global.timer.push_back(timer);
    return T;
}

// Measured on the stage, so the scales of the train and its parents count; the absolute value
// keeps it positive for a mirrored train.
double TrainGroup::trainWidth() const {
    double ax, ay, bx, by;
    localToStage(box_.xMin, box_.centerY(), ax, ay);
    localToStage(box_.xMax, box_.centerY(), bx, by);
    return std::abs(bx - ax);
}

// Ends the run where the train stands. With running_ cleared, a later tick or finish of that run
// does nothing more; the completion is called by finish, not here.
void TrainGroup::stop() {
    timer.cancel();
    tween.cancel();
    arrtween = GFunc::removeArrayTransition(arrtween ? &*arrtween : nullptr);
    running_ = false;
}

// --- number bubble ------------------------------------------------------------------

BubblePtr Func::c_bubble(int n) {
    auto g = std::make_shared<BubbleGroup>();
    g->func_ = this;
    g->name = n;
    const std::string num = std::to_string(n);
    g->obj = picture("number/" + num + ".png");
    g->obj->xScale = g->obj->yScale = 0.8;
    g->bg = picture("balloon/bbn.png");
    g->insert(g->obj);
    g->insert(g->bg);
    centreChildren(*g);
    g->hitCircleOn(*g->bg);  // round: the corners of its box are outside it
    g->xScale = g->yScale = 0.8;
    loadSoundInto(n, "number/" + num);
    return g;
}

// Pops the bubble in steps: a 10 ms wait, doScale, the bg picture hidden with "toBig", then the
// callback. After the wait and after the scaling the bubble is looked up again; if it is gone, the
// chain ends without the callback.
void BubbleGroup::no(std::function<void()> callback) {
    if (!func_) return;
    Func* f = func_;
    std::weak_ptr<BubbleGroup> weak = std::static_pointer_cast<BubbleGroup>(shared_from_this());
    f->global().timer.push_back(f->motion().after(
        10,
        [f, weak, callback] {
            auto b = weak.lock();
            if (!b || b->isRemoved()) return;
            // The body goes before the scaling, and only once: flag and function are both cleared,
            // so another no() skips this.
            if (b->isBody) {
                if (b->removeBody) b->removeBody();
                b->removeBody = nullptr;
                b->isBody = false;
            }
            f->animation().doScale(b, {.onComplete = [f, weak, callback] {
                                       auto bb = weak.lock();
                                       if (!bb || bb->isRemoved()) return;
                                       f->animation().hide(
                                           bb->bg,
                                           {.name = "toBig", .time = 100, .onComplete = [callback] {
                                                if (callback) callback();
                                            }});
                                   }});
        },
        lk::TimerOptions{.iterations = 1, .owner = weak}));
}

// --- balloon ---------------------------------------------------------------------

BalloonPtr Func::c_balloon() {
    auto g = std::make_shared<BalloonGroup>();
    g->func_ = this;
    g->colorIndex = global_.random.range(1, 5);
    g->obj = picture("balloon/bb" + std::to_string(g->colorIndex) + ".png");
    g->no2 = picture("balloon/no2.png");
    g->no1 = picture("balloon/no1.png");
    for (auto& p : {g->no2, g->no1}) {
        p->y = -35;
        p->alpha = 0;
    }
    g->insert(g->obj);
    g->insert(g->no2);
    g->insert(g->no1);
    centreChildren(*g);
    return g;
}

// Bursts the balloon: its picture vanishes at once, no1 grows, and both no pictures are
// transparent after about 250 ms, 150 of waiting and 100 of the last tween. The group itself is
// not removed here.
void BalloonGroup::no() {
    if (!func_) return;
    Func* f = func_;
    Global& global = f->global();
    lk::Motion& motion = f->motion();
    no1->xScale = no1->yScale = 0.001;
    no2->xScale = no2->yScale = 0.2;
    no1->alpha = no2->alpha = 0.9;
    obj->alpha = 0;
    insert(f->doTouch({no1->x, no1->y}, {.img = "star1", .len = 100, .sl = 5, .yroi = 50}));
    if (f->audio()) {
        if (auto s = global.audio.get(std::string("aballoon"))) f->audio()->play(s);
    }
    global.tween.push_back(
        motion.to(*no1, {{lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}, {lk::Prop::Alpha, 1}},
                  {.time = 200, .easing = lk::Ease::OutQuad}));
    // The later steps look the pictures up through refs, since either may be gone by then.
    lk::DisplayRef r1 = no1->ref(), r2 = no2->ref();
    global.timer.push_back(motion.after(
        150,
        [f, r1, r2] {
            auto n1 = r1.lock();
            if (!n1 || n1->isRemoved()) return;
            f->global().tween.push_back(f->motion().to(
                *n1, {{lk::Prop::XScale, 1.2}, {lk::Prop::YScale, 1.2}, {lk::Prop::Alpha, 0.5}},
                {.time = 100, .easing = lk::Ease::OutQuad, .onComplete = [r1, r2] {
                     if (auto a = r1.lock()) a->alpha = 0;
                     if (auto b = r2.lock()) b->alpha = 0;
                 }}));
        },
        lk::TimerOptions{.iterations = 1, .owner = r1}));
}

}  // namespace lumeko
