#include "lessons/counting/countdown_cards.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/loose_grid.hpp"

namespace lumeko::lessons::counting {

CountdownCards::CountdownCards(App& a, LessonInfo info, CountdownCardsParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn1");
}

lk::GroupPtr CountdownCards::buildScenery() {
    auto bg = lk::Group::create();
    num_.clear();
    for (const auto& n : global().number) {
        auto p = numberPicture(n, 0.3);
        p->alpha = 0;
        bg->insert(p);
        num_.push_back(p);
    }
    return bg;
}

lk::GroupPtr CountdownCards::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    std::vector<std::string> pool(g.number.begin(), g.number.end());
    const bool stump = g.random.range(1, 2) == 1;
    double edge = 0;
    bb_.clear();
    for (int k = 0; k < 3; ++k) {
        // "0" and "1" stay at the front of the pool: cards show 2 to 10.
        const int at = g.random.range(2, int(pool.size()) - 1);
        Card c;
        c.value = std::stoi(pool[std::size_t(at)]);
        pool.erase(pool.begin() + at);
        c.obj = lk::Group::create();
        c.stand = stump ? picture("play/goccay.png", 0.8) : picture("play/lasen1.png", 1);
        const lk::Bounds sb = c.stand->contentBounds();
        c.stand->x = 0;
        c.stand->y = 0;
        c.num = numberPicture(std::to_string(c.value), 0.5);
        c.num->x = 0;
        c.num->y = -0.7 * c.num->contentBounds().height();
        c.obj->insert(c.stand);
        c.obj->insert(c.num);
        c.obj->x = edge + sb.width() / 2;
        c.obj->y = 0;
        edge += sb.width() + 50;
        c.obj->alpha = 0;
        view->insert(c.obj);
        numberVoice(c.value);
        bb_.push_back(c);
    }
    for (std::size_t i = 0; i < bb_.size(); ++i)
        listenBegan(*bb_[i].obj, [this, i] { onTouch(i); });
    const lk::Bounds vb = view->contentBounds();
    if (params().unlisted) {
        view->x = 480 - (vb.xMin + vb.xMax) / 2;
        view->y = 432 - (vb.yMin + vb.yMax) / 2;
    } else {
        view->x = 480 - vb.width() / 2;
        view->y = 384;
    }
    // Tall stands (the lily pads with their numbers) would reach past the
    // bottom edge: their foot stays on the stage.
    view->y = std::min(view->y, 476 - vb.yMax);
    // Three lily pads side by side are wider than the room right of the
    // mascot: centred on 0.6 of the stage the row ran past the right edge with
    // its first pad under the mascot. It keeps right of the mascot, smaller
    // where it must be.
    clearOfMascot(control(), *view);
    places_.clear();
    for (const auto& c : bb_) places_.push_back({c.obj->x, c.obj->y});
    FadeOut fade{.len = 100};
    for (const auto& c : bb_) fade.what.push_back(c.obj);
    fadeOutOnLeave(fade);
    return view;
}

void CountdownCards::start() {
    count_ = 0;
    for (const auto& p : num_) {
        Animation::ani(*p).tween.cancel();
        if (!params().unlisted) p->alpha = 0;
    }
    const bool first = !started_;
    started_ = true;
    if (!params().unlisted && !first) {
        // The cards come back dealt anew over the three places.
        std::vector<Point> places = places_;
        std::shuffle(places.begin(), places.end(), global().random.engine());
        for (std::size_t i = 0; i < bb_.size(); ++i) {
            auto& c = bb_[i];
            c.obj->alpha = 0;
            Animation::placeHome(*c.obj, places[i].x, places[i].y);
        }
    }
    for (auto& c : bb_) c.isClick = false;
    auto rise = [this] {
        for (auto& c : bb_) showPreset(c.obj, {.name = "bottomAlpha", .time = 800, .len = 100});
    };
    if (params().unlisted) {
        rise();
    } else {
        after(100, rise);
    }
    after(params().unlisted ? 800 : 900, [this] {
        control().callBaby();
        ready();
        offerToRemote(bb_, &Card::obj);
    });
}

