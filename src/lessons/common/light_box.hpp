#pragma once
// The magic box that the counting and the numbers lessons open: the box's
// two frames (shut, open), what comes out of it, the light that unfolds from
// it as it opens and the box's open front drawn over what comes out.
//
// `Base` is the category's lesson base; the box's steps are its tweens and
// timers, so they belong to the current play like the lesson's own.
#include <functional>
#include <utility>

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/lib/movieludra.hpp"

namespace lumeko::lessons::common {

struct LightBox {
    lk::GroupPtr group;   // all of it, bottom to top:
    MovieClipPtr clip;    // the box, shut
    lk::GroupPtr inside;  // what comes out, and the stars that rise from it
    lk::ImagePtr light;   // standing on its foot, folded while the box is shut
    lk::ImagePtr front;
};

template <class Base>
class LightBoxLesson : public Base {
  public:
    using Base::Base;

  protected:
    // Builds the box into box_. `place` sets the shut box where it stands
    // (it may read the box's size, as the picture gives it); the light and
    // the front stand on it. `keepAspect`: every picture of the box is then
    // kept in aspect on the stage.
    void buildBox(const std::function<void(MovieClip&)>& place, bool keepAspect = false) {
        Func& f = this->app.func();
        box_.group = lk::Group::create();
        box_.clip = this->app.movieludra().newAnim(
            GFunc::createPathImage(this->global().imagePath("play/box.png"), 2));
        place(*box_.clip);
        if (keepAspect) f.ScalseObj(*box_.clip);
        box_.group->insert(box_.clip);
        box_.inside = lk::Group::create();
        box_.group->insert(box_.inside);
        box_.light = f.picture("play/box4.png");
        box_.light->xScale = 0.5;
        box_.light->yScale = 0.1;
        if (keepAspect) f.ScalseObj(*box_.light);
        box_.light->anchorY = 1;
        box_.light->x = box_.clip->x;
        box_.light->y = box_.clip->y + 30 - box_.light->contentBounds().height() / 2;
        box_.group->insert(box_.light);
        box_.front = keepAspect ? this->scaledPicture("play/box3.png") : f.picture("play/box3.png");
        box_.front->x = box_.clip->x;
        box_.front->y = box_.clip->y;
        box_.group->insert(box_.front);
    }

    // The box opens: the open frame, its front and its light, which unfolds
    // in 100 ms (then `unfolded`).
    void openBox(std::function<void()> unfolded = {}) {
        box_.clip->stopAtFrame(2);
        box_.front->alpha = 1;
        box_.light->alpha = 1;
        this->tween(*box_.light, {{lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}},
                    {.time = 100, .easing = lk::Ease::InQuad, .onComplete = std::move(unfolded)});
    }
    // One star rises from the box.
    void starFromBox() { box_.inside->insert(this->app.func().eff_openBox(*box_.clip)); }
    // Ten stars at once as the box opens, and one every 50 ms for a while.
    void burstFromBox() {
        for (int k = 0; k < 10; ++k) starFromBox();
        this->after(
            50, [this] { starFromBox(); }, 50);
    }
    // The light folds in 100 ms; the box and its front fade out and `then` runs.
    void closeBox(std::function<void()> then) {
        this->tween(*box_.light, {{lk::Prop::XScale, 0.5}, {lk::Prop::YScale, 0.1}},
                    {.time = 100, .easing = lk::Ease::InQuad, .onComplete = [this, then] {
                         this->app.animation().hide(box_.clip, {.name = "topAlpha"});
                         this->app.animation().hide(box_.front, {.name = "topAlpha"});
                         box_.light->alpha = 0;
                         then();
                     }});
    }

    LightBox box_;
};

}  // namespace lumeko::lessons::common
