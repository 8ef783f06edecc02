/*
 * Builds the child figure with its shadow, lays part pictures on it and takes it off again.
 * Positions are worked out from the body's box, so the body must have its final scale before the
 * shadow or a part is placed. buildFigure() therefore comes first, then placeOnFigure() for each
 * part, and keepFeetOnStage() once the group has its place on the stage.
 */
#include "lessons/body_parts/body_figure.hpp"

#include <algorithm>

namespace lumeko::lessons::body_parts {

namespace {

// The figure's box in its group (the group is built at the origin).
lk::Bounds figureBox(const lk::DisplayObject& body) {
    // Takes x and y as the middle of the picture: a body shown 280 wide at x 0 spans -140 to 140.
    const double w = body.width() * body.xScale, h = body.height() * body.yScale;
    return {body.x - w / 2, body.y - h / 2, body.x + w / 2, body.y + h / 2};
}

}  // namespace

double edgeOf(Ref r, const lk::Bounds& b, bool horizontal) {
    switch (r) {
        case Ref::Left:
            return b.xMin;
        case Ref::Right:
            return b.xMax;
        case Ref::Top:
            return b.yMin;
        case Ref::Bottom:
            return b.yMax;
        case Ref::Centre:
            break;
    }
    // Only the centre depends on the axis asked for. The edges ignore `horizontal`, so a caller
    // must pair Left and Right with x, Top and Bottom with y.
    return horizontal ? b.centerX() : b.centerY();
}

std::string partPicture(Figure f, const std::string& part) {
    return "play/over_" + part + (f == Figure::A ? "1" : "") + ".png";
}

std::string otherPicture(Figure f, const std::string& part) {
    return "play/over_" + part + (f == Figure::A ? "2" : "3") + ".png";
}

std::string overlayPicture(Figure f, const std::string& part) {
    return "body_parts/" + part + (f == Figure::A ? "_1" : "_2") + ".png";
}

BodyFigure buildFigure(Func& f, Figure which, const ShadowPlace& shadow) {
    BodyFigure fig;
    fig.view = lk::Group::create();
    fig.body = f.picture(which == Figure::A ? "play/body1.png" : "play/body.png");
    fig.body->xScale = fig.body->yScale = 1.4;
    f.ScalseObj(*fig.body);
    fig.bong = f.picture("play/bongchau.png");
    fig.bong->xScale = fig.bong->yScale = shadow.scale;
    f.ScalseObj(*fig.bong);
    const lk::Bounds b = figureBox(*fig.body);
    const double sw = fig.bong->width() * fig.bong->xScale;
    const double sh = fig.bong->height() * fig.bong->yScale;
    fig.bong->x = shadow.dx + shadow.dxOfWidth * sw;
    // Measured from the feet: with dyOfHeight -0.2 and dy 0, a shadow shown 100 high has its
    // middle 20 above the figure's bottom edge.
    fig.bong->y = b.yMax + shadow.dy + shadow.dyOfHeight * sh;
    fig.view->insert(fig.bong);
    fig.view->insert(fig.body);
    return fig;
}

lk::ImagePtr placeOnFigure(Func& f, const BodyFigure& fig, const std::string& file, double scale,
                           const Place& place) {
    auto pic = f.picture(file);
    pic->xScale = pic->yScale = scale;
    f.ScalseObj(*pic);
    const lk::Bounds b = figureBox(*fig.body);
    // The shown size is read after ScalseObj(), so the offset matches the picture as corrected.
    pic->x = edgeOf(place.xRef, b, true) + place.fx * pic->width() * pic->xScale;
    pic->y = edgeOf(place.yRef, b, false) + place.fy * pic->height() * pic->yScale;
    return pic;
}

void keepFeetOnStage(const BodyFigure& fig, const std::vector<lk::ImagePtr>& parts) {
    double bottom = fig.body->contentBounds().yMax;
    for (const auto& p : parts)
        if (p) bottom = std::max(bottom, p->contentBounds().yMax);
    // A lowest edge at 490 lifts the whole group by 14, to 476; one at 476 or higher leaves it
    // alone.
    if (bottom > 476) fig.view->y -= bottom - 476;
}

double leaveFigure(Animation& anim, const BodyFigure& fig, const std::vector<lk::ImagePtr>& parts,
                   double bodyRise) {
    anim.hide(fig.bong, {.name = "toSmall", .time = 200});
    anim.hide(fig.body, {.name = "topAlpha", .time = 200, .len = bodyRise});
    for (const auto& pic : parts) anim.hide(pic, {.name = "topAlpha", .time = 200, .len = 100});
    return 300;
}

}  // namespace lumeko::lessons::body_parts
