#include "lessons/common/rising_items.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::common {

namespace {

constexpr double kMoveMs = 10000;
constexpr double kSpawnMs = 2500;
constexpr double kNone = std::numeric_limits<double>::infinity();

// How each look lays out, moves and pops its items.
struct Style {
    double startX = 200;         // the left edge of the first of the four start items
    double rowEdge = 790;        // the start row moves left to end before this x
    bool rowRoomLimited = true;  // ... but no further than its first item's room
    double spawnTo = 600;        // a new item's left edge is drawn from 200 to this
    double spawnEdge = kNone;    // a new item ends before this x
    int extraTargets = 15;       // how many more times the target joins the pool
    const char* popSound = "bbn";
    int popChannel = 14;
    double sparkleDx = 10;
};

lk::Color tintOf(const ColorRow& row) {
    return {row.rgb[0], row.rgb[1], row.rgb[2], 1};
}

Style styleOf(RisingItemsParams p) {
    using C = RisingItemsParams::Carries;
    Style s;
    switch (p.carries) {
        case C::Letter:
            s.popChannel = 0;
            break;
        case C::Number:
            s.sparkleDx = p.drops ? 0 : 10;
            break;
        case C::Fruit:
            s.rowEdge = 796;
            s.rowRoomLimited = false;
            s.spawnTo = 700;
            s.spawnEdge = 796;
            s.popSound = "aballoon";
            break;
        case C::Shape:
        case C::Colour:
        case C::ShapeInColour:
            s.startX = p.carries == C::Shape ? 200 : 180;
            s.extraTargets = p.carries == C::ShapeInColour ? 10 : 5;
            break;
    }
    return s;
}

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

RisingItems::Look RisingItems::look() const {
    switch (params().carries) {
        case Carries::Letter:
            return Look::Letters;
        case Carries::Number:
            return Look::Numbers;
        case Carries::Fruit:
            return Look::Fruit;
        default:
            return Look::Shapes;
    }
}

void RisingItems::create(const lk::SceneEvent& e) {
    Lesson::create(e);
    // Drawn once a visit: neither a Replay nor the auto-solve draws it again.
    // (The fruit draws it as its content is built.)
    if (look() != Look::Fruit) need_ = global().random.range(5, 10);
}

RisingItems::Asked RisingItems::asked() const {
    const std::string& colour = colour_.name;
    switch (params().carries) {
        case Carries::Letter:
            return {" " + upper(target_), {"letter/" + target_}};
        case Carries::Number:
            return {" " + target_, {"number/" + target_}};
        case Carries::Fruit:
            return {" " + capitalizeFirst(target_), {"vocabulary/" + target_}};
        case Carries::Shape:
            return {" " + target_ + "s", {"shape/" + target_}};
        case Carries::Colour:
            return {" " + colour, {"color/" + colour}};
        case Carries::ShapeInColour:
            return {" " + target_ + "s that are the color " + colour,
                    {"shape/" + target_ + "s", "title/that_are_the_color", "color/" + colour}};
    }
    return {};
}

bool RisingItems::matches(const std::string& name, const ColorRow& colour) const {
    switch (params().carries) {
        case Carries::Colour:
            return colour.name == colour_.name;
        case Carries::ShapeInColour:
            return name == target_ && colour.name == colour_.name;
        default:
            return name == target_;
    }
}

std::shared_ptr<RisingItems::Item> RisingItems::makeItem(const std::string& name,
                                                         const ColorRow& colour, double bgAlpha,
                                                         bool spawned) {
    Func& f = app.func();
    auto b = std::make_shared<Item>();
    b->name = name;
    b->colour = colour;
    b->isOk = matches(name, colour);
    b->group = lk::Group::create();
    auto drop = [&](double scale) {
        return scaledPicture(
            "balloon/bongnuoc" + std::to_string(global().random.range(1, 3)) + ".png", scale);
    };
    switch (look()) {
        case Look::Letters:
        case Look::Numbers: {
            const bool letters = look() == Look::Letters;
            auto pic = scaledPicture((letters ? "letter/" : "number/") + name + ".png",
                                     letters ? 0.45 : 0.4);
            pic->name = name;
            b->obj = pic;
            b->bg =
                params().drops ? drop(letters ? 0.9 : 0.8) : scaledPicture("balloon/bbn.png", 0.6);
            b->bg->alpha = bgAlpha;
            b->group->insert(b->obj);
            b->group->insert(b->bg);
            break;
        }
        case Look::Shapes: {
            ShapePtr shape = f.c_shape(name, {.color = tintOf(colour)});
            shape->xScale = shape->yScale = name == "rectangle" ? 0.38 : 0.5;
            f.ScalseObj(*shape);
            if (name == "triangle") shape->y = -10;
            b->obj = shape;
            const bool small = spawned && params().carries == Carries::ShapeInColour;
            b->bg = scaledPicture("balloon/bbn.png", small ? 0.6 : 0.62);
            b->bg->alpha = bgAlpha;
            b->group->insert(b->obj);
            b->group->insert(b->bg);
            break;
        }
        case Look::Fruit:
            b->group->name = name;
            b->bg = scaledPicture(
                "balloon/bb" + std::to_string(global().random.range(1, 5)) + ".png", 0.8);
            b->bg->alpha = bgAlpha;
            b->obj = scaledPicture("vocabulary/" + name + ".png", 0.7);
            b->obj->alpha = 0.7;
            b->obj->y = -b->obj->contentBounds().height() / 2;
            b->group->insert(b->bg);
            b->group->insert(b->obj);
            break;
    }
    // Drops and balloons cross one another with clear margins round what
    // they show: a tap there belongs to whatever is drawn below it. A
    // bubble is drawn nearly clear inside, so it takes the whole of its
    // round, and nothing in the corners of its box.
    if (params().drops || look() == Look::Fruit) {
        b->bg->hitOnDrawn = true;
        if (auto pic = std::dynamic_pointer_cast<lk::Image>(b->obj)) pic->hitOnDrawn = true;
    } else {
        b->group->hitCircleOn(*b->bg);
    }
    // Numbers and fruit hear touches from the start (and let those they do
    // not take through); letters and shapes once they move.
    if (look() == Look::Numbers || look() == Look::Fruit) {
        std::weak_ptr<Item> wb = b;
        onTouch(*b->group, [this, wb](const lk::TouchEvent& e) {
            auto bb = wb.lock();
            return bb && onItemTouch(bb, e);
        });
    }
    bb_.push_back(b);
    return b;
}

double RisingItems::entryY(const lk::Bounds& box) const {
    return params().drops ? -box.yMax : 480 - box.yMin;
}

void RisingItems::placeAsSpawned(Item& b) {
    const Style st = styleOf(params());
    const lk::Bounds box = b.group->contentBounds();
    b.group->x = std::min(double(global().random.range(200, int(st.spawnTo))) - box.xMin,
                          st.spawnEdge - box.xMax);
    b.group->y = entryY(box);
}

lk::GroupPtr RisingItems::buildContent() {
    Global& g = global();
    Random& rnd = g.random;
    const Style st = styleOf(params());
    if (need_ == 0) need_ = rnd.range(5, 10);
    auto view = lk::Group::create();
    bb_.clear();
    slots_.clear();
    spawner_.cancel();
    count_ = 0;
    firstStarted_ = false;
    // The target and the four start items, each taken out of the pool so
    // that the four differ (shapes: in shape and in colour); the first
    // carries the target.
    std::vector<std::string> names;
    std::vector<ColorRow> colours;
    if (ofShapes()) {
        pool_ = g.shape;
        colourPool_ = g.color;
        target_ = pick(rnd, pool_);
        colour_ = pick(rnd, colourPool_);
        std::string s = target_;
        ColorRow c = colour_;
        if (params().carries == Carries::Shape) c = pick(rnd, colourPool_);
        if (params().carries == Carries::Colour) s = pick(rnd, pool_);
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                s = pick(rnd, pool_);
                c = pick(rnd, colourPool_);
            }
            names.push_back(s);
            colours.push_back(c);
            pool_.erase(std::find(pool_.begin(), pool_.end(), s));
            const std::string cn = c.name;
            colourPool_.erase(std::find_if(colourPool_.begin(), colourPool_.end(),
                                           [&](const ColorRow& r) { return r.name == cn; }));
        }
    } else {
        pool_ = look() == Look::Letters   ? consonants(g)
                : look() == Look::Numbers ? numberNames(g)
                                          : g.fruit;
        target_ = takeOne(rnd, pool_);
    }
    double left = st.startX;
    for (std::size_t i = 0; i < 4; ++i) {
        // (Each name is drawn just before its item is made, which may draw its bubble.)
        if (!ofShapes()) {
            names.push_back(i == 0 ? target_ : takeOne(rnd, pool_));
            colours.emplace_back();
        }
        auto b = makeItem(names[i], colours[i], 1, false);
        const lk::Bounds box = b->group->contentBounds();
        b->group->x = left - box.xMin;
        b->group->y = entryY(box);
        b->group->alpha = 0;
        slots_.push_back({b->group->x, b->group->y});
        left += box.width() + 20;
        view->insert(b->group);
    }
    // Four items side by side reach past the right edge from the first
    // slot: the row moves left so that every start item can be seen.
    const double overflow = left - 20 - st.rowEdge;
    if (overflow > 0 && !bb_.empty()) {
        const double room = bb_.front()->group->contentBounds().xMin - 10;
        const double shift = st.rowRoomLimited ? std::min(overflow, std::max(0.0, room)) : overflow;
        for (std::size_t i = 0; i < bb_.size(); ++i) {
            bb_[i]->group->x -= shift;
            slots_[i].x -= shift;
        }
    }
    words_.clear();
    for (const std::string& name : asked().sounds) words_.push_back(loadSound(name));
    if (look() == Look::Numbers) group().slots.bbLastObj = bb_.back()->obj;
    fadeOutOnLeave();
    return view;
}

