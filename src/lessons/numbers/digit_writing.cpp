#include "lessons/numbers/digit_writing.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::numbers {

DigitWriting::DigitWriting(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {
    fadeOutOnLeave();
}

const std::vector<lk::Color>& DigitWriting::traceColors() {
    static const std::vector<lk::Color> colors = {
        rgb255(255, 0, 0),    // red
        rgb255(133, 47, 0),   // brown
        rgb255(0, 77, 142),   // dark blue
        rgb255(175, 0, 255),  // violet
        rgb255(206, 0, 165),  // magenta
    };
    return colors;
}

lk::GroupPtr DigitWriting::buildScenery() {
    auto s = lk::Group::create();
    // The board lies in the tracing folder, beside the digits' guides.
    auto bang = app.newImage("trace/bang.png");
    app.func().ScalseObj(*bang);
    bang->x = 405;
    bang->y = 285;
    s->insert(bang);
    s->setField("bang", lk::DisplayRef(bang));
    return s;
}

lk::GroupPtr DigitWriting::buildContent() {
    Global& g = global();
    Random& rnd = g.random;
    if (auto* ref = group().bg->field<lk::DisplayRef>("bang"))
        bang_ = std::dynamic_pointer_cast<lk::Image>(ref->lock());
    auto view = lk::Group::create();

    num_ = rnd.range(1, 9);
    const auto& tints = traceColors();
    trace_ = app.trace().number(num_, {.color = tints[std::size_t(rnd.range(0, 4))]});
    trace_->alpha = 0;
    // The guide pictures leave room around the digit; at this size the digit
    // stays inside the board, below the question.
    trace_->xScale = trace_->yScale = kTraceScale;
    app.func().ScalseObj(*trace_);
    view->insert(trace_);
    trace_->x = 405;
    trace_->y = 0;
    // Its bottom edge stands on the line.
    const double bottom = onTablet() ? 360 : 370;
    trace_->y = bottom - trace_->contentBounds().yMax;

    word_ = "apple";
    if (!g.letter.empty()) {
        const std::string letter = common::pick(rnd, g.letter);
        auto it = g.vocabulary.find(letter);
        if (it != g.vocabulary.end() && !it->second.empty()) word_ = common::pick(rnd, it->second);
    }
    gobj_ = std::make_shared<lk::Group>();
    gobj_->anchorChildren = true;
    view->insert(gobj_);
    arrobj_.clear();
    for (int i = 0; i < num_; ++i) {
        auto pic = picture("vocabulary/" + word_ + ".png", 0.5);
        pic->alpha = 0;
        const auto b = pic->contentBounds();
        // Rows of three, 10 apart edge to edge; rows 20 apart.
        pic->x = (i % 3) * (b.width() + 10) + b.width() / 2;
        pic->y = (i / 3) * (b.height() + 20) + b.height() / 2;
        gobj_->insert(pic);
        arrobj_.push_back(pic);
    }
    gobj_->x = 490;
    gobj_->y = 235;
    for (int i = 1; i <= num_; ++i) voice(i);
    return view;
}

void DigitWriting::start() {
    lockInput();
    // Nothing here gives the overlay back: the demo runs to its end.
    control().stopBaby();
    app.animation().show(trace_, {.time = 300});
    after(660, [this] { trace_->play(bind([this] { written(); })); });
}

void DigitWriting::written() {
    playSound(voice(num_));
    app.animation().doShake(trace_);
    after(voiceLength(num_), [this] {
        // The digit's strokes (not its guide picture's margins) go to the
        // board's left edge, so the pictures beside it never cover it.
        const double left = bang_ ? bang_->contentBounds().xMin : 125;
        const double dx = left + kInset - strokeBounds().xMin;
        tween(*trace_, {{lk::Prop::X, trace_->x + dx}},
              {.time = 500, .onComplete = [this] { countAlong(); }});
    });
}

lk::Bounds DigitWriting::strokeBounds() const {
    lk::Bounds b;
    bool first = true;
    for (const auto& p : trace_->path()) {
        double sx = 0, sy = 0;
        trace_->gtrace->localToStage(p.x, p.y, sx, sy);
        if (first) {
            b = {sx, sy, sx, sy};
            first = false;
        }
        b.xMin = std::min(b.xMin, sx);
        b.xMax = std::max(b.xMax, sx);
        b.yMin = std::min(b.yMin, sy);
        b.yMax = std::max(b.yMax, sy);
    }
    return b;
}

void DigitWriting::countAlong() {
    double t = 100;
    for (int i = 1; i <= num_; ++i) {
        after(t, [this, i] {
            app.animation().show(arrobj_[std::size_t(i - 1)], {.name = "fromBig", .time = 300});
            playSound(voice(i));
            if (i == num_) app.animation().doShake(trace_);
        });
        if (i < num_) t += voiceLength(i);
    }
    after(t + voiceLength(num_) + 300, [this] { win(); });
}

void DigitWriting::cleanUp() {
    if (trace_) trace_->remove();
}

}  // namespace lumeko::lessons::numbers
