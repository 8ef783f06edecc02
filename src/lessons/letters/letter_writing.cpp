#include "lessons/letters/letter_writing.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

namespace {
constexpr double kBoardX = 405, kBoardY = 285;
constexpr double kSlideMs = 500;  // the tracing's step aside
// In the writing's own space: where the guide picture is centred, and the
// middle of a letter's reach (ascender line 95, descender line 425, x 305).
constexpr Point kGuideCentre{305, 235};
constexpr Point kGuideMiddle{305, 260};
constexpr double kTraceScale = 0.85;
}  // namespace

const std::vector<Rgb>& LetterWriting::traceColors() {
    // Red, brown, dark blue, violet, magenta.
    static const std::vector<Rgb> colors = {rgb255(255, 0, 0), rgb255(133, 47, 0),
                                            rgb255(0, 77, 142), rgb255(175, 0, 255),
                                            rgb255(206, 0, 165)};
    return colors;
}

LetterWriting::LetterWriting(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr LetterWriting::buildScenery() {
    auto g = lk::Group::create();
    auto board = lk::Image::create("trace/bang.png");
    app.func().ScalseObj(*board);
    board->x = kBoardX;
    board->y = kBoardY;
    board->name = "bang";
    g->insert(board);
    return g;
}

lk::GroupPtr LetterWriting::buildContent() {
    Global& g = global();
    // A demonstration: nothing to answer, so no idle timers and no restart.
    control().stopBaby();
    if (group().bg && group().bg->numChildren() > 0)
        board_ = std::dynamic_pointer_cast<lk::Image>(group().bg->child(0));
    auto view = lk::Group::create();
    l_ = pick(g.random, g.letter);
    ink_ = pick(g.random, traceColors());
    trace_ = app.trace().alphabet(l_, {.color = ink_});
    trace_->alpha = 0;
    rescale(app, *trace_, kTraceScale);
    // The letter's writing space, from the ascender's top to the descender's
    // foot, stands in the middle of the board, so that no letter reaches
    // out of it (a little higher on the taller tablet screen).
    trace_->x = kBoardX - trace_->xScale * (trace_->bg->x + kGuideMiddle.x - kGuideCentre.x);
    trace_->y = (onTablet() ? kBoardY - 20 : kBoardY) -
                trace_->yScale * (trace_->bg->y + kGuideMiddle.y - kGuideCentre.y);
    view->insert(trace_);

    w_ = g.wordsOf(l_).front();
    const int v = g.random.range(1, 4);
    variant_ = v <= 2 ? "" : (v == 3 ? "1" : "2");
    word_ = app.func().picture("vocabulary/" + w_ + variant_ + ".png");
    word_->name = w_;
    app.func().ScalseObj(*word_);
    word_->alpha = 0;
    view->insert(word_);
    clip_ = loadShared(w_, "alp_voc/" + l_ + "_" + w_);
    return view;
}

void LetterWriting::start() {
    app.animation().show(trace_, {.time = 300});
    after(660, [this] { trace_->play(bind([this] { written(); })); });
}

void LetterWriting::written() {
    auto sound = loadShared(trace_->value, "letter/" + trace_->value);
    const double len = playSound(sound);
    app.animation().doScale(trace_, {.xScale = 0.01, .yScale = 0.01});
    after(len, [this] {
        Func& f = app.func();
        const lk::Bounds tb = trace_->contentBounds();
        const double boardLeft = board_ ? board_->contentBounds().xMin : 85;
        tween(*trace_, {{lk::Prop::X, trace_->x + (boardLeft + 10 - tb.xMin)}}, {.time = kSlideMs});
        word_->x = tb.xMax;
        word_->y = tb.yMax - word_->contentBounds().height() / 2;
        app.animation().show(word_, {.time = 300});
        playSound(global().audio.get("ting1"));
        const double clip = playSound(clip_, 4);
        app.animation().doScale(word_);
        group().insert(f.doTouch({word_->x + 10, word_->y}, {.img = "eff1", .len = 70, .sl = 8}));
        win(clip);
    });
}

void LetterWriting::cleanUp() {
    if (trace_) trace_->remove();
}

}  // namespace lumeko::lessons::letters
