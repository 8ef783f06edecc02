/*
 * Hangs a body close-up on a board, puts touchable points on it and runs their entrance, blinking
 * and exit for the lessons built on it. buildCloseUp() must come first: it fills points_, whose
 * index is what the later methods and onTap() work with. There are two ways through: most layouts
 * take a ready group with its points from c_body(), and their board drops in; the corner layout
 * assembles picture and points here and fades in. enter() picks the matching entrance, and both
 * end in release(), which opens input.
 */
#include "lessons/body_parts/closeup_lesson.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lumeko::lessons::body_parts {

namespace {
constexpr double kBlinkMs = 700;
}  // namespace

CloseUpLesson::CloseUpLesson(App& a, LessonInfo info, CloseUpSetup setup)
    : Lesson(a, std::move(info)), setup_(setup) {}

std::string CloseUpLesson::closeUpName() const {
    const WordList& names = global().body;
    // closeUp counts from 1. A value of 0 wraps to a huge unsigned index, fails the range check
    // below and gives "head" as well.
    const std::size_t pos = std::size_t(setup_.closeUp - 1);
    // Without the close-up list the builder logs the missing name and the
    // lesson still shows its board.
    return pos < names.size() ? names[pos] : std::string("head");
}

lk::GroupPtr CloseUpLesson::buildCloseUp(const std::function<void()>& extraPoints) {
    Func& f = app.func();
    const std::string name = closeUpName();
    points_.clear();
    view_ = lk::Group::create();
    board_ = f.picture("play/bangbody.png");
    if (setup_.hang != CloseUpHang::Shifted)
        board_->xScale = board_->yScale = setup_.hang == CloseUpHang::Centred ? 0.85 : 0.9;
    f.ScalseObj(*board_);
    board_->x = board_->y = 0;
    if (setup_.hang == CloseUpHang::Shifted) {
        board_->x = 420;
        // Nearly half the shown height, so the board's top edge lies just above the view's origin:
        // a board shown 400 high gets y 196 and its top at -4.
        board_->y = 0.49 * board_->height() * board_->yScale;
    }
    view_->insert(board_);

    if (!corner()) {
        group_ = f.c_body(name);
        f.ScalseObj(*group_);
        picture_ = group_->obj;
        for (const BodyPart& bp : group_->arr) {
            // The group's own pictures are kept in points_, so showing or stopping a point acts on
            // what c_body() made.
            points_.push_back({.name = bp.name, .point = bp.point, .obj = bp.obj});
            adoptShared(bp.name);
        }
        view_->insert(group_);
        // The close-up hangs on its board (the arm too: placed higher, as far
        // as its own height above the stage's middle, its top points would
        // sit under the caption bar and could not be touched).
        group_->x = board_->x - (setup_.hang == CloseUpHang::Shifted ? 10 : 0);
        group_->y = board_->y;
    } else {
        picture_ = f.picture("play/" + name + ".png");
        f.ScalseObj(*picture_);
        picture_->x = board_->x;
        picture_->y = board_->y;
        view_->insert(picture_);
        const auto parts = global().body1.find(name);
        if (parts == global().body1.end())
            lk::Log::error("body_parts: no parts listed for the close-up \"" + name + "\"");
        // Read while view_ is still at its origin and unscaled, so these edges can serve as
        // positions inside the view. Moving the view first would shift the corner points.
        const lk::Bounds pic = picture_->contentBounds();
        for (std::size_t i = 0; parts != global().body1.end() && i < parts->second.size(); ++i) {
            const std::string& part = parts->second[i];
            CloseUpPoint cp{.name = part,
                            .point = f.picture("play/point.png"),
                            .obj = f.picture("play/" + part + ".png")};
            cp.obj->name = part;
            f.ScalseObj(*cp.obj);
            cp.obj->x = picture_->x;
            cp.obj->y = picture_->y;
            cp.obj->alpha = 0;
            cp.point->name = part;
            f.ScalseObj(*cp.point);
            const double pw = cp.point->width() * cp.point->xScale;
            const double ph = cp.point->height() * cp.point->yScale;
            // The first two parts by the picture's centre, the others in its
            // bottom right corner: on the part drawn whole there, and the
            // point whole on the board's face (the picture's corner meets
            // the frame).
            if (i == 0) {
                cp.point->x = picture_->x - 1.3 * pw;
                cp.point->y = picture_->y;
            } else if (i == 1) {
                cp.point->x = picture_->x - 1.9 * pw;
                cp.point->y = picture_->y - 0.9 * ph;
            } else {
                // For a point shown 40 wide, its middle lies 42 left of the picture's right edge,
                // which leaves 22 clear beside it.
                cp.point->x = pic.xMax - 1.05 * pw;
                cp.point->y = pic.yMax - 1.1 * ph;
            }
            cp.point->alpha = 0;
            cp.point->setField<lk::DisplayRef>("obj", cp.obj->ref());
            cp.sound = loadSound("body/" + part);
            // The part's picture goes in before its point, so the point lies above it.
            view_->insert(cp.obj);
            view_->insert(cp.point);
            points_.push_back(cp);
        }
    }
    // Runs before the view is measured and the touch listeners are attached, so points added by
    // addPoint() count for both.
    if (extraPoints) extraPoints();

    switch (setup_.hang) {
        case CloseUpHang::Shifted:
            view_->xScale = view_->yScale = 0.9;
            view_->x = 20;
            view_->y = 10;
            break;
        case CloseUpHang::Centred:
            view_->x = 400;
            // The height is taken with everything inserted: a view 450 high gets y 234.
            view_->y = 0.52 * view_->contentBounds().height();
            break;
        case CloseUpHang::Lowered:
            view_->anchorChildren = true;
            view_->x = 440;
            // Lifts the view from the stage's middle by a share of its height: at 400 high, y is
            // 188 on a tablet and 220 elsewhere.
            view_->y = 240 - (onTablet() ? 0.13 : 0.05) * view_->contentBounds().height();
            break;
        case CloseUpHang::Corner:
            view_->anchorChildren = true;
            view_->x = 400;
            view_->y = 0.5 * view_->contentBounds().height();
            break;
    }
    // dropBoard() moves the board off its place, so the resting height is kept here for each drop
    // to return to.
    boardRestY_ = board_->y;
    for (std::size_t k = 0; k < points_.size(); ++k)
        onTouchBegan(*points_[k].point, [this, k] { return onTap(k); });
    return view_;
}

