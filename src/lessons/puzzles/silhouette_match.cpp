/*
 * Lays three words out as pictures on a board and dark copies below it, then runs the matching
 * from tap to win. buildScenery() makes the board that buildContent() measures; buildContent()
 * fills arr_, obj_ and spots_, and start() deals the spots and opens input. A right tap goes
 * through onTap() to fly(), then the word, and after the last match to rollCall() and win(). arr_
 * and obj_ share their indexes: obj_[k] is the silhouette of arr_[k], and an extra silhouette sits
 * past the end of arr_.
 */
#include "lessons/puzzles/silhouette_match.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/common/loose_grid.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::puzzles {

namespace {

using common::shownH;
using common::shownW;

// The gap kept from a board's frame and between rows.
constexpr double kMargin = 8;

// Lays pictures side by side, their row centred on x = 0, `gap` apart (down
// to `least` where the row must close up), made smaller where even then the
// row is wider than `width`, or a picture taller than `height`.
void layRow(const std::vector<lk::ImagePtr>& pics, double width, double height, double gap,
            double least) {
    double sum = 0, tallest = 0;
    for (const auto& p : pics) {
        sum += shownW(*p);
        tallest = std::max(tallest, shownH(*p));
    }
    // An empty row leaves here, before pics.size() - 1 could wrap around below.
    if (!(sum > 0)) return;
    common::RowFit fit = common::fitRow(sum, pics.size(), width, gap, least);
    if (tallest > 0) fit.scale = std::min(fit.scale, height / tallest);
    // Starts half the row's width left of zero: three pictures 150 wide, with gap 60 and scale 1,
    // take 570, so the cursor starts at -285 and the centres land at -210, 0 and 210.
    double cursor = -(sum * fit.scale + fit.gap * double(pics.size() - 1)) / 2;
    for (const auto& p : pics) {
        p->xScale *= fit.scale;
        p->yScale *= fit.scale;
        p->x = cursor + shownW(*p) / 2;
        cursor += shownW(*p) + fit.gap;
    }
}

}  // namespace

SilhouetteMatch::SilhouetteMatch(App& a, LessonInfo info, SilhouetteMatchParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn7", 27);
}

lk::GroupPtr SilhouetteMatch::buildScenery() {
    auto bg = lk::Group::create();
    // buildContent() places both rows by this board, so it must be made first; with no board the
    // rows fall back to fixed bounds.
    board_ = app.func().topBoard();
    bg->insert(board_);
    return bg;
}

