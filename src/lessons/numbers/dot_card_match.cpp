/*
 * Pairs three numbers with their dot cards, either by touch or by itself. buildScenery must run
 * before buildContent, which measures the board and lines up the tags made there. buildContent
 * fills pairs_ and notes the card places in slots_; start resets the pairs and deals the cards
 * over those places. touch and autoSolve mark a pair with ok before anything moves, then use
 * pairUp for the motion and end in win.
 */
#include "lessons/numbers/dot_card_match.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::numbers {

namespace {
// Lays the objects out in a row, their centres `step` apart from x 0.
template <class Ptr>
void layRow(const std::vector<Ptr>& items, double step) {
    // Sets x alone and starts from 0, so each row still has to be centred afterwards.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->x = step * double(i);
}

// Points between the board's drawn edge and a number frame, and between its
// foot and the dot cards that hang below it.
constexpr double kClear = 8;

// Moves a group so that its content is centred on x.
void centreOnX(lk::DisplayObject& g, double x) {
    // Shifts by the difference between the wanted and the present centre: content centred on 300
    // with x = 440 moves the group by 140.
    g.x += x - g.contentBounds().centerX();
}
}  // namespace

lk::GroupPtr DotCardMatch::buildScenery() {
    auto s = lk::Group::create();
    board_ = picture("play/bang1.png");
    s->insert(board_);
    s->x = 440;
    s->y = 240 - (onTablet() ? 0.4 : 0.22) * s->height();
    // The tags hang in a group of their own, which the lesson hangs behind
    // the board; the slide-in shows the board alone.
    gbangtreo_ = lk::Group::create();
    tags_.clear();
    for (int i = 0; i < 3; ++i) {
        auto tag = picture("play/bangtreo2.png");
        tag->alpha = 0;
        gbangtreo_->insert(tag);
        tags_.push_back(tag);
    }
    return s;
}

lk::GroupPtr DotCardMatch::buildContent() {
    LessonGroup& lg = group();
    // The tags behind the board.
    lg.insert(gbangtreo_, lg.indexOf(*lg.bg));
    gbangtreo_->y = 240 + gbangtreo_->height() / 2;

    auto view = lk::Group::create();
    // The pool lives outside the loop so that the three draws share it and no value comes twice.
    std::vector<int> pool;
    for (int v = 1; v <= 9; ++v) pool.push_back(v);
    pairs_.clear();
    gobj_ = lk::Group::create();
    std::vector<lk::GroupPtr> nums;
    std::vector<lk::ImagePtr> cards;
    for (int i = 0; i < 3; ++i) {
        Pair p;
        p.value = takeOne(global().random, pool);
        voice(p.value);
        p.num = lk::Group::create();
        p.frame = picture("play/khung.png", 0.9);
        p.frame->alpha = 0;
        p.picture = picture(numberPicture(p.value), 0.4);
        p.picture->alpha = 0;
        p.num->insert(p.frame);
        p.num->insert(p.picture);
        p.num->name = std::to_string(p.value);
        view->insert(p.num);
        nums.push_back(p.num);
        p.card = picture("play/d" + std::to_string(p.value) + ".png", 0.8);
        p.card->alpha = 0;
        p.card->name = p.num->name;
        gobj_->insert(p.card);
        cards.push_back(p.card);
        // Both listeners keep the index, not a reference to p, which is a local that is copied
        // into pairs_ at the end of the round.
        listenBegan(*p.num,
                    [this, i](const lk::TouchEvent&) { touch(std::size_t(i), false); });
        listenBegan(*p.card,
                    [this, i](const lk::TouchEvent&) { touch(std::size_t(i), true); });
        pairs_.push_back(p);
    }
    // The frames, the tags and the cards in columns, the frames on the
    // board's face, clear of its frame.
    const double faceW = Func::boardFace(*board_).width();
    const double frameW = nums.front()->contentBounds().width();
    // Columns are frameW + 115 apart unless the board is too narrow. With frames 100 wide, a face
    // of 600 gives 215, while a face of 500 gives 192, and the row of 484 then leaves just kClear
    // on both sides.
    const double step = std::min(frameW + 115, (faceW - 2 * kClear - frameW) / 2);
    layRow(nums, step);
    layRow(tags_, step);
    centreOnX(*gbangtreo_, 440);
    layRow(cards, step);
    slots_.clear();
    // Places are in gobj_'s own coordinates, taken before any dealing moves the cards; centring
    // moves the group and leaves them valid.
    for (auto& c : cards) slots_.push_back({c->x, 0});
    centreOnX(*view, 440);
    view->y = 240 - (onTablet() ? 0.65 : 0.1) * view->height();
    lg.slots.bgGbangtreo = gbangtreo_;
    lg.slots.gobj = gobj_;
    return view;
}

