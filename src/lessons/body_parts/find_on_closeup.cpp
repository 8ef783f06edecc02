/*
 * Asks for one part of a close-up picture and runs the three ways of asking on the points that
 * CloseUpLesson builds. A touch goes from onTap, which plays the word, to named, which judges it
 * when the word ends and hands a right answer to singleFound, pairFound or partFound. isOk_ holds
 * what is still to be found: it is cleared as soon as a point is accepted, and stopOthers depends
 * on that. autoSolve takes the same marks and plays the answer itself, and each route ends in win.
 */
#include "lessons/body_parts/find_on_closeup.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::body_parts {

namespace {
// The head's parts that it shows twice: the eye (second) and the ear (fifth),
// and the positions of their second points.
constexpr int kEye = 2, kEar = 5;
// These are indices from zero, while kEye and kEar are positions from one. The head's five parts
// fill indices 0 to 4, so the points added for the second eye and ear land at 5 and 6, in that
// order.
constexpr std::size_t kSecondEye = 5, kSecondEar = 6;
}  // namespace

FindOnCloseUp::FindOnCloseUp(App& a, LessonInfo info, FindOnCloseUpParams params)
    : LessonOf(a, std::move(info), params,
               CloseUpSetup{.closeUp = params.closeUp, .hang = params.hang}) {}

// True only when the asked part has two points to find; the head's other parts are asked in the
// singular.
bool FindOnCloseUp::pair() const {
    return params().asking == Asking::Pairs && (ind_ == kEye || ind_ == kEar);
}

lk::GroupPtr FindOnCloseUp::buildContent() {
    auto view = buildCloseUp([this] {
        if (params().asking != Asking::Pairs || points_.size() < std::size_t(kEar)) return;
        addPoint(points_[kEye - 1].name, "play/eye_1.png", -1, 0.5);
        addPoint(points_[kEar - 1].name, "play/ear_1.png", 2.5, 0.7);
    });
    // Leaves the two added points out of the draw: seven points give ind_ from 1 to 5, so a second
    // eye or ear is never drawn itself.
    const std::size_t parts = points_.size() - (params().asking == Asking::Pairs ? 2 : 0);
    isOk_.assign(points_.size(), false);
    isClick_.assign(points_.size(), false);
    if (points_.empty()) return view;
    ind_ = global().random.range(1, int(parts));
    isOk_[std::size_t(ind_ - 1)] = true;
    if (pair()) isOk_[ind_ == kEye ? kSecondEye : kSecondEar] = true;

    // The points' own voices: the question's last word. The corner layout
    // loaded them with the points.
    for (std::size_t k = 0; k < points_.size() && params().asking != Asking::Single; ++k) {
        const std::string& name = points_[k].name;
        // In Pairs only the first eye and ear points load the plural, since ind_ can name only
        // those; their second points load the singular.
        const bool plural = params().asking == Asking::Plural ||
                            (k < parts && (int(k) + 1 == kEye || int(k) + 1 == kEar));
        points_[k].sound = loadSound("body/" + name + (plural ? "s" : ""));
    }
    if (params().asking == Asking::Plural)
        for (auto& p : points_) p.obj2 = addOverPicture("play/" + p.name + "s.png");

    const std::string& name = points_[std::size_t(ind_ - 1)].name;
    QuestionEdit& edit = editQuestion("learn5");
    const bool plural = params().asking == Asking::Plural || pair();
    // The second part of the corner layout takes "are" although its name gets no added "s".
    const bool are = plural || (params().asking == Asking::Single && ind_ == 2);
    if (are) edit.replaceWord("is", "are", true);
    edit.appendCaption(" " + name + (plural ? "s ?" : " ?"));
    return view;
}

// Returns a reference, so the case without points needs a static empty pointer that outlives the
// call.
const lk::SoundPtr& FindOnCloseUp::askedSound() const {
    static const lk::SoundPtr none;
    return points_.empty() ? none : points_[std::size_t(ind_ - 1)].sound;
}

Question FindOnCloseUp::question() {
    return {.entry = global().question(info().category, "learn5"),
            .size = 32,
            .extraSounds = {askedSound()}};
}

// Outside Single, a point's own sound may be the plural loaded for the question, so a touched
// point is named from the shared audio under its bare name.
lk::SoundPtr FindOnCloseUp::word(std::size_t k) const {
    return params().asking == Asking::Single ? points_[k].sound
                                             : global().audio.get(points_[k].name);
}

void FindOnCloseUp::start() {
    if (firstStart_) {
        // The question is heard as its voice followed by the asked part's word.
        sayAfterQuestion(group().timeAction, {askedSound()});
        firstStart_ = false;
    }
    count_ = 0;
    // named() clears isOk_ on a found half. As count_ starts again at zero, that mark has to come
    // back or the pair could not reach two.
    enter([this](std::size_t k) {
        // A pair's half found before a Replay is asked again.
        if (isClick_[k]) isOk_[k] = true;
    });
}

