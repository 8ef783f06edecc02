/*
 * Lays out twenty pictures and lets the child number the ones that show the asked fruit.
 * buildContent draws the amount, the fruit and the grid, and start deals the grid's places out
 * afresh. A tap goes through onTap to countPicture, and the tap that brings count_ up to ran_
 * leads on to finale, which ends in win. autoSolve sends the uncounted pictures through the same
 * countPicture and finale on a timetable. Taps and timers know a picture by its index in obj_, so
 * that order must not change after buildContent.
 */
#include "lessons/counting/find_all_kind.hpp"

#include <algorithm>

#include "framework/content.hpp"
#include "framework/control.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::counting {

FindAllKind::FindAllKind(App& a, LessonInfo info) : CountingLesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr FindAllKind::buildScenery() {
    auto bg = lk::Group::create();
    bg->insert(app.func().whiteBoard(440, 440, true, 0.95));
    return bg;
}

lk::GroupPtr FindAllKind::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    const auto pool = numberNames(g);
    // ran_ is one more than the amount, because count_ holds the next number to give: with 4 named
    // pictures ran_ is 5, and the fourth tap moves count_ from 4 to 5.
    ran_ = std::stoi(pool[std::size_t(rnd.range(5, 21) - 1)]) + 1;
    std::vector<std::string> words(g.fruit.begin(), g.fruit.end());
    // Two words are the least that work: one is taken out as the asked fruit, and pick still needs
    // one for the other pictures.
    if (words.size() < 2) words = {"apple", "banana"};
    const int at = rnd.range(0, int(words.size()) - 1);
    fruit_ = words[std::size_t(at)];
    words.erase(words.begin() + at);
    sound_ = loadSound("vocabulary/" + fruit_);
    obj_.clear();
    homes_.clear();
    double x = 0, top = 0;
    for (int i = 1; i <= 20; ++i) {
        Picture p;
        // The named pictures come first in obj_. start relies on this when it sets isOk again by
        // index, and it mixes only their places.
        p.word = i <= named() ? fruit_ : common::pick(rnd, words);
        p.isOk = i <= named();
        p.obj = lk::Group::create();
        p.bg = picture("vocabulary/" + p.word + ".png");
        p.bg->alpha = 0.75;
        p.obj->insert(p.bg);
        p.obj->xScale = p.obj->yScale = 0.45;
        const lk::Bounds b = p.obj->contentBounds();
        p.obj->x = x + b.width() / 2;
        p.obj->y = top + b.height() / 2;
        x += b.width() + 15;
        // Breaks after 7 and 14 give rows of 7, 7 and 6; the step down uses the height of the
        // row's last picture.
        if (i == 7 || i == 14) {
            x = 0;
            top += b.height() + 10;
        }
        p.obj->alpha = 0;
        view->insert(p.obj);
        homes_.push_back({p.obj->x, p.obj->y});
        // The listener keeps an index, since a pointer into obj_ would dangle once push_back moves
        // the vector.
        const std::size_t k = obj_.size();
        listenBegan(*p.obj, [this, k] { onTap(k); });
        obj_.push_back(p);
    }
    // Fitting comes before centring because it changes the view's bounds. homes_ are in the view's
    // own coordinates, so moving the view afterwards leaves them valid.
    fitOnBoard(*view);
    const lk::Bounds vb = view->contentBounds();
    view->x = 440 - vb.centerX();
    view->y = (onTablet() ? 270 : 240) - vb.centerY();
    view->y -= mascotClearLift(control(), view->contentBounds());
    return view;
}

// Seven pictures a row at their size are wider than the board's face, and
// the third row would stand beside the mascot: the pictures and their homes
// are made smaller to fit the face, and the rows are raised above the mascot.
void FindAllKind::fitOnBoard(lk::Group& view) {
    std::shared_ptr<BoardGroup> board;
    if (auto bg = group().bg)
        for (const auto& c : bg->children())
            if (auto b = std::dynamic_pointer_cast<BoardGroup>(c)) board = b;
    if (!board || !board->obj2) return;
    constexpr double kInset = 12;
    const lk::Bounds face = board->obj2->drawnBounds();
    const lk::Bounds vb = view.contentBounds();
    if (vb.width() <= 0 || vb.height() <= 0) return;
    // The factor is at most 1, so small rows are never enlarged. A face 400 wide leaves 376
    // between the insets, and rows 470 wide then get 0.8, unless the height asks for less.
    const double f = std::min({1.0, (face.width() - 2 * kInset) / vb.width(),
                               (face.height() - 2 * kInset) / vb.height()});
    if (f >= 1) return;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        auto& o = *obj_[i].obj;
        o.xScale *= f;
        o.yScale *= f;
        o.x *= f;
        o.y *= f;
        homes_[i] = {o.x, o.y};
    }
}

