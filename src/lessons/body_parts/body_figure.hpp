#pragma once
// The drawn child figures of the body parts lessons: figure A ("play/body1.png",
// its named arm and leg on the left half as seen) and figure B
// ("play/body.png", on the right half), with the part pictures laid on them.
//
// Positions are in the content group's coordinates, whose origin is the
// figure's centre; a picture is placed by a reference on the figure (its
// centre or an edge) plus a factor of the picture's own shown size.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lib/animation.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::body_parts {

enum class Figure { A, B };

// The three parts, in their fixed order: 1 head, 2 arm, 3 leg.
inline const std::vector<std::string>& partNames() {
    static const std::vector<std::string> names = {"head", "arm", "leg"};
    return names;
}

// "play/over_<part>1.png" (A) or "play/over_<part>.png" (B).
std::string partPicture(Figure f, const std::string& part);
// The arm and leg on the other half: A "over_arm2/over_leg2", B "over_arm3/over_leg3".
std::string otherPicture(Figure f, const std::string& part);
// The part lit on the dark figure, in the figure's frame.
std::string overlayPicture(Figure f, const std::string& part);

enum class Ref { Centre, Left, Right, Top, Bottom };
struct Place {
    Ref xRef;
    double fx;
    Ref yRef;
    double fy;
};
// The coordinate of an edge of a box, or of its centre line (x when
// `horizontal`, else y).
double edgeOf(Ref r, const lk::Bounds& b, bool horizontal);

struct ShadowPlace {
    double scale;
    double dx;          // points right of the figure's centre...
    double dxOfWidth;   // ...plus this factor of the shadow's width
    double dy;          // points below the figure's bottom edge...
    double dyOfHeight;  // ...plus this factor of the shadow's height
};

// The figure picture (scale 1.4, aspect-corrected) at the origin of `view`,
// and its shadow below it.
struct BodyFigure {
    lk::GroupPtr view;
    lk::ImagePtr body;
    lk::ImagePtr bong;
};
BodyFigure buildFigure(Func& f, Figure which, const ShadowPlace& shadow);

// A part picture at `scale` (aspect-corrected), placed on the figure; the
// caller inserts it.
lk::ImagePtr placeOnFigure(Func& f, const BodyFigure& fig, const std::string& file, double scale,
                           const Place& place);

// Lifts the content group when the figure's feet, or a part picture laid on
// them (drawn a little larger than the figure), would reach below the stage's
// bottom edge (the tall figure at its lowest places).
void keepFeetOnStage(const BodyFigure& fig, const std::vector<lk::ImagePtr>& parts = {});

// A blink that a lesson keeps on a repeating timer it holds: every
// kBlinkMs the step shows the picture, then dims it to 0.1, in turn
// (nothing once the picture is gone).
inline constexpr double kBlinkMs = 500;
inline std::function<void()> blinkStep(const lk::DisplayPtr& pic) {
    return [ref = std::weak_ptr<lk::DisplayObject>(pic)] {
        if (auto o = ref.lock()) o->alpha = o->alpha < 0.5 ? 1 : 0.1;
    };
}

// The figure leaves in 200 ms: its shadow shrinks away, the figure fades
// rising by `bodyRise` and the part pictures laid on it fade rising by 100.
// The page turns 300 ms on (the length it answers).
double leaveFigure(Animation& anim, const BodyFigure& fig, const std::vector<lk::ImagePtr>& parts,
                   double bodyRise = 100);

}  // namespace lumeko::lessons::body_parts