Question RisingItems::question() {
    // The numbers' lessons all ask with learn2's question.
    const std::string key = look() == Look::Numbers ? "learn2" : info().askKey();
    editQuestion(key).appendCaption(asked().caption);
    Question q;
    q.entry = global().question(info().category, key);
    if (params().carries == Carries::ShapeInColour) q.size = 27;
    q.extraSounds = words_;
    return q;
}

double RisingItems::showQuestion() {
    const double len = Lesson::showQuestion();
    // No fruit balloon is taken while the question plays and the first come in.
    if (look() == Look::Fruit) global().isTouch = true;
    // The words right after the question voice (the start begins a new play).
    sayAfterQuestion(len, words_, look() == Look::Letters);
    return len;
}

std::vector<lk::SoundPtr> RisingItems::winWords() const {
    if (params().carries == Carries::ShapeInColour && words_.size() == 3)
        return {words_[2], words_[0]};
    return {words_.front()};
}

void RisingItems::say(std::vector<lk::SoundPtr> sounds, std::function<void()> then) {
    if (sounds.empty()) {
        if (then) then();
        return;
    }
    lk::SoundPtr first = sounds.front();
    sounds.erase(sounds.begin());
    playSound(first, 3, [this, sounds, then] { say(sounds, then); });
}

void RisingItems::start() {
    if (!firstStarted_) {
        // The first start (also when a Replay cut the question short).
        firstStarted_ = true;
        firstStart();
    } else {
        replay();
    }
}