void CloseUpLesson::addPoint(const std::string& name, const std::string& picture, double dx,
                             double dy) {
    // Points can be added only to a group from c_body(); in the corner layout the call does
    // nothing.
    if (!group_) return;
    Func& f = app.func();
    CloseUpPoint cp{.name = name, .point = f.picture("play/point.png"), .obj = f.picture(picture)};
    cp.obj->name = name;
    cp.obj->x = picture_->x;
    cp.obj->y = picture_->y;
    cp.obj->alpha = 0;
    cp.point->name = name;
    // The offset counts in point widths from the picture's middle: dx 1.5 with a point 40 wide is
    // 60 to the right. No scale is applied, because these are the group's own coordinates and the
    // group carries the correction.
    cp.point->x = picture_->x + dx * cp.point->width();
    cp.point->y = picture_->y + dy * cp.point->height();
    cp.point->setField<lk::DisplayRef>("obj", cp.obj->ref());
    group_->insert(cp.obj);
    group_->insert(cp.point);
    points_.push_back(cp);
}

lk::ImagePtr CloseUpLesson::addOverPicture(const std::string& picture) {
    auto pic = app.func().picture(picture);
    pic->x = picture_->x;
    pic->y = picture_->y;
    pic->alpha = 0;
    // Inside the group the picture takes on the group's scale; laid straight in the view it needs
    // its own correction.
    if (group_) {
        group_->insert(pic);
    } else {
        app.func().ScalseObj(*pic);
        view_->insert(pic);
    }
    return pic;
}

void CloseUpLesson::blink(std::size_t k) {
    app.animation().loopAlpha(points_[k].point, {.time = kBlinkMs});
}

void CloseUpLesson::stopPoint(std::size_t k) {
    auto& p = points_[k].point;
    // The blink has to stop before the alpha is set, or its next step would bring the point back.
    Animation::stop(*p);
    p->alpha = 0;
}

void CloseUpLesson::showPart(const lk::ImagePtr& pic, std::function<void()> then) {
    // With no picture nothing is shown, and `then` is not called either.
    if (pic) app.animation().show(pic, {.name = "fromBig", .time = 400, .onComplete = bind(then)});
}

void CloseUpLesson::hidePart(const lk::ImagePtr& pic, double time, std::function<void()> then) {
    if (pic) app.animation().hide(pic, {.name = "toBig", .time = time, .onComplete = bind(then)});
}

void CloseUpLesson::pulse(std::size_t k) { app.animation().doScale(points_[k].point); }