lk::GroupPtr SilhouetteMatch::buildContent() {
    Func& f = app.func();
    Global& g = global();
    // Three words of three different first letters.
    std::vector<std::string> letters = g.letter;
    std::vector<std::string> words;
    for (int i = 0; i < 3 && !letters.empty(); ++i) {
        const int li = g.random.range(0, int(letters.size()) - 1);
        const auto& list = g.vocabulary.at(letters[std::size_t(li)]);
        words.push_back(common::pick(g.random, list));
        // The drawn letter leaves the local copy, so its position cannot be drawn again and the
        // shared list stays whole.
        letters.erase(letters.begin() + li);
    }
    auto view = lk::Group::create();
    gobj_ = lk::Group::create();
    arr_.clear();
    obj_.clear();
    spots_.clear();
    // With an extra, words 0 and 1 get pictures and word 2 becomes the silhouette whose isOk is
    // false.
    const std::size_t pictures = params().withExtra ? 2 : 3;
    // The pictures in a row on the board's face, inside its frame; the
    // silhouettes in a row below the board, above the stage's bottom edge.
    const lk::Bounds face = board_ ? Func::boardFace(*board_) : lk::Bounds{80, 60, 720, 320};
    const double boardBottom = board_ ? board_->contentBounds().yMax : face.yMax;
    for (std::size_t i = 0; i < pictures && i < words.size(); ++i) {
        auto pic = f.picture("vocabulary/" + words[i] + ".png");
        pic->xScale = pic->yScale = 0.9;
        f.ScalseObj(*pic);
        pic->y = 0;
        view->insert(pic);
        arr_.push_back(pic);
    }
    layRow(arr_, face.width() - 2 * kMargin, face.height() - 2 * kMargin, 60, 20);
    std::vector<lk::ImagePtr> shadows;
    for (std::size_t i = 0; i < words.size(); ++i) {
        Silhouette s;
        s.word = words[i];
        s.ind = int(i) + 1;
        s.isOk = i < pictures;
        s.pic = f.picture("vocabulary/" + words[i] + ".png");
        s.pic->xScale = s.pic->yScale = 0.85;
        f.ScalseObj(*s.pic);
        s.pic->tint = {0.1, 0.1, 0.1, 0.9};
        s.pic->alpha = 0;
        s.pic->y = 0;
        s.sound = loadSound("vocabulary/" + words[i]);
        gobj_->insert(s.pic);
        // The index is captured, not a reference, because obj_ still grows in this loop and may
        // move its elements.
        onTouchBegan(*s.pic, [this, i] { return onTap(i); });
        obj_.push_back(s);
        shadows.push_back(s.pic);
    }
    // Below the board the room is lower than a silhouette at its size: the
    // row starts under the board's frame and keeps a margin above the edge.
    const double below = 480 - kMargin - (boardBottom + kMargin);
    layRow(shadows, 800 - 2 * kMargin, below, 70, 20);
    if (!params().withExtra) {
        // Each under its picture.
        for (std::size_t i = 0; i < obj_.size() && i < arr_.size(); ++i) obj_[i].pic->x = arr_[i]->x;
    }
    // Taken after the last change of x, because start() deals out exactly these places.
    for (const auto& sh : shadows) spots_.push_back(sh->x);
    view->x = 400;
    view->y = face.centerY();
    gobj_->x = 400;
    gobj_->y = boardBottom + kMargin + below / 2;
    // The row stands right of the mascot.
    clearOfMascot(control(), *gobj_);
    group().slots.gobj = gobj_;
    return view;
}

double SilhouetteMatch::showQuestion() {
    // buildContent() returns just the pictures' view, so the silhouettes' group is attached here,
    // before the question is asked.
    group().insert(gobj_);
    return Lesson::showQuestion();
}

void SilhouetteMatch::start() {
    const bool first = firstStart_;
    firstStart_ = false;
    lockInput();
    count_ = 0;
    cancelOwnTimers();
    // On a replay fly() may have left silhouettes up on the board. The x is dealt anew below, but
    // the y comes back only from tappedAt.
    if (!first) {
        for (auto& s : obj_) {
            s.pic->alpha = 0;
            s.isClick = false;
            if (s.tapped) {
                s.pic->x = s.tappedAt.x;
                s.pic->y = s.tappedAt.y;
                s.tapped = false;
            }
        }
    }
    ownTimer(first ? group().timeAction : 500, [this] {
        // Dealing from a copy gives each place to one silhouette: from -200, 0, 200 a draw of k =
        // 1 takes 0 and leaves -200, 200. There are as many spots as silhouettes, so the copy
        // cannot run out early.
        std::vector<double> left = spots_;
        Random& rnd = global().random;
        for (auto& s : obj_) {
            const int k = rnd.range(0, int(left.size()) - 1);
            s.pic->x = left[std::size_t(k)];
            left.erase(left.begin() + k);
            app.animation().show(s.pic, {.name = "fromBig"});
        }
        ownTimer(300, [this] {
            ready();
            if (!app.isTV()) return;
            offerToRemote(obj_, &Silhouette::pic);
        });
    });
}

SparkleOptions SilhouetteMatch::stars() {
    return {.img = "star1", .len = 50, .sl = 5, .scale = 0.4};
}