void RisingItems::firstStart() {
    Random& rnd = global().random;
    std::vector<Point> slots = slots_;
    if (look() == Look::Numbers) {
        std::vector<Point> free = slots_;
        slots.clear();
        for (std::size_t i = 0; i < 4 && !free.empty(); ++i) {
            const int k = rnd.range(0, int(free.size()) - 1);
            slots.push_back(free[std::size_t(k)]);
            free.erase(free.begin() + k);
        }
    } else {
        std::shuffle(slots.begin(), slots.end(), rnd.engine());
    }
    for (std::size_t i = 0; i < 4 && i < bb_.size() && i < slots.size(); ++i) {
        auto b = bb_[i];
        b->group->x = slots[i].x;
        b->group->y = slots[i].y;
        if (look() == Look::Fruit) b->obj->alpha = 1;
        std::weak_ptr<Item> wb = b;
        app.animation().show(b->group, {.time = 800, .onComplete = bind([this, wb] {
                                                         if (auto bb = wb.lock()) {
                                                             listen(bb);
                                                             move(bb);
                                                         }
                                                     })});
    }
    // From the first spawn on any item may come, the target most often. The
    // pools are the task's, filled here and not in the step below: a Replay
    // or a resume in this first second sweeps that step away, and its new
    // spawner must still draw the target.
    {
        Global& g = global();
        const int extra = styleOf(params()).extraTargets;
        switch (look()) {
            case Look::Letters:
                pool_ = g.letter;
                break;
            case Look::Numbers:
                pool_ = numberNames(g);
                break;
            case Look::Fruit:
                pool_ = g.fruit;
                break;
            case Look::Shapes:
                pool_ = g.shape;
                colourPool_ = g.color;
                break;
        }
        if (look() == Look::Fruit) {
            for (std::size_t i = 0; i < g.fruit.size(); ++i) pool_.push_back(target_);
        } else if (params().carries != Carries::Colour) {
            for (int i = 0; i < extra; ++i) pool_.push_back(target_);
        }
        if (params().carries == Carries::Colour || params().carries == Carries::ShapeInColour)
            for (int i = 0; i < extra; ++i) colourPool_.push_back(colour_);
    }
    after(1000, [this] {
        ready();
        std::vector<lk::DisplayPtr> four;
        for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) four.push_back(bb_[i]->group);
        offerToRemote(four);
        startSpawner(false);
    });
}