void CloseUpLesson::sparkle(std::size_t k) {
    sparkleAt(points_[k].point, {.img = "star1", .len = 30, .sl = 4, .scale = 0.5});
}

// Brings the close-up in with input locked and calls armPoint for each point, so a lesson can
// reset its state. That happens when the points are put on show, before release() opens input.
void CloseUpLesson::enter(std::function<void(std::size_t)> armPoint) {
    lockInput();
    // On a replay some points may still be blinking from the round before; they are stopped and
    // hidden until the entrance reaches them.
    for (std::size_t k = 0; k < points_.size(); ++k) stopPoint(k);
    if (!corner()) {
        dropBoard(bind([this, armPoint] {
            for (std::size_t k = 0; k < points_.size(); ++k) {
                points_[k].obj->alpha = 0;
                // Shown at once: a point stopped before a Replay comes back
                // also where no blink brings it back (the TV).
                points_[k].point->alpha = 1;
                if (!app.isTV()) blink(k);
                if (armPoint) armPoint(k);
            }
        }));
        // Runs on its own timer, not from the landing: the board takes 1000 ms and the group 300,
        // so 1500 leaves about 200 ms after the points appear.
        after(1500, [this] { release(); });
        return;
    }
    fadeInBoard(bind([this, armPoint] {
        for (std::size_t k = 0; k < points_.size(); ++k)
            if (armPoint) armPoint(k);
        // Counted from the moment the points start to grow in, about 800 ms after the entrance
        // began, so input opens at roughly 1800 ms.
        after(1000, [this] { release(); });
    }));
}

void CloseUpLesson::dropBoard(std::function<void()> landed) {
    group_->alpha = 0;
    // Lifts the board's middle half its height above the origin: a board 450 high starts at -225
    // and falls to boardRestY_.
    board_->y = -board_->contentBounds().height() / 2;
    // The head and the arm fade in while they fall; the shifted board is
    // there from the start.
    const bool fade = setup_.hang != CloseUpHang::Shifted;
    std::vector<lk::PropValue> props = {{lk::Prop::Y, boardRestY_}};
    if (fade) {
        board_->alpha = 0;
        props.push_back({lk::Prop::Alpha, 1});
    } else {
        board_->alpha = 1;
    }
    tween(*board_, std::move(props),
          {.time = 1000, .easing = lk::Ease::InQuad, .onComplete = bind([this, landed] {
                                                        // The close-up and its points stay hidden until the
                                                        // board has landed, and `landed` runs after they
                                                        // have grown in.
                                                        app.animation().show(
                                                            group_, {.name = "fromBig",
                                                                     .time = 300,
                                                                     .onComplete = landed});
                                                    })});
}

void CloseUpLesson::fadeInBoard(std::function<void()> pointsShowing) {
    Animation& anim = app.animation();
    // Hidden first, or the picture would be seen before its board has faded in.
    picture_->alpha = 0;
    anim.show(board_, {.name = "topAlpha",
                       .time = 500,
                       .len = 0,
                       .onComplete = bind([this, pointsShowing] {
                           app.animation().show(
                               picture_,
                               {.name = "fromBig", .time = 300, .onComplete = bind([this, pointsShowing] {
                                    for (std::size_t k = 0; k < points_.size(); ++k) {
                                        // A point starts its blink when its own entrance is over,
                                        // so the two animations do not work on it at the same
                                        // time.
                                        app.animation().show(
                                            points_[k].point,
                                            {.name = "toBig",
                                             .time = 300,
                                             .onComplete = bind([this, k] { blink(k); })});
                                    }
                                    // Called as soon as the points' entrances have been started,
                                    // without waiting for them to finish.
                                    pointsShowing();
                                })});
                       })});
}

void CloseUpLesson::release() {
    ready();
    offerToRemote(points_, &CloseUpPoint::point, {.typeView = "zoom2"});
}

double CloseUpLesson::leave() {
    // The blinks are loops and would otherwise go on while the page leaves.
    for (std::size_t k = 0; k < points_.size(); ++k) Animation::stop(*points_[k].point);
    lk::DisplayPtr obj = group_ ? lk::DisplayPtr(group_) : lk::DisplayPtr(picture_);
    app.animation().hide(obj, {.name = "alpha",
                               .time = 300,
                               .onComplete = bind([this] {
                                   app.animation().hide(
                                       board_, {.name = "topAlpha", .time = 600, .len = 300});
                               })});
    // Covers both steps, 300 ms for the close-up and then 600 for the board, with 100 to spare.
    return 1000;
}

}  // namespace lumeko::lessons::body_parts
