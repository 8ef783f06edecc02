/*
 * Runs a two-card choice around one shared index, asked_, which picks the right card in arr_ and
 * names the other one as 1 - asked_. buildContent draws the verbs, places the cards and must run
 * first, since the question, the taps and the solving all read arr_. A tap goes through onTap to
 * rightPick or to the try-again; autoSolve reaches the same win without a tap. The later steps are
 * chained by sound callbacks and timers, so their delays decide what is seen in which order.
 */
#include "lessons/verbs_nouns/named_verb_pick.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::verbs_nouns {

lk::GroupPtr NamedVerbPick::buildContent() {
    auto view = lk::Group::create();
    Random& rnd = global().random;
    asked_ = std::size_t(rnd.range(0, 1));
    // Drawn from a copy, so the shared verb list stays whole for other users.
    WordList pool = global().verbs;
    arr_.clear();
    for (std::size_t i = 0; i < 2 && !pool.empty(); ++i) {
        Card c;
        c.verb = takeOne(rnd, pool);
        c.pic = scaledPicture("verbs/" + c.verb + ".png", 0.7);
        c.pic->name = c.verb;
        c.pic->alpha = 0;
        c.sound = loadSound("vocabulary/verb/" + c.verb);
        c.isOk = i == asked_;
        view->insert(c.pic);
        // The handler keeps the index, not the card: c is moved into arr_ just below, so a
        // reference to it would dangle.
        onTouchBegan(*c.pic, [this, i] { return onTap(i); });
        arr_.push_back(std::move(c));
    }
    // Side by side, 150 points apart, the pair centred on (450, 260).
    double width = 0;
    for (const auto& c : arr_) width += c.pic->contentBounds().width();
    // Widths 200 and 180 give 530 in all, so edge starts at 185; the pictures' middles land at 285
    // and 625, and the pair spans 185 to 715.
    width += 150.0 * double(arr_.size() - 1);
    double edge = 450 - width / 2;
    for (auto& c : arr_) {
        const double w = c.pic->contentBounds().width();
        c.pic->x = edge + w / 2;
        c.pic->y = 260;
        edge += w + 150;
    }
    editQuestion().appendCaption(" " + capitalizeFirst(arr_[asked_].verb) + " ?");
    return view;
}

Question NamedVerbPick::question() {
    Question q = Lesson::question();
    q.size = 30;
    q.extraSounds = {arr_[asked_].sound};
    return q;
}

double NamedVerbPick::showQuestion() {
    const double len = Lesson::showQuestion();
    // The asked verb follows the question voice. The timer is the scene's (a
    // start begins a new play right after); Replay's sweep cancels it.
    sayAfterQuestion(len, {arr_[asked_].sound});
    return len;
}

void NamedVerbPick::start() {
    for (auto& c : arr_)
        app.animation().show(c.pic, {.name = "toBig", .time = entranceTime(global().random)});
    after(800, [this] {
        ready();
        offerToRemote(arr_, &Card::pic, {.typeView = "zoom"});
    });
}

bool NamedVerbPick::onTap(std::size_t i) {
    if (!acceptTouch()) return false;
    Card& c = arr_[i];
    app.animation().doScale(c.pic);
    app.audio().stop(4);
    // Stage position of the card; its own x and y stand in when none can be worked out.
    const Point centre = GFunc::getGlobalXY(c.pic).value_or(Point{c.pic->x, c.pic->y});
    if (c.isOk) {
        finalAnswer();
        sparkleAt(c.pic, tapBurst());
    } else {
        // The overlay stays usable; the try-again re-arms the idle timers.
        control().hideMenu();
    }
    const bool right = c.isOk;
    // The verdict and the position are copied into the callback, so what follows the click rests
    // on the moment of the tap.
    playSound(global().audio.get("aclick1"), 0, [this, right, centre] {
        if (right) {
            rightPick(centre);
        } else {
            wrongAnswer();
        }
    });
    return true;
}

void NamedVerbPick::rightPick(const Point& centre) {
    Card& c = arr_[asked_];
    Animation& ani = app.animation();
    const double len = lk::Audio::getDuration(c.sound);
    // Needs both cards to exist; with asked_ 0 this fades card 1, and the other way round.
    ani.hide(arr_[1 - asked_].pic, {.name = "leftAlpha", .time = 300});
    playSound(c.sound, 4, [this, centre] {
        Card& c = arr_[asked_];
        app.animation().hide(
            c.pic, {.name = "alpha", .time = 300, .onComplete = bind([this, centre] {
                                                      Card& c = arr_[asked_];
                                                      // The jump is made once the card has faded out, so
                                                      // it is not seen. A card at 285, on the stage and in
                                                      // its view, moves by 165 to 450; xAni is then set to
                                                      // the same x.
                                                      c.pic->x += 400 - centre.x + 50;
                                                      Animation::ani(*c.pic).xAni = c.pic->x;
                                                  })});
    });
    // From the middle, the verb once more, then the praise.
    after(len + 500, [this] {
        Card& c = arr_[asked_];
        app.animation().show(c.pic, {.name = "toBig", .time = 300});
        win(playSound(c.sound, 4), 500);
    });
}

void NamedVerbPick::autoSolve() {
    const double d = global().audio.length("aclick1");
    app.audio().stop(4);
    Card& c = arr_[asked_];
    app.animation().hide(arr_[1 - asked_].pic, {.name = "leftAlpha", .time = 300});
    playSound(global().audio.get("aclick1"), 4);
    sparkleAt(c.pic, tapBurst());
    // With no stage position the slide is left out, but the timer below still brings the win.
    if (auto at = GFunc::getGlobalXY(c.pic))
        tween(*c.pic, {{lk::Prop::X, c.pic->x + 400 - at->x}}, {.time = 300});
    // The click's length plus 500 outlasts the 300 ms slide, so the card is in place before it is
    // scaled.
    after(d + 500, [this] {
        Card& c = arr_[asked_];
        app.animation().doScale(c.pic);
        win(playSound(c.sound, 4), 500);
    });
}

// One card is enough here: both ways to the win have already hidden the other.
void NamedVerbPick::afterPraise() {
    app.animation().hide(arr_[asked_].pic, {.name = "topAlpha", .time = 300});
}

}  // namespace lumeko::lessons::verbs_nouns
