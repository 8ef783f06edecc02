// Effects of `func`: sparkle bursts, explosions, fireworks and the box star,
// and the aspect correction.
#include <cmath>

#include "framework/content.hpp"
#include "framework/func_internal.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/audio/audio.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

using funcdetail::tintOf;

// Both pointers may be null: without audio loadInto loads nothing, and without content tables
// c_body finds no parts for its close-up and logs that. The animations started here run on after
// the call that made them, and their callbacks still use motion and global, so both must outlive
// those callbacks.
Func::Func(lk::Motion& motion, Global& global, Animation& animation, lk::Audio* audio,
           const ContentTables* content)
    : motion_(motion), global_(global), animation_(animation), audio_(audio), content_(content) {}

lk::ImagePtr Func::picture(const std::string& name) const {
    return lk::Image::create(global_.imagePath(name));
}

namespace {

// One body serves the int and the string keys of the sound table, so both loadSoundInto overloads
// follow the same reload rule.
template <class Key>
void loadInto(Global& global, lk::Audio* audio, const Key& key, const std::string& name) {
    if (!audio) return;
    const std::string file = global.soundPath(name);
    // A live sound of the same file already under the key is kept: loading
    // it again would orphan the first copy, which nobody would then dispose
    // of. One that has been disposed of is loaded afresh.
    if (auto old = global.audio.get(key); old && old->file() == file && old->loaded()) return;
    // Reached when the key has no sound, holds one of a different file, or holds one no longer
    // loaded; the entry is then replaced.
    global.audio.set(key, audio->loadSound(file));
}

}  // namespace

void Func::loadSoundInto(int key, const std::string& name) {
    loadInto(global_, audio_, key, name);
}
void Func::loadSoundInto(const std::string& key, const std::string& name) {
    loadInto(global_, audio_, key, name);
}

// --- sparkle burst -------------------------------------------------------------

std::shared_ptr<SparkleGroup> Func::doTouch(Point point, SparkleOptions options) {
    // The group stays at its own origin and the pictures carry the point's coordinates, so the
    // caller must insert it into a parent whose space the point is given in. It gets sl pictures
    // per quadrant: the hammer's burst, with sl 5, makes 20.
    auto g = std::make_shared<SparkleGroup>();
    Random& rnd = global_.random;
    g->color =
        options.color ? tintOf(*options.color) : funcrules::pastels()[std::size_t(rnd.range(0, 5))];
    const int len = options.len;
    // Quadrants in order: upper left, upper right, lower right, lower left;
    // sx, sy are the signs of the offsets from the point.
    const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& s : signs) {
        for (int i = 0; i < options.sl; ++i) {
            auto pic = picture("effect/" + options.img + ".png");
            // The random draw is a distance and the sign picks the side. For point (100, 100) in
            // the upper left quadrant, draws of 5 and 12 give (95, 88).
            pic->x = point.x + s[0] * rnd.range(0, len);
            pic->y = point.y + s[1] * rnd.range(0, len);
            pic->xScale = pic->yScale = 0.001;
            pic->tint = g->color;
            // Only a weak reference is kept in arr; the insertion into the group is what keeps the
            // picture alive.
            g->arr.push_back(pic->ref());
            g->insert(pic);

            lk::DisplayRef ref = pic->ref();
            const double grow = 10.0 * rnd.range(10, 30);
            const double scale = options.scale, yroi = options.yroi;
            global_.tween.push_back(motion_.to(
                *pic, {{lk::Prop::XScale, scale}, {lk::Prop::YScale, scale}},
                {.time = grow,
                 .easing = lk::Ease::InOutExpo,
                 .onComplete = [this, ref, scale, yroi, len] {
                     // The picture may have gone while it grew, for instance with its group; the
                     // chain then ends without a second tween.
                     auto p = ref.lock();
                     if (!p || p->isRemoved()) return;
                     Random& r = global_.random;
                     const double drift = 10.0 * r.range(40, 60);
                     const double turn = 10.0 * r.range(-len, len);
                     // The second tween goes into the shared list as well, since the handle stored
                     // earlier covers only the growth. Its target y is counted from where the
                     // picture stands now, so a positive yroi sinks it. With scale 0.45 and len 20
                     // it swells to 0.55 and turns to somewhere between -200 and 200.
                     global_.tween.push_back(motion_.to(
                         *p,
                         {{lk::Prop::XScale, scale + 0.1},
                          {lk::Prop::YScale, scale + 0.1},
                          {lk::Prop::Y, p->y + yroi},
                          {lk::Prop::Alpha, 0.1},
                          {lk::Prop::Rotation, turn}},
                         {.time = drift, .easing = lk::Ease::InOutExpo, .onComplete = [ref] {
                              // The fade stops at alpha 0.1, so it is this removal that makes the
                              // picture vanish. The emptied group stays with its parent.
                              GFunc::removeObject(ref);
                          }}));
                 }}));
        }
    }
    return g;
}