// Stops the points no longer asked for, except keep. Passing points_.size() matches no index and
// so spares none of them.
void FindOnCloseUp::stopOthers(std::size_t keep) {
    for (std::size_t k = 0; k < points_.size(); ++k)
        if (k != keep && !isOk_[k]) stopPoint(k);
}

bool FindOnCloseUp::onTap(std::size_t k) {
    if (!acceptTouch()) return true;
    control().hideMenu(true);
    app.audio().stop(kWordChannel);
    click();
    pulse(k);
    if (isOk_[k]) {
        sparkle(k);
        // Remembers the find for a later replay; only Pairs needs it here.
        isClick_[k] = params().asking == Asking::Pairs;
    }
    playSound(word(k), kWordChannel, [this, k] { named(k); });
    return true;
}

// The touched point's word has ended.
void FindOnCloseUp::named(std::size_t k) {
    // The auto-solve may have settled the round while the word was playing.
    if (decided()) return;
    if (!isOk_[k]) {
        control().unLock();
        wrongAnswer();
        return;
    }
    isOk_[k] = false;
    ++count_;
    switch (params().asking) {
        case Asking::Pairs:
            showPart(points_[k].obj);
            if (pair()) {
                pairFound(k);
            } else {
                singleFound(k);
            }
            break;
        case Asking::Plural:
        case Asking::Single:
            partFound(k);
            break;
    }
}

void FindOnCloseUp::singleFound(std::size_t k) {
    if (!finalAnswer()) return;
    // named() has already cleared the asked mark, so this stops the found point too.
    stopOthers(points_.size());
    chime([this, k] {
        after(200, [this, k] {
            playSound(word(k), kWordChannel, [this, k] {
                hidePart(points_[k].obj, 400, [this] { win(0, 300); });
            });
        });
    });
}

void FindOnCloseUp::pairFound(std::size_t k) {
    stopPoint(k);
    // After the first half the other point keeps its isOk_ mark and goes on waiting for a touch;
    // only the second half goes on to finalAnswer().
    if (count_ < 2) {
        reopenForNextTap();
        chime([this] { ready(); });
        return;
    }
    if (!finalAnswer()) return;
    chime();
    after(500, [this] {
        stopOthers(points_.size());
        win(0, 300);
    });
}

void FindOnCloseUp::partFound(std::size_t k) {
    if (!finalAnswer()) return;
    // The found point is spared here because sayPartAndWin() stops it once the word has ended.
    stopOthers(k);
    showPart(points_[k].obj);
    chime([this, k] { sayPartAndWin(k); });
}

void FindOnCloseUp::sayPartAndWin(std::size_t k) {
    after(200, [this, k] {
        const bool plural = params().asking == Asking::Plural;
        if (plural) {
            chime();
            showPart(points_[k].obj2);
        }
        playSound(word(k), kWordChannel, [this, k, plural] {
            stopPoint(k);
            if (!plural) hidePart(points_[k].obj, 400);
            win(0, 300);
        });
    });
}

void FindOnCloseUp::autoSolve() {
    for (std::size_t k = 0; k < points_.size(); ++k)
        if (!isOk_[k]) stopPoint(k);
    if (points_.empty()) {
        after(100, [this] { win(0, 300); });
        return;
    }
    if (params().asking == Asking::Pairs) {
        const double step = lk::Audio::getDuration(global().audio.get("ting")) + 500;
        double d = 100;
        for (std::size_t k = 0; k < points_.size(); ++k) {
            if (!isOk_[k]) continue;
            // Cleared at once, while the showing itself waits for its timer.
            isOk_[k] = false;
            after(d, [this, k] {
                pulse(k);
                sparkle(k);
                app.audio().stop(12);
                showPart(points_[k].obj);
                playSound(word(k), kWordChannel, [this, k] {
                    stopPoint(k);
                    chime();
                });
            });
            // With a 1000 ms "ting" the step is 1500: a pair shows at 100 and 1600 ms and wins at
            // 3100, while a single part wins at 1600.
            d += step;
        }
        after(d, [this] { win(0, 300); });
        return;
    }
    const std::size_t k = std::size_t(ind_ - 1);
    isOk_[k] = false;
    pulse(k);
    sparkle(k);
    showPart(points_[k].obj);
    if (params().asking == Asking::Plural) {
        playSound(word(k), kWordChannel);
        chime([this, k] {
            after(200, [this, k] {
                chime();
                playSound(word(k), kWordChannel, [this, k] { stopPoint(k); });
                // The win hangs on the plural picture's entrance, not on the end of the word.
                showPart(points_[k].obj2, [this] { win(0, 500); });
            });
        });
        return;
    }
    chime([this, k] { sayPartAndWin(k); });
}

}  // namespace lumeko::lessons::body_parts
