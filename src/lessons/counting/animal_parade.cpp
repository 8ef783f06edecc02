/*
 * Each tap on an arrived animal counts it. buildContent makes four sprites and four hidden
 * numerals, start sends the sprites in, and the end of each walk opens that one animal to onTap.
 * onTap and autoSolve both go through swap, which raises count_ and changes the numeral, so the
 * voice is chosen from count_ afterwards. Clearing chua for each animal taken keeps count_ within
 * the four numerals.
 */
#include "lessons/counting/animal_parade.hpp"

#include "framework/control.hpp"

namespace lumeko::lessons::counting {

namespace {
constexpr double kApart = 180;  // between the animals of the row
}  // namespace

lk::GroupPtr AnimalParade::buildContent() {
    auto view = lk::Group::create();
    const auto& rows = common::walkingAnimals();
    row_ = std::size_t(global().random.range(0, int(rows.size()) - 1));
    const common::WalkingAnimal& a = rows[row_];
    auto sheet = common::walkingSheet(global(), a);
    arr_.clear();
    arrNum_.clear();
    for (int i = 1; i <= 4; ++i) {
        auto n = numberPicture(std::to_string(i), 0.6);
        n->x = 400;
        n->y = 150;
        n->alpha = 0;
        view->insert(n);
        arrNum_.push_back(n);
        Walker w;
        w.obj = common::walkingSprite(sheet, a);
        // Four in a row 180 apart: the wide sheets at their own scale lay
        // over their neighbours, so those walk a little smaller.
        const double fits = (kApart - 14) / a.frameWidth;
        if (w.obj->xScale > fits) w.obj->xScale = w.obj->yScale = fits;
        // The resting x (120, 300, 480, 660) is stored because start moves the sprite away and
        // needs it as the walk's target.
        w.dx = kApart * i - 60;
        w.obj->x = w.dx;
        w.obj->y = 280;
        view->insert(w.obj);
        const std::size_t k = arr_.size();
        listenBegan(*w.obj, [this, k] { onTap(k); });
        arr_.push_back(w);
        numberVoice(i);
    }
    return view;
}

void AnimalParade::start() {
    control().callBaby();
    count_ = 0;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        auto& n = arrNum_[i];
        n->alpha = 0;
        n->x = 400;
        n->y = 150;
        Walker& w = arr_[i];
        w.chua = true;
        w.listening = false;
        w.obj->alpha = 1;
        // The same offset and time for all four keep the row's spacing while it walks; the first
        // goes from -680 to 120.
        w.obj->x = w.dx - 800;
        w.obj->y = 280;
        w.obj->play();
        tween(*w.obj, {{lk::Prop::X, w.dx}}, {.time = 9000, .onComplete = [this, i] {
                                                  Walker& a = arr_[i];
                                                  ready();
                                                  a.listening = true;
                                                  a.obj->setFrame(1);
                                                  a.obj->pause();
                                                  control().callBaby();
                                                  offerToRemote(arr_, &Walker::obj,
                                                                {.typeView = "lineChoice"});
                                              }});
    }
}

// Needs count_ below 4 on entry. At 1 it fades arrNum_[0], raises count_ to 2 and shows
// arrNum_[1]; at 0 there is no earlier numeral to fade.
void AnimalParade::swap() {
    if (count_ >= 1)
        tween(*arrNum_[std::size_t(count_ - 1)], {{lk::Prop::Alpha, 0}}, {.time = 300});
    ++count_;
    showPreset(arrNum_[std::size_t(count_ - 1)], {.name = "topAlpha"});
}

void AnimalParade::onTap(std::size_t i) {
    Walker& w = arr_[i];
    // acceptTouch comes last, so a tap on a counted or still walking animal never reaches it.
    if (!w.chua || !w.listening || !acceptTouch()) return;
    control().hideMenu(true);
    swap();
    w.chua = false;
    w.listening = false;
    stopChannel(2);
    click();
    const int c = count_;
    playSound(numberVoice(c), 2, [this, i, c] {
        hidePreset(arr_[i].obj, {.name = "topAlpha", .time = 300, .len = 70});
        if (c < 4) takeNextTap();
    });
    pulse(w.obj);
    if (c >= 4) {
        finalAnswer();
        win(500, 1000);
    }
}

void AnimalParade::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        arr_[i].listening = false;
        if (!arr_[i].chua) continue;
        // Cleared now, not when the timer fires, so a tap cannot count an animal that is waiting
        // its turn. A walk ending later may set listening again, but chua still blocks it. With
        // two animals left the steps run at 10 and 1010, and win gets 2210.
        arr_[i].chua = false;
        after(t, [this, i] {
            swap();
            stopChannel(2);
            const double len = playSound(numberVoice(count_), 2);
            pulse(arr_[i].obj);
            after(len, [this, i] {
                hidePreset(arr_[i].obj, {.name = "topAlpha", .time = 300, .len = 70});
            });
        });
        t += 1000;
    }
    win(t + 200);
}

double AnimalParade::leave() {
    tween(*group().view, {{lk::Prop::Alpha, 0}}, {.time = 300});
    return 300;
}

}  // namespace lumeko::lessons::counting