// --- explosion and fireworks ----------------------------------------------------

namespace {

// The explosion's two steps; at the end the picture goes, and with
// dropGroup the (then empty) group too.
void explode(lk::Motion& motion, const std::shared_ptr<ExplosionGroup>& g, const lk::ImagePtr& pic,
             bool dropGroup) {
    // Weak references let the callbacks outlast the picture and its group without keeping either
    // alive.
    lk::DisplayRef ref = pic->ref();
    lk::DisplayRef gref = g->ref();
    motion.to(
        *pic, {{lk::Prop::XScale, 0.3}, {lk::Prop::YScale, 0.3}, {lk::Prop::Alpha, 1}},
        {.time = 50, .easing = lk::Ease::InExpo, .onComplete = [&motion, ref, gref, dropGroup] {
             auto p = ref.lock();
             if (!p || p->isRemoved()) return;
             motion.to(
                 *p, {{lk::Prop::XScale, 0.8}, {lk::Prop::YScale, 0.8}, {lk::Prop::Alpha, 0}},
                 {.time = 1500, .easing = lk::Ease::OutExpo, .onComplete = [ref, gref, dropGroup] {
                      // The picture goes before its group, so the group is already empty when it
                      // is dropped.
                      GFunc::removeObject(ref);
                      if (dropGroup) GFunc::removeObject(gref);
                  }});
         }});
}

}  // namespace

std::shared_ptr<ExplosionGroup> Func::eff_explosion(Point point) {
    auto g = std::make_shared<ExplosionGroup>();
    auto pic = picture("effect/exp1.png");
    pic->alpha = 0;
    pic->xScale = pic->yScale = 0.01;
    g->insert(pic);
    g->picture = pic->ref();
    // The group, not the picture, is moved to the point, so the aspect scale below acts about the
    // explosion's centre and does not shift it.
    g->x = point.x;
    g->y = point.y;
    g->xScale = global_.dxScale;
    g->yScale = global_.dyScale;
    // Not in the shared lists: an explosion always runs to its end.
    explode(motion_, g, pic, false);
    return g;
}

std::shared_ptr<FireworksGroup> Func::eff_mulExplosion(double period) {
    auto g = std::make_shared<FireworksGroup>();
    // Written as a negation so that NaN falls back to 300 along with zero and negative periods.
    if (!(period > 0)) period = 300;
    struct Zone {
        double period;
        int x0, x1, xStep, y0, y1;
    };
    // With the default period the timers fire every 300, 500 and 400. The first covers x 200 to
    // 600 and y 100 to 200, a band along the top; the others cover x 150 to 200 and x 600 to 650,
    // both with y 100 to 400, down the two sides.
    const Zone zones[3] = {{period, 2, 6, 100, 10, 20},
                           {period + 200, 15, 20, 10, 10, 40},
                           {period + 100, 60, 65, 10, 10, 40}};
    // A shared pointer in the timer's callback would let the repeating timer keep the group alive.
    std::weak_ptr<FireworksGroup> weak = g;
    for (const Zone& z : zones) {
        // Tied to the group: a fireworks group removed before the sweep
        // stops its timers instead of filling a dead group.
        auto h = motion_.after(
            z.period,
            [this, weak, z] {
                auto fw = weak.lock();
                if (!fw || fw->isRemoved()) return;
                Random& r = global_.random;
                const double x = double(z.xStep) * r.range(z.x0, z.x1);
                const double y = 10.0 * r.range(z.y0, z.y1);
                auto e = std::make_shared<ExplosionGroup>();
                auto pic = picture("effect/exp1.png");
                pic->alpha = 0;
                pic->xScale = pic->yScale = 0.01;
                e->insert(pic);
                e->picture = pic->ref();
                e->x = x;
                e->y = y;
                e->xScale = global_.dxScale;
                e->yScale = global_.dyScale;
                // Inserted before the animation starts, because explode holds only weak references
                // and the local pointer ends with this callback.
                fw->insert(e);
                // The fireworks' own explosions also drop their empty group,
                // so a long celebration does not pile up empty groups.
                explode(motion_, e, pic, true);
            },
            lk::TimerOptions{.iterations = 0, .owner = g->ref()});
        // The same handle goes into the group's own list and the shared one, so the timers can be
        // reached through either.
        g->timers.push_back(h);
        global_.timer.push_back(h);
    }
    return g;
}