void CountdownCards::buildRow(Card& card) {
    // Every picture back in the scenery first: removing the old row must not
    // take with it the numbers that the new row leaves out.
    for (const auto& p : num_) {
        p->alpha = 0;
        if (group().bg) group().bg->insert(p);
    }
    if (row_) row_->removeSelf();
    row_ = lk::Group::create();
    // Ten numbers 30 apart are wider than the stage: the row closes up, and
    // is made smaller where it must, to stand on the stage.
    double sum = 0;
    const int last = std::min(card.value, int(num_.size()) - 1);
    for (int n = 0; n <= last; ++n) sum += num_[std::size_t(n)]->contentBounds().width();
    const common::RowFit fit = common::fitRow(sum, std::size_t(last + 1), 800 - 2 * 16, 30, 12);
    double edge = 0;
    for (int n = 0; n <= last; ++n) {
        const auto& p = num_[std::size_t(n)];
        const double w = p->contentBounds().width();
        p->x = edge + w / 2;
        p->y = 0;
        edge += w + fit.gap;
        row_->insert(p);
    }
    row_->xScale = row_->yScale = fit.scale;
    group().insert(row_);
    row_->alpha = 1;
    // Off the stage until the card's pulse has ended.
    row_->x = -2000;
    pulse(card.num, [this, row = row_] {
        if (row != row_) return;
        // Centred across the stage, the pictures' centres at y 100.
        const lk::Bounds b = row_->contentBounds();
        row_->x += 400 - b.centerX();
        row_->y = 100;
    });
}

double CountdownCards::countdownLength(int value) {
    double t = 0;
    for (int n = value; n >= 0; --n) t += voiceLength(n) + 100;
    return t;
}

double CountdownCards::playCard(std::size_t i, bool byTouch, std::function<void()> then) {
    Card& c = bb_[i];
    c.isClick = true;
    ++count_;
    buildRow(c);
    SparkleOptions o{.img = "star1", .len = 50, .sl = 5};
    if (!params().unlisted) o.scale = 0.7;
    sparkleAt(c.num, o);
    const bool entryHeld = byTouch && !params().unlisted;
    const double len = playSound(numberVoice(c.value), 2, [this, i, entryHeld, then] {
        Card& card = bb_[i];
        if (then && count_ < 3 && !params().unlisted) reopenForNextTap();
        hidePreset(card.obj, {.name = "bottomAlpha", .time = 300, .len = 50});
        double t = 300;
        for (int n = card.value; n >= 0; --n) {
            after(t, [this, n, entryHeld] {
                const auto& p = num_[std::size_t(n)];
                showPreset(p, {.name = entryHeld ? "_topAlpha" : "topAlpha", .time = 300});
                playSound(numberVoice(n), 2);
            });
            t += voiceLength(n) + 100;
        }
        if (then) after(t + 300, then);
    });
    return len;
}

void CountdownCards::onTouch(std::size_t i) {
    if (i >= bb_.size() || bb_[i].isClick) return;
    if (!acceptTouch()) return;
    if (params().unlisted) {
        // The overlay stays usable; the tapped mark keeps the card from a
        // second tap until the next start.
        control().hideMenu();
        control().callBaby();
    } else {
        control().hideMenu(true);
        click();
    }
    const bool third = count_ + 1 == 3;
    if (third) finalAnswer();
    playCard(i, true, [this] {
        if (count_ >= 3) {
            if (!params().unlisted) group().slots.rs = row_;
            win();
        } else {
            global().isTouch = false;
        }
    });
}

void CountdownCards::autoSolve() {
    // A card tapped just before the idle timer fired is put away; the
    // remaining ones play in the order of the row.
    control().newPlay();
    double t = 10;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        if (bb_[i].isClick) {
            bb_[i].obj->alpha = 0;
            continue;
        }
        const int value = bb_[i].value;
        after(t, [this, i] { playCard(i, false, {}); });
        t += voiceLength(value) + 510 + countdownLength(value);
    }
    after(t + 500, [this] {
        group().slots.rs = row_;
        win();
    });
}

}  // namespace lumeko::lessons::counting