Question FindAllKind::question() {
    editQuestion().appendCaption(capitalizeFirst(fruit_));
    Question q = Lesson::question();
    q.extraSounds = {sound_};
    return q;
}

double FindAllKind::showQuestion() {
    const double len = Lesson::showQuestion();
    sayAfterQuestion(len, {sound_});
    return len;
}

void FindAllKind::start() {
    count_ = 1;
    // Each picture takes a random place and removes it from this copy, so no two share one; homes_
    // itself stays whole for the next start.
    std::vector<Point> free = homes_;
    Random& rnd = global().random;
    const bool first = first_;
    first_ = false;
    for (auto& p : obj_) {
        if (p.num) {
            p.num->removeSelf();
            p.num = nullptr;
        }
        p.isOk = p.word == fruit_ && &p - obj_.data() < named();
        const int k = rnd.range(0, int(free.size()) - 1);
        const Point h = free[std::size_t(k)];
        free.erase(free.begin() + k);
        Animation::placeHome(*p.obj, h.x, h.y);
        // Only on the first start do pictures ignore taps until they have grown in; later starts
        // leave listening as it is.
        if (first) p.listening = false;
        showPreset(p.obj, {.name = "toBig", .time = 300, .onComplete = [this, o = p.obj] {
                               for (auto& q : obj_)
                                   if (q.obj == o) q.listening = true;
                           }});
    }
    after(400, [this] {
        ready();
        offerToRemote(obj_, &Picture::obj, {.row = 3});
    });
}

int FindAllKind::countPicture(std::size_t i) {
    Picture& p = obj_[i];
    // Cleared at once, so a picture gets one number per round even if it is tapped again while the
    // voice plays.
    p.isOk = false;
    const int k = count_++;
    numberVoice(k);
    p.num = numberPicture(std::to_string(k), 0.5);
    p.num->x = p.bg->x;
    p.num->y = p.bg->y;
    p.num->alpha = 0;
    // The number is a child of the picture's group, so it moves and scales with it, and finale can
    // show it alone.
    p.obj->insert(p.num);
    return k;
}

void FindAllKind::onTap(std::size_t i) {
    Picture& p = obj_[i];
    // acceptTouch comes last, so a tap on another fruit or on a counted picture returns without
    // calling it.
    if (!p.isOk || !p.listening || !acceptTouch()) return;
    control().hideMenu(true);
    pulse(p.obj);
    stopChannel(2);
    click();
    sparkleAt(p.obj, {.img = "star1", .len = 40, .sl = 8, .scale = 0.4});
    const int k = countPicture(i);
    showPreset(p.num, {.name = "toBig", .time = 300});
    // Read after countPicture has moved count_ on, and kept for the voice's callback, which either
    // starts the finale or takes the next tap.
    const bool last = count_ >= ran_;
    if (last) finalAnswer();
    playSound(numberVoice(k), 2, [this, i, last] {
        if (last) {
            finale(i);
        } else {
            takeNextTap();
        }
    });
}

void FindAllKind::finale(std::size_t last) {
    for (auto& p : obj_) hidePreset(p.obj, {.name = "toSmall", .time = 500});
    // The wait outlasts the 500 ms shrink, so the last picture is moved while it is out of sight.
    after(600, [this, last] {
        Picture& p = obj_[last];
        double lx = 0, ly = 0;
        group().view->stageToLocal(400, onTablet() ? 270 : 240, lx, ly);
        Animation::placeHome(*p.obj, lx, ly);
        group().view->toFront(*p.obj);
        // With the fruit hidden, only the number inside the group comes back.
        p.bg->isVisible = false;
        AniState& st = Animation::ani(*p.obj);
        st.xScaleAni = 1.5;
        st.yScaleAni = 1.5;
        showPreset(p.obj,
                   {.name = "toBig", .time = 300, .onComplete = [this, o = p.obj] { pulse(o); }});
        playSound(numberVoice(named()), 2, [this] { win(); });
    });
}

void FindAllKind::autoSolve() {
    stopChannel(2);
    double d = 100;
    std::size_t last = obj_.size();
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (!obj_[i].isOk) continue;
        // Numbers are given now and only their show is delayed. With two of five counted and
        // voices of 500 ms, 3, 4 and 5 appear at 100, 700 and 1300, and the finale starts at 2100.
        const int k = countPicture(i);
        last = i;
        after(d, [this, i, k] {
            Picture& p = obj_[i];
            pulse(p.obj);
            sparkleAt(p.obj, {.img = "star1", .len = 40, .sl = 8, .scale = 0.4});
            showPreset(p.num, {.name = "toBig", .time = 300});
            playSound(numberVoice(k), 0);
        });
        d += voiceLength(k) + 100;
    }
    // last still at its starting value means nothing was left to count, so there is no picture to
    // enlarge.
    if (last == obj_.size()) {
        win();
        return;
    }
    after(d + 200, [this, last] { finale(last); });
}

}  // namespace lumeko::lessons::counting
