/*
 * Shows two baskets with different numbers of apples and asks for one of the two counts. Building
 * the content draws both counts and picks the asked basket, which the question's caption and voice
 * then read, so it has to run first. A touch speaks the basket's count and lets it be dragged;
 * letting go chooses it, and the verdict waits for the voice. The asked basket then goes on to a
 * counting scene that ends in the win, and the automatic solution enters that same scene directly.
 */
#include "lessons/counting/which_basket.hpp"

#include <algorithm>

#include "framework/control.hpp"

namespace lumeko::lessons::counting {

// The numerals lie on top of each other, all hidden, in the order of the global number list.
// exitAndCount shows them one at a time, using the counted value as the index.
lk::GroupPtr WhichBasket::buildScenery() {
    auto bg = lk::Group::create();
    numerals_.clear();
    for (const auto& n : global().number) {
        auto p = numberPicture(n, 0.5);
        p->alpha = 0;
        bg->insert(p);
        numerals_.push_back(p);
    }
    const lk::Bounds b = bg->contentBounds();
    bg->x = 800 - 0.7 * b.width();
    bg->y = 1.3 * b.height();
    return bg;
}

lk::GroupPtr WhichBasket::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    std::vector<std::string> pool(g.number.begin(), g.number.end());
    const int left = rnd.range(2, 8);
    // Taking the left count out of the pool keeps the right one different from it. With 5 removed,
    // position 5 holds "6" and position 7 holds "8".
    pool.erase(pool.begin() + left);
    // "2" to "8" now stand at the positions 2 to 7.
    const int right = std::stoi(pool[std::size_t(rnd.range(2, 7))]);
    rs4_ = rnd.range(1, 2);
    num_.clear();
    double edge = 0;
    for (int k = 0; k < 2; ++k) {
        Basket b;
        b.count = k == 0 ? left : right;
        // The asked side is stored as 1 or 2 while k starts at 0. Exactly one basket gets the
        // flag.
        b.isOk = k + 1 == rs4_;
        numberVoice(b.count);
        b.obj = lk::Group::create();
        auto basket = lk::Group::create();
        // The parts go in from back to front: the basket, then the apples, then its front picture,
        // so the apples seem to lie inside.
        b.top = picture("play/gio3_1.png");
        basket->insert(b.top);
        b.obj->insert(basket);
        b.item = lk::Group::create();
        for (int a = 1; a <= b.count; ++a) {
            auto p = picture("vocabulary/apple2.png", 0.45);
            const lk::Bounds ab = p->contentBounds();
            // Rows of four, with the apples overlapping by half their width and height. The sixth
            // apple has column 1 and row 1, so it stands at x = one apple width and y = half a
            // height.
            const int col = (a - 1) % 4;
            const int row = (a - 1) / 4;
            p->x = col * ab.width() / 2 + ab.width() / 2;
            p->y = row * ab.height() / 2;
            b.item->insert(p);
            b.apples.push_back({p, {}});
            numberVoice(a);
        }
        const lk::Bounds ib = b.item->contentBounds();
        // Centres the heap on the basket: the bracket is how far the heap's left edge lies from
        // its own origin, and taking it off puts that edge at minus half the width.
        b.item->x = -ib.width() / 2 - (ib.xMin - b.item->x);
        b.item->y = -0.8 * ib.height();
        b.obj->insert(b.item);
        b.front = picture("play/gio3_2.png");
        b.obj->insert(b.front);
        const double w = b.top->contentBounds().width();
        // With baskets of width w the centres come to w/2 and w + 100 + w/2, which leaves a gap of
        // 100.
        b.obj->x = edge + (k == 0 ? w / 2 : 100 + w / 2);
        edge += w;
        b.obj->y = 0;
        b.home = {b.obj->x, 0};
        b.obj->alpha = 0;
        view->insert(b.obj);
        // The index is kept for the listener because the local basket is moved into the vector
        // below.
        const std::size_t i = num_.size();
        listen(*b.obj, [this, i](const lk::TouchEvent& e) { onTouch(i, e); });
        num_.push_back(std::move(b));
    }
    const lk::Bounds vb = view->contentBounds();
    // Puts the middle of the pair at x 448, whatever the widths; the left bound is taken off
    // because the view's contents need not begin at 0.
    view->x = 0.56 * 800 - vb.width() / 2 - vb.xMin;
    view->y = 240 + vb.height() / 2;
    return view;
}

Question WhichBasket::question() {
    const int n = num_[std::size_t(rs4_ - 1)].count;
    // The asked number completes the caption, and its voice is added to the question's sounds.
    editQuestion().appendCaption(" " + std::to_string(n) + " ?");
    Question q = Lesson::question();
    q.extraSounds = {numberVoice(n)};
    return q;
}

double WhichBasket::showQuestion() {
    const double len = Lesson::showQuestion();
    // The number is said after the question's own voice, whose length is what this returns.
    sayAfterQuestion(len, {numberVoice(num_[std::size_t(rs4_ - 1)].count)});
    return len;
}

void WhichBasket::start() {
    if (first_) group().insert(group().geff);  // the effects over the content here
    if (!first_) {
        // On a later start the baskets may stand where a drag or the counting scene left them, so
        // they go home hidden and come in again.
        for (auto& b : num_) {
            b.obj->alpha = 0;
            b.obj->x = b.home.x;
            b.obj->y = b.home.y;
        }
    }
    first_ = false;
    ownTimer(100, [this] {
        for (auto& b : num_) showPreset(b.obj, {.name = "rightAlpha", .time = 300, .len = 100});
        // Touches open once the 300 ms entrance is over.
        ownTimer(300, [this] {
            ready();
            offerToRemote(num_, &Basket::obj);
        });
    });
}