void RisingItems::replay() {
    // The target and the pools stay; what moves bursts, and a new spawner's
    // first tick frees input. The numbers count their pops afresh.
    if (look() == Look::Numbers) {
        count_ = 0;
    } else {
        control().stopBaby(true);
    }
    spawner_.cancel();
    // An item in the middle of its pop goes too: the Replay ended its pop.
    burstAllBut(nullptr);
    startSpawner(true);
}

void RisingItems::startSpawner(bool unlockFirst) {
    spawner_.cancel();
    auto first = std::make_shared<bool>(unlockFirst);
    spawner_ = ownTimer(
        kSpawnMs,
        [this, first] {
            if (*first) {
                *first = false;
                ready();
            }
            spawn();
        },
        0);
}

void RisingItems::spawn() {
    Random& rnd = global().random;
    const std::string name = pick(rnd, pool_);
    const ColorRow colour = ofShapes() ? pick(rnd, colourPool_) : ColorRow{};
    auto b = makeItem(name, colour, params().drops ? 0.5 : 1, true);
    placeAsSpawned(*b);
    group().insert(b->group);
    if (look() == Look::Numbers) group().slots.bbLastObj = b->obj;
    listen(b);
    move(b);
    registerLive();
}

void RisingItems::listen(const std::shared_ptr<Item>& b) {
    if (b->listening || !b->live()) return;
    b->listening = true;
    if (look() == Look::Numbers || look() == Look::Fruit) return;  // heard from the start
    std::weak_ptr<Item> wb = b;
    onTouch(*b->group, [this, wb](const lk::TouchEvent& e) {
        auto bb = wb.lock();
        return bb && onItemTouch(bb, e);
    });
}

void RisingItems::move(const std::shared_ptr<Item>& b) {
    if (!b->live()) return;
    if (params().drops) b->bg->alpha = 0.5;
    const double h = b->group->contentBounds().height();
    const double to = params().drops ? 480 + h : -h;
    std::weak_ptr<Item> wb = b;
    // The lesson keeps its moves: it stops them at a pop, a Replay, the win and the hide.
    b->tween = ownTween(*b->group, {{lk::Prop::Y, to}}, {.time = kMoveMs, .onComplete = [this, wb] {
                                                             if (auto bb = wb.lock())
                                                                 leaveStage(bb);
                                                         }});
}

void RisingItems::leaveStage(const std::shared_ptr<Item>& b) {
    b->tween = {};
    // A popped item still saying its name stays (out of sight) until the
    // name has ended, so that the last one can still come up big.
    if (b->saying || !b->live()) return;
    b->listening = false;
    removeItem(*b);
    registerLive();
}

void RisingItems::removeItem(Item& b) {
    if (b.group) b.group->removeSelf();
    if (ofShapes()) releaseUnused(b.name);
}

void RisingItems::releaseUnused(const std::string& shape) {
    // Shapes of one name share the sound the shape builder loads; it goes
    // when the last item carrying it has.
    for (const auto& o : bb_)
        if (o->name == shape && o->live()) return;
    Global& g = global();
    if (auto s = g.audio.get(shape)) app.audio().dispose(s);
    g.audio.erase(shape);
}