void DotCardMatch::start() {
    LessonGroup& lg = group();
    // gobj_ joins the lesson group on the first start only; a later start finds it there and keeps
    // its position.
    if (gobj_->parent() != &lg) {
        // The dot cards lie above the numbers, the bursts above both.
        lg.insert(gobj_);
        centreOnX(*gobj_, 440);
        // The cards hang on the tags, below the board's foot and on the stage.
        const double cardH = gobj_->contentBounds().height();
        const double foot = lg.bg->y + board_->y + board_->contentBounds().height() / 2;
        // The lower of two heights is taken, then held above the stage's bottom at 480. For cards
        // 100 high and a tag-based y of 350, a foot at 330 gives 388, while a foot at 400 would
        // give 458 and is held at 430.
        gobj_->y = std::min(std::max(gbangtreo_->y + gobj_->height() / 2, foot + kClear + cardH / 2),
                            480 - cardH / 2);
        lg.toFront(*lg.geff);
    }
    lockInput();
    count_ = 0;
    // Deal the cards anew onto the three slots.
    std::vector<Point> free = slots_;
    Random& rnd = global().random;
    for (auto& p : pairs_) {
        p.card->alpha = 0;
        const auto k = std::size_t(rnd.range(0, int(free.size()) - 1));
        p.card->x = free[k].x;
        p.card->y = free[k].y;
        free.erase(free.begin() + long(k));
    }
    for (auto& p : pairs_) {
        p.picture->alpha = 0;
        // pairUp raises the picture out of its frame, so it is brought back here.
        p.picture->x = p.frame->x;
        p.picture->y = p.frame->y;
        p.ok = false;
    }
    Animation& anim = app.animation();
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        // The frames take 220, 380 and 540, so they finish from left to right, each followed by
        // its number picture.
        anim.show(p.frame, {.name = "topAlpha",
                            .time = 60 + 160.0 * double(i + 1),
                            .len = 150,
                            .onComplete = bind([this, i] {
                                app.animation().show(pairs_[i].picture, {.name = "fromBig"});
                            })});
        anim.show(tags_[i],
                  {.name = "topAlpha", .time = 600, .len = 100, .onComplete = bind([this, i] {
                                                                    app.animation().show(
                                                                        pairs_[i].card,
                                                                        {.time = 300});
                                                                })});
    }
    // Touch opens after the last frame (540) and the tags (600) are in.
    after(660, [this] {
        ready();
        offerToRemote(pairs_, &Pair::card);
    });
}

void DotCardMatch::pairUp(std::size_t i) {
    Pair& p = pairs_[i];
    // Card and frame sit in different groups, so their own x and y can't be compared. The distance
    // is measured in global coordinates and added to the card's position: a frame at (220, 200)
    // and a card at (440, 400) move it by (-220, -200). If either lookup gives nothing, the card
    // stays put but the number still rises.
    auto to = GFunc::getGlobalXY(p.frame);
    auto from = GFunc::getGlobalXY(p.card);
    if (to && from)
        tween(*p.card,
              {{lk::Prop::X, p.card->x + to->x - from->x},
               {lk::Prop::Y, p.card->y + to->y - from->y}},
              {.time = 300, .easing = lk::Ease::OutQuad});
    // A picture 100 high rises 115, which clears its old place by 15.
    tween(*p.picture, {{lk::Prop::Y, p.picture->y - 1.15 * p.picture->contentBounds().height()}},
          {.time = 300, .easing = lk::Ease::OutQuad});
}

void DotCardMatch::chime() {
    after(400, [this] { playSound(global().audio.get("ting4")); });
}

void DotCardMatch::touch(std::size_t i, bool onCard) {
    Pair& p = pairs_[i];
    // The pair is checked first, so a tap on a finished pair never reaches acceptTouch.
    if (p.ok || !acceptTouch()) return;
    p.ok = true;
    ++count_;
    const bool last = count_ == 3;
    if (last) {
        finalAnswer();
    } else {
        control().hideMenu(true);
    }
    app.audio().stop(3);
    const double len = playSound(voice(p.value));
    sparkleAt(onCard ? lk::DisplayPtr(p.card) : lk::DisplayPtr(p.num),
              {.img = "star1", .len = 50, .sl = 8, .scale = 0.45});
    chime();
    // The tapped object shows its own reaction first; only when that ends do card and number move.
    auto then = bind([this, i] { pairUp(i); });
    if (onCard) {
        app.animation().doShake(p.card, {.onComplete = then});
    } else {
        app.animation().doScale(p.picture, {.onComplete = then});
    }
    if (!last) {
        // The next tap is taken after 300, without waiting for this pair's voice or flight.
        after(300, [this] { takeNextTap(); });
        return;
    }
    // The last number is heard to its end before win.
    after(len, [this] {
        win(0, kPraiseAfterBurstMs);
        after(300, [this] {
            for (auto& t : tags_) app.animation().hide(t, {.name = "topAlpha"});
        });
    });
}

void DotCardMatch::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].ok) continue;
        // Marked at once, not when its turn comes, so touch() turns down pairs that are still
        // waiting.
        pairs_[i].ok = true;
        after(t, [this, i] {
            sparkleAt(pairs_[i].card, {.img = "star1", .len = 50, .sl = 8, .scale = 0.45});
            playSound(voice(pairs_[i].value));
            pairUp(i);
            chime();
        });
        // Three open pairs with voices of 600 start at 10, 810 and 1610, and win follows at 2710.
        // With no pair left open it comes at 310.
        t += voiceLength(pairs_[i].value) + 200;
    }
    after(t + 300, [this] { win(0, kPraiseAfterBurstMs); });
}

void DotCardMatch::afterPraise() {
    for (auto& p : pairs_) {
        // Hiding num takes frame and picture together; the card hangs in gobj_ and needs its own
        // call.
        app.animation().hide(p.num, {.name = "topAlpha", .len = 100});
        app.animation().hide(p.card, {.name = "topAlpha", .len = 100});
    }
}

}  // namespace lumeko::lessons::numbers