void WhichBasket::onTouch(std::size_t i, const lk::TouchEvent& e) {
    Basket& b = num_[i];
    if (e.phase == lk::TouchPhase::Began) {
        if (!acceptTouch()) return;
        control().hideMenu(true);
        // Touching the other basket cuts off the count still being said.
        stopChannel(3);
        click();
        playSound(numberVoice(b.count), 3);
        holdTouch(b.obj.get(), e.id);
        // The place to return to on release. The grip is cleared as well, so that the drag begins
        // from this finger.
        b.origin = {b.obj->x, b.obj->y};
        b.grip.taken = false;
        pulse(b.item);
        sparkleAt(b.obj, {.img = "star3", .len = 50, .sl = 3});
        return;
    }
    // Moves and releases count only for the finger that holds the basket.
    if (!e.focused) return;
    if (e.phase == lk::TouchPhase::Moved) {
        dragWithFinger(*b.obj, e, b.grip, group().view.get());
        return;
    }
    holdTouch(nullptr, e.id);
    b.obj->x = b.origin.x;
    b.obj->y = b.origin.y;
    if (decided()) return;
    // Where it was let go does not matter: the basket is chosen.
    if (b.isOk) finalAnswer();
    after(voiceLength(b.count), [this, i] {
        if (num_[i].isOk) {
            exitAndCount(i);
        } else {
            wrongAnswer();
        }
    });
}

void WhichBasket::exitAndCount(std::size_t i) {
    Basket& b = num_[i];
    // With two baskets, 1 - i is the other one.
    hidePreset(num_[1 - i].obj, {.name = "rightAlpha", .time = 300, .len = 50});
    // Down to count its apples out, as far as the stage's bottom edge lets
    // it: the full way took the basket's foot off the stage.
    const double room = 480 - 4 - b.obj->contentBounds().yMax;
    // Up to four apples allow a descent of 60, more allow 50, and the room below can shorten it. A
    // lower edge at 440 leaves 36, so the basket sinks 36; an edge below 476 gives no descent.
    const double down = std::clamp(room, 0.0, b.apples.size() > 4 ? 50.0 : 60.0);
    tween(*b.obj, {{lk::Prop::X, 400}, {lk::Prop::Y, b.home.y + down}},
          {.time = 400, .easing = lk::Ease::InQuad, .onComplete = [this, i] {
               after(100, [this, i] {
                   Basket& bk = num_[i];
                   // One counter is the time at which an apple leaves, the other its sideways
                   // offset in the row.
                   double t = 100;
                   double u = 100;
                   for (std::size_t a = 0; a < bk.apples.size(); ++a) {
                       const int value = int(a) + 1;
                       auto& apple = bk.apples[a].obj;
                       const lk::Bounds ab = apple->contentBounds();
                       // The fifth apple starts a second row: the offset begins again and one
                       // apple height is added.
                       if (a == 4) u = 100;
                       const double v = a >= 4 ? ab.height() : 0;
                       // The target builds on the apple's place in the heap, where neighbours are
                       // already half a width apart. With the 1.3 widths added per apple they land
                       // 1.8 widths apart.
                       const Point to{apple->x - 500 + u, apple->y - 200 + v};
                       u += 1.3 * ab.width();
                       after(t, [this, i, a, value, to] {
                           Basket& k = num_[i];
                           if (value > 1)
                               hidePreset(numerals_[std::size_t(value - 1)], {.name = "topAlpha"});
                           showPreset(numerals_[std::size_t(value)], {.name = "topAlpha"});
                           // Remembered so that afterPraise can take away the last numeral.
                           shownNumeral_ = value;
                           playSound(numberVoice(value), 0);
                           auto& ap = k.apples[a];
                           ap.trail = sparkleTrail(ap.obj, trailSparkle(), group().geff.get(), 20);
                           tween(*ap.obj,
                                 {{lk::Prop::Rotation, -1080},
                                  {lk::Prop::XScale, 0.7},
                                  {lk::Prop::YScale, 0.7},
                                  {lk::Prop::X, to.x},
                                  {lk::Prop::Y, to.y}},
                                 {.time = 1000, .onComplete = [this, i, a] {
                                      auto& q = num_[i].apples[a];
                                      // The trail runs on a timer of its own and has to be stopped
                                      // when the apple lands.
                                      q.trail.cancel();
                                      corrected(*q.obj);
                                  }});
                       });
                       // The next apple waits for this number's voice and 300 ms more, so the
                       // numbers do not overlap. After the last one this is also the time of the
                       // win.
                       t += voiceLength(value) + 300;
                   }
                   win(t);
               });
           }});
}

void WhichBasket::afterPraise() {
    for (auto& b : num_)
        if (b.isOk) hidePreset(b.obj, {.name = "alpha", .time = 300});
    // Zero means that no apple was counted, so no numeral is showing.
    if (shownNumeral_ > 0)
        hidePreset(numerals_[std::size_t(shownNumeral_)], {.name = "alpha", .time = 300});
}

void WhichBasket::autoSolve() {
    const std::size_t i = std::size_t(rs4_ - 1);
    Basket& b = num_[i];
    pulse(b.item);
    sparkleAt(b.obj, {.img = "star3", .len = 50, .sl = 3});
    const double len = playSound(numberVoice(b.count), 3);
    // Waits for the count to be spoken before the basket leaves, as after a touch.
    after(len + 100, [this, i] { exitAndCount(i); });
}

}  // namespace lumeko::lessons::counting