// Letters and shapes stop hearing touches at a pop or a burst; numbers and
// fruit keep the listener they were made with, which lets touches through
// once they take no taps.
void RisingItems::stopHearing(Item& b) {
    if (look() == Look::Letters || ofShapes()) stopTouches(*b.group);
}

void RisingItems::burst(const std::shared_ptr<Item>& b) {
    if (!b->live()) return;
    Animation& anim = app.animation();
    stopHearing(*b);
    b->listening = false;
    b->tween.cancel();
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    std::weak_ptr<Item> wb = b;
    anim.hide(b->obj, {.time = 100, .onComplete = bind([this, wb] {
                                        if (auto bb = wb.lock())
                                            if (bb->live()) removeItem(*bb);
                                        registerLive();
                                    })});
}

void RisingItems::burstAllBut(const std::shared_ptr<Item>& keep) {
    for (auto& b : bb_)
        if (b != keep && b->live()) burst(b);
}

void RisingItems::registerLive() {
    // While the overlay's column is open its buttons hold the focus.
    if (!onScreen() || decided() || !firstStarted_ || control().isShow) return;
    std::vector<lk::DisplayPtr> items;
    for (auto& o : bb_)
        if (o->live() && o->listening) items.push_back(o->group);
    offerLive(std::move(items));
}

bool RisingItems::onItemTouch(const std::shared_ptr<Item>& b, const lk::TouchEvent& e) {
    // What a touch the item does not act on does: letters and numbers let
    // the other phases through, shapes take every touch, a fruit balloon
    // every touch while it takes taps.
    const Look lo = look();
    if (e.phase != lk::TouchPhase::Began)
        return lo == Look::Shapes || (lo == Look::Fruit && b->listening);
    if (!b->listening) return lo == Look::Letters || lo == Look::Shapes;
    if (lo == Look::Numbers) {
        // A number taken closes all of the column.
        if (!acceptTouch()) return false;
        control().hideMenu(true);
        app.audio().stop(3);
    } else {
        if (global().isTouch || decided()) return true;
        app.audio().stop(3);
        if (!acceptTouch()) return true;
    }
    tap(b, e);
    return true;
}

void RisingItems::tap(const std::shared_ptr<Item>& b, const lk::TouchEvent& e) {
    Animation& anim = app.animation();
    const Style st = styleOf(params());
    if (!b->isOk) {
        if (look() != Look::Numbers) control().hideMenu();
        click();
        if (look() == Look::Fruit) {
            anim.doScale(b->obj);
        } else {
            anim.doTouchSquash(b->obj);
        }
        wrongAnswer();
        return;
    }
    if (look() == Look::Fruit) {
        group().insert(app.func().doTouch({e.x, e.y}, {.img = "star1", .len = 70, .sl = 4}));
    } else {
        sparkleAt(b->group, {.img = "star1", .len = 70, .sl = 8}, nullptr, st.sparkleDx);
    }
    ++count_;
    const bool last = count_ >= need_;
    if (last) {
        finalAnswer();  // also ends the spawner
    } else if (look() != Look::Numbers) {
        rightAnswer();
    }
    stopHearing(*b);
    b->listening = false;
    b->saying = true;
    anim.doTouchSquash(look() == Look::Numbers ? b->obj : b->group);
    // A popped letter stays where it was hit; the others drift on while named.
    if (look() == Look::Letters) b->tween.cancel();
    const double popMs = playSound(global().audio.get(st.popSound), st.popChannel);
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    registerLive();
    std::weak_ptr<Item> wb = b;
    auto name = [this, wb, last] {
        playSound(words_.front(), 3, [this, wb, last] {
            if (auto bb = wb.lock()) nameEnded(bb, last);
        });
    };
    // A letter is named halfway through its pop.
    if (look() == Look::Letters) {
        after(popMs / 2, name);
    } else {
        name();
    }
}

void RisingItems::nameEnded(const std::shared_ptr<Item>& b, bool last) {
    b->tween.cancel();
    if (last) {
        lastPop(b);
        return;
    }
    if (look() == Look::Numbers) {
        takeNextTap();
    } else {
        // Input is free when the name ends, whatever became of the item.
        global().isTouch = false;
    }
    b->saying = false;
    if (b->live()) {
        std::weak_ptr<Item> wb = b;
        app.animation().hide(b->obj, {.time = 100, .onComplete = bind([this, wb] {
                                                       if (auto bb = wb.lock())
                                                           if (bb->live()) removeItem(*bb);
                                                   })});
    }
    registerLive();
}