bool SilhouetteMatch::onTap(std::size_t i) {
    Silhouette& s = obj_[i];
    // A matched silhouette is turned away before acceptTouch() is asked, so tapping it again
    // changes nothing.
    if (s.isClick || !acceptTouch()) return true;
    control().hideMenu(true);
    s.tapped = true;
    // The place must be noted before fly() starts moving the picture.
    s.tappedAt = {s.pic->x, s.pic->y};
    click();
    sparkleAt(s.pic, stars());
    // A wrong tap leaves isClick and count_ alone, so the extra can be tapped again and does not
    // bring the end nearer.
    if (!s.isOk) {
        app.animation().doScale(s.pic);
        wrongAnswer([this] { control().callBaby(); });
        return true;
    }
    ++count_;
    s.isClick = true;
    // Decided at the tap and carried into the callbacks, since count_ may have moved on by the
    // time the silhouette lands.
    const bool last = count_ == goal();
    if (last) {
        finalAnswer();
    } else {
        reopenForNextTap();
    }
    fly(i, [this, i, last] {
        playSound(obj_[i].sound, 0, [this, last] {
            if (!last) {
                global().isTouch = false;
                return;
            }
            shrinkExtra();
            ownTimer(500, [this] { rollCall(10, 300); });
        });
    });
    return true;
}

void SilhouetteMatch::fly(std::size_t i, std::function<void()> onArrive) {
    Silhouette& s = obj_[i];
    const std::size_t target = std::size_t(s.ind - 1);
    // The silhouette and its picture sit in different groups, so their own x and y cannot be
    // compared. The offset is taken in stage coordinates and added to the local place: from (610,
    // 400) to (400, 190) is -210 on both axes. If either position is unknown the offset stays
    // zero, and the tween still ends and calls onArrive.
    const auto from = GFunc::getGlobalXY(s.pic);
    const auto to = target < arr_.size() ? GFunc::getGlobalXY(arr_[target]) : std::nullopt;
    double dx = 0, dy = 0;
    if (from && to) {
        dx = to->x - from->x;
        dy = to->y - from->y;
    }
    lk::TimerHandle trail = sparkleTrail(s.pic, trailSparkle());
    tween(*s.pic, {{lk::Prop::X, s.pic->x + dx}, {lk::Prop::Y, s.pic->y + dy}},
          {.time = 500,
           .onComplete = bind([this, i, trail, onArrive = std::move(onArrive)]() mutable {
               trail.cancel();
               app.animation().hide(obj_[i].pic, {.name = "alpha"});
               if (onArrive) onArrive();
           })});
}

void SilhouetteMatch::shrinkExtra() {
    for (auto& s : obj_) {
        if (!s.isOk) app.animation().hide(s.pic, {.name = "toSmall"});
    }
}

void SilhouetteMatch::rollCall(double firstDelay, double gap) {
    double at = firstDelay;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        after(at, [this, k] {
            sparkleAt(arr_[k], stars());
            app.animation().doScale(arr_[k]);
            playSound(obj_[k].sound);
        });
        // Each turn waits for the word before it plus the gap: with a first delay of 10, a gap of
        // 300 and a word of 900, the second picture follows at 1210.
        at += lk::Audio::getDuration(obj_[k].sound) + gap;
    }
    after(at, [this] { win(0, 300); });
}

void SilhouetteMatch::autoSolve() {
    double at = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (!obj_[i].isOk || obj_[i].isClick) continue;
        after(at, [this, i] {
            click();
            fly(i, [this, i] { playSound(obj_[i].sound); });
        });
        // The flight takes 500, so the 700 leaves 200 between the end of one word and the next
        // take-off.
        at += lk::Audio::getDuration(obj_[i].sound) + 700;
    }
    after(at, [this] {
        shrinkExtra();
        // The flights above do not raise count_, so it is above zero only if the player matched
        // something before; otherwise the roll call is skipped.
        if (count_ > 0) {
            rollCall(100, 200);
        } else {
            after(100, [this] { win(0, 300); });
        }
    });
}

double SilhouetteMatch::leave() {
    // With an extra, the pictures get no exit of their own here.
    if (!params().withExtra) {
        for (auto& pic : arr_) app.animation().hide(pic, {.name = "toBig"});
    }
    return 400;
}

}  // namespace lumeko::lessons::puzzles