// --- box star ----------------------------------------------------------------------

std::shared_ptr<BoxStarGroup> Func::eff_openBox(const lk::DisplayPtr& obj, OpenBoxOptions options) {
    if (!obj) {
        lk::Log::debug("At func.eff_openBox\tError: not object");
        // An empty group instead of null lets the caller insert the result unchecked; its star
        // reference stays unset.
        return std::make_shared<BoxStarGroup>();
    }
    return eff_openBox(*obj, options);
}

std::shared_ptr<BoxStarGroup> Func::eff_openBox(const lk::DisplayObject& obj,
                                                OpenBoxOptions options) {
    auto g = std::make_shared<BoxStarGroup>();
    Random& rnd = global_.random;
    const Rgb tint = funcrules::pastels()[std::size_t(rnd.range(0, 5))];
    // The object's position is read once, so the star does not follow it later. The star uses the
    // object's own x and y, so the returned group belongs in the same coordinate space as the
    // object.
    const double sx = obj.x + rnd.range(-20, 20);
    const double sy = obj.y + 5;
    auto star = picture("effect/star1.png");
    star->x = sx;
    star->y = sy;
    star->alpha = 0.8;
    star->xScale = star->yScale = 0.4;
    star->tint = tint;
    g->insert(star);
    g->star = star->ref();

    const double riseTime = 100.0 * rnd.range(8, 10);
    // Smaller y is higher up. With sy 205, a draw of 10 and len 50 the star rises to 205 - 100 -
    // 50 = 55.
    const double riseY = sy - 10.0 * rnd.range(8, 12) - options.len;
    const double riseX = sx + rnd.range(-40, 40);
    lk::DisplayRef ref = star->ref();
    // Not in the shared lists: the star always finishes.
    motion_.to(*star,
               {{lk::Prop::XScale, 0.7},
                {lk::Prop::YScale, 0.7},
                {lk::Prop::Alpha, 1},
                {lk::Prop::Y, riseY},
                {lk::Prop::X, riseX}},
               {.time = riseTime, .easing = lk::Ease::InQuad, .onComplete = [this, ref] {
                    auto p = ref.lock();
                    if (!p || p->isRemoved()) return;
                    Random& r = global_.random;
                    // The fall is measured from where the rise ended: 50 to 70 down and up to 40
                    // to either side.
                    motion_.to(*p,
                               {{lk::Prop::Y, p->y + 10.0 * r.range(5, 7)},
                                {lk::Prop::X, p->x + r.range(-40, 40)},
                                {lk::Prop::Alpha, 0.1}},
                               {.time = 1000, .easing = lk::Ease::OutQuad, .onComplete = [ref] {
                                    GFunc::removeObject(ref);
                                }});
                }});
    return g;
}

// --- aspect correction -------------------------------------------------------------

void Func::ScalseObj(lk::DisplayObject& obj) const {
    // The scale pair from contentScale_, when that is set, takes the place of the global one. The
    // object gets the pair's proportion with the larger factor taken as 1, so one axis shrinks and
    // neither grows: 1 and 0.8 multiply yScale by 0.8 and leave xScale alone. It multiplies the
    // present scale, so set the object's own scale first, as whiteBoard does, and call this once;
    // a second call would correct twice.
    double sx = global_.dxScale, sy = global_.dyScale;
    if (contentScale_) std::tie(sx, sy) = contentScale_();
    // A zero, negative or NaN factor leaves the object as it is, which also keeps the divisions
    // below from dividing by zero.
    if (!(sx > 0) || !(sy > 0)) return;
    if (sx > sy) {
        obj.yScale *= sy / sx;
    } else if (sx < sy) {
        obj.xScale *= sx / sy;
    }
}

}  // namespace lumeko