void RisingItems::lastPop(const std::shared_ptr<Item>& b) {
    if (params().carries == Carries::ShapeInColour) {
        group().slots.groupImg = b->obj;
    } else {
        group().slots.img = b->obj;
    }
    burstAllBut(b);
    spawner_.cancel();
    std::weak_ptr<Item> wb = b;
    // Shapes come up big half a second after they have faded; the others
    // half a second after their name.
    app.animation().hide(b->obj, {.time = 100, .onComplete = bind([this, wb] {
                                                   auto bb = wb.lock();
                                                   if (!bb) return;
                                                   bb->saying = false;
                                                   standBig(*bb, true);
                                                   if (!bb->group->parent())
                                                       group().insert(bb->group);
                                                   if (ofShapes())
                                                       after(500, [this, bb] { showBig(bb); });
                                               })});
    if (!ofShapes()) after(500, [this, b] { showBig(b); });
}

void RisingItems::standBig(Item& b, bool afterPop) {
    Func& f = app.func();
    lk::DisplayObject& obj = *b.obj;
    const double h = obj.contentBounds().height();
    b.group->x = 400;
    switch (look()) {
        case Look::Fruit:
            // The balloon below the centre by 0.6 of the picture's height at
            // balloon size, the picture where it hung on the balloon.
            b.group->y = 240 + 0.6 * h;
            b.group->xScale = b.group->yScale = 1;
            obj.xScale = global().dxScale;
            obj.yScale = global().dyScale;
            return;
        case Look::Numbers:
            obj.xScale = obj.yScale = 0.8;
            break;
        default:
            obj.xScale = obj.yScale = 1;
            break;
    }
    f.ScalseObj(obj);
    b.group->y = afterPop ? 240 + h / 2 : 240;
    if (ofShapes())
        group().slots.bbLastObj = bb_.empty() ? lk::DisplayRef{} : lk::DisplayRef(bb_.back()->obj);
}

void RisingItems::showBig(const std::shared_ptr<Item>& b) {
    Animation& anim = app.animation();
    b->group->alpha = 1;
    b->bg->alpha = 0;
    // The squash comes back to the size it first met: the big size, not the
    // size of an item squashed when it was popped.
    AniState& st = Animation::ani(*b->obj);
    st.dxs.reset();
    st.dys.reset();
    auto obj = b->obj;
    auto sayAndWin = [this, obj] {
        app.animation().doTouchSquash(obj);
        say(winWords(), [this] { win(); });
    };
    // Numbers and shapes squash as they come in, letters and fruit once in.
    if (look() == Look::Numbers || ofShapes()) {
        anim.show(obj, {.time = 300});
        sayAndWin();
    } else {
        anim.show(obj, {.time = 300, .onComplete = bind(sayAndWin)});
    }
}

void RisingItems::autoSolve() {
    Random& rnd = global().random;
    app.audio().stop(3);
    spawner_.cancel();
    burstAllBut(nullptr);
    // One more item with the target, standing still in the middle.
    std::string name = target_;
    ColorRow colour = colour_;
    if (params().carries == Carries::Shape) colour = pick(rnd, colourPool_);
    if (params().carries == Carries::Colour) name = pick(rnd, pool_);
    auto b = makeItem(name, colour, 0, false);
    // Numbers and fruit make it as a spawned one is made.
    if (look() == Look::Numbers || look() == Look::Fruit) placeAsSpawned(*b);
    group().insert(b->group);
    b->obj->alpha = 0;
    standBig(*b, false);
    if (look() == Look::Numbers) group().slots.img = b->obj;
    if (ofShapes()) group().slots.groupImg = b->obj;
    group().slots.bbLastObj = b->obj;
    if (ofShapes()) click();
    showBig(b);
}

void RisingItems::cleanUp() {
    spawner_.cancel();
    for (auto& b : bb_) b->tween.cancel();
    if (ofShapes()) {
        Global& g = global();
        for (auto& b : bb_) {
            if (auto s = g.audio.get(b->name)) app.audio().dispose(s);
            g.audio.erase(b->name);
        }
    }
}

}  // namespace lumeko::lessons::common
