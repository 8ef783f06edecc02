/*
 * Shows a number on a board and, after one tap, counts it out with pictures of one animal. The
 * number is drawn while the scenery is built, and the content then makes that many invisible
 * pictures, so the scenery must come first. Input stays locked until the number has dropped in. A
 * tap and the automatic solution both end in countOut(), which schedules the pictures, their
 * voices and the win from the lengths of the voices.
 */
#include "lessons/numbers/animal_board_count.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::numbers {

namespace {
const char* const kCountAnimals[] = {"dog", "elephant", "fish", "monkey", "pig", "zebra"};
// The places are 80 points apart; an animal takes at most this much of one.
constexpr double kRoom = 72;
}  // namespace

// Counts start at 1 and fill rows of five from the left: 1 lands at (380, 100), 5 at (700, 100), 6
// at (380, 180) and 10 at (700, 180).
Point AnimalBoardCount::place(int c) {
    const int column = (c - 1) % 5 + 1;
    const int row = (c - 1) / 5;
    return {80.0 * column + 300, 80.0 * row + 100};
}

lk::GroupPtr AnimalBoardCount::buildScenery() {
    // The number is drawn with the board: the content that follows uses the
    // draw of the board the lesson shows.
    std::vector<int> pool = numberValues(global());
    // The first value is dropped and the next ten are kept. The list must hold at least eleven
    // values, since resize() would pad a shorter one with zeros.
    pool.erase(pool.begin());
    pool.resize(10);
    num_ = takeOne(global().random, pool);

    auto s = std::make_shared<Scenery>();
    s->bang = picture("play/bang1.png");
    s->bang->alpha = 0;
    s->insert(s->bang);
    s->num = picture(numberPicture(num_), 0.8);
    s->num->alpha = 0;
    s->num->x = s->bang->x;
    s->num->y = s->bang->y + 0.15 * s->num->contentBounds().height();
    s->insert(s->num);
    s->x = 400;
    // The height is measured after both inserts, so that it covers the board and the number. A
    // height of 200 gives y 160 on a tablet and 196 elsewhere.
    s->y = 240 - (onTablet() ? 0.4 : 0.22) * s->height();
    return s;
}

lk::GroupPtr AnimalBoardCount::buildContent() {
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    Random& rnd = global().random;
    animal_ = kCountAnimals[rnd.range(0, 5)];
    auto view = std::make_shared<lk::Group>();
    view->anchorChildren = true;
    arr_.clear();
    // While i falls, c rises from 1 to num_, so arr_[c - 1] holds the picture for count c, the
    // order countOut() relies on.
    for (int i = num_; i >= 1; --i) {
        const int c = num_ - i + 1;
        auto pic = picture("vocabulary/" + animal_ + ".png", 0.5);
        // Each animal keeps to its own place, a little apart from the next
        // (the pack's animals are wider than the places are apart).
        const lk::Bounds d = pic->drawnBounds();
        if (d.width() > 0 && d.height() > 0) {
            // The factor never exceeds 1, so small pictures aren't enlarged. One drawn at 96 by 60
            // gets 0.75 and ends at 72 by 45. The check above keeps an empty picture from causing
            // a division by zero.
            const double k = std::min({1.0, kRoom / d.width(), kRoom / d.height()});
            pic->xScale *= k;
            pic->yScale *= k;
        }
        pic->alpha = 0;
        const Point at = place(c);
        pic->x = at.x;
        pic->y = at.y;
        view->insert(pic);
        arr_.push_back(pic);
        voice(c);
    }
    view->x = 480;
    view->y = onTablet() ? 144 : 192;
    if (scenery_) listenBegan(*scenery_->num, [this](const lk::TouchEvent&) { tap(); });
    return view;
}

void AnimalBoardCount::start() {
    lockInput();
    if (!scenery_) return;
    app.animation().show(scenery_->bang, {.name = "topAlpha"});
    app.animation().show(
        scenery_->num,
        {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this] {
                                                          ready();
                                                          app.animation().doShake(scenery_->num);
                                                          offerToRemote(std::vector{scenery_->num});
                                                      })});
}

void AnimalBoardCount::tap() {
    if (!acceptTouch()) return;
    finalAnswer();
    playSound(voice(num_));
    click();
    sparkleAt(scenery_->num, {.img = "star1", .len = 70, .sl = 8});
    countOut();
}

void AnimalBoardCount::autoSolve() {
    if (!scenery_) return win();
    playSound(voice(num_), 2);
    click();
    sparkleAt(scenery_->num, {.img = "star1", .len = 70, .sl = 8});
    countOut();
}

void AnimalBoardCount::countOut() {
    // Times inside the callback count from the end of the number's voice. With 3 as the number and
    // every voice 600 ms long, the animals start at 100, 800 and 1500, and the win comes at 2200 +
    // 300 + 600 = 3100.
    const double numLen = voiceLength(num_);
    after(numLen, [this, numLen] {
        tween(*scenery_->num, {{lk::Prop::X, scenery_->num->x - 190}}, {.time = 300});
        const auto pics = arr_;
        double s = 100;
        for (int c = 1; c <= num_; ++c) {
            after(s, [this, c, pic = pics[std::size_t(c - 1)]] {
                app.animation().show(pic, {.name = "topAlpha", .time = 300, .len = 200});
                playSound(voice(c));
            });
            s += voiceLength(c) + 100;
        }
        // A pause as long as the number's voice comes before the praise.
        after(s + 300 + numLen, [this] { win(); });
    });
}

// These fades take 300 ms and fit within the 400 that leave() returns.
void AnimalBoardCount::afterPraise() {
    for (auto& p : arr_) app.animation().hide(p, {.time = 300});
    if (scenery_) app.animation().hide(scenery_->num, {.time = 300});
}

}  // namespace lumeko::lessons::numbers
