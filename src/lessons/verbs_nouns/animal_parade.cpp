/*
 * Draws three different walking animals, walks them in from 800 points to the left and lets each
 * be tapped once. buildContent fills arr_, start rewinds the same entries and arms each when its
 * walk ends, and onTap plays the name, then the cry, then hides the sprite. Taps are guarded by
 * armed, while chua tells autoSolve which animals are still to be played, and count_ shows which
 * tap is the last.
 */
#include "lessons/verbs_nouns/animal_parade.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/walking_animals.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {
namespace {
constexpr double kRowY = 280;
}  // namespace

AnimalParade::AnimalParade(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave({.name = "alpha", .length = 300});
}

lk::GroupPtr AnimalParade::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < common::walkingAnimals().size(); ++i) rows.push_back(i);
    arr_.clear();
    count_ = 0;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        // The draw is an index into the rows still left, not into the animal table, and erasing it
        // keeps the three animals different. With rows 0, 1, 2, 3 and a draw of 1, animal 1 is
        // used and 0, 2, 3 remain. The table must have at least three rows.
        const std::size_t at = std::size_t(g.random.range(0, int(rows.size()) - 1));
        const common::WalkingAnimal& row = common::walkingAnimals()[rows[at]];
        rows.erase(rows.begin() + std::ptrdiff_t(at));
        Animal a;
        a.name = row.word;
        a.sprite = common::walkingSprite(common::walkingSheet(g, row), row);
        app.func().ScalseObj(*a.sprite);
        a.sprite->name = a.name;
        // The leading "s" gives the cry a key apart from the name's sound, which is loaded under
        // the plain word.
        a.cry = loadShared("s" + a.name, "sound_animal/" + a.name);
        a.sound = loadShared(a.name, "vocabulary/" + a.name);
        // The places come out at 170, 400 and 630.
        a.dx = 230.0 * double(slot + 1) - 60;
        a.sprite->x = a.dx;
        a.sprite->y = kRowY;
        view->insert(a.sprite);
        // The handler keeps the slot number, not a reference, since the local animal is moved into
        // arr_ at that index just below.
        onTouchBegan(*a.sprite, [this, slot] { return onTap(slot); });
        arr_.push_back(std::move(a));
    }
    view->y = -20;
    return view;
}

void AnimalParade::standStill(Animal& a) {
    a.sprite->pause();
    a.sprite->setFrame(1);
}

void AnimalParade::start() {
    control().callBaby();
    count_ = 0;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Animal& a = arr_[i];
        a.chua = true;
        a.armed = false;
        a.sprite->alpha = 1;
        a.sprite->x = a.dx - 800;
        a.sprite->y = kRowY;
        a.sprite->play();
        // All walks cover 800 points in the same 9000 ms, so the animals keep their spacing. This
        // callback runs once per animal, and each run offers the whole row again.
        tween(*a.sprite, {{lk::Prop::X, a.dx}}, {.time = 9000, .onComplete = [this, i] {
                                                     ready();
                                                     arr_[i].armed = true;
                                                     standStill(arr_[i]);
                                                     control().callBaby();
                                                     std::vector<lk::DisplayPtr> items;
                                                     for (auto& a : arr_) items.push_back(a.sprite);
                                                     offerToRemote(items,
                                                                   {.typeView = "lineChoice"});
                                                 }});
    }
}

bool AnimalParade::onTap(std::size_t i) {
    Animal& a = arr_[i];
    // The armed test comes first, so a touch on an animal still walking or already tapped never
    // reaches acceptTouch.
    if (!a.armed || !acceptTouch()) return false;
    ++count_;
    a.chua = false;
    a.armed = false;
    const bool last = count_ >= int(arr_.size());
    control().hideMenu(true);
    app.audio().stop(2);
    click();
    const double name = playSound(a.sound, 2);
    group().insert(app.func().doTouch({a.dx, kRowY}, {.img = "eff1", .len = 70, .sl = 8}));
    app.animation().doScale(a.sprite);
    a.sprite->play();
    // The cry waits for the length of the name, and the walk on the spot goes on until the cry
    // ends. Only then is the next tap taken.
    after(name, [this, i, last] {
        app.audio().stop(2);
        playSound(arr_[i].cry, 2, [this, i, last] {
            standStill(arr_[i]);
            app.animation().hide(arr_[i].sprite, {.name = "topAlpha", .time = 300, .len = 70});
            if (!last) {
                takeNextTap();
            }
        });
    });
    // The win does not wait for the last name and cry.
    if (last) {
        finalAnswer();
        win(500, 1000);
    }
    return true;
}

// Plays the untapped animals in turn, without their cries. With two left whose names last 800 and
// 1200 ms, they start at 10 and 1810, and win gets 4010 + 200 = 4210.
void AnimalParade::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        // Disarmed at once, before the staggered playback, so that a tap in between cannot play an
        // animal a second time.
        arr_[i].armed = false;
        if (!arr_[i].chua) continue;
        after(t, [this, i] {
            Animal& a = arr_[i];
            app.audio().stop(2);
            click();
            const double name = playSound(a.sound, 2);
            app.animation().doScale(a.sprite);
            after(name, [this, i] {
                app.animation().hide(arr_[i].sprite, {.name = "topAlpha", .time = 300, .len = 70});
            });
        });
        t += lk::Audio::getDuration(arr_[i].sound) + 1000;
    }
    win(t + 200);
}

}  // namespace lumeko::lessons::verbs_nouns
