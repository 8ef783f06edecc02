/*
 * Lays dots on a circle and turns the whole group in steps worked out from the clock, not from a
 * count of frames, so a late frame does not slow the turning. start hooks a frame listener; stop
 * and the destructor cancel it.
 */
#include "platform/widget/spinner.hpp"

#include <cmath>

#include "platform/display/shapes.hpp"

namespace lk {
namespace {
constexpr int kDots = 12;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::shared_ptr<Spinner> Spinner::create(Motion& motion, SpinnerOptions options) {
    return std::make_shared<Spinner>(motion, options);
}

Spinner::Spinner(Motion& motion, SpinnerOptions options) : motion_(motion), options_(options) {
    name = "spinner";
    const double r = options_.radius;
    const double dot = std::max(1.0, r / 5);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at the top and the others follow clockwise. With radius 24 a dot's radius is
        // 4.8 and its centre 19.2 out, so the ring's outer edge is 24.
        const double a = 2 * kPi * i / kDots;
        auto c = Circle::create(std::sin(a) * (r - dot), -std::cos(a) * (r - dot), dot);
        c->setFillColor(options_.color);
        c->alpha = 0.15 + 0.85 * double(i) / (kDots - 1);  // the leading dot is brightest
        insert(c);
    }
}

Spinner::~Spinner() {
    frame_.cancel();
}

void Spinner::start() {
    if (frame_.isActive()) return;
    startedAt_ = motion_.clock().now();
    // Turning goes on from the angle where the last stop left it.
    baseRotation_ = rotation;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    frame_ = motion_.onEnterFrame(
        [weak](const FrameEvent& ev) {
            auto self = std::static_pointer_cast<Spinner>(weak.lock());
            if (!self) return;
            const double step = self->options_.stepMs > 0 ? self->options_.stepMs : 80;
            // Only whole steps count: 200 ms at 80 ms a step gives 2, a turn of 60 degrees.
            const double steps = std::floor((ev.time - self->startedAt_) / step);
            self->rotation = std::fmod(self->baseRotation_ + steps * 360.0 / kDots, 360.0);
        },
        weak);
}

void Spinner::stop() {
    frame_.cancel();
}

}  // namespace lk
